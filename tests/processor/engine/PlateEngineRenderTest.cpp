/*
 * Renders audio through PlateEngine and checks both its output and its smoothing state. Each
 * engine is prepared, may have its pending settings edited, and gets its version bumped so the
 * next process call applies them. render then feeds consecutive slices of one input to process.
 * Engine internals are read through PlateEngineTestAccess, and protected tank fields through
 * TankNoise.
 */
#include "PlateEngineTestAccess.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

namespace
{
using Access = PlateEngineTestAccess;

// The first application after prepare sets every smoother at once.
std::unique_ptr<PlateEngine> engineWithNewSettings (double sampleRate, void (*change) (EngineSettings&) = nullptr)
{
    auto engine = std::make_unique<PlateEngine>();
    engine->prepare (sampleRate);
    if (change != nullptr)
        change (engine->pendingSettings);
    // Bumping the version makes the next process call take pendingSettings. Edits made after this
    // function returns still ride on that same application.
    ++engine->pendingSettings.version;
    return engine;
}

StereoBlock noise (int numSamples, juce::int64 seed)
{
    StereoBlock block (numSamples);
    juce::Random random (seed);
    for (size_t i = 0; i < block.left.size(); ++i)
    {
        // Samples fall in [-0.5, 0.5) and repeat for a given seed.
        block.left[i] = random.nextFloat() - 0.5f;
        block.right[i] = random.nextFloat() - 0.5f;
    }
    return block;
}

// Renders `input` in calls of the given lengths, one after another.
StereoBlock render (PlateEngine& engine, const StereoBlock& input, std::initializer_list<int> callLengths)
{
    StereoBlock output (static_cast<int> (input.left.size()));
    int offset = 0;
    for (int length : callLengths)
    {
        // Each call starts where the previous one ended, so the lengths must sum to no more than
        // the input. Output past that sum is never written by the engine.
        const float* in[2] { input.left.data() + offset, input.right.data() + offset };
        float* out[2] { output.left.data() + offset, output.right.data() + offset };
        engine.process (in, out, length);
        offset += length;
    }
    return output;
}

// Reads protected tank state that has no getter.
struct TankNoise : fv3::strev_f
{
    // A pointer to an inherited protected member, named through the derived class, has the base's
    // member type. It can therefore be applied to any strev_f, not only a TankNoise.
    static float modulation (const fv3::strev_f& tank) { return tank.*(&TankNoise::modulationNoise); }
    static float diffusion (const fv3::strev_f& tank) { return tank.*(&TankNoise::diffusionNoise); }
};
} // namespace

TEST (PlateEngineRender, SplittingABlockAtChunkBoundariesChangesNothingEvenDuringRamps)
{
    auto whole = engineWithNewSettings (48000);
    auto split = engineWithNewSettings (48000);
    const auto input = noise (512, 1);

    for (int round = 0; round < 3; ++round)
    {
        // Each EXPECT renders both engines again, so the two lines together advance whole and
        // split by the same 1024 samples per round and keep them in step.
        EXPECT_EQ (render (*whole, input, { 512 }).left, render (*split, input, { 256, 256 }).left) << round;
        EXPECT_EQ (render (*whole, input, { 512 }).right, render (*split, input, { 256, 256 }).right) << round;

        for (auto* engine : { whole.get(), split.get() })
        {
            auto& s = engine->pendingSettings;
            s.width = 0.3f * static_cast<float> (round);
            s.earlySend = 0.8f;
            s.modRate = 3.0f;
            // The values change at the end of each round, so rounds 1 and 2 are compared while
            // width, send and mod rate are still ramping.
            ++s.version;
        }
    }
}

TEST (PlateEngineRender, AdvancesSendOncePerChunkAndLevelsOncePerSample)
{
    struct Case
    {
        int numSamples;
        int chunks;
    };

    // After a first sample at the starting values (send 0.3, level 1), the send rises to 0.9 and the
    // level falls to 0; at 48000 Hz both ramps have 480 steps.
    for (const auto& c : { Case { 0, 0 }, Case { 256, 1 }, Case { 257, 2 }, Case { 300, 2 }, Case { 512, 2 } })
    {
        auto engine = engineWithNewSettings (48000);
        // The first sample applies the starting settings and snaps the smoothers, so the change
        // below starts a real ramp.
        render (*engine, noise (1, 2), { 1 });
        engine->pendingSettings.earlySend = 0.9f;
        engine->pendingSettings.earlyLvl = 0.0f;
        ++engine->pendingSettings.version;
        render (*engine, noise (c.numSamples, 2), { c.numSamples });

        // The send steps once per 256-sample chunk, as the cases show. For example, 300 samples
        // make 2 chunks, giving 0.3 + 0.6 * 2 / 480 = 0.3025.
        EXPECT_NEAR (Access::earlySendSmoother (*engine).getCurrentValue(), 0.3f + 0.6f * c.chunks / 480.0f, 1.0e-6f)
            << c.numSamples;
        // The level steps every sample and stops after 480 steps, so 300 samples give 1 - 300 /
        // 480 = 0.375.
        EXPECT_NEAR (Access::earlyLvlSmoother (*engine).getCurrentValue(), 1.0f - std::min (c.numSamples, 480) / 480.0f,
                     1.0e-5f)
            << c.numSamples;
    }
}

TEST (PlateEngineRender, ZeroEarlyAndLateLevelsGiveExactSilence)
{
    auto engine = engineWithNewSettings (48000, [] (EngineSettings& s) { s.earlyLvl = 0.0f; s.lateLvl = 0.0f; });
    // Two calls, so the silence must also hold across a call boundary.
    const auto output = render (*engine, noise (2048, 3), { 1000, 1048 });

    for (size_t i = 0; i < output.left.size(); ++i)
        ASSERT_TRUE (output.left[i] == 0.0f && output.right[i] == 0.0f) << i;
}

TEST (PlateEngineRender, ZeroWidthWithoutEarlyReflectionsGivesIdenticalChannels)
{
    auto engine = engineWithNewSettings (48000, [] (EngineSettings& s) { s.width = 0.0f; s.earlyLvl = 0.0f; });
    const auto output = render (*engine, noise (2048, 4), { 2048 });

    EXPECT_EQ (output.left, output.right);
    // Keeps the identical-channels check from passing on all-zero output.
    EXPECT_GT (*std::max_element (output.left.begin(), output.left.end()), 0.01f);
}

TEST (PlateEngineRender, ConstantLoudInputIsClampedTo1Point1)
{
    auto engine = engineWithNewSettings (48000);
    StereoBlock input (4800);
    std::fill (input.left.begin(), input.left.end(), 5.0f);
    std::fill (input.right.begin(), input.right.end(), 5.0f);
    const auto output = render (*engine, input, { 4800 });

    for (const auto* channel : { &output.left, &output.right })
    {
        const auto [low, high] = std::minmax_element (channel->begin(), channel->end());
        EXPECT_GE (*low, -1.1f);
        // Constant input of 5 must reach exactly the 1.1 ceiling, and no sample may fall below
        // -1.1.
        EXPECT_EQ (*high, 1.1f);
    }
}

TEST (PlateEngineRender, ModulationNoiseFollowsRateAndDepth)
{
    struct Case
    {
        float rate;
        float depth;
        float modulationNoise;
        float diffusionNoise;
    };

    const Case cases[] {
        { 5.0f, 1.0f, 0.002f, 0.003236f },
        { 0.05f, 1.0f, 0.025f, 0.04045f },
        { 0.2f, 1.0f, 0.02430303f, 0.03932230f },
        { 2.5f, 0.0f, 0.0f, 0.0f },
    };

    for (const auto& c : cases)
    {
        auto engine = engineWithNewSettings (48000);
        // These are set after the version bump but before the first process call. They therefore
        // ride on the initial application, and one sample is enough to read the noise.
        engine->pendingSettings.modRate = c.rate;
        engine->pendingSettings.modDepth = c.depth;
        render (*engine, noise (1, 5), { 1 });

        const auto& tank = Access::tank (*engine);
        EXPECT_NEAR (TankNoise::modulation (tank), c.modulationNoise, 1.0e-7f) << c.rate;
        EXPECT_NEAR (TankNoise::diffusion (tank), c.diffusionNoise, 1.0e-7f) << c.rate;
    }
}

TEST (PlateEngineRender, RendersABoundedTailAtCommonSampleRates)
{
    for (const double rate : { 44100.0, 48000.0, 96000.0 })
    {
        auto engine = engineWithNewSettings (rate);
        const int length = static_cast<int> (rate);
        StereoBlock input (length);
        input.left[0] = 1.0f;
        input.right[0] = 1.0f;
        // The split at 1000 makes the impulse response cross a call boundary.
        const auto output = render (*engine, input, { 1000, length - 1000 });

        double tailEnergy = 0.0;
        for (size_t i = 0; i < output.left.size(); ++i)
        {
            ASSERT_TRUE (std::abs (output.left[i]) <= 1.1f && std::abs (output.right[i]) <= 1.1f) << rate << " " << i;
            // Only samples more than 0.2 s in count toward the tail energy, for example those
            // after 9600 at 48000 Hz.
            if (i > static_cast<size_t> (rate * 0.2))
                tailEnergy += output.left[i] * output.left[i] + output.right[i] * output.right[i];
        }
        EXPECT_GT (tailEnergy, 1.0e-4) << rate;
    }
}
