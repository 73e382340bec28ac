#include "processor/stages/WarmthStage.h"

#include "tests/processor/stages/StageTestSignals.h"

#include <gtest/gtest.h>

using namespace StageTestSignals;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

juce::AudioBuffer<float> processed (WarmthStage& warmth, float amount, juce::AudioBuffer<float> buffer)
{
    warmth.setAmount (amount);
    warmth.process (buffer);
    return buffer;
}
} // namespace

TEST (WarmthStage, SwitchesOnOnlyAboveOneTenthOfAPercent)
{
    const struct
    {
        float amount;
        bool changesSignal;
    } cases[] = { { -5.0f, false }, { 0.0f, false }, { 0.1f, false }, { 0.11f, true }, { 100.0f, true } };

    const auto input = makeNoise (2, blockSize, 1, 0.5f);

    for (const auto& c : cases)
    {
        WarmthStage warmth;
        warmth.prepare (rate, blockSize, 2);
        const auto output = processed (warmth, c.amount, input);
        EXPECT_EQ (! sameBuffers (input, output), c.changesSignal) << c.amount << " %";
    }
}

TEST (WarmthStage, CurveIsOddSymmetric)
{
    WarmthStage positive, negative;
    positive.prepare (rate, blockSize, 2);
    negative.prepare (rate, blockSize, 2);

    for (int block = 0; block < 4; ++block)
    {
        const auto input = makeNoise (2, blockSize, block);
        auto inverted = input;
        inverted.applyGain (-1.0f);

        auto fromInverted = processed (negative, 100.0f, inverted);
        fromInverted.applyGain (-1.0f);
        EXPECT_TRUE (sameBuffers (processed (positive, 100.0f, input), fromInverted)) << "block " << block;
    }
}

// The first amount after prepare is where the drive starts: a fresh stage gives what one whose
// glide has run out gives. Once a sample has gone through, even with the stage off, a new amount
// glides: switched on then, the stage fades in from unity drive on the first channel.
TEST (WarmthStage, TheFirstAmountIsWhereTheDriveStartsAndALaterOneGlides)
{
    // Settled: a silent block would spend any glide without touching the oversampler's state.
    WarmthStage settled, fresh, switchedOn;
    for (auto* warmth : { &settled, &fresh, &switchedOn })
        warmth->prepare (rate, blockSize, 2);

    processed (settled, 50.0f, makeConstant (2, blockSize, 0.0f));
    processed (switchedOn, 0.0f, makeConstant (2, blockSize, 0.0f));

    const auto input = makeNoise (2, blockSize, 7, 0.5f);
    const auto fromSettled = processed (settled, 50.0f, input);
    EXPECT_TRUE (sameBuffers (fromSettled, processed (fresh, 50.0f, input)));

    // The glide of 96 oversampled steps is spent on the first channel, so the second matches exactly.
    const auto fromSwitchedOn = processed (switchedOn, 50.0f, input);
    EXPECT_TRUE (sameSamples (fromSettled.getReadPointer (1), fromSwitchedOn.getReadPointer (1), blockSize));

    const auto earlyLevel = [] (const juce::AudioBuffer<float>& b) { return b.getMagnitude (0, 0, 12); };
    EXPECT_LT (earlyLevel (fromSwitchedOn), 0.75f * earlyLevel (fromSettled));
}

TEST (WarmthStage, AnAmountWithinRoundingOfTheCurrentOneLetsTheGlideGoOn)
{
    const auto driveFor = [] (float amount) { return juce::Decibels::decibelsToGain (amount * 12.0f / 100.0f); };
    auto nearAmount = std::nextafter (50.0f, 100.0f);
    while (driveFor (nearAmount) == driveFor (50.0f))
        nearAmount = std::nextafter (nearAmount, 100.0f);
    ASSERT_TRUE (juce::approximatelyEqual (driveFor (nearAmount), driveFor (50.0f)));

    // Off in the first block, which ends the start; from the second, blocks of 8 stereo samples
    // spend 32 of the 96 glide steps each.
    WarmthStage steady, nudged;
    steady.prepare (rate, 8, 2);
    nudged.prepare (rate, 8, 2);

    for (int block = 0; block < 7; ++block)
    {
        const auto input = makeNoise (2, 8, block, 0.5f);
        const auto amount = block == 0 ? 0.0f : 50.0f;
        EXPECT_TRUE (sameBuffers (processed (steady, amount, input), processed (nudged, block == 2 ? nearAmount : amount, input)))
            << "block " << block;
    }
}

TEST (WarmthStage, OversizedBlockIsTakenInSlicesOfThePreparedSize)
{
    WarmthStage whole, sliced;
    whole.prepare (rate, 64, 2);
    sliced.prepare (rate, 64, 2);

    const auto input = makeNoise (2, 1000, 3, 0.8f);
    const auto fromWhole = processed (whole, 75.0f, input);

    juce::AudioBuffer<float> fromSlices (2, 1000);

    for (int start = 0; start < 1000; start += 64)
    {
        const auto length = std::min (64, 1000 - start);
        juce::AudioBuffer<float> slice (2, length);

        for (int channel = 0; channel < 2; ++channel)
            slice.copyFrom (channel, 0, input, channel, start, length);

        slice = processed (sliced, 75.0f, slice);

        for (int channel = 0; channel < 2; ++channel)
            fromSlices.copyFrom (channel, start, slice, channel, 0, length);
    }

    EXPECT_TRUE (sameBuffers (fromSlices, fromWhole));
}

TEST (WarmthStage, MonoBlockIntoAStereoStageTreatsItsChannelAsAMonoStageWould)
{
    WarmthStage stereo, mono;
    stereo.prepare (rate, blockSize, 2);
    mono.prepare (rate, blockSize, 1);

    for (int block = 0; block < 4; ++block)
    {
        const auto input = makeNoise (1, blockSize, block, 0.5f);
        EXPECT_TRUE (sameBuffers (processed (mono, 100.0f, input), processed (stereo, 100.0f, input))) << "block " << block;
    }
}
