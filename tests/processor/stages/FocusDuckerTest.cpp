/*
 * Checks the ducker's settled gain, how the key drives it, how recovery sets the release, and
 * reading from a key shorter than the wet block. Each test prepares a fresh ducker at 48 kHz
 * stereo and feeds it a wet block of ones, so the output samples are the applied gain itself.
 * Blocks go through runBlocks, which sets the parameters before every process call.
 */
#include "processor/stages/FocusDucker.h"

#include "tests/processor/stages/StageTestSignals.h"

#include <gtest/gtest.h>

using namespace StageTestSignals;

namespace
{
constexpr double rate = 48000.0;
constexpr int blockSize = 512;

// Runs blocks the way the chain does: parameters, then process. Returns the last wet block.
juce::AudioBuffer<float> runBlocks (FocusDucker& ducker, const juce::AudioBuffer<float>& key, juce::AudioBuffer<float> wetBlock,
                                    int numBlocks, float strength = 50.0f, float recoveryMs = 100.0f)
{
    // With numBlocks of zero this empty buffer is what comes back.
    juce::AudioBuffer<float> wet;

    for (int block = 0; block < numBlocks; ++block)
    {
        // Each block starts from a fresh copy of the same wet input, so the returned block shows
        // only the gain, not gain applied again and again.
        wet = wetBlock;
        ducker.setParameters (strength, recoveryMs);
        ducker.process (wet, key);
    }

    return wet;
}

float keyLevelDbOverThreshold (float overDb)
{
    // For example, 10 dB over gives -20 dB, a key level of 0.1.
    return juce::Decibels::decibelsToGain (-30.0f + overDb); // 50 % strength: threshold -30 dB
}
} // namespace

TEST (FocusDucker, SettledGainFollowsTheKneeAtRatioFour)
{
    const struct
    {
        float overDb;
        float gain;
    } cases[] = { { -1.0f, 1.0f }, { 3.0f, 0.96814f }, { 5.9f, 0.88229f }, { 6.1f, 0.76516f }, { 10.0f, 0.54639f } };

    for (const auto& c : cases)
    {
        FocusDucker ducker;
        ducker.prepare (rate, 2);

        const auto key = makeConstant (2, blockSize, keyLevelDbOverThreshold (c.overDb));
        // A hundred blocks is about 1.07 s at 48 kHz, long enough for the gain to settle.
        const auto wet = runBlocks (ducker, key, makeConstant (2, blockSize, 1.0f), 100);

        // Only channel 0 is checked here; the next test covers the channels matching.
        juce::Range<float> settled = juce::FloatVectorOperations::findMinAndMax (wet.getReadPointer (0), blockSize);
        EXPECT_NEAR (settled.getStart(), c.gain, 2.0e-5f) << c.overDb << " dB over";
        EXPECT_LT (settled.getLength(), 1.0e-6f) << "a constant key must hold a steady gain";
    }
}

TEST (FocusDucker, LoudestKeyChannelDucksEveryWetChannelAlike)
{
    auto leftLoud = makeConstant (2, blockSize, 0.0f);
    // Only one key channel is loud; the other stays silent.
    juce::FloatVectorOperations::fill (leftLoud.getWritePointer (0), keyLevelDbOverThreshold (10.0f), blockSize);

    auto rightLoud = makeConstant (2, blockSize, 0.0f);
    juce::FloatVectorOperations::fill (rightLoud.getWritePointer (1), keyLevelDbOverThreshold (10.0f), blockSize);

    FocusDucker left, right;
    left.prepare (rate, 2);
    right.prepare (rate, 2);
    const auto fromLeft = runBlocks (left, leftLoud, makeConstant (2, blockSize, 1.0f), 20);
    const auto fromRight = runBlocks (right, rightLoud, makeConstant (2, blockSize, 1.0f), 20);

    EXPECT_TRUE (sameSamples (fromLeft.getReadPointer (0), fromLeft.getReadPointer (1), blockSize));
    EXPECT_TRUE (sameBuffers (fromLeft, fromRight));
    // This matches the 10 dB case above, so the single loud channel sets the gain.
    EXPECT_NEAR (fromLeft.getSample (1, blockSize - 1), 0.54639f, 2.0e-5f);
}

TEST (FocusDucker, LongerRecoveryHoldsTheReductionLongerAfterTheKeyStops)
{
    const auto loud = makeConstant (2, blockSize, keyLevelDbOverThreshold (20.0f));
    const auto silent = makeConstant (2, blockSize, 0.0f);
    const auto ones = makeConstant (2, blockSize, 1.0f);

    auto gainAfterSilence = [&] (float recoveryMs) {
        FocusDucker ducker;
        ducker.prepare (rate, 2);
        // Fifty blocks at 20 dB over drive the gain well down before the key falls silent.
        runBlocks (ducker, loud, ones, 50, 50.0f, recoveryMs);
        // Twenty blocks of 512 samples are about 0.213 s of silence.
        return runBlocks (ducker, silent, ones, 20, 50.0f, recoveryMs).getSample (0, blockSize - 1); // ~0.2 s
    };

    const auto quick = gainAfterSilence (50.0f);
    const auto slow = gainAfterSilence (1000.0f);
    EXPECT_GT (quick, 0.999f);
    EXPECT_LT (slow, 0.9f);
}

TEST (FocusDucker, ShortKeyIsHeardAsSilenceWhereItEnds)
{
    // A key with fewer channels and samples than the wet block must not be read past its end.
    FocusDucker ducker;
    ducker.prepare (rate, 2);

    const auto key = makeConstant (1, 64, keyLevelDbOverThreshold (20.0f));
    auto wet = makeConstant (2, 8 * blockSize, 1.0f);
    ducker.setParameters (50.0f, 5.0f);
    // One call covers 4096 wet samples against a mono key of only 64 samples.
    ducker.process (wet, key);

    EXPECT_TRUE (sameSamples (wet.getReadPointer (0), wet.getReadPointer (1), wet.getNumSamples()));
    // Sample 300 comes after the key has ended, so the gain is still recovering there at 5 ms
    // recovery.
    EXPECT_LT (wet.getSample (0, 300), 0.99f) << "ducked by the key's 64 samples";
    EXPECT_GT (wet.getSample (0, wet.getNumSamples() - 1), 0.999f) << "recovered once the key ran out";
}
