/*
 * Benchmarks the plug-in's processing stages one at a time on stereo noise. A shared template
 * default-constructs a stage, prepares it through a lambda and runs 200 untimed warm-up blocks. It
 * then times blocks that each refill the buffer from a fixed noise source and pass it through a
 * process lambda. Small wrappers supply each stage's prepare and process steps and its settings,
 * and a refill-only benchmark gives the copying cost to subtract.
 */
#include "tests/support/TestSignals.h"

#include "processor/stages/AirStage.h"
#include "processor/stages/FocusDucker.h"
#include "processor/stages/HiCutFilter.h"
#include "processor/stages/LoCutFilter.h"
#include "processor/stages/WarmthStage.h"

#include <benchmark/benchmark.h>

// Each stage's cost per stereo frame at 48 kHz in blocks of 512, settled on
// its typical settings. The "per_frame" counter reads in seconds per frame.
namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;
constexpr int numChannels = 2;

juce::AudioBuffer<float> makeNoise (float peak)
{
    return TestSignals::makeNoise (numChannels, blockSize, 1, peak);
}

void reportPerFrame (benchmark::State& state)
{
    // Items are frames, so the items-per-second figure reads as frames per second.
    state.SetItemsProcessed (state.iterations() * blockSize);
    // Frames per iteration times iterations over the time gives frames per second; the inversion
    // turns that into seconds per frame.
    state.counters["per_frame"] = benchmark::Counter (blockSize, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

// Refilling the block keeps the signal level steady; its cost is part of every figure alike.
template <typename Stage, typename Prepare, typename Process>
void runStage (benchmark::State& state, Prepare prepare, Process process)
{
    // Flushes subnormals for the whole call, covering both the warm-up and the timed blocks.
    juce::ScopedNoDenormals noDenormals; // as in the chain
    Stage stage;
    prepare (stage);

    const auto source = makeNoise (0.25f);
    juce::AudioBuffer<float> buffer (numChannels, blockSize);

    // 200 blocks of 512 are 102 400 frames, about 2.1 seconds at 48 kHz, so smoothed settings have
    // reached their targets before timing starts.
    for (int warmUp = 0; warmUp < 200; ++warmUp)
    {
        buffer.makeCopyOf (source, true);
        process (stage, buffer);
    }

    for (auto _ : state)
    {
        buffer.makeCopyOf (source, true);
        process (stage, buffer);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportPerFrame (state);
}

template <typename Filter>
void cutFilter (benchmark::State& state, float cutoff)
{
    // The target is set once after prepare, and the warm-up lets the glide finish, so the timed
    // blocks see a settled filter.
    runStage<Filter> (
        state,
        [cutoff] (Filter& f) {
            f.prepare (rate, numChannels);
            f.setTargetCutoff (cutoff);
        },
        [] (Filter& f, juce::AudioBuffer<float>& b) { f.process (b); });
}

// The target flips every block, so each block starts with a fresh 96-step glide.
template <typename Filter>
void cutFilterGliding (benchmark::State& state, float low, float high)
{
    // Shared by reference with the process lambda and counting warm-up blocks too: block 1 targets
    // high, block 2 low, and so on.
    int block = 0;

    runStage<Filter> (
        state,
        [] (Filter& f) { f.prepare (rate, numChannels); },
        [&block, low, high] (Filter& f, juce::AudioBuffer<float>& b) {
            f.setTargetCutoff (++block % 2 == 0 ? low : high);
            f.process (b);
        });
}

// A low cut and a high cut in series, as the input and the EQ cuts run.
struct CutPair
{
    LoCutFilter lo;
    HiCutFilter hi;
};

void BM_CutPairSettled (benchmark::State& state)
{
    // Settled at the same cutoffs as the single-filter benchmarks, so the pair can be set against
    // their sum.
    runStage<CutPair> (
        state,
        [] (CutPair& pair) {
            pair.lo.prepare (rate, numChannels);
            pair.hi.prepare (rate, numChannels);
            pair.lo.setTargetCutoff (100.0f);
            pair.hi.setTargetCutoff (12000.0f);
        },
        [] (CutPair& pair, juce::AudioBuffer<float>& b) { CutFilter::processInSeries (pair.lo, pair.hi, b); });
}

void BM_LoCutFilterSettled (benchmark::State& state) { cutFilter<LoCutFilter> (state, 100.0f); }
void BM_HiCutFilterSettled (benchmark::State& state) { cutFilter<HiCutFilter> (state, 12000.0f); }
void BM_LoCutFilterGliding (benchmark::State& state) { cutFilterGliding<LoCutFilter> (state, 20.0f, 1000.0f); }
void BM_HiCutFilterGliding (benchmark::State& state) { cutFilterGliding<HiCutFilter> (state, 1000.0f, 20000.0f); }

void BM_FocusDuckerDucking (benchmark::State& state)
{
    // Peaks at 1.0 against the processed signal's 0.25, so the ducker runs with a key much louder
    // than its input.
    const auto key = makeNoise (1.0f);

    runStage<FocusDucker> (
        state,
        [] (FocusDucker& d) { d.prepare (rate, numChannels); },
        [&key] (FocusDucker& d, juce::AudioBuffer<float>& b) {
            // Set on every block, so the cost of setting the parameters is part of the figure.
            d.setParameters (50.0f, 100.0f);
            d.process (b, key);
        });
}

void BM_AirStage (benchmark::State& state)
{
    runStage<AirStage> (
        state,
        [] (AirStage& a) { a.prepare (rate, numChannels); },
        [] (AirStage& a, juce::AudioBuffer<float>& b) {
            a.setAmount (50.0f);
            a.process (b);
        });
}

void warmth (benchmark::State& state, float amount)
{
    runStage<WarmthStage> (
        state,
        [] (WarmthStage& w) { w.prepare (rate, blockSize, numChannels); },
        [amount] (WarmthStage& w, juce::AudioBuffer<float>& b) {
            // Amounts 0 and 50 are timed separately, so the difference shows what an active warmth
            // stage adds.
            w.setAmount (amount);
            w.process (b);
        });
}

void BM_WarmthStageOff (benchmark::State& state) { warmth (state, 0.0f); }
void BM_WarmthStageOn (benchmark::State& state) { warmth (state, 50.0f); }

// The price of refilling the block, to subtract from the figures above.
void BM_BlockRefillOnly (benchmark::State& state)
{
    // Same source and buffer size as in runStage, but with no warm-up and no denormal flushing.
    const auto source = makeNoise (0.25f);
    juce::AudioBuffer<float> buffer (numChannels, blockSize);

    for (auto _ : state)
    {
        buffer.makeCopyOf (source, true);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    reportPerFrame (state);
}
} // namespace

BENCHMARK (BM_CutPairSettled);
BENCHMARK (BM_LoCutFilterSettled);
BENCHMARK (BM_HiCutFilterSettled);
BENCHMARK (BM_LoCutFilterGliding);
BENCHMARK (BM_HiCutFilterGliding);
BENCHMARK (BM_FocusDuckerDucking);
BENCHMARK (BM_AirStage);
BENCHMARK (BM_WarmthStageOff);
BENCHMARK (BM_WarmthStageOn);
BENCHMARK (BM_BlockRefillOnly);
