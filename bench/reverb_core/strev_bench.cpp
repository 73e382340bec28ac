#include "reverb_core/strev_f.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace
{

// The engine renders the tank in chunks of at most this many frames.
constexpr int chunk = 256;

// Cost of the plate tank alone per stereo frame, fed continuous noise with
// the modulation the engine typically applies.
void plateTankPerFrame (benchmark::State& state)
{
    const auto rate = static_cast<float> (state.range (0));
    fv3::strev_f tank;
    tank.setSamplingRate (rate);
    tank.setRoomScale (0.99f);
    tank.setDecayTime (2.5f);
    tank.setWanderAmount (0.05f);
    tank.setLfoRate (0.5f);
    tank.setModulationNoise (0.01f);
    tank.setDiffusionNoise (0.0162f);

    // Several distinct input blocks so the branch predictor sees real data.
    constexpr int blocks = 64;
    std::vector<float> inL (chunk * blocks), inR (chunk * blocks), outL (chunk), outR (chunk);
    std::mt19937 gen (1);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    for (std::size_t i = 0; i < inL.size(); ++i)
    {
        inL[i] = dist (gen);
        inR[i] = dist (gen);
    }

    int block = 0;
    for (auto _ : state)
    {
        const std::size_t offset = static_cast<std::size_t> (block) * chunk;
        tank.processStereo (&inL[offset], &inR[offset], outL.data(), outR.data(), chunk);
        benchmark::DoNotOptimize (outL.data());
        benchmark::DoNotOptimize (outR.data());
        benchmark::ClobberMemory();
        block = (block + 1) % blocks;
    }
    state.counters["ns_per_frame"] = benchmark::Counter (chunk,
                                                         benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

} // namespace

BENCHMARK (plateTankPerFrame)->Arg (44100)->Arg (48000)->Arg (96000);
