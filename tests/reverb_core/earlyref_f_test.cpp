/*
 * Checks the stereo early-reflection unit: preset selection and the shape of each built-in set,
 * how tap lines and cross delays are sized from rate and room scale, when and with what value an
 * impulse reaches each output, pre-delay, independence from call size, a clean restart after a
 * rate change, allocation-free changes after reserving, and the refusal of failed or impossible
 * loads. EarlyRefProbe re-exports protected members so the tests can read counts, delays and lines
 * directly. render drives processStereo in chunks of up to 256 samples, and the two FirstSample
 * helpers rebuild the unit's filters from fresh state to predict exact first non-zero outputs.
 * Each test builds its own units, so none depends on another.
 */
#include "reverb_core/earlyref_f.h"
#include "reverb_core/earlyref_presets.h"

#include "tests/support/AllocationFailure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <random>
#include <string>
#include <vector>

namespace
{

// Exposes the unit's state to the tests without widening its interface.
class EarlyRefProbe : public fv3::earlyref_f
{
public:
    using earlyref_f::crossDelayL;
    using earlyref_f::crossDelayR;
    using earlyref_f::crossDelaySamples;
    using earlyref_f::currentPreset;
    using earlyref_f::tapCountL;
    using earlyref_f::tapCountR;
    using earlyref_f::tapDelayL;
    using earlyref_f::tapDelayR;
    using earlyref_f::tapLineL;
    using earlyref_f::tapLineR;
};

// Holds two channels of n samples each, both set to fill, with 0 meaning silence.
struct StereoBlock
{
    explicit StereoBlock (std::size_t n, float fill = 0.0f) : left (n, fill), right (n, fill) {}
    std::vector<float> left, right;
};

// Renders the input in chunks of at most 256 samples, as the engine does.
StereoBlock render (fv3::earlyref_f& unit, const StereoBlock& in)
{
    // Output starts as silence, and each chunk overwrites its own span.
    StereoBlock out (in.left.size());
    for (std::size_t start = 0; start < in.left.size(); start += 256)
    {
        // The last chunk takes whatever is left: 1024 samples become four calls of 256, and 300
        // samples become 256 then 44.
        const auto len = static_cast<std::int32_t> (std::min<std::size_t> (256, in.left.size() - start));
        unit.processStereo (in.left.data() + start, in.right.data() + start, out.left.data() + start,
                            out.right.data() + start, len);
    }
    return out;
}

// A unit impulse at left sample 0, with the right channel silent throughout.
StereoBlock leftImpulse (std::size_t n)
{
    StereoBlock in (n);
    in.left[0] = 1.0f;
    return in;
}

// Index of the first non-zero sample at or after `from`, or the length.
std::size_t firstNonZero (const std::vector<float>& v, std::size_t from)
{
    // If nothing from `from` onward is non-zero, find_if returns end, so the vector's length comes
    // back. The tests pass 1 to skip the dry sample at index 0.
    return static_cast<std::size_t> (std::find_if (v.begin() + static_cast<std::ptrdiff_t> (from), v.end(),
                                                   [] (float x) { return x != 0.0f; })
                                     - v.begin());
}

// The unit's mix as its constructor sets it: dry 0.8, wet 0.5, width 0.2.
constexpr float dryGain = 0.8f;
// Width 0.2 and wet 0.5 give (0.1 + 0.5) × 0.5 = 0.3 on the same side.
const float sameSideWet = (0.2f * 0.5f + 0.5f) * 0.5f;
// The opposite side gets (1 - 0.2) × 0.5 × 0.5 = 0.2.
const float oppositeWet = (1.0f - 0.2f) * 0.5f * 0.5f;

// The output chain of one side (band all-pass, high-pass, low-pass) as the
// constructor sets it up for 48000 Hz, fed one value from fresh states.
float outputChainFirstSample (float mix)
{
    // Runs one value through the band all-pass (150 Hz), the 4 Hz high-pass and the 20 kHz
    // low-pass in the unit's order, each from fresh state. This matches the unit's output at the
    // first sample its mix turns non-zero.
    fv3::secondorder_f allpass;
    allpass.setAllpass (150.0f, 4.0f, 48000.0f);
    fv3::firstorder_f highPass, lowPass;
    highPass.setHighPass (4.0f, 48000.0f);
    lowPass.setLowPass (20000.0f, 48000.0f);
    return lowPass.processSample (highPass.processSample (allpass.processSample (mix)));
}

// The cross path's all-pass, set at 750 Hz, fed one value from fresh state.
float crossAllpassFirstSample (float x)
{
    fv3::secondorder_f allpass;
    allpass.setAllpass (750.0f, 4.0f, 48000.0f);
    return allpass.processSample (x);
}

TEST (EarlyRef, PresetNumbersWithoutASetLoadSetZero)
{
    struct Case { std::int32_t n, loaded, left, right; };
    // Columns are the number requested, the set that ends up loaded and the left and right tap
    // counts. Numbers with no built-in set (negatives, 0, 3 to 10 and 23) load set 0 with 18 taps
    // per side.
    const Case cases[] = {
        { -1, 0, 18, 18 }, { 0, 0, 18, 18 }, { 1, 1, 6, 6 },     { 2, 2, 4, 4 },     { 3, 0, 18, 18 },
        { 4, 0, 18, 18 },  { 5, 0, 18, 18 }, { 6, 0, 18, 18 },   { 7, 0, 18, 18 },   { 8, 0, 18, 18 },
        { 9, 0, 18, 18 },  { 10, 0, 18, 18 }, { 11, 11, 11, 11 }, { 12, 12, 12, 12 }, { 13, 13, 10, 12 },
        { 14, 14, 11, 13 }, { 15, 15, 11, 10 }, { 16, 16, 12, 11 }, { 17, 17, 11, 11 }, { 18, 18, 11, 13 },
        { 19, 19, 10, 11 }, { 20, 20, 12, 11 }, { 21, 21, 11, 11 }, { 22, 22, 10, 10 }, { 23, 0, 18, 18 },
    };
    EarlyRefProbe unit;
    for (const auto& c : cases)
    {
        // Selecting set 1 first means a fallback to set 0 shows up as a real change of state.
        unit.selectReflectionPreset (1); // start from a different set each time
        unit.selectReflectionPreset (c.n);
        EXPECT_EQ (unit.currentPreset, c.loaded) << c.n;
        EXPECT_EQ (unit.tapCountL, c.left) << c.n;
        EXPECT_EQ (unit.tapCountR, c.right) << c.n;
    }
}

TEST (EarlyRef, BuiltInSetsKeepTheirShape)
{
    // Counts, first and last delays, gain extremes over both sides, and
    // negative gains per side of every built-in set.
    struct Shape
    {
        // Each row holds tap counts, earliest and latest delays in seconds per side, the gain
        // extremes over both sides, and the number of negative gains per side.
        std::int32_t n, left, right;
        float firstL, lastL, firstR, lastR, minGain, maxGain;
        int negativeL, negativeR;
    };
    const Shape shapes[] = {
        { 0, 18, 18, 0.0043f, 0.0797f, 0.0053f, 0.0817f, 0.131f, 0.842f, 0, 0 },
        { 1, 6, 6, 0.0199f, 0.0796f, 0.0209f, 0.0806f, 0.187f, 1.021f, 0, 0 },
        { 2, 4, 4, 0.009f, 0.0213f, 0.0098f, 0.023f, -1.16f, 1.36f, 2, 2 },
        { 11, 11, 11, 0.003568f, 0.07713f, 0.002818f, 0.076458f, -0.85f, 0.98f, 5, 5 },
        { 12, 12, 12, 0.006344f, 0.066448f, 0.004568f, 0.064521f, -0.753333f, 0.946667f, 5, 3 },
        { 13, 10, 12, 0.003568f, 0.077125f, 0.002818f, 0.076458f, -0.856667f, 0.98f, 5, 4 },
        { 14, 11, 13, 0.002062f, 0.079292f, 0.001396f, 0.07649f, -0.873333f, 1.013333f, 6, 3 },
        { 15, 11, 10, 0.009531f, 0.084974f, 0.006198f, 0.083865f, -0.67f, 1.013333f, 1, 1 },
        { 16, 12, 11, 0.003021f, 0.047818f, 0.002526f, 0.043328f, -0.873333f, 0.963333f, 4, 4 },
        { 17, 11, 11, 0.002964f, 0.058391f, 0.004193f, 0.048135f, -0.893333f, 0.976667f, 3, 5 },
        { 18, 11, 13, 0.004693f, 0.050464f, 0.004026f, 0.050609f, -0.903333f, 1.023333f, 2, 3 },
        { 19, 10, 11, 0.006031f, 0.075062f, 0.007031f, 0.078354f, -0.89f, 0.933333f, 2, 4 },
        { 20, 12, 11, 0.004292f, 0.079844f, 0.007917f, 0.082385f, -0.786667f, 0.95f, 5, 4 },
        { 21, 11, 11, 0.004474f, 0.081219f, 0.007729f, 0.085417f, 0.146667f, 0.95f, 0, 0 },
        { 22, 10, 10, 0.003276f, 0.06926f, 0.003276f, 0.069266f, 0.173333f, 0.97f, 0, 0 },
    };
    // Counts the negative gains in one side's list.
    const auto negatives = [] (const fv3::reflection_list& list) {
        return static_cast<int> (std::count_if (list.gains, list.gains + list.count, [] (float g) { return g < 0.0f; }));
    };
    for (const auto& s : shapes)
    {
        // A set number with no set gives null, as the two checks after the loop confirm for 3 and
        // 23, so ASSERT ends the row here instead of dereferencing it.
        const auto* preset = fv3::findReflectionPreset (s.n);
        ASSERT_NE (preset, nullptr) << s.n;
        const auto& l = preset->left;
        const auto& r = preset->right;
        ASSERT_EQ (l.count, s.left) << s.n;
        ASSERT_EQ (r.count, s.right) << s.n;

        // Set 0's right list is out of order on purpose; the others rise.
        if (s.n != 0)
        {
            // Set 0 is skipped here, so the min and max checks below still find its extremes
            // wherever they sit.
            EXPECT_TRUE (std::is_sorted (l.delays, l.delays + l.count)) << s.n;
            EXPECT_TRUE (std::is_sorted (r.delays, r.delays + r.count)) << s.n;
        }
        EXPECT_EQ (*std::min_element (l.delays, l.delays + l.count), s.firstL) << s.n;
        EXPECT_EQ (*std::max_element (l.delays, l.delays + l.count), s.lastL) << s.n;
        EXPECT_EQ (*std::min_element (r.delays, r.delays + r.count), s.firstR) << s.n;
        EXPECT_EQ (*std::max_element (r.delays, r.delays + r.count), s.lastR) << s.n;

        // Pools both sides so the extremes are taken over the whole set.
        std::vector<float> gains (l.gains, l.gains + l.count);
        gains.insert (gains.end(), r.gains, r.gains + r.count);
        EXPECT_EQ (*std::min_element (gains.begin(), gains.end()), s.minGain) << s.n;
        EXPECT_EQ (*std::max_element (gains.begin(), gains.end()), s.maxGain) << s.n;
        EXPECT_EQ (negatives (l), s.negativeL) << s.n;
        EXPECT_EQ (negatives (r), s.negativeR) << s.n;
    }
    EXPECT_EQ (fv3::findReflectionPreset (3), nullptr);
    EXPECT_EQ (fv3::findReflectionPreset (23), nullptr);
}

TEST (EarlyRef, TapLinesAreSizedForTheLongestTapAtTheScaledRate)
{
    struct Case { float rate, scale; std::int32_t left, right; };
    // The unit works at rate × scale, so scale 0.12 at 48 kHz (5760 Hz) shortens the lines to 469
    // and 480 samples.
    const Case cases[] = { { 48000.0f, 1.0f, 3835, 3931 }, { 44100.0f, 1.0f, 3524, 3612 }, { 48000.0f, 0.12f, 469, 480 } };
    for (const auto& c : cases)
    {
        EarlyRefProbe unit;
        unit.setSamplingRate (c.rate);
        unit.setRoomScale (c.scale);
        EXPECT_EQ (unit.tapLineL.getSize(), c.left) << c.rate << " Hz, scale " << c.scale;
        EXPECT_EQ (unit.tapLineR.getSize(), c.right) << c.rate << " Hz, scale " << c.scale;
    }

    EarlyRefProbe fresh;
    EXPECT_EQ (fresh.tapLineL.getSize(), 3835);
    EXPECT_EQ (fresh.tapLineR.getSize(), 3931);
    // Set 0's first delays become fractional sample counts: 0.0043 s × 48000 = 206.4 on the left
    // and 0.0053 s × 48000 = 254.4 on the right.
    EXPECT_FLOAT_EQ (fresh.tapDelayL[0], 206.4f);
    EXPECT_FLOAT_EQ (fresh.tapDelayR[0], 254.4f);
}

TEST (EarlyRef, CrossDelaysAreLongerOnlyUntilTheFirstRateChange)
{
    EarlyRefProbe unit;
    // A freshly built unit has 14-sample cross delays. The first setSamplingRate replaces them,
    // for example with 9 at 48 kHz and 38 at 192 kHz.
    EXPECT_EQ (unit.crossDelaySamples, 14);
    EXPECT_EQ (unit.crossDelayL.getSize(), 14);

    struct Case { float rate; std::int32_t samples; };
    const Case cases[] = { { 48000.0f, 9 }, { 44100.0f, 8 }, { 88200.0f, 17 }, { 96000.0f, 19 }, { 192000.0f, 38 } };
    for (const auto& c : cases)
    {
        unit.setSamplingRate (c.rate);
        EXPECT_EQ (unit.crossDelaySamples, c.samples) << c.rate;
        EXPECT_EQ (unit.crossDelayL.getSize(), c.samples) << c.rate;
        EXPECT_EQ (unit.crossDelayR.getSize(), c.samples) << c.rate;
    }

    // The room scale does not stretch the cross delays.
    unit.setSamplingRate (48000.0f);
    // The room scale leaves the cross delays alone, so they stay at 9.
    unit.setRoomScale (0.12f);
    EXPECT_EQ (unit.crossDelayL.getSize(), 9);

    // 1 ms at 48 kHz is 48 samples. The setRoomScale that follows brings both cross delays back to
    // 9, so this setting does not outlast it.
    unit.setCrossDelayMs (1.0f);
    EXPECT_EQ (unit.crossDelayR.getSize(), 48);
    unit.setRoomScale (1.0f);
    EXPECT_EQ (unit.crossDelayR.getSize(), 9);
}

TEST (EarlyRef, LeftImpulseGivesDryCrossAndTapArrivalsAsComputed)
{
    fv3::earlyref_f unit;
    unit.setSamplingRate (48000.0f);
    const auto out = render (unit, leftImpulse (1024));

    // At sample 0 only the dry path is heard: 1 × 0.8 on the left and nothing on the right.
    EXPECT_EQ (out.left[0], dryGain);
    EXPECT_EQ (out.right[0], 0.0f);

    // The input part of the left cross path reaches the right output after
    // the 9-sample cross delay, through the cross and output chains.
    EXPECT_EQ (firstNonZero (out.right, 1), 9u);
    // The right output's first value is the impulse through the cross all-pass, scaled by 0.2,
    // then through the output chain.
    EXPECT_EQ (out.right[9], outputChainFirstSample (crossAllpassFirstSample (1.0f) * oppositeWet));

    // The first left tap (206.4 samples, gain 0.841) is read at 206.
    EXPECT_EQ (firstNonZero (out.left, 1), 206u);
    // 206.4 samples is read at 206, and its value is 0.841 × 0.3 through the output chain.
    EXPECT_EQ (out.left[206], outputChainFirstSample (0.841f * sameSideWet));
}

TEST (EarlyRef, PreDelayMovesTheTapsButNotTheCrossPath)
{
    // An impulse on each side in turn; its first tap is at 206 (left) or 254
    // (right) samples, the cross delay is 9 samples, the pre-delay 480.
    for (const bool leftSide : { true, false })
    {
        // 10 ms of pre-delay at 48 kHz is 480 samples.
        fv3::earlyref_f plain, delayed;
        plain.setSamplingRate (48000.0f);
        delayed.setSamplingRate (48000.0f);
        delayed.setPreDelayMs (10.0f);
        StereoBlock in (2048);
        (leftSide ? in.left : in.right)[0] = 1.0f;
        const auto a = render (plain, in);
        const auto b = render (delayed, in);
        const auto& sameA = leftSide ? a.left : a.right;
        const auto& sameB = leftSide ? b.left : b.right;
        const auto& otherA = leftSide ? a.right : a.left;
        const auto& otherB = leftSide ? b.right : b.left;
        // Taken from the table above: set 0's first tap is 206 samples on the left and 254 on the
        // right.
        const std::size_t firstTap = leftSide ? 206 : 254;
        SCOPED_TRACE (leftSide ? "left impulse" : "right impulse");

        // Pre-delay leaves the dry sample alone and shifts the first tap by exactly 480 samples
        // without changing its value.
        EXPECT_EQ (sameB[0], dryGain);
        EXPECT_EQ (firstNonZero (sameB, 1), firstTap + 480);
        EXPECT_EQ (sameB[firstTap + 480], sameA[firstTap]);

        // The input part crosses at once; the tap part crosses only after
        // the pre-delay.
        EXPECT_EQ (firstNonZero (otherB, 1), 9u);
        // Until a tap's contribution crosses (first tap plus 9 cross samples), the other side must
        // match the unit without pre-delay. At that sample the unit without pre-delay gains its
        // tap and the delayed one does not.
        for (std::size_t i = 0; i < firstTap + 9; ++i)
            ASSERT_EQ (otherB[i], otherA[i]) << i;
        EXPECT_NE (otherB[firstTap + 9], otherA[firstTap + 9]);
    }
}

TEST (EarlyRef, EverySetReflectsAtItsTapTimesFrom8000To384000Hz)
{
    // All 15 built-in sets at rates from 8 kHz to 384 kHz, each at scales 0.12 and 1.
    const std::int32_t presets[] = { 0, 1, 2, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22 };
    const float rates[] = { 8000.0f, 44100.0f, 96000.0f, 384000.0f };
    const float scales[] = { 0.12f, 1.0f };
    for (const auto n : presets)
        for (const auto rate : rates)
            for (const auto scale : scales)
            {
                EarlyRefProbe unit;
                unit.selectReflectionPreset (n);
                unit.setSamplingRate (rate);
                unit.setRoomScale (scale);
                const auto& taps = fv3::findReflectionPreset (n)->left;
                const float scaledRate = rate * scale;
                // The left line's length bounds every tap from above. Each tap's truncated
                // position at the scaled rate then lowers it, giving the earliest left arrival.
                std::int32_t earliest = unit.tapLineL.getSize();
                for (std::int32_t k = 0; k < taps.count; ++k)
                    earliest = std::min (earliest, static_cast<std::int32_t> (scaledRate * taps.delays[k]));

                // Long enough for the last tap to pass through both lines.
                const auto length = static_cast<std::size_t> (unit.tapLineR.getSize()) + 64;
                // The right tap line is the longer one in the defaults seen earlier, and 64 extra
                // samples let the output filters settle.
                const auto out = render (unit, leftImpulse (length));
                const auto where = testing::Message() << "set " << n << " at " << rate << " Hz, scale " << scale;
                // The first left reflection must land exactly on the earliest truncated tap.
                EXPECT_EQ (firstNonZero (out.left, 1), static_cast<std::size_t> (earliest)) << where;
                // No rate, scale or set may drive an output to infinity or NaN.
                EXPECT_TRUE (std::all_of (out.left.begin(), out.left.end(), [] (float x) { return std::isfinite (x); }))
                    << where;
                EXPECT_TRUE (std::all_of (out.right.begin(), out.right.end(), [] (float x) { return std::isfinite (x); }))
                    << where;
            }
}

// The unit sums its taps over runs of samples pushed ahead; its output must
// not depend on how the input is cut into calls, with or without pre-delay.
TEST (EarlyRef, OutputDoesNotDependOnHowTheInputIsCutIntoCalls)
{
    // 6000 samples of uniform noise in [-1, 1]. The fixed seed 17 makes every run and every unit
    // see the same input.
    StereoBlock in (6000);
    std::mt19937 random (17);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        in.left[i] = noise (random);
        in.right[i] = noise (random);
    }

    for (const float preDelayMs : { 0.0f, 35.0f })
    {
        std::vector<StereoBlock> outputs;
        // 256 matches render, 1 is a call per sample, 9 leaves a short last call, and 1000 is
        // longer than render's chunk.
        for (const std::size_t block : { 256u, 1u, 9u, 1000u })
        {
            fv3::earlyref_f unit;
            unit.setSamplingRate (44100.0f);
            unit.setPreDelayMs (preDelayMs);
            StereoBlock out (in.left.size());
            for (std::size_t start = 0; start < in.left.size(); start += block)
            {
                const auto len = static_cast<std::int32_t> (std::min (block, in.left.size() - start));
                unit.processStereo (&in.left[start], &in.right[start], &out.left[start], &out.right[start], len);
            }
            outputs.push_back (out);
        }
        // Every other split is compared bit for bit with the 256-sample run.
        for (std::size_t k = 1; k < outputs.size(); ++k)
        {
            EXPECT_EQ (outputs[k].left, outputs[0].left) << preDelayMs << " ms, split " << k;
            EXPECT_EQ (outputs[k].right, outputs[0].right) << preDelayMs << " ms, split " << k;
        }
    }
}

TEST (EarlyRef, RateChangeStartsTheReflectionsAgainFromSilence)
{
    // The reference is a unit that has never played anything before its first impulse at 44.1 kHz.
    fv3::earlyref_f reference;
    reference.setSamplingRate (44100.0f);
    const auto expected = render (reference, leftImpulse (4096));

    fv3::earlyref_f unit;
    StereoBlock noise (4096);
    for (std::size_t i = 0; i < noise.left.size(); ++i)
    {
        noise.left[i] = std::sin (0.37f * static_cast<float> (i));
        noise.right[i] = std::cos (0.11f * static_cast<float> (i));
    }
    // Fills the unit's lines with sinusoids at its default rate before the rate change.
    render (unit, noise);
    unit.setSamplingRate (44100.0f);

    // Only the output high-pass and low-pass keep state across the reload:
    // past the low-pass's short ring, what is left of them is tiny next to
    // the reflections, while uncleared lines would replay the noise.
    const auto out = render (unit, leftImpulse (4096));
    // From sample 64 on, each output must be within 1e-3 of the reference.
    for (std::size_t i = 64; i < out.left.size(); ++i)
    {
        ASSERT_NEAR (out.left[i], expected.left[i], 1e-3f) << i;
        ASSERT_NEAR (out.right[i], expected.right[i], 1e-3f) << i;
    }
}

// The engine reserves room for its largest room and pre-delay once, then
// changes both on the audio thread: that must neither allocate nor sound any
// different from a unit that allocates at each change.
TEST (EarlyRef, RoomReservedAheadMakesRoomAndPreDelayChangesAllocationFreeWithTheSameSound)
{
    // Both units start at 44.1 kHz and scale 0.12. Only one of them reserves for scale 1 and 250
    // ms.
    fv3::earlyref_f reserved, allocating;
    for (auto* unit : { &reserved, &allocating })
    {
        unit->setSamplingRate (44100.0f);
        unit->setRoomScale (0.12f);
    }
    reserved.reserveForLargest (1.0f, 250.0f);

    StereoBlock in (3000);
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        in.left[i] = std::sin (0.37f * static_cast<float> (i));
        in.right[i] = std::cos (0.11f * static_cast<float> (i));
    }
    // Every change stays within the reserved scale 1 and 250 ms, and the maximum appears twice,
    // with a shrink in between.
    const struct { float scale, preDelayMs; } changes[] = {
        { 0.5f, 0.0f }, { 1.0f, 250.0f }, { 0.12f, 40.0f }, { 0.8f, 0.0f }, { 1.0f, 250.0f },
    };
    for (const auto& c : changes)
    {
        SCOPED_TRACE (testing::Message() << "scale " << c.scale << ", pre-delay " << c.preDelayMs);
        allocating.setRoomScale (c.scale);
        allocating.setPreDelayMs (c.preDelayMs);
        // Only the reserved unit's changes are checked for allocation; the other unit stands for
        // the sound expected.
        EXPECT_TRUE (test_support::allocatesNothing ([&] {
            reserved.setRoomScale (c.scale);
            reserved.setPreDelayMs (c.preDelayMs);
        }));
        // Both units keep their state between rows and have been given identical input and
        // changes, so their outputs must agree exactly.
        const auto out = render (reserved, in);
        const auto expected = render (allocating, in);
        EXPECT_EQ (out.left, expected.left);
        EXPECT_EQ (out.right, expected.right);
    }
}

TEST (EarlyRef, AFailedLoadIsReportedLeavesNoListAndPassesTheFailureOn)
{
    // A list with more taps and a longer reach than set 0, so the load must
    // grow the four tap arrays, then the two tap lines (20 x 0.005 s, just
    // under 4800 samples at 48 kHz, plus the headroom: 4809 samples).
    std::vector<float> delays (20), gains (20, 0.1f);
    // 20 taps from 0.005 s to 0.1 s, each with gain 0.1.
    for (std::size_t i = 0; i < delays.size(); ++i)
        delays[i] = 0.005f * static_cast<float> (i + 1);
    const std::string arrayLine = "earlyref::loadReflection() bad_alloc\n";
    const std::string lineLine = "delayline::setsize(4809) bad_alloc\n";
    // The number of allocations let through before one fails. Reading the table, 0 to 3 fail one
    // of the four tap arrays and 4 or 5 fail one of the two tap lines, each with its own stderr
    // line.
    const struct { int skipped; const std::string& line; } cases[] = {
        { 0, arrayLine }, { 1, arrayLine }, { 2, arrayLine }, { 3, arrayLine }, { 4, lineLine }, { 5, lineLine },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.skipped);
        EarlyRefProbe unit;
        // Line sizes before the load, to show a failed load leaves the lines as they were.
        const std::int32_t lineL = unit.tapLineL.getSize();
        const std::int32_t lineR = unit.tapLineR.getSize();

        bool threw = false;
        // Captures stderr so the exact one-line report can be compared.
        testing::internal::CaptureStderr();
        {
            // Allocation failure is active only inside this scope, so the checks below allocate
            // normally.
            test_support::ScopedAllocationFailure failure (c.skipped);
            try
            {
                unit.loadReflection (delays.data(), gains.data(), delays.data(), gains.data(), 20, 20);
            }
            catch (const std::bad_alloc&)
            {
                threw = true;
            }
        }
        // Exactly one report line is expected, and the bad_alloc must still reach the caller.
        EXPECT_EQ (testing::internal::GetCapturedStderr(), c.line);
        EXPECT_TRUE (threw);
        // After a failure, no list is held on either side and both tap lines keep their earlier
        // sizes.
        EXPECT_EQ (unit.tapCountL, 0);
        EXPECT_EQ (unit.tapCountR, 0);
        EXPECT_EQ (unit.tapDelayL, nullptr);
        EXPECT_EQ (unit.tapLineL.getSize(), lineL);
        EXPECT_EQ (unit.tapLineR.getSize(), lineR);
    }
}

TEST (EarlyRef, NoListOrNoSamplesLeavesTheOutputsUntouched)
{
    // "loaded" keeps the default set. "released" drops it twice, the second time with nothing
    // loaded.
    const auto loaded = [] (EarlyRefProbe&) {};
    const auto released = [] (EarlyRefProbe& unit) {
        unit.releaseReflections();
        unit.releaseReflections(); // nothing loaded: does nothing
    };
    // With count 0 or a negative count the call has no samples to process, while "no list" covers
    // a full 300-sample call with no reflections held.
    const struct
    {
        const char* name;
        void (*prepare) (EarlyRefProbe&);
        std::int32_t count;
    } cases[] = { { "count 0", loaded, 0 }, { "count -5", loaded, -5 }, { "no list", released, 300 } };

    StereoBlock in (300);
    for (std::size_t i = 0; i < in.left.size(); ++i)
    {
        in.left[i] = 0.01f * static_cast<float> (i);
        in.right[i] = -0.02f * static_cast<float> (i);
    }
    for (const auto& c : cases)
    {
        EarlyRefProbe unit;
        c.prepare (unit);
        // Filling the outputs with 123 makes any write visible.
        StereoBlock out (300, 123.0f);
        // Passing c.count as the length reaches the non-positive count path without changing the
        // buffers.
        unit.processStereo (in.left.data(), in.right.data(), out.left.data(), out.right.data(), c.count);
        EXPECT_EQ (out.left, std::vector<float> (300, 123.0f)) << c.name;
        EXPECT_EQ (out.right, std::vector<float> (300, 123.0f)) << c.name;
    }
}

// A delay that no tap line can hold is refused like a failed allocation: one
// line on stderr and no list kept, so nothing can read past a line.
TEST (EarlyRef, AListWithADelayNoTapLineCanHoldIsRefused)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Each case puts one unusable delay in the middle of one side's list; the other side stays
    // valid.
    const struct
    {
        const char* name;
        float delay;
        bool onTheLeft;
    } cases[] = {
        { "NaN", nan, true },           { "infinite", inf, false },  { "minus infinite", -inf, true },
        { "negative", -0.001f, false }, { "too long", 5.0e4f, true }, { "float max", 3.4e38f, false },
    };
    for (const auto& c : cases)
    {
        // Three delays that any line could hold, with mixed-sign gains.
        const float good[] = { 0.004f, 0.02f, 0.05f };
        const float gains[] = { 0.5f, -0.3f, 0.2f };
        float bad[] = { 0.004f, 0.02f, 0.05f };
        bad[1] = c.delay;

        EarlyRefProbe unit;
        testing::internal::CaptureStderr();
        // The bad list goes to the side the case names, and the good one to the other side.
        unit.loadReflection (c.onTheLeft ? bad : good, gains, c.onTheLeft ? good : bad, gains, 3, 3);
        EXPECT_EQ (testing::internal::GetCapturedStderr(), "earlyref::loadReflection() invalid delay\n") << c.name;
        EXPECT_EQ (unit.tapCountL, 0) << c.name;
        EXPECT_EQ (unit.tapCountR, 0) << c.name;
        EXPECT_EQ (unit.tapDelayL, nullptr) << c.name;
        EXPECT_EQ (unit.tapDelayR, nullptr) << c.name;

        // With no list held, 64 samples of input must leave the outputs at 5.0.
        StereoBlock out (64, 5.0f);
        const StereoBlock in (64, 0.25f);
        unit.processStereo (in.left.data(), in.right.data(), out.left.data(), out.right.data(), 64);
        EXPECT_EQ (out.left, std::vector<float> (64, 5.0f)) << c.name;
    }

    // A room scale that stretches the built-in set beyond any line is refused too.
    EarlyRefProbe unit;
    testing::internal::CaptureStderr();
    // Scaling set 0's delays by 1e12 puts them beyond any line, so the reload is refused with the
    // same message and no taps are kept.
    unit.setRoomScale (1.0e12f);
    EXPECT_EQ (testing::internal::GetCapturedStderr(), "earlyref::loadReflection() invalid delay\n");
    EXPECT_EQ (unit.tapCountL, 0);
}

} // namespace
