/*
 * Times the reverb engine alone on a fixed stereo noise block at 48 kHz, with blocks of 64, 256
 * and 1024. It runs once with the settings left alone and once with a setting published before
 * every block, and reports the cost per stereo frame.
 */
#include "processor/engine/PlateEngine.h"

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

namespace
{
constexpr double sampleRate = 48000.0;

struct EngineBench
{
    explicit EngineBench (int blockSize)
        : inL (static_cast<size_t> (blockSize)), inR (inL.size()), outL (inL.size()), outR (inL.size())
    {
        juce::Random random (1);
        for (size_t i = 0; i < inL.size(); ++i)
        {
            inL[i] = random.nextFloat() - 0.5f;
            inR[i] = random.nextFloat() - 0.5f;
        }
        engine->prepare (sampleRate);
        // Bumping the version marks the pending settings as changed, as the per-block loop in
        // engineSettingChangesEveryBlock also does.
        ++engine->pendingSettings.version;
    }

    void processBlock()
    {
        const float* inputs[2] { inL.data(), inR.data() };
        float* outputs[2] { outL.data(), outR.data() };
        engine->process (inputs, outputs, static_cast<int> (inL.size()));
        benchmark::DoNotOptimize (outL.data());
        benchmark::ClobberMemory();
    }

    std::unique_ptr<PlateEngine> engine = std::make_unique<PlateEngine>();
    std::vector<float> inL, inR, outL, outR;
};

void reportPerFrame (benchmark::State& state)
{
    // Block size times iterations over the elapsed time gives frames per second, and the inversion
    // turns that into seconds per frame. For example, 1000 blocks of 256 in 10 ms give 25.6
    // million frames per second, about 39 ns each.
    state.counters["ns_per_frame"] = benchmark::Counter (static_cast<double> (state.range (0)),
                                                         benchmark::Counter::kIsIterationInvariantRate
                                                             | benchmark::Counter::kInvert);
}

void engineSteady (benchmark::State& state)
{
    EngineBench bench (static_cast<int> (state.range (0)));
    // Run once before timing so the first settings are taken up outside the measured loop.
    bench.processBlock();

    for (auto _ : state)
        bench.processBlock();

    reportPerFrame (state);
}

// Every block publishes a new early level, so every block re-applies the whole
// settings block, re-sizing both reverb units.
void engineSettingChangesEveryBlock (benchmark::State& state)
{
    EngineBench bench (static_cast<int> (state.range (0)));
    bench.processBlock();
    bool flip = false;

    for (auto _ : state)
    {
        auto& settings = bench.engine->pendingSettings;
        settings.earlyLvl = (flip = ! flip) ? 0.9f : 1.0f;
        ++settings.version;
        bench.processBlock();
    }

    reportPerFrame (state);
}
} // namespace

BENCHMARK (engineSteady)->Arg (64)->Arg (256)->Arg (1024);
BENCHMARK (engineSettingChangesEveryBlock)->Arg (64)->Arg (256)->Arg (1024);
