#include "reverb_core/earlyref_f.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <random>
#include <vector>

namespace
{

// Renders noise in 256-sample chunks, as the engine does; arguments are the
// sampling rate and the reflection set.
void earlyReflectionsPerStereoFrame (benchmark::State& state)
{
    constexpr std::int32_t chunk = 256;
    fv3::earlyref_f unit;
    unit.setSamplingRate (static_cast<float> (state.range (0)));
    unit.selectReflectionPreset (static_cast<std::int32_t> (state.range (1)));
    unit.setPreDelayMs (20.0f);

    std::mt19937 random (1);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    std::vector<float> inL (chunk), inR (chunk), outL (chunk), outR (chunk);
    for (std::int32_t i = 0; i < chunk; ++i)
    {
        inL[static_cast<std::size_t> (i)] = noise (random);
        inR[static_cast<std::size_t> (i)] = noise (random);
    }

    for (auto _ : state)
    {
        unit.processStereo (inL.data(), inR.data(), outL.data(), outR.data(), chunk);
        benchmark::DoNotOptimize (outL.data());
        benchmark::DoNotOptimize (outR.data());
        benchmark::ClobberMemory();
    }
    state.counters["ns_per_frame"] = benchmark::Counter (
        static_cast<double> (chunk), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Set 0 (18 + 18 taps) is the one the plug-in runs; set 2 (4 + 4) shows the
// fixed cost of the cross and output filters.
BENCHMARK (earlyReflectionsPerStereoFrame)->Args ({ 48000, 0 })->Args ({ 96000, 0 })->Args ({ 48000, 2 });

} // namespace
