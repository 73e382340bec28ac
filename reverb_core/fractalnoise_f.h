#pragma once

#include "reverb_core/slot_f.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace fv3
{

// Band-limited random values in [-1, 1] by midpoint displacement: a periodic
// table of `tableSize` values is built at once, handed out in order, and
// rebuilt after the last one.
class fractalnoise_f
{
public:
    // A small 15-bit generator (0 .. 32767) owned by each noise source, so
    // instances neither share hidden state nor race, and output repeats from
    // one run to the next.
    class Random15
    {
    public:
        explicit Random15 (std::uint32_t seed = 1) noexcept : state (seed) {}

        std::int32_t operator()() noexcept
        {
            state = state * 1103515245u + 12345u;
            return static_cast<std::int32_t> ((state >> 16) & 0x7fffu);
        }

    private:
        std::uint32_t state;
    };

    // Allocates and clears the table (at least one sample); may throw
    // std::bad_alloc after printing the table's allocation line.
    fractalnoise_f (float power, std::int32_t tableSize);

    float nextSample() noexcept
    {
        float v;
        nextSamples (&v, 1);
        return v;
    }

    // The next n values, in order, refilling the table whenever it runs out.
    void nextSamples (float* out, std::int32_t n) noexcept
    {
        while (n > 0)
        {
            if (countdown == 0)
                refill (random);
            const std::int32_t taken = n < countdown ? n : countdown;
            const float* first = table.channelA + (tableSize - countdown);
            std::copy (first, first + taken, out);
            countdown -= taken;
            out += taken;
            n -= taken;
        }
    }

    // Clears the table so that the next request rebuilds it.
    void reset() noexcept;

    // Rebuilds the table from `draw`, any callable returning 0 .. 32767, and
    // restarts the hand-out at its first value.
    template <typename Draw>
    void refill (Draw&& draw) noexcept
    {
        float* t = table.channelA;
        const std::int32_t n = tableSize;
        t[0] = 0.0f;
        // Double-precision steps where the precision of the result matters.
        float displacement = static_cast<float> (2.0 * static_cast<double> (power * power) + 0.3);
        if (n > 1)
        {
            const float roughness = std::pow (2.0f, power);
            for (std::int32_t c = n; c > 1; c /= 2)
            {
                for (std::int32_t j = 0; j < n / c; ++j)
                {
                    const std::int32_t i = j * c;
                    // i + c never passes n: the neighbour wraps only at n itself.
                    const std::int32_t next = i + c < n ? i + c : 0;
                    const float neighbours = t[i] + t[next];
                    const std::int32_t r = draw();
                    const double v = 0.5 * static_cast<double> (neighbours)
                                   + (static_cast<double> (static_cast<float> (r)) - 16383.5)
                                         * 2.0 * static_cast<double> (displacement) / 32767.0;
                    float stored = static_cast<float> (v);
                    if (stored < -1.0f)
                        stored = -1.0f;
                    else if (stored > 1.0f)
                        stored = 1.0f;
                    t[i + c / 2] = stored;
                }
                displacement = displacement / roughness;
            }
        }
        countdown = n;
    }

    float power;
    std::int32_t tableSize;
    std::int32_t countdown = 0;
    slot_f table;
    Random15 random;
};

} // namespace fv3
