/*
 * Tests the shared reverb base through TestUnit, a small subclass that counts how often lengths
 * are recomputed and state is reset, and whose processStereo mixes two delayed wet channels with a
 * delayed dry channel. The tests cover the defaults and the rejection of rates or scales that are
 * not finite and positive. They check how width and wet gain split into same-side and other-side
 * coefficients, that decibel and linear gains stay paired, and how pre-delay milliseconds become
 * whole samples on either path. They also cover scaled and prime lengths, Nyquist clamping and the
 * settings printout. Each test builds its own unit, so no state carries over between tests.
 */
#include "reverb_core/revbase_f.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace
{

// A minimal unit: wet output = the delayed input, plus the delayed dry input.
class TestUnit : public fv3::revbase_f
{
public:
    // Counts each call, then defers to the base so the delays are still resized; the tests read
    // lengthUpdates to see whether a setter accepted its value.
    void updateLengths() override
    {
        ++lengthUpdates;
        revbase_f::updateLengths();
    }

    // Counts resets the same way; a setter only triggers one when reset-on-change is on, as the
    // rate and scale tests check.
    void resetState() override
    {
        ++resets;
        revbase_f::resetState();
    }

    // wet1 weights the same channel and wet2 the other one; the dry signal passes through its own
    // delay before dryGain. Every call advances all four delays by n samples, so the pre-delay
    // carries across block boundaries.
    void processStereo (const float* inL, const float* inR, float* outL, float* outR, std::int32_t n) override
    {
        for (std::int32_t i = 0; i < n; ++i)
        {
            const float wL = wetDelayL.processSample (inL[i]);
            const float wR = wetDelayR.processSample (inR[i]);
            outL[i] = wL * wet1 + wR * wet2 + dryDelayL.processSample (inL[i]) * dryGain;
            outR[i] = wR * wet1 + wL * wet2 + dryDelayR.processSample (inR[i]) * dryGain;
        }
    }

    // The accessors expose protected coefficients and sizes; the lengths come from the left delays
    // only, and pairsMatch confirms that the right ones agree.
    float sameSide() const { return wet1; }
    float otherSide() const { return wet2; }
    std::int32_t dryLength() const { return dryDelayL.getSize(); }
    std::int32_t wetLength() const { return wetDelayL.getSize(); }
    bool pairsMatch() const
    {
        return dryDelayL.getSize() == dryDelayR.getSize() && wetDelayL.getSize() == wetDelayR.getSize();
    }

    int lengthUpdates = 0;
    int resets = 0;
};

// Defaults: 48 kHz, room scale 1, unity gains at 0 dB, width 1 (all wet on the same side, nothing
// crossed), prime lengths on, no reset on change, and both path delays empty.
TEST (ReverbBase, DefaultsAfterConstruction)
{
    TestUnit unit;
    EXPECT_EQ (unit.getSamplingRate(), 48000.0f);
    EXPECT_EQ (unit.getProcessingRate(), 48000.0f);
    EXPECT_EQ (unit.getRoomScale(), 1.0f);
    EXPECT_EQ (unit.getScaledRate(), 48000.0f);
    EXPECT_EQ (unit.getPreDelayMs(), 0.0f);
    EXPECT_EQ (unit.getPathDelay(), 0);
    EXPECT_EQ (unit.getWetDb(), 0.0f);
    EXPECT_EQ (unit.getWetGain(), 1.0f);
    EXPECT_EQ (unit.getDryDb(), 0.0f);
    EXPECT_EQ (unit.getDryGain(), 1.0f);
    EXPECT_EQ (unit.getStereoWidth(), 1.0f);
    EXPECT_EQ (unit.sameSide(), 1.0f);
    EXPECT_EQ (unit.otherSide(), 0.0f);
    EXPECT_TRUE (unit.getPrimeLengths());
    EXPECT_FALSE (unit.getResetOnChange());
    EXPECT_EQ (unit.getLatencyLength(), 0);
    EXPECT_EQ (unit.getAuxMode(), 0);
    EXPECT_EQ (unit.dryLength(), 0);
    EXPECT_EQ (unit.wetLength(), 0);
}

// Reset-on-change is switched on first, so a rejected value that still reached the length update
// would show up as a counted reset or update.
TEST (ReverbBase, RatesAndScalesThatAreNotFiniteAndPositiveAreIgnored)
{
    const float inf = std::numeric_limits<float>::infinity();
    for (float bad : { 0.0f, -44100.0f, std::nanf (""), inf, -inf })
    {
        TestUnit unit;
        unit.setResetOnChange (true);
        unit.setSamplingRate (bad);
        unit.setRoomScale (bad);
        EXPECT_EQ (unit.getSamplingRate(), 48000.0f) << bad;
        EXPECT_EQ (unit.getRoomScale(), 1.0f) << bad;
        EXPECT_EQ (unit.lengthUpdates, 0) << bad;
        EXPECT_EQ (unit.resets, 0) << bad;
    }
}

// Setting the rate it already has still counts as an update, so any accepted value recomputes
// lengths, changed or not; the scaled rate is 48000 x 0.5 = 24000. With resets enabled, the same
// 0.5 scale again gives a third update and the first reset.
TEST (ReverbBase, EveryAcceptedRateOrScaleUpdatesLengthsAndResetsOnlyWhenAsked)
{
    TestUnit unit;
    unit.setSamplingRate (48000.0f);
    unit.setRoomScale (0.5f);
    EXPECT_EQ (unit.lengthUpdates, 2);
    EXPECT_EQ (unit.resets, 0);
    EXPECT_EQ (unit.getScaledRate(), 24000.0f);

    unit.setResetOnChange (true);
    unit.setRoomScale (0.5f);
    EXPECT_EQ (unit.lengthUpdates, 3);
    EXPECT_EQ (unit.resets, 1);
}

// The cases follow same = gain x (1 + width) / 2 and other = gain x (1 - width) / 2, e.g. width
// 0.2 at gain 0.5 gives 0.5 x 1.2 / 2 = 0.3 and 0.5 x 0.8 / 2 = 0.2; width -1 moves everything
// onto the crossed side.
TEST (ReverbBase, WidthSetsTheSameAndOtherSideWetCoefficients)
{
    const struct { float width, gain, same, other; } cases[] = {
        { 0.0f, 1.0f, 0.5f, 0.5f }, { 0.2f, 0.5f, 0.3f, 0.2f }, { 1.0f, 0.25f, 0.25f, 0.0f }, { -1.0f, 1.0f, 0.0f, 1.0f },
    };
    for (const auto& c : cases)
    {
        TestUnit unit;
        unit.setWetGain (c.gain);
        unit.setStereoWidth (c.width);
        EXPECT_FLOAT_EQ (unit.sameSide(), c.same) << c.width;
        EXPECT_FLOAT_EQ (unit.otherSide(), c.other) << c.width;
    }
}

// 0.5 reads back as 20 log10 0.5 = -6.0206 dB; -6 dB gives 10^(-6/20) = 0.50119, and at width 1
// the same-side coefficient follows the new gain at once.
TEST (ReverbBase, GainsKeepDecibelsAndLinearValuesTogether)
{
    TestUnit unit;
    unit.setWetGain (0.0f);
    EXPECT_EQ (unit.getWetDb(), 2.0f);
    EXPECT_EQ (unit.sameSide(), 0.0f);
    unit.setWetGain (0.5f);
    EXPECT_NEAR (unit.getWetDb(), -6.0206f, 1e-4f);
    unit.setWetDb (-6.0f);
    EXPECT_NEAR (unit.getWetGain(), 0.50119f, 1e-5f);
    EXPECT_NEAR (unit.sameSide(), 0.50119f, 1e-5f);

    unit.setDryGain (0.0f);
    EXPECT_EQ (unit.getDryDb(), 2.0f);
    unit.setDryDb (-6.0f);
    EXPECT_NEAR (unit.getDryGain(), 0.50119f, 1e-5f);
}

// At 48 kHz, 10 ms is 480 samples and 10.01 ms (480.48) truncates to 480, so it reads back as 480
// / 48 = 10 ms; 0.01 ms is 0.48 and gives 0. Each case first sets 5 ms, so the test also shows a
// later value of zero or a non-finite value clearing an earlier delay. A positive delay never
// lengthens the dry path.
TEST (ReverbBase, PreDelayBecomesWholeSamplesOnTheWetPath)
{
    const float inf = std::numeric_limits<float>::infinity();
    const struct { float ms; std::int32_t samples; float readBack; } cases[] = {
        { 10.0f, 480, 10.0f }, { 10.01f, 480, 10.0f }, { 0.0f, 0, 0.0f }, { 0.01f, 0, 0.0f },
        { std::nanf (""), 0, 0.0f }, { inf, 0, 0.0f }, { -inf, 0, 0.0f },
    };
    for (const auto& c : cases)
    {
        TestUnit unit;
        unit.setPreDelayMs (5.0f);
        unit.setPreDelayMs (c.ms);
        EXPECT_EQ (unit.getPathDelay(), c.samples) << c.ms;
        EXPECT_EQ (unit.wetLength(), c.samples) << c.ms;
        EXPECT_EQ (unit.dryLength(), 0);
        EXPECT_TRUE (unit.pairsMatch());
        EXPECT_FLOAT_EQ (unit.getPreDelayMs(), c.readBack) << c.ms;
    }
}

// A negative path delay moves onto the dry side: -100 samples gives a dry delay of 100 and reads
// back as -100 / 48 = -2.0833 ms. A later positive value moves the delay back onto the wet path
// and empties the dry one.
TEST (ReverbBase, NegativePathDelayDelaysTheDryPath)
{
    TestUnit unit;
    unit.setPathDelay (-100);
    EXPECT_EQ (unit.dryLength(), 100);
    EXPECT_EQ (unit.wetLength(), 0);
    EXPECT_TRUE (unit.pairsMatch());
    EXPECT_NEAR (unit.getPreDelayMs(), -2.0833f, 1e-4f);

    unit.setPathDelay (3);
    EXPECT_EQ (unit.dryLength(), 0);
    EXPECT_EQ (unit.wetLength(), 3);
}

// The delay is kept in milliseconds, so doubling the rate doubles the samples: 20 ms at 96 kHz is
// 1920.
TEST (ReverbBase, PreDelayKeepsItsMillisecondsWhenTheRateChanges)
{
    TestUnit unit;
    unit.setPreDelayMs (20.0f);
    unit.setSamplingRate (96000.0f);
    EXPECT_EQ (unit.getPreDelayMs(), 20.0f);
    EXPECT_EQ (unit.wetLength(), 1920);
}

// With a dry gain of 0 and width 1, each output is its own channel's input two samples late: input
// 1 appears at index 2 and input 2 at index 3 on the right. resetState clears the stored samples
// but keeps the length at 2.
TEST (ReverbBase, PathDelaysDelayTheWetSignalAndResetClearsThem)
{
    TestUnit unit;
    unit.setPathDelay (2);
    unit.setDryGain (0.0f);
    const float in[4] = { 1, 2, 3, 4 };
    float outL[4], outR[4];
    unit.processStereo (in, in, outL, outR, 4);
    EXPECT_EQ (outL[2], 1.0f);
    EXPECT_EQ (outR[3], 2.0f);

    unit.resetState();
    const float silence[2] = {};
    unit.processStereo (silence, silence, outL, outR, 2);
    EXPECT_EQ (outL[0], 0.0f);
    EXPECT_EQ (outL[1], 0.0f);
    EXPECT_EQ (unit.wetLength(), 2);
}

// 142 x 0.01 = 1.42 truncates to 1; 142 x 1.6128 = 229.02 gives 229, already prime; 100 stays 100
// plain but rises to 101 as a prime. Zero, negative and NaN results give 1, and an overflowing
// product stops at 2147483647, which is prime. With prime lengths off, primeScaledLength gives the
// plain result, and the integer overload raises 24 to 29.
TEST (ReverbBase, ScaledLengthsTruncateStayPositiveAndOptionallyRiseToPrimes)
{
    TestUnit unit;
    const struct { float base, factor; std::int32_t plain, prime; } cases[] = {
        { 142, 0.01f, 1, 1 },      { 142, 1.6128f, 229, 229 }, { 100, 1, 100, 101 },
        { 0, 5, 1, 1 },            { -20, 1, 1, 1 },           { std::nanf (""), 1, 1, 1 },
        { 1e30f, 1e9f, 2147483647, 2147483647 },
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ (unit.scaledLength (c.base, c.factor), c.plain) << c.base << " x " << c.factor;
        unit.setPrimeLengths (true);
        EXPECT_EQ (unit.primeScaledLength (c.base, c.factor), c.prime) << c.base << " x " << c.factor;
        unit.setPrimeLengths (false);
        EXPECT_EQ (unit.primeScaledLength (c.base, c.factor), c.plain) << c.base << " x " << c.factor;
    }
    EXPECT_EQ (unit.scaledLength (std::int32_t { 142 }, 1.6128f), 229);
    unit.setPrimeLengths (true);
    EXPECT_EQ (unit.primeScaledLength (std::int32_t { 24 }, 1.0f), 29);
}

// Frequencies are limited to [0, rate / 2]: 30000 becomes 24000 at 48 kHz and 22050 at 44.1 kHz,
// and -5 becomes 0.
TEST (ReverbBase, ClampToNyquistLimitsToHalfTheRate)
{
    TestUnit unit;
    EXPECT_EQ (unit.clampToNyquist (30000.0f), 24000.0f);
    EXPECT_EQ (unit.clampToNyquist (-5.0f), 0.0f);
    EXPECT_EQ (unit.clampToNyquist (1000.0f), 1000.0f);
    unit.setSamplingRate (44100.0f);
    EXPECT_EQ (unit.clampToNyquist (30000.0f), 22050.0f);
}

TEST (ReverbBase, AuxModeIsStoredAndReturned)
{
    TestUnit unit;
    unit.setAuxMode (3);
    EXPECT_EQ (unit.getAuxMode(), 3);
}

// printSettings writes to stderr, which gtest captures here; the wet gain of 0.5 shows that the
// printed values are the current settings.
TEST (ReverbBase, PrintSettingsWritesTheConfigurationLines)
{
    TestUnit unit;
    unit.setWetGain (0.5f);
    testing::internal::CaptureStderr();
    unit.printSettings();
    EXPECT_EQ (testing::internal::GetCapturedStderr(),
               std::string ("*** revbase config ***\nFs = 48000.000000[Hz]\nWet 0.500000 Dry 1.000000 Width 1.000000\n"));
}

} // namespace
