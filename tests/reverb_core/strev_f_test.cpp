/*
 * Tests strev_f, the modulated reverb tank. TankProbe opens its delays, all-passes, LFOs and
 * coefficients, and render feeds audio through in blocks. The sizing tests compare every length,
 * span and tap with a table built from the rate and room scale, and check that a failed or
 * pre-reserved resize leaves the sound as it was. The settings tests trace the decay gain,
 * diffusion, LFO steps and DC cut through changes of rate and room scale. The processing tests
 * compare an unmodulated tank with the independent ReferenceTank, then check linearity,
 * independence from block size, recovery from bad input and the tail's decay time. test_support
 * counts and fails allocations.
 */
#include "tests/support/AllocationFailure.h"
#include "reverb_core/strev_f.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <new>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Used to build the expected coefficients in double precision, apart from the tank's float
// arithmetic.
constexpr double pi = 3.14159265358979323846;

// Opens the tank's internal figures to the tests.
struct TankProbe : fv3::strev_f
{
    using strev_f::decayGain;
    using strev_f::dcBlocker;
    using strev_f::inputAllpass;
    using strev_f::lfo1;
    using strev_f::lfo2;
    using strev_f::meanTankDelay;
    using strev_f::modAllpass1;
    using strev_f::modAllpass2;
    using strev_f::tankAllpass1;
    using strev_f::tankAllpass2;
    using strev_f::tankDelay1;
    using strev_f::tankDelay2;
    using strev_f::tankDelay3;
    using strev_f::tankDelay4;
    using strev_f::tapOffsets;

    // Buffer length each output tap reads, in tap order.
    std::array<std::int32_t, 14> tapBufferSizes() const
    {
        const auto d1 = tankDelay1.getSize(), d2 = tankDelay2.getSize();
        const auto d3 = tankDelay3.getSize(), d4 = tankDelay4.getSize();
        const auto a1 = tankAllpass1.getSize(), a2 = tankAllpass2.getSize();
        // The first seven entries feed the left output and the last seven the right, in the same
        // order as ReferenceTank's two sums; comparing these arrays shows whether two tanks read
        // buffers of the same lengths.
        return { d3, d3, a2, d4, d1, a1, d2, d1, d1, a1, d2, d3, a2, d4 };
    }
};

struct Stereo
{
    std::vector<float> left, right;
};

// Renders in blocks of the engine's chunk size, so block boundaries are crossed.
Stereo render (fv3::strev_f& tank, const Stereo& in, std::size_t block = 256)
{
    // The last block is shortened to whatever remains, so n need not be a multiple of block.
    const std::size_t n = in.left.size();
    Stereo out { std::vector<float> (n), std::vector<float> (n) };
    for (std::size_t i = 0; i < n; i += block)
    {
        const auto len = static_cast<std::int32_t> (std::min (block, n - i));
        tank.processStereo (&in.left[i], &in.right[i], &out.left[i], &out.right[i], len);
    }
    return out;
}

Stereo silence (std::size_t n)
{
    return { std::vector<float> (n), std::vector<float> (n) };
}

// Puts the same impulse on both channels, so the mono sum that feeds the tank carries its full
// amplitude.
Stereo impulseAt (std::size_t n, std::size_t at, float amplitude = 1.0f)
{
    Stereo s = silence (n);
    s.left[at] = s.right[at] = amplitude;
    return s;
}

// A fixed seed makes each burst repeatable, so tanks fed the same seed get the same input; samples
// after the burst stay silent.
Stereo noiseBurst (std::size_t n, std::size_t burst, unsigned seed)
{
    std::mt19937 gen (seed);
    std::uniform_real_distribution<float> dist (-0.5f, 0.5f);
    Stereo s = silence (n);
    for (std::size_t i = 0; i < burst; ++i)
    {
        s.left[i] = dist (gen);
        s.right[i] = dist (gen);
    }
    return s;
}

// Both tanks render `in`; their outputs must match to the bit.
void expectSameOutput (fv3::strev_f& tank, fv3::strev_f& reference, const Stereo& in)
{
    // Both tanks get the same input in the same 256-sample blocks, so any difference comes from
    // their state, not from the block sizes.
    const Stereo out = render (tank, in);
    const Stereo expected = render (reference, in);
    EXPECT_EQ (out.left, expected.left);
    EXPECT_EQ (out.right, expected.right);
}

float maxAbsDifference (const std::vector<float>& a, const std::vector<float>& b)
{
    // Assumes b is at least as long as a; returns 0 for an empty a.
    float worst = 0.0f;
    for (std::size_t i = 0; i < a.size(); ++i)
        worst = std::max (worst, std::fabs (a[i] - b[i]));
    return worst;
}

// ---------------------------------------------------------------------------
// Sizing

struct SizingCase
{
    float rate;
    float scale;
    std::array<std::int32_t, 4> inputAllpass;
    std::array<std::int32_t, 2> modAllpass; // nominal lengths
    // How far the modulated read can move from the nominal length; the modulated all-pass buffer
    // holds the nominal length plus this span.
    std::int32_t span;
    std::array<std::int32_t, 2> tankAllpass;
    std::array<std::int32_t, 4> tankDelay;
    // The four tank delays averaged and truncated: at 48 kHz, (7182 + 5999 + 6801 + 5101) / 4 =
    // 6270.75 gives 6270.
    std::int32_t meanTankDelay;
    std::array<std::int32_t, 14> taps;
};

// trunc (base x rate x scale / 29761), at least 1; the span follows the rate
// alone and is limited to the nominal length.
const SizingCase sizingCases[] = {
    { 29761.0f, 1.0f, { 142, 107, 379, 277 }, { 672, 908 }, 32, { 1800, 2656 }, { 4453, 3720, 4217, 3163 }, 3888,
      { 266, 2974, 1913, 1996, 1990, 187, 1066, 353, 3627, 1228, 2673, 2111, 335, 121 } },
    { 29761.0f, 0.5f, { 71, 53, 189, 138 }, { 336, 454 }, 32, { 900, 1328 }, { 2226, 1860, 2108, 1581 }, 1943,
      { 133, 1487, 956, 998, 995, 93, 533, 176, 1813, 614, 1336, 1055, 167, 60 } },
    { 44100.0f, 1.0f, { 210, 158, 561, 410 }, { 995, 1345 }, 47, { 2667, 3935 }, { 6598, 5512, 6248, 4686 }, 5761,
      { 394, 4406, 2834, 2957, 2948, 277, 1579, 523, 5374, 1819, 3960, 3128, 496, 179 } },
    { 44100.0f, 0.5f, { 105, 79, 280, 205 }, { 497, 672 }, 47, { 1333, 1967 }, { 3299, 2756, 3124, 2343 }, 2880,
      { 197, 2203, 1417, 1478, 1474, 138, 789, 261, 2687, 909, 1980, 1564, 248, 89 } },
    { 48000.0f, 1.0f, { 229, 172, 611, 446 }, { 1083, 1464 }, 51, { 2903, 4283 }, { 7182, 5999, 6801, 5101 }, 6270,
      { 429, 4796, 3085, 3219, 3209, 301, 1719, 569, 5849, 1980, 4311, 3404, 540, 195 } },
    { 48000.0f, 0.5f, { 114, 86, 305, 223 }, { 541, 732 }, 51, { 1451, 2141 }, { 3591, 2999, 3400, 2550 }, 3135,
      { 214, 2398, 1542, 1609, 1604, 150, 859, 284, 2924, 990, 2155, 1702, 270, 97 } },
};

// The table follows the rule above: at 48 kHz the input all-pass base 142 becomes 142 x 48000 /
// 29761 = 229.02, so 229, and the span base of 32 gives 51.6, so 51, at any room scale.
void expectSizing (const TankProbe& tank, const SizingCase& c)
{
    for (std::size_t k = 0; k < 4; ++k)
        EXPECT_EQ (tank.inputAllpass[k].getSize(), c.inputAllpass[k]) << "input all-pass " << k;
    EXPECT_EQ (tank.modAllpass1.span, c.span);
    EXPECT_EQ (tank.modAllpass2.span, c.span);
    // The buffer size minus the span gives back the nominal length, so the table checks both parts
    // separately.
    EXPECT_EQ (tank.modAllpass1.getSize() - tank.modAllpass1.span, c.modAllpass[0]);
    EXPECT_EQ (tank.modAllpass2.getSize() - tank.modAllpass2.span, c.modAllpass[1]);
    EXPECT_EQ (tank.tankAllpass1.getSize(), c.tankAllpass[0]);
    EXPECT_EQ (tank.tankAllpass2.getSize(), c.tankAllpass[1]);
    EXPECT_EQ (tank.tankDelay1.getSize(), c.tankDelay[0]);
    EXPECT_EQ (tank.tankDelay2.getSize(), c.tankDelay[1]);
    EXPECT_EQ (tank.tankDelay3.getSize(), c.tankDelay[2]);
    EXPECT_EQ (tank.tankDelay4.getSize(), c.tankDelay[3]);
    EXPECT_EQ (tank.meanTankDelay, c.meanTankDelay);
    for (std::size_t k = 0; k < 14; ++k)
        EXPECT_EQ (tank.tapOffsets[k], c.taps[k]) << "tap " << k;
}

// Each case uses a fresh tank given the rate and then the room scale, so every sizing passes
// through a resize.
TEST (StrevSizing, LengthsSpansAndTapsFollowRateAndRoomScale)
{
    for (const auto& c : sizingCases)
    {
        SCOPED_TRACE (testing::Message() << c.rate << " Hz, room scale " << c.scale);
        TankProbe tank;
        tank.setSamplingRate (c.rate);
        tank.setRoomScale (c.scale);
        expectSizing (tank, c);
    }
}

// At 1e-4 every product is below 1 and is raised to 1; the span is limited to that nominal 1, so
// each modulated buffer holds 2.
TEST (StrevSizing, TinyRoomScaleKeepsEveryLengthAndTapAtOne)
{
    for (const float rate : { 29761.0f, 44100.0f, 48000.0f })
    {
        SCOPED_TRACE (rate);
        TankProbe tank;
        tank.setSamplingRate (rate);
        tank.setRoomScale (1.0e-4f);
        // The span cannot exceed the nominal length of 1.
        expectSizing (tank, { rate, 1.0e-4f, { 1, 1, 1, 1 }, { 1, 1 }, 1, { 1, 1 }, { 1, 1, 1, 1 }, 1,
                              { 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1 } });
    }
}

// After real audio has gone through, resetState must clear the stored samples only; the lengths
// still match the 48 kHz table row. The decay gain is unchanged, and each modulated all-pass's
// current feedback sits at its target.
TEST (StrevSizing, ResetKeepsLengthsTapsAndCoefficients)
{
    TankProbe tank;
    tank.setSamplingRate (48000.0f);
    render (tank, noiseBurst (4000, 4000, 3));
    const float gainBefore = tank.decayGain;
    tank.resetState();
    expectSizing (tank, sizingCases[4]);
    EXPECT_EQ (tank.decayGain, gainBefore);
    EXPECT_EQ (tank.modAllpass1.currentFeedback, tank.modAllpass1.feedback);
    EXPECT_EQ (tank.modAllpass2.currentFeedback, tank.modAllpass2.feedback);
}

// The untouched tank has the same history, so bit-identical output afterwards proves that neither
// the lengths nor the stored audio changed when the throw came.
TEST (StrevSizing, AFailedResizeLeavesTheTankAsItWas)
{
    // Growing allocates the twelve tank buffers one after another, all before
    // any length changes; fail each in turn.
    constexpr int bufferCount = 12;
    const Stereo before = noiseBurst (3000, 3000, 5);
    const Stereo after = noiseBurst (12000, 2000, 7);
    for (int failing = 0; failing < bufferCount; ++failing)
    {
        SCOPED_TRACE (failing);
        TankProbe tank, untouched;
        for (auto* t : { &tank, &untouched })
        {
            // Sized at half the room from the start, so a full room must grow.
            t->setRoomScale (0.5f);
            // The rate is set after the half scale, so the first allocation is already half-sized
            // and the later full scale must grow every buffer.
            t->setSamplingRate (48000.0f);
            render (*t, before);
        }
        {
            testing::internal::CaptureStderr();
            // Fails one allocation, chosen by the index, inside this scope; fired confirms that
            // the failure was reached, and stderr must name bad_alloc as well as the exception
            // being thrown.
            test_support::ScopedAllocationFailure failure (failing);
            EXPECT_THROW (tank.setRoomScale (1.0f), std::bad_alloc);
            EXPECT_TRUE (failure.fired());
            EXPECT_NE (testing::internal::GetCapturedStderr().find ("bad_alloc"), std::string::npos);
        }

        EXPECT_EQ (tank.tapBufferSizes(), untouched.tapBufferSizes());
        expectSameOutput (tank, untouched, after);
    }
}

// The engine reserves room for its largest room once, then changes the room
// scale on the audio thread: that must neither allocate nor sound any
// different from a tank that allocates at each change.
TEST (StrevSizing, RoomReservedAheadMakesRoomChangesAllocationFreeWithTheSameSound)
{
    TankProbe reserved, allocating;
    for (auto* t : { &reserved, &allocating })
    {
        t->setSamplingRate (48000.0f);
        t->setRoomScale (0.05f);
    }
    // Reserves for scales up to 0.99, the largest in the list below; the list also repeats 0.7 and
    // returns to 0.99, so shrinking, growing and an unchanged scale are all covered.
    reserved.reserveForLargest (0.99f, 0.0f);

    const Stereo in = noiseBurst (4000, 4000, 41);
    for (const float scale : { 0.3f, 0.99f, 0.05f, 0.7f, 0.7f, 0.99f })
    {
        SCOPED_TRACE (scale);
        allocating.setRoomScale (scale);
        // allocatesNothing runs the call and reports whether it allocated; the scale change on the
        // reserved tank must be one that does not.
        EXPECT_TRUE (test_support::allocatesNothing ([&] { reserved.setRoomScale (scale); }));
        EXPECT_EQ (reserved.tapBufferSizes(), allocating.tapBufferSizes());
        expectSameOutput (reserved, allocating, in);
    }
}

// A tank whose very first sizing throws must not touch the output at all, and a later sizing that
// succeeds must make it sound exactly like a fresh tank.
TEST (StrevSizing, AFailedFirstSizingLeavesATankThatWritesNothingUntilSized)
{
    constexpr int bufferCount = 12;
    constexpr std::size_t n = 3000;
    const Stereo in = noiseBurst (n, n, 37);
    fv3::strev_f fresh;
    fresh.setSamplingRate (48000.0f);
    const Stereo expected = render (fresh, in);

    for (int failing = 0; failing < bufferCount; ++failing)
    {
        SCOPED_TRACE (failing);
        fv3::strev_f tank;
        {
            testing::internal::CaptureStderr();
            test_support::ScopedAllocationFailure failure (failing);
            EXPECT_THROW (tank.setSamplingRate (48000.0f), std::bad_alloc);
            // The captured text is only drained here; this test does not check it.
            testing::internal::GetCapturedStderr();
        }

        // 7.0 fills the output so that any write, even a zero, would show.
        Stereo out { std::vector<float> (n, 7.0f), std::vector<float> (n, 7.0f) };
        tank.processStereo (in.left.data(), in.right.data(), out.left.data(), out.right.data(), static_cast<std::int32_t> (n));
        EXPECT_EQ (out.left, std::vector<float> (n, 7.0f));
        EXPECT_EQ (out.right, std::vector<float> (n, 7.0f));

        tank.setSamplingRate (48000.0f);
        const Stereo sized = render (tank, in);
        EXPECT_EQ (sized.left, expected.left);
        EXPECT_EQ (sized.right, expected.right);
    }
}

// ---------------------------------------------------------------------------
// Settings

TEST (StrevSettings, ConstructionLeavesDecayGainOneUntilSized)
{
    // Before any sizing meanTankDelay is 0, and the decay formula below then gives 10^0 = 1, so
    // setting a decay time leaves the gain at 1.
    TankProbe tank;
    EXPECT_EQ (tank.meanTankDelay, 0);
    EXPECT_EQ (tank.decayGain, 1.0f);
    // Decay diffusion starts at 0.5, the upper end of its automatic range.
    EXPECT_FLOAT_EQ (tank.getDecayDiffusion2(), 0.5f);
    tank.setDecayTime (3.0f);
    EXPECT_EQ (tank.decayGain, 1.0f);
}

TEST (StrevSettings, DecayTimeSetsLoopGainAndAutoDiffusion)
{
    struct Case
    {
        float seconds;
        double gain;      // 10 ^ (-3 x 6270 / (48000 x seconds))
        double diffusion; // gain + 0.15 limited to [0.25, 0.5]
    };
    // 0.56 s gives a gain of about 0.2, inside the diffusion's limits.
    const double gainNearOneFifth = std::pow (10.0, -3.0 * 6270.0 / (48000.0 * 0.56));
    // At 1 s: 10^(-3 x 6270 / 48000) = 0.40563, and 0.40563 + 0.15 exceeds 0.5, so the diffusion
    // is 0.5. At 0.1 s the gain is about 1.2e-4, so the diffusion falls to 0.25. Zero, negative
    // and non-finite times give gain 0 and the lowest diffusion.
    const Case cases[] = {
        { 1.0f, 0.40563, 0.5 },
        { 0.56f, gainNearOneFifth, gainNearOneFifth + 0.15 },
        { 0.1f, std::pow (10.0, -3.0 * 6270.0 / 4800.0), 0.25 },
        { 0.0f, 0.0, 0.25 },
        { -2.0f, 0.0, 0.25 },
        { std::numeric_limits<float>::infinity(), 0.0, 0.25 },
        { std::numeric_limits<float>::quiet_NaN(), 0.0, 0.25 },
    };
    TankProbe tank;
    tank.setSamplingRate (48000.0f);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.seconds);
        tank.setDecayTime (c.seconds);
        EXPECT_NEAR (tank.decayGain, c.gain, 2e-5);
        EXPECT_NEAR (tank.getDecayDiffusion2(), c.diffusion, 1e-6);
        // The new diffusion becomes the target feedback of the modulated all-passes, and their
        // current feedback takes it at once.
        EXPECT_EQ (tank.modAllpass1.feedback, tank.getDecayDiffusion2());
        EXPECT_EQ (tank.modAllpass2.currentFeedback, tank.getDecayDiffusion2());
    }
}

TEST (StrevSettings, ResizingRederivesEveryRateDependentSetting)
{
    TankProbe tank;
    tank.setSamplingRate (48000.0f);
    tank.setDecayTime (0.5f);
    tank.setLfoRate (2.0f);

    // Half the room: meanTankDelay 3135, and the decay gain follows it.
    tank.setRoomScale (0.5f);
    // Half the room gives meanTankDelay 3135 from the table, so the gain becomes 10^(-3 x 3135 /
    // (48000 x 0.5)).
    EXPECT_NEAR (tank.decayGain, std::pow (10.0, -3.0 * 3135.0 / (48000.0 * 0.5)), 2e-6);

    // Twice the rate: the gain, the LFO steps and the DC cut follow it too.
    tank.setSamplingRate (96000.0f);
    EXPECT_EQ (tank.meanTankDelay, 6270);
    EXPECT_NEAR (tank.decayGain, std::pow (10.0, -3.0 * 6270.0 / (96000.0 * 0.5)), 2e-6);
    // lfo2 runs 0.1 Hz above lfo1, and both steps are in cycles per sample.
    EXPECT_FLOAT_EQ (tank.lfo1.step, 2.0f / 96000.0f);
    EXPECT_FLOAT_EQ (tank.lfo2.step, 2.1f / 96000.0f);
    // The expected DC-cut coefficient for 10 Hz at 96 kHz, the same formula ReferenceTank uses at
    // 48 kHz.
    const double w = pi * 2.0 * 10.0 / 96000.0;
    EXPECT_NEAR (tank.dcBlocker.coefficient, (std::sqrt (3.0) - 2.0 * std::sin (w)) / (std::sqrt (3.0) * std::cos (w) + std::sin (w)), 1e-6);
}

TEST (StrevSettings, LfoRateZeroStopsBothLfosWhereTheyAre)
{
    TankProbe tank;
    tank.setSamplingRate (48000.0f);
    tank.setLfoRate (3.0f);
    render (tank, silence (1000));
    // The LFO state is saved after it has run; a non-zero y shows that it really moved.
    const float x = tank.lfo2.x, y = tank.lfo2.y;
    ASSERT_NE (y, 0.0f);

    // A zero rate gives a rotation by cos 1 and sin 0, which leaves each LFO's vector where it
    // stopped.
    tank.setLfoRate (0.0f);
    EXPECT_EQ (tank.getLfoRate(), 0.0f);
    for (const auto* lfo : { &tank.lfo1, &tank.lfo2 })
    {
        EXPECT_EQ (lfo->step, 0.0f);
        EXPECT_EQ (lfo->cosStep, 1.0f);
        EXPECT_EQ (lfo->sinStep, 0.0f);
    }
    EXPECT_EQ (tank.lfo2.x, x);
    EXPECT_EQ (tank.lfo2.y, y);
}

// 30000 Hz is limited to 24000, half a turn per sample (cos -1); lfo2 adds its 0.1 Hz after the
// limit, giving 24000.1 / 48000.
TEST (StrevSettings, LfoRateIsLimitedToNyquistButTheSpreadIsAddedUnlimited)
{
    TankProbe tank;
    tank.setSamplingRate (48000.0f);
    tank.setLfoRate (30000.0f);
    EXPECT_EQ (tank.getLfoRate(), 24000.0f);
    EXPECT_FLOAT_EQ (tank.lfo1.step, 0.5f);
    EXPECT_FLOAT_EQ (tank.lfo2.step, 24000.1f / 48000.0f);
    EXPECT_NEAR (tank.lfo1.cosStep, -1.0f, 1e-6);
}

TEST (StrevSettings, WanderIsLimitedToUnitRange)
{
    TankProbe tank;
    // Values above 1 are stored as 1 and values below 0 as 0; values in range are kept.
    const std::pair<float, float> cases[] = { { 2.0f, 1.0f }, { -1.0f, 0.0f }, { 0.3f, 0.3f } };
    for (const auto& [given, stored] : cases)
    {
        tank.setWanderAmount (given);
        EXPECT_EQ (tank.getWanderAmount(), stored) << given;
    }
}

// The default 10 Hz gives 0.997735 at 48 kHz. The getter returns the value as it was given, while
// the coefficient is built from it limited to [0, rate / 2]: -5 Hz gives 1, and 30000 Hz gives the
// same coefficient as 24000 Hz.
TEST (StrevSettings, DcCutCoefficientIsMadeWithinZeroAndNyquist)
{
    TankProbe tank;
    tank.setSamplingRate (48000.0f);
    EXPECT_NEAR (tank.dcBlocker.coefficient, 0.997735f, 1e-6);
    tank.setDcCutHz (-5.0f);
    EXPECT_EQ (tank.getDcCutHz(), -5.0f);
    EXPECT_FLOAT_EQ (tank.dcBlocker.coefficient, 1.0f);

    tank.setDcCutHz (30000.0f);
    EXPECT_EQ (tank.getDcCutHz(), 30000.0f);
    fv3::dcblock_f atNyquist;
    atNyquist.setCutHz (24000.0f, 48000.0f);
    EXPECT_EQ (tank.dcBlocker.coefficient, atNyquist.coefficient);
}

// A frequency above half of a rate the tank passes through must be in force
// again, unchanged, once the rate is back up.
TEST (StrevSettings, FilterFrequenciesSurviveAStayAtALowRate)
{
    struct Case
    {
        const char* name;
        // Pointers to the setter and getter, so one loop covers all five frequencies.
        void (fv3::strev_f::*set) (float);
        float (fv3::strev_f::*get)() const;
        float hz;
    };
    const Case cases[] = {
        { "input damping", &fv3::strev_f::setInputDampingHz, &fv3::strev_f::getInputDampingHz, 10000.0f },
        { "tank damping", &fv3::strev_f::setTankDampingHz, &fv3::strev_f::getTankDampingHz, 7000.0f },
        { "output damping", &fv3::strev_f::setOutputDampingHz, &fv3::strev_f::getOutputDampingHz, 10000.0f },
        { "DC cut", &fv3::strev_f::setDcCutHz, &fv3::strev_f::getDcCutHz, 4500.0f },
        { "LFO smoothing", &fv3::strev_f::setLfoSmoothingHz, &fv3::strev_f::getLfoSmoothingHz, 5000.0f },
    };
    const Stereo in = noiseBurst (12000, 6000, 31);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        fv3::strev_f travelled, fresh;
        // Set at 48 kHz, taken through 8 kHz, whose Nyquist of 4 kHz lies below every case, and
        // back up; the fresh tank gets the same setting once, already at 48 kHz.
        travelled.setSamplingRate (48000.0f);
        (travelled.*c.set) (c.hz);
        travelled.setSamplingRate (8000.0f);
        travelled.setSamplingRate (48000.0f);
        fresh.setSamplingRate (48000.0f);
        (fresh.*c.set) (c.hz);

        EXPECT_EQ ((travelled.*c.get)(), c.hz);
        // The asked frequency must read back unchanged, and the sound must match to the bit, so
        // the low rate left no clamped value behind.
        expectSameOutput (travelled, fresh, in);
    }
}

// ---------------------------------------------------------------------------
// Processing

TEST (StrevProcessing, SilenceAfterResetStaysExactlyZero)
{
    // 100000 samples cross three noise refills and several LFO
    // renormalisations; strong modulation makes every path move.
    TankProbe tank;
    // Full wander and strong noise move every modulated read before the reset, so any state the
    // reset missed would show in the silence afterwards.
    tank.setSamplingRate (48000.0f);
    tank.setWanderAmount (1.0f);
    tank.setModulationNoise (0.5f);
    tank.setDiffusionNoise (0.2f);
    render (tank, noiseBurst (20000, 20000, 7));
    tank.resetState();

    const Stereo out = render (tank, silence (100000));
    const auto isZero = [] (float v) { return v == 0.0f; };
    EXPECT_TRUE (std::all_of (out.left.begin(), out.left.end(), isZero));
    EXPECT_TRUE (std::all_of (out.right.begin(), out.right.end(), isZero));
}

// Sample 0 is the dry impulse itself. The first wet sound reaches the left output through the tap
// at 429 on tank delay 3 and the right through the tap at 569 on tank delay 1, each read one
// sample sooner. Every earlier sample must be exactly zero.
TEST (StrevProcessing, FirstArrivalsOfAnImpulseComeAtTheShortestTaps)
{
    TankProbe tank;
    tank.setSamplingRate (48000.0f);
    const Stereo out = render (tank, impulseAt (1000, 0));

    // The impulse passes the 10 kHz input low-pass, the direct terms of the
    // four input all-passes (diffusion x input each) and of the modulated
    // all-pass (-0.5 x input), a tank delay and the 10 kHz output low-pass.
    const double t = std::tan (pi * 10000.0 / 48000.0);
    // t / (1 + t) is a one-pole low-pass's first output for a unit impulse; the input and output
    // low-passes contribute it once each.
    const double lowPass = t / (1.0 + t);
    const double expected = -0.5 * lowPass * lowPass * 0.75 * 0.75 * 0.625 * 0.625;

    EXPECT_EQ (out.left[0], 1.0f);
    EXPECT_EQ (out.right[0], 1.0f);
    for (std::size_t i = 1; i < 428; ++i)
        ASSERT_EQ (out.left[i], 0.0f) << i;
    for (std::size_t i = 1; i < 568; ++i)
        ASSERT_EQ (out.right[i], 0.0f) << i;
    EXPECT_NEAR (out.left[428], expected, 1e-6);
    EXPECT_NEAR (out.right[568], expected, 1e-6);
}

// The unmodulated tank at 48 kHz and room scale 1, written as a chain of
// histories with the lengths and taps the tank must have there.
class ReferenceTank
{
public:
    // The decay gain is passed in, so the model does not derive it itself.
    explicit ReferenceTank (float decayGain) : gain (decayGain) {}

    void process (float left, float right, float& outLeft, float& outRight)
    {
        // The mono sum goes through a DC blocker, y = c y[n-1] + x - x[n-1], before the input
        // low-pass.
        const float mono = (left + right) * 0.5f;
        const float dcOut = dcCoefficient * dcLastOut + (mono - dcLastIn);
        dcLastIn = mono;
        dcLastOut = dcOut;

        // The input all-passes run with the negated diffusion as g, so their direct term is
        // diffusion x input, as the first-arrival test expects.
        float x = inputLowPass.step (zeroFlush (dcOut));
        for (int k = 0; k < 4; ++k)
            x = allpass (inputHistory[k], inputLengths[k], -inputDiffusion[k], x);

        // Each half takes the oldest value of the other half's last delay.
        const float in1 = gain * end4.ago (5101 - 1) + x;
        // end2 stands for tank delay 2 (5999) and end4 for tank delay 4 (5101); each feeds the
        // other half's input.
        const float in2 = gain * end2.ago (5999 - 1) + x;

        // Each half runs modulated all-pass, tank delay, 4 kHz damping, then decay gain into a
        // 2903 or 4283 all-pass with g = -0.7; the result is stored as end2 or end4.
        const float d1 = damping1.step (delay1.push (modulatedAllpass (mod1, interp1, 1083, in1)).ago (7182));
        end2.push (allpass (tank1, 2903, -0.7f, d1 * gain));
        const float d2 = damping2.step (delay3.push (modulatedAllpass (mod2, interp2, 1464, in2)).ago (6801));
        end4.push (allpass (tank2, 4283, -0.7f, d2 * gain));

        // A tap at offset o reads the value stored o - 1 samples ago.
        const auto tap = [] (const History& h, int offset) { return h.ago (offset - 1); };
        // The left sum takes seven taps with fixed signs from delay 3, tank all-pass 2, delay 4,
        // delay 1, tank all-pass 1 and delay 2; the right sum mirrors it with the two halves
        // swapped.
        const float sumL = tap (delay3, 429) + tap (delay3, 4796) - tap (tank2, 3085) + tap (end4, 3219)
                         - tap (delay1, 3209) - tap (tank1, 301) - tap (end2, 1719);
        const float sumR = tap (delay1, 569) + tap (delay1, 5849) - tap (tank1, 1980) + tap (end2, 4311)
                         - tap (delay3, 3404) - tap (tank2, 540) - tap (end4, 195);

        // The dry input is added after the output low-pass, undelayed, which is why the impulse
        // appears at index 0.
        outLeft = zeroFlush (outputLowPassL.step (sumL) + left);
        outRight = zeroFlush (outputLowPassR.step (sumR) + right);
    }

private:
    struct History
    {
        std::vector<float> values;
        // Returns itself so a push can be followed by a read in the same expression.
        History& push (float v)
        {
            values.push_back (v);
            return *this;
        }
        // ago (0) is the newest value; before the start everything is 0.
        float ago (int d) const
        {
            const auto n = static_cast<int> (values.size());
            // Reading past the start gives 0, which models buffers that start zeroed.
            return d < n ? values[static_cast<std::size_t> (n - 1 - d)] : 0.0f;
        }
    };

    struct LowPass
    {
        explicit LowPass (double hz)
        {
            // The tangent is taken in float. With f = t / (1 + t) and p = (1 - t) / (1 + t), the
            // steady state y = 2f x / (1 - p) = x, so DC passes at unity.
            const float t = std::tan (static_cast<float> (pi * hz / 48000.0));
            f = t / (t + 1.0f);
            p = (1.0f - t) / (t + 1.0f);
        }
        float step (float x)
        {
            const float y = zeroFlush (f * x + state);
            state = zeroFlush (f * x + p * y);
            return y;
        }
        float f, p, state = 0.0f;
    };

    static float zeroFlush (float v)
    {
        // Denormals, infinities and NaN all become 0; normal values and zero pass unchanged.
        return std::isnormal (v) || v == 0.0f ? v : 0.0f;
    }

    // Stores w = x + g w[n - length]; returns w[n - length] - g w.
    static float allpass (History& stored, int length, float g, float x)
    {
        // The value written length - 1 samples ago is the one this push moves to the far end,
        // which makes it a delay of length samples.
        const float oldest = stored.ago (length - 1);
        const float w = g * oldest + x;
        stored.push (w);
        return zeroFlush (oldest - w * g);
    }

    // At rest the interpolated read sits at the nominal length with no
    // fraction: y = (v[n - L] - y[n - 1]) + v[n - L - 1].
    float modulatedAllpass (History& stored, float& interp, int length, float x)
    {
        // The interpolation term carries the previous output, so the interpolated read keeps state
        // between samples; a non-normal result is flushed before it is stored.
        float y = (stored.ago (length - 1) - interp) + stored.ago (length);
        if (! (std::isnormal (y) || y == 0.0f))
            y = 0.0f;
        interp = y;
        const float v = y * modulatedDiffusion + x;
        stored.push (v);
        return interp - v * modulatedDiffusion;
    }

    const float gain;
    // The ratio 2 x 10 / 48000 is rounded through float before the double formula is applied.
    const float dcCoefficient = [] {
        const double w = pi * static_cast<double> (2.0f * 10.0f / 48000.0f);
        return static_cast<float> ((std::sqrt (3.0) - 2.0 * std::sin (w)) / (std::sqrt (3.0) * std::cos (w) + std::sin (w)));
    }();
    const float modulatedDiffusion = 0.5f;
    const int inputLengths[4] = { 229, 172, 611, 446 };
    const float inputDiffusion[4] = { 0.75f, 0.75f, 0.625f, 0.625f };

    float dcLastIn = 0.0f, dcLastOut = 0.0f;
    // 10 kHz low-passes at the input and output, 4 kHz damping inside each half of the tank.
    LowPass inputLowPass { 10000.0 }, damping1 { 4000.0 }, damping2 { 4000.0 };
    LowPass outputLowPassL { 10000.0 }, outputLowPassR { 10000.0 };
    History inputHistory[4], mod1, mod2, delay1, delay3, tank1, tank2, end2, end4;
    float interp1 = 0.0f, interp2 = 0.0f;
};

void makeUnmodulated (fv3::strev_f& tank)
{
    // Wander and both noise amounts are zero, so the modulated all-passes read at their nominal
    // lengths, which is the case ReferenceTank models.
    tank.setSamplingRate (48000.0f);
    tank.setWanderAmount (0.0f);
    tank.setModulationNoise (0.0f);
    tank.setDiffusionNoise (0.0f);
}

TEST (StrevProcessing, UnmodulatedTankMatchesAnIndependentModel)
{
    TankProbe tank;
    makeUnmodulated (tank);
    const Stereo in = noiseBurst (30000, 3000, 11);
    const Stereo out = render (tank, in);

    // The gain is computed in float from 10^(-3 x 6270 / 48000), for a decay time of 1 s.
    ReferenceTank reference (static_cast<float> (std::pow (10.0f, -3.0f * 6270.0f / 48000.0f)));
    Stereo expected = silence (in.left.size());
    for (std::size_t i = 0; i < in.left.size(); ++i)
        reference.process (in.left[i], in.right[i], expected.left[i], expected.right[i]);

    // The two models are allowed to differ by up to 1e-5 per sample, so small float rounding
    // differences pass.
    EXPECT_LT (maxAbsDifference (out.left, expected.left), 1e-5f);
    EXPECT_LT (maxAbsDifference (out.right, expected.right), 1e-5f);
}

TEST (StrevProcessing, UnmodulatedTankIsLinearAndTimeInvariant)
{
    const Stereo in = noiseBurst (20000, 2000, 13);
    // Both the 777-sample shift and the 100-sample blocks differ from the plain run. Scaling by 2
    // only changes the exponent, so the check can demand bit-exact equality.
    constexpr std::size_t shift = 777;
    Stereo shiftedDouble = silence (in.left.size() + shift);
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        shiftedDouble.left[i + shift] = 2.0f * in.left[i];
        shiftedDouble.right[i + shift] = 2.0f * in.right[i];
    }

    fv3::strev_f a, b;
    makeUnmodulated (a);
    makeUnmodulated (b);
    const Stereo out = render (a, in);
    // The second tank uses 100-sample blocks, so the block boundaries also fall at different
    // points in the signal.
    const Stereo outShifted = render (b, shiftedDouble, 100);

    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        ASSERT_EQ (outShifted.left[i + shift], 2.0f * out.left[i]) << i;
        ASSERT_EQ (outShifted.right[i + shift], 2.0f * out.right[i]) << i;
    }
}

// The tank works in runs and passes whose lengths follow each call and, in a
// small room, the buffer lengths; with its modulation on, its output must not
// depend on how the input is cut into calls (40000 samples also cross the
// noise table's refill).
TEST (StrevProcessing, ModulatedOutputDoesNotDependOnHowTheInputIsCutIntoCalls)
{
    // Three block sizes are tried: 256, single samples, and 97. The small room at scale 0.05 also
    // makes the buffer lengths shorter than some of the blocks.
    const Stereo in = noiseBurst (40000, 30000, 29);
    for (const float scale : { 1.0f, 0.05f })
    {
        std::vector<Stereo> outputs;
        for (const std::size_t block : { 256u, 1u, 97u })
        {
            fv3::strev_f tank;
            tank.setSamplingRate (48000.0f);
            tank.setRoomScale (scale);
            tank.setWanderAmount (0.5f);
            tank.setModulationNoise (0.2f);
            tank.setDiffusionNoise (0.05f);
            tank.setLfoRate (2.0f);
            outputs.push_back (render (tank, in, block));
        }
        for (std::size_t k = 1; k < outputs.size(); ++k)
        {
            EXPECT_EQ (outputs[k].left, outputs[0].left) << "room scale " << scale << ", split " << k;
            EXPECT_EQ (outputs[k].right, outputs[0].right) << "room scale " << scale << ", split " << k;
        }
    }
}

TEST (StrevProcessing, NonFiniteInputSampleDoesNotSilenceTheTank)
{
    // Each bad value goes into the left channel at sample 0, with a clean impulse at sample 10
    // afterwards.
    const float bad[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity() };
    for (const float value : bad)
    {
        SCOPED_TRACE (value);
        // The tank after a bad sample must answer a later impulse exactly as
        // a tank that saw silence instead.
        Stereo poisoned = impulseAt (3000, 10);
        poisoned.left[0] = value;
        Stereo clean = impulseAt (3000, 10);

        fv3::strev_f a, b;
        a.setSamplingRate (48000.0f);
        b.setSamplingRate (48000.0f);
        const Stereo outPoisoned = render (a, poisoned);
        const Stereo outClean = render (b, clean);

        // The bad sample must not reach even the dry output; the first output sample is 0.
        EXPECT_EQ (outPoisoned.left[0], 0.0f);
        EXPECT_EQ (outPoisoned.right[0], 0.0f);
        for (std::size_t i = 1; i < clean.left.size(); ++i)
        {
            ASSERT_EQ (outPoisoned.left[i], outClean.left[i]) << i;
            ASSERT_EQ (outPoisoned.right[i], outClean.right[i]) << i;
        }
        // The clean run has a wet arrival at 10 + 428, so the sample-by-sample comparison covers
        // real signal and not just silence.
        EXPECT_NE (outClean.left[10 + 428], 0.0f);
    }
}

// A zero or negative count must leave the sentinel values in place and advance no state:
// afterwards the tank must still match one that was never called.
TEST (StrevProcessing, NonPositiveCountWritesNothingAndMovesNothing)
{
    for (const std::int32_t count : { 0, -1, -256 })
    {
        SCOPED_TRACE (count);
        fv3::strev_f a, b;
        a.setSamplingRate (48000.0f);
        b.setSamplingRate (48000.0f);
        const Stereo in = noiseBurst (4, 4, 17);
        Stereo out { std::vector<float> (4, 7.0f), std::vector<float> (4, 7.0f) };
        a.processStereo (in.left.data(), in.right.data(), out.left.data(), out.right.data(), count);
        EXPECT_EQ (out.left, std::vector<float> (4, 7.0f));
        EXPECT_EQ (out.right, std::vector<float> (4, 7.0f));

        expectSameOutput (a, b, noiseBurst (6000, 500, 19));
    }
}

TEST (StrevProcessing, FullWanderAndNoiseStayInsideTheBuffersAtEveryRateAndScale)
{
    // Wander 1 with modulation noise drives the modulation beyond [-1, 1];
    // the read must stay inside the buffer (checked by AddressSanitizer).
    for (const float rate : { 8000.0f, 22050.0f, 96000.0f, 384000.0f })
        for (const float scale : { 0.05f, 0.3f, 1.0f })
        {
            SCOPED_TRACE (testing::Message() << rate << " Hz, room scale " << scale);
            fv3::strev_f tank;
            tank.setSamplingRate (rate);
            tank.setRoomScale (scale);
            tank.setWanderAmount (1.0f);
            tank.setModulationNoise (1.0f);
            tank.setDiffusionNoise (0.1f);
            tank.setLfoRate (5.0f);
            // The smoothing asks for the rate itself, so it ends up at the largest frequency the
            // tank allows and passes the modulation through as unsmoothed as possible.
            tank.setLfoSmoothingHz (rate);
            const Stereo out = render (tank, noiseBurst (20000, 2000, 23));
            bool finite = true;
            for (std::size_t i = 0; i < out.left.size(); ++i)
                finite = finite && std::isfinite (out.left[i]) && std::isfinite (out.right[i]);
            EXPECT_TRUE (finite);
        }
}

// T60 of the late tail: backward-integrated energy of the wet part, fitted
// from -20 to -50 dB so the build-up at the start does not count.
double measureT60 (float decaySeconds)
{
    constexpr float rate = 48000.0f;
    fv3::strev_f tank;
    tank.setSamplingRate (rate);
    tank.setDecayTime (decaySeconds);
    // Renders 2.5 times the decay time, so the fit range from -20 to -50 dB lies well inside the
    // run.
    const auto n = static_cast<std::size_t> (rate * decaySeconds * 2.5f);
    const Stereo in = impulseAt (n, 0);
    const Stereo out = render (tank, in);

    std::vector<double> remaining (n + 1, 0.0);
    // Sums the energy from the end back to each sample, so remaining[i] is the energy still to
    // come after i, and remaining[n] is 0.
    for (std::size_t i = n; i-- > 0;)
    {
        // Subtracting the input removes the dry path, which has unity gain and no delay by
        // default, leaving only the wet signal.
        const double l = out.left[i] - in.left[i], r = out.right[i] - in.right[i];
        remaining[i] = remaining[i + 1] + l * l + r * r;
    }
    double sx = 0, sy = 0, sxx = 0, sxy = 0, count = 0;
    for (std::size_t i = 0; i < n; ++i)
    {
        // The level in dB relative to the total wet energy; only samples between -20 and -50 dB go
        // into the least-squares line.
        const double db = 10.0 * std::log10 (remaining[i] / remaining[0]);
        if (db > -20.0 || db < -50.0)
            continue;
        const double t = static_cast<double> (i) / rate;
        sx += t;
        sy += db;
        sxx += t * t;
        sxy += t * db;
        ++count;
    }
    // The least-squares slope in dB per second; a slope of -60 dB/s gives a T60 of 1 s.
    const double slope = (count * sxy - sx * sy) / (count * sxx - sx * sx);
    return -60.0 / slope;
}

// The loop gain follows decayTime; the plain tank all-passes ring on their own
// as well, which keeps the ratio a little under 2 at these short times.
TEST (StrevProcessing, DoublingDecayTimeRoughlyDoublesTheTail)
{
    const double t1 = measureT60 (1.0f);
    const double t2 = measureT60 (2.0f);
    // The ratio may fall anywhere from 1.7 to 2.3; the values are printed on failure.
    EXPECT_NEAR (t2 / t1, 2.0, 0.3) << t1 << " s against " << t2 << " s";
}

} // namespace
