/*
 * Checks how PlateEngine turns a block of EngineSettings into its internal units, and when it
 * applies one. Each test edits pendingSettings, usually bumps its version, and then either calls
 * applySettingsIfChanged or updateDampingFilters directly or lets process pick the block up. It
 * reads the results back through PlateEngineTestAccess. Cases cover the clamped mappings, damping
 * filter poles across rates, which edits make a block apply, when smoothed values ramp or jump,
 * and what clearReverb resets.
 */
#include "PlateEngineTestAccess.h"

#include "tests/support/FilterPoles.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>

namespace
{
using Access = PlateEngineTestAccess;
using Change = void (*) (EngineSettings&);
using Reading = float (*) (PlateEngine&);

// Returns a heap-allocated engine that is prepared but has applied no settings; callers still edit
// pendingSettings and make it apply them.
std::unique_ptr<PlateEngine> preparedEngine (double sampleRate)
{
    auto engine = std::make_unique<PlateEngine>();
    engine->prepare (sampleRate);
    return engine;
}

// One row of the mapping table: the sample rate to prepare at, one edit to the settings, how to
// read the resulting internal value back, and the value expected.
struct MappingCase
{
    const char* name;
    double sampleRate;
    Change change;
    Reading reading;
    float expected;
};

// Room size drives two scales: the tank's and the early reflections'. The table expects different
// numbers from each, for example 0.05 and 0.12 at room size 0.
float tankScale (PlateEngine& e) { return Access::tank (e).getRoomScale(); }
float earlyScale (PlateEngine& e) { return Access::earlyRef (e).getRoomScale(); }

// Rows with a read-back beyond the request check a clamp. For example, pre-delay 300 reads back as
// 250 and -5 as 0. High damping at 20000 Hz and 44100 Hz reads back 0.45 × 44100 = 19845, and
// 30000 Hz at 48000 Hz reads back 0.45 × 48000 = 21600.
const MappingCase mappingCases[] {
    { "room size 0, tank", 48000, [] (EngineSettings& s) { s.roomSize = 0.0f; }, tankScale, 0.05f },
    { "room size 0, early", 48000, [] (EngineSettings& s) { s.roomSize = 0.0f; }, earlyScale, 0.12f },
    { "room size 0.5, tank", 48000, [] (EngineSettings& s) { s.roomSize = 0.5f; }, tankScale, 0.52f },
    { "room size 0.5, early", 48000, [] (EngineSettings& s) { s.roomSize = 0.5f; }, earlyScale, 0.56f },
    { "room size 1, tank", 48000, [] (EngineSettings& s) { s.roomSize = 1.0f; }, tankScale, 0.99f },
    { "room size 1, early", 48000, [] (EngineSettings& s) { s.roomSize = 1.0f; }, earlyScale, 1.0f },
    { "pre-delay 300", 48000, [] (EngineSettings& s) { s.preDelay = 300.0f; },
      [] (PlateEngine& e) { return Access::earlyRef (e).getPreDelayMs(); }, 250.0f },
    { "pre-delay -5", 48000, [] (EngineSettings& s) { s.preDelay = -5.0f; },
      [] (PlateEngine& e) { return Access::earlyRef (e).getPreDelayMs(); }, 0.0f },
    { "decay 0.05", 48000, [] (EngineSettings& s) { s.decay = 0.05f; },
      [] (PlateEngine& e) { return Access::tank (e).getDecayTime(); }, 0.1f },
    { "decay 20", 48000, [] (EngineSettings& s) { s.decay = 20.0f; },
      [] (PlateEngine& e) { return Access::tank (e).getDecayTime(); }, 12.0f },
    { "dc cut 1", 48000, [] (EngineSettings& s) { s.dcCut = 1.0f; },
      [] (PlateEngine& e) { return Access::tank (e).getDcCutHz(); }, 5.0f },
    { "dc cut 500", 48000, [] (EngineSettings& s) { s.dcCut = 500.0f; },
      [] (PlateEngine& e) { return Access::tank (e).getDcCutHz(); }, 200.0f },
    { "lfo spread 0.8", 48000, [] (EngineSettings& s) { s.spinDiff = 0.8f; },
      [] (PlateEngine& e) { return Access::tank (e).getLfoSpread(); }, 0.5f },
    { "lfo smoothing, rate 0.2 limit 2.5", 48000, [] (EngineSettings& s) { s.modRate = 0.2f; s.spinLim = 2.5f; },
      [] (PlateEngine& e) { return Access::tank (e).getLfoSmoothingHz(); }, 2.5f },
    { "lfo smoothing, rate 4 limit 2.5", 48000, [] (EngineSettings& s) { s.modRate = 4.0f; s.spinLim = 2.5f; },
      [] (PlateEngine& e) { return Access::tank (e).getLfoSmoothingHz(); }, 4.0f },
    { "lfo smoothing, rate 0.2 limit 12", 48000, [] (EngineSettings& s) { s.modRate = 0.2f; s.spinLim = 12.0f; },
      [] (PlateEngine& e) { return Access::tank (e).getLfoSmoothingHz(); }, 10.0f },
    { "lfo rate 0.02", 48000, [] (EngineSettings& s) { s.modRate = 0.02f; },
      [] (PlateEngine& e) { return Access::modRateSmoother (e).getTargetValue(); }, 0.05f },
    { "diffusion 0", 48000, [] (EngineSettings& s) { s.diffusion = 0.0f; },
      [] (PlateEngine& e) { return Access::tank (e).getInputDiffusion1(); }, 0.85f },
    { "diffusion 0.855", 48000, [] (EngineSettings& s) { s.diffusion = 0.855f; },
      [] (PlateEngine& e) { return Access::tank (e).getDecayDiffusion1(); }, 0.12325f },
    { "high damping 20000 at 44100 Hz", 44100, [] (EngineSettings& s) { s.dampingHiFreq = 20000.0f; },
      Access::highDampingHz, 19845.0f },
    { "high damping 30000 at 48000 Hz", 48000, [] (EngineSettings& s) { s.dampingHiFreq = 30000.0f; },
      Access::highDampingHz, 21600.0f },
    { "high damping 1500", 48000, [] (EngineSettings& s) { s.dampingHiFreq = 1500.0f; },
      Access::highDampingHz, 2000.0f },
    { "low damping 5000", 48000, [] (EngineSettings& s) { s.dampingLoFreq = 5000.0f; },
      Access::lowDampingHz, 2000.0f },
    { "low damping 10", 48000, [] (EngineSettings& s) { s.dampingLoFreq = 10.0f; },
      Access::lowDampingHz, 20.0f },
    { "high band gain at multiplier 1", 48000, [] (EngineSettings& s) { s.dampingHiMult = 1.0f; },
      [] (PlateEngine& e) { return Access::hiDampGain (e); }, 0.70795f },
    { "low band gain at multiplier 1", 48000, [] (EngineSettings& s) { s.dampingLoMult = 1.0f; },
      [] (PlateEngine& e) { return Access::loDampGain (e); }, 0.84140f },
    { "band gains at multiplier 0", 48000, [] (EngineSettings& s) { s.dampingHiMult = 0.0f; s.dampingLoMult = 0.0f; },
      [] (PlateEngine& e) { return Access::hiDampGain (e) * Access::loDampGain (e); }, 1.0f },
};
} // namespace

TEST (PlateEngineSettings, MapsEachFieldToItsUnitWithTheStatedClamps)
{
    for (const auto& c : mappingCases)
    {
        // A fresh engine per row keeps one row's setting from carrying into the next. The row's
        // edit is applied directly, without processing any audio.
        auto engine = preparedEngine (c.sampleRate);
        c.change (engine->pendingSettings);
        ++engine->pendingSettings.version;
        engine->applySettingsIfChanged();

        // The tolerance is relative, plus a small absolute floor for zero. For 19845 it allows
        // about 3.97 Hz; for an expected 0 it allows 1e-6.
        EXPECT_NEAR (c.reading (*engine), c.expected, 2.0e-4f * std::abs (c.expected) + 1.0e-6f) << c.name;
    }
}

// Every damping filter at every whole rate around 40 kHz and at the rates hosts use, over both
// frequency ranges and beyond: each pole strictly inside the unit circle, and within 5 % of the
// exact design's distance from z = 1 and z = -1 where the frequency is built as asked.
TEST (PlateEngineSettings, DampingFilterPolesStayInsideTheUnitCircleOnTheDesignAtEveryRate)
{
    // One engine serves every rate; prepare is called again for each one.
    auto engine = std::make_unique<PlateEngine>();
    const auto frequencies = FilterPoles::cutoffSweep();

    for (const auto rate : FilterPoles::ratesAround ({ 20000.0 }))
    {
        engine->prepare (rate);

        for (const auto hz : frequencies)
        {
            // Setting both damping frequencies to the same value lets one sweep exercise the two
            // low-passes and the high-pass together. updateDampingFilters is called directly, so
            // no version bump is needed.
            engine->pendingSettings.dampingLoFreq = hz;
            engine->pendingSettings.dampingHiFreq = hz;
            engine->updateDampingFilters();

            // Bilinear prewarp of a first-order filter: the exact pole is (1 − n)/(1 + n). For
            // example, at hz = rate / 4, n = tan(π/4) = 1, so the pole sits at 0.
            const auto n = std::tan (FilterPoles::pi * hz / rate);
            const auto exact = FilterPoles::Denominator::firstOrder ((1.0L - n) / (1.0L + n));
            const auto poles = Access::dampingPoles (*engine);
            // Indices follow dampingPoles: 0 and 1 are the low-passes, which are held to the
            // design only between 2000 Hz and 0.45 × rate; 2 is the high-pass, held to it only up
            // to 2000 Hz. Outside those ranges the engine moves the frequency, so only stability
            // is checked.
            const bool builtAsAsked[] = { hz >= 2000.0f && hz <= 0.45 * rate, hz >= 2000.0f && hz <= 0.45 * rate, hz <= 2000.0f };

            for (int f = 0; f < 3; ++f)
            {
                // The pole is read from the float coefficients the engine holds, so the check
                // covers rounding in float.
                const auto held = FilterPoles::Denominator::firstOrder (poles[(size_t) f]);
                ASSERT_TRUE (held.polesInside()) << "filter " << f << " at " << hz << " Hz, " << rate << " Hz";

                if (builtAsAsked[f])
                {
                    ASSERT_LE (FilterPoles::designError (held, exact), 0.05L) << "filter " << f << " at " << hz << " Hz, " << rate << " Hz";
                }
            }
        }
    }
}

// Each case edits the settings after a first block has been applied, then checks whether the next
// process call applies them, whether it rebuilds the damping filters, and whether a further call
// applies them again.
TEST (PlateEngineSettings, AppliesABlockOnlyWhenItsVersionOrAValueChanged)
{
    struct Case
    {
        const char* name;
        Change change;
        bool appliesNow;
        bool rebuildsDamping;
        bool appliesAgain;
    };

    // The cases show how change is detected. An edit with no version bump still applies
    // ("unapplied preset value"). +0 to −0 does not apply, because the two compare equal. A NaN
    // never compares equal to itself, so it applies on every call.
    const Case cases[] {
        { "unchanged block", [] (EngineSettings&) {}, false, false, false },
        { "new version", [] (EngineSettings& s) { ++s.version; }, true, false, false },
        { "early level", [] (EngineSettings& s) { s.earlyLvl = 0.2f; ++s.version; }, true, false, false },
        { "high damping amount", [] (EngineSettings& s) { s.dampingHiMult = 0.9f; ++s.version; }, true, true, false },
        { "unapplied preset value", [] (EngineSettings& s) { s.inDamp = 0.5f; }, true, false, false },
        { "+0 turned into -0", [] (EngineSettings& s) { s.wander = -0.0f; }, false, false, false },
        { "NaN that stays", [] (EngineSettings& s) { s.lateLvl = std::numeric_limits<float>::quiet_NaN(); }, true,
          false, true },
    };

    // Marker values that no case sets. If a marker is overwritten, the engine rewrote that value
    // from the settings.
    constexpr float markerHz = 77.0f;
    constexpr float markerGain = 0.123f;

    for (const auto& c : cases)
    {
        auto engine = preparedEngine (48000);
        // The zero-sample process applies this first block, so each case starts from settings
        // already taken.
        ++engine->pendingSettings.version;
        StereoBlock block (4);
        // StereoBlock's inputs and outputs point at the same vectors. The 42s therefore stay only
        // if no zero-sample call writes output.
        std::fill (block.left.begin(), block.left.end(), 42.0f);
        engine->process (block.inputs(), block.outputs(), 0);

        c.change (engine->pendingSettings);
        auto& tank = Access::tank (*engine);
        // The dc cut is rewritten on every application and the high damping gain only when the
        // damping filters are rebuilt. Planting markers in both separates the two.
        tank.setDcCutHz (markerHz);
        Access::hiDampGain (*engine) = markerGain;
        engine->process (block.inputs(), block.outputs(), 0);
        EXPECT_EQ (tank.getDcCutHz() != markerHz, c.appliesNow) << c.name;
        EXPECT_EQ (Access::hiDampGain (*engine) != markerGain, c.rebuildsDamping) << c.name;

        // Re-planting the marker and processing again shows whether an unchanged block is skipped.
        // Only the NaN case is expected to apply a second time.
        tank.setDcCutHz (markerHz);
        engine->process (block.inputs(), block.outputs(), 0);
        EXPECT_EQ (tank.getDcCutHz() != markerHz, c.appliesAgain) << c.name;
        EXPECT_EQ (block.left[0], 42.0f) << c.name << ": an empty call writes nothing";
    }
}

// Compares two engines that must produce bit-identical output when one target differs by a single
// float step. That proves a value within rounding of the ramp's target does not restart the ramp.
TEST (PlateEngineSettings, AValueWithinRoundingOfItsTargetLetsTheRampGoOn)
{
    const struct
    {
        const char* name;
        float EngineSettings::*field;
    } rampedFields[] = { { "early send", &EngineSettings::earlySend }, { "early level", &EngineSettings::earlyLvl },
                         { "late level", &EngineSettings::lateLvl },   { "modulation rate", &EngineSettings::modRate },
                         { "modulation depth", &EngineSettings::modDepth }, { "width", &EngineSettings::width } };
    constexpr float value = 0.6f;

    for (const auto& [name, field] : rampedFields)
    {
        SCOPED_TRACE (name);
        auto steady = preparedEngine (48000);
        auto nudged = preparedEngine (48000);
        StereoBlock input (512);
        // A fixed seed gives both engines the same deterministic input.
        juce::Random random (3);
        for (auto* channel : { &input.left, &input.right })
            for (auto& sample : *channel)
                sample = random.nextFloat() - 0.5f;

        // Both engines start at 0.2 and ramp to the value from the second block; in the third they
        // re-apply their settings mid-ramp, and one of them gets the value a float step higher.
        for (int block = 0; block < 4; ++block)
        {
            for (auto* engine : { steady.get(), nudged.get() })
            {
                // Both engines get a version bump every block, so both re-apply their settings
                // even when the value is the same.
                engine->pendingSettings.*field = block == 0 ? 0.2f : value;
                ++engine->pendingSettings.version;
            }
            if (block == 2)
                nudged->pendingSettings.*field = std::nextafter (value, 1.0f);

            // Two short blocks start the ramp; the later long blocks let any divergence from the
            // nudge show up in the output.
            const int length = block < 2 ? 128 : 512;
            StereoBlock fromSteady (length), fromNudged (length);
            steady->process (input.inputs(), fromSteady.outputs(), length);
            nudged->process (input.inputs(), fromNudged.outputs(), length);
            ASSERT_EQ (fromSteady.left, fromNudged.left) << "block " << block;
            ASSERT_EQ (fromSteady.right, fromNudged.right) << "block " << block;
        }
    }
}

// After prepare the smoothed settings have nothing to ramp from: every block applied before the
// first rendered sample, across calls of no samples, sets them at once, and so does the first block
// after a new prepare. Once a sample has been rendered, a new value ramps.
TEST (PlateEngineSettings, BlocksAppliedBeforeTheFirstSampleSetTheSmoothedValuesAtOnce)
{
    // Each field is paired with the smoother that holds its ramp, so the test can read that
    // smoother's current value and whether it is still moving.
    const struct
    {
        const char* name;
        float EngineSettings::*field;
        Access::Smoother& (*smoother) (PlateEngine&);
    } smoothed[] = { { "early send", &EngineSettings::earlySend, Access::earlySendSmoother },
                     { "early level", &EngineSettings::earlyLvl, Access::earlyLvlSmoother },
                     { "late level", &EngineSettings::lateLvl, Access::lateLvlSmoother },
                     { "width", &EngineSettings::width, Access::widthSmoother },
                     { "modulation rate", &EngineSettings::modRate, Access::modRateSmoother },
                     { "modulation depth", &EngineSettings::modDepth, Access::modDepthSmoother } };

    auto engine = preparedEngine (48000);
    StereoBlock block (64);
    // Sets every smoothed field to one value, marks the block new and processes the given number
    // of samples; a count of 0 only applies the settings.
    const auto render = [&] (float value, int numSamples) {
        for (const auto& s : smoothed)
            engine->pendingSettings.*s.field = value;
        ++engine->pendingSettings.version;
        engine->process (block.inputs(), block.outputs(), numSamples);
    };
    const auto expectAt = [&] (float current, bool ramping, const char* when) {
        for (const auto& s : smoothed)
        {
            EXPECT_EQ (s.smoother (*engine).getCurrentValue(), current) << s.name << ", " << when;
            EXPECT_EQ (s.smoother (*engine).isSmoothing(), ramping) << s.name << ", " << when;
        }
    };

    // Two zero-sample blocks each jump straight to their value, 0.3 then 0.4. Rendering 64 samples
    // at an unchanged 0.4 leaves no ramp. A later 0.6 then starts a ramp that is still at 0.4.
    render (0.3f, 0);
    expectAt (0.3f, false, "first block");
    render (0.4f, 0);
    expectAt (0.4f, false, "second block before any sample");
    render (0.4f, 64);
    expectAt (0.4f, false, "first rendered samples");
    render (0.6f, 0);
    expectAt (0.4f, true, "after the first sample");

    // A new prepare restores the jump-at-once behaviour, so 0.8 is taken immediately.
    engine->prepare (48000);
    render (0.8f, 0);
    expectAt (0.8f, false, "first block after a new prepare");
}

TEST (PlateEngineSettings, ClearingTheReverbSilencesTheTailAndRestoresTheLateGains)
{
    // Two engines fed the same 4096-sample noise burst; only one is cleared afterwards, and the
    // other serves as the reference tail.
    auto cleared = preparedEngine (48000);
    auto kept = preparedEngine (48000);
    StereoBlock burst (4096);
    juce::Random random (7);
    for (size_t i = 0; i < burst.left.size(); ++i)
    {
        burst.left[i] = random.nextFloat() - 0.5f;
        burst.right[i] = random.nextFloat() - 0.5f;
    }

    StereoBlock output (4096);
    for (auto* engine : { cleared.get(), kept.get() })
    {
        ++engine->pendingSettings.version;
        // Late gains other than 1 are planted before processing so the test can see clearReverb
        // restore both to 1.
        Access::lateGainL (*engine) = 0.25f;
        Access::lateGainR (*engine) = 0.5f;
        engine->process (burst.inputs(), output.outputs(), 4096);
    }
    cleared->clearReverb();
    EXPECT_EQ (Access::lateGainL (*cleared), 1.0f);
    EXPECT_EQ (Access::lateGainR (*cleared), 1.0f);

    const StereoBlock silence (4096);
    // Runs 4096 samples of silence and sums the squared outputs of both channels. Any energy in
    // them comes from what the engine still holds.
    auto tailEnergy = [&] (PlateEngine& engine) {
        engine.process (silence.inputs(), output.outputs(), 4096);
        double energy = 0.0;
        for (size_t i = 0; i < output.left.size(); ++i)
            energy += output.left[i] * output.left[i] + output.right[i] * output.right[i];
        return energy;
    };

    const double keptEnergy = tailEnergy (*kept);
    // Requires a real tail from the uncleared engine; otherwise the ratio test below would pass
    // trivially.
    EXPECT_GT (keptEnergy, 1.0);
    // What remains is the decay of filter states that a clear leaves alone.
    EXPECT_LT (tailEnergy (*cleared), keptEnergy * 1.0e-2);
}
