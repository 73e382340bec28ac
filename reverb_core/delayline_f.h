#pragma once

#include <cstdint>

namespace fv3
{

// A tapped delay line: the position moves backwards, so the sample stored d
// steps before the newest sits d places after it and readTap (d) is one add.
class delayline_f
{
public:
    // The line's position held in locals for a run of samples, with the one
    // per-sample step (processSample below, the early reflections' loop);
    // storeTo writes the position back.
    struct Cursor
    {
        explicit Cursor (const delayline_f& line) noexcept : buffer (line.buffer), size (line.size), index (line.index) {}

        // Stores x as the newest sample and returns the one stored `size`
        // steps earlier. Requires a buffer.
        float step (float x) noexcept
        {
            if (--index < 0)
                index += size;
            const float y = buffer[index];
            buffer[index] = x;
            return y;
        }

        void storeTo (delayline_f& line) const noexcept { line.index = index; }

        float* const buffer;
        const std::int32_t size;
        std::int32_t index;
    };

    delayline_f() = default;
    virtual ~delayline_f();

    delayline_f (const delayline_f&) = delete;
    delayline_f& operator= (const delayline_f&) = delete;

    virtual void setSamplingRate (float fs);
    virtual float getSamplingRate() const;

    // Clears the samples; the position is kept.
    virtual void zeroBuffer();

    // Stores x as the newest sample and returns the one stored `size` steps
    // earlier. Requires a buffer.
    virtual float processSample (float x) noexcept
    {
        Cursor cursor (*this);
        const float y = cursor.step (x);
        cursor.storeTo (*this);
        return y;
    }

    virtual void setPrimeLengths (bool enable);
    virtual bool getPrimeLengths() const;

    // Milliseconds to samples at the line's rate, truncated toward zero (a
    // non-finite ms counts as 0), raised to a prime length when enabled.
    virtual std::int32_t msToLength (float ms) const;

    // Makes room for n samples, so that a later setsize up to n allocates
    // nothing; the line itself does not change. On allocation failure prints
    // one line to stderr, keeps everything and rethrows std::bad_alloc.
    void reserve (std::int32_t n);

    // Resizes keeping the content newest first through readTap; n <= 0
    // changes nothing. Allocates only beyond the room it has; on allocation
    // failure prints one line to stderr, keeps everything and rethrows
    // std::bad_alloc.
    void setsize (std::int32_t n);

    void releaseBuffer();

    std::int32_t getSize() const noexcept { return size; }

    // The input of d steps ago, 0 <= d < size; 0 is the newest sample.
    float readTap (std::int32_t d) const noexcept
    {
        const std::int32_t i = index + d;
        return buffer[i < size ? i : i - size];
    }

    // The line is the first `size` samples of `capacity`.
    float* buffer = nullptr;
    float samplingRate = 48000.0f;
    std::int32_t size = 0;
    std::int32_t index = 0;
    bool primeLengths = false;
    std::int32_t capacity = 0;
};

} // namespace fv3
