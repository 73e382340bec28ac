#include "processor/stages/AirStage.h"
#include "processor/stages/FocusDucker.h"
#include "processor/stages/HiCutFilter.h"
#include "processor/stages/LoCutFilter.h"
#include "processor/stages/WarmthStage.h"
#include "processor/stages/WetReturn.h"

#include "tests/processor/stages/StageTestSignals.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <optional>

using namespace StageTestSignals;

namespace
{
constexpr int blockSize = 256;

// Prepares a stage at 48 kHz, optionally prepares it again at another rate,
// then runs the given number of noise blocks through it at its strongest
// settings. Returns everything it produced.
using StageRun = std::function<juce::AudioBuffer<float> (double firstRate, std::optional<double> secondRate, int numBlocks)>;

template <typename Stage, typename Configure, typename Process>
StageRun makeRun (Configure configure, Process processBlock)
{
    return [=] (double firstRate, std::optional<double> secondRate, int numBlocks) {
        Stage stage;
        configure (stage, firstRate);

        if (secondRate)
            configure (stage, *secondRate);

        juce::AudioBuffer<float> all (2, numBlocks * blockSize);

        for (int block = 0; block < numBlocks; ++block)
        {
            auto buffer = makeNoise (2, blockSize, block);
            processBlock (stage, buffer, block);

            for (int channel = 0; channel < 2; ++channel)
                all.copyFrom (channel, block * blockSize, buffer, channel, 0, blockSize);
        }

        return all;
    };
}

struct NamedRun
{
    const char* name;
    StageRun run;
};

// Cut filters swing between the ends of their parameter's range.
float swingingCutoff (int block, float lowest, float highest) { return (block / 40) % 2 == 0 ? highest : lowest; }

std::vector<NamedRun> everyStage()
{
    return {
        { "LoCutFilter", makeRun<LoCutFilter> ([] (LoCutFilter& f, double r) { f.prepare (r, 2); },
                                               [] (LoCutFilter& f, juce::AudioBuffer<float>& b, int block) {
                                                   f.setTargetCutoff (swingingCutoff (block, 20.0f, 1000.0f));
                                                   f.process (b);
                                               }) },
        { "HiCutFilter", makeRun<HiCutFilter> ([] (HiCutFilter& f, double r) { f.prepare (r, 2); },
                                               [] (HiCutFilter& f, juce::AudioBuffer<float>& b, int block) {
                                                   f.setTargetCutoff (swingingCutoff (block, 1000.0f, 20000.0f));
                                                   f.process (b);
                                               }) },
        { "FocusDucker", makeRun<FocusDucker> ([] (FocusDucker& d, double r) { d.prepare (r, 2); },
                                               [] (FocusDucker& d, juce::AudioBuffer<float>& b, int) {
                                                   const auto key = b;
                                                   d.setParameters (100.0f, 5.0f);
                                                   d.process (b, key);
                                               }) },
        { "AirStage", makeRun<AirStage> ([] (AirStage& a, double r) { a.prepare (r, 2); },
                                         [] (AirStage& a, juce::AudioBuffer<float>& b, int) {
                                             a.setAmount (100.0f);
                                             a.process (b);
                                         }) },
        { "WarmthStage", makeRun<WarmthStage> ([] (WarmthStage& w, double r) { w.prepare (r, blockSize, 2); },
                                               [] (WarmthStage& w, juce::AudioBuffer<float>& b, int) {
                                                   w.setAmount (100.0f);
                                                   w.process (b);
                                               }) },
    };
}

struct EdgeRateCase
{
    double sampleRate;
    float lowCut, highCut, airAmount;
    bool highCutSwings;   // between 1 kHz and the high cut every half second
    double noiseSeconds;
};

struct LongRun
{
    bool finite = true;
    float noisePeak = 0.0f;
    float tailPeak = 0.0f;     // over the last tenth of the tail
    double tailDc = 0.0;       // the same stretch's mean, summed over both channels' magnitudes
};

// The wet path's return as the processor runs it (level 1, Focus off), over the case's noise at
// -12 dBFS RMS, then tailSeconds of silence.
LongRun runWetReturn (const EdgeRateCase& c, double tailSeconds)
{
    LoCutFilter lowCut;
    HiCutFilter highCut;
    FocusDucker focus;
    AirStage air;
    WetReturn wetReturn;

    for (auto* cut : { (CutFilter*) &lowCut, (CutFilter*) &highCut })
        cut->prepare (c.sampleRate, 2);
    focus.prepare (c.sampleRate, 2);
    air.prepare (c.sampleRate, 2);
    wetReturn.prepare (2);
    lowCut.setTargetCutoff (c.lowCut);
    highCut.setTargetCutoff (c.highCut);

    // One stretch of noise, played over and over, keeps the signal's cost out of the run.
    const auto noise = makeNoise (2, 1 << 16, 7, 0.25f * std::sqrt (3.0f));
    const auto blocksPerSwing = juce::roundToInt (0.5 * c.sampleRate / blockSize);
    const auto noiseBlocks = juce::roundToInt (c.noiseSeconds * c.sampleRate / blockSize);
    const auto tailBlocks = juce::roundToInt (tailSeconds * c.sampleRate / blockSize);
    const auto firstMeasuredBlock = noiseBlocks + tailBlocks - tailBlocks / 10;
    juce::AudioBuffer<float> block (2, blockSize), dry (2, blockSize);
    dry.clear();
    LongRun run;
    double tailSums[2] {};

    for (int b = 0; b < noiseBlocks + tailBlocks; ++b)
    {
        for (int channel = 0; channel < 2; ++channel)
        {
            if (b < noiseBlocks)
                block.copyFrom (channel, 0, noise, channel, (b * blockSize) % noise.getNumSamples(), blockSize);
            else
                block.clear (channel, 0, blockSize);
        }

        if (c.highCutSwings)
            highCut.setTargetCutoff ((b / blocksPerSwing) % 2 == 0 ? c.highCut : 1000.0f);

        air.setAmount (c.airAmount);
        wetReturn.process (block, dry, 1.0f, { lowCut, highCut, focus, air });

        const auto peak = peakOf (block);
        run.finite = std::isfinite (peak);

        if (! run.finite)
            return run;

        if (b < noiseBlocks)
            run.noisePeak = std::max (run.noisePeak, peak);

        if (b >= firstMeasuredBlock)
        {
            run.tailPeak = std::max (run.tailPeak, peak);

            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < blockSize; ++i)
                    tailSums[channel] += block.getSample (channel, i);
        }
    }

    const auto measured = (double) (noiseBlocks + tailBlocks - firstMeasuredBlock) * blockSize;
    run.tailDc = std::abs (tailSums[0] / measured) + std::abs (tailSums[1] / measured);
    return run;
}
} // namespace

TEST (WetPathStages, StayFiniteOnWhiteNoiseAtLowSampleRates)
{
    for (const auto rate : { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0 })
        for (const auto& stage : everyStage())
            EXPECT_LT (peakOf (stage.run (rate, std::nullopt, 400)), 20.0f) << stage.name << " at " << rate << " Hz";
}

// The wet path's cuts and Air shelf at the rates where their filters meet Nyquist or lose a 20 Hz
// cut's poles to z = 1, with the settings that once blew up there: a minute of noise (20 s at the
// high rates, where every such fault showed within seconds, to keep the run short) stays bounded,
// and a second of silence after it decays to nothing, with no DC left.
TEST (WetPathStages, CutsAndAirStayBoundedAndDecayToSilenceAfterAMinuteOfNoiseAtTheEdgeRates)
{
    const EdgeRateCase cases[] = {
        { 40000.0, 20.0f, 20000.0f, 0.0f, false, 60.0 },    { 40001.0, 20.0f, 20000.0f, 0.0f, false, 60.0 },
        { 40002.0, 20.0f, 20000.0f, 0.0f, false, 60.0 },    { 40000.5, 20.0f, 20000.0f, 0.0f, true, 60.0 },
        { 20001.0, 20.0f, 20000.0f, 100.0f, false, 60.0 },  { 384000.0, 20.0f, 20000.0f, 0.0f, false, 20.0 },
        { 384000.0, 20.25f, 12000.0f, 0.0f, false, 20.0 }, { 705600.0, 20.0f, 12000.0f, 0.0f, false, 20.0 },
        { 768000.0, 20.1f, 12000.0f, 100.0f, false, 20.0 },
    };

    juce::ScopedNoDenormals noDenormals;

    for (const auto& c : cases)
    {
        const auto run = runWetReturn (c, 1.0);
        const auto name = juce::String (c.sampleRate) + " Hz, cuts " + juce::String (c.lowCut) + " and " + juce::String (c.highCut) + " Hz";
        EXPECT_TRUE (run.finite) << name;
        // The noise peaks at 0.43; the shelf lifts it by up to 4, the cuts overshoot a little.
        EXPECT_LT (run.noisePeak, 5.0f) << name;
        EXPECT_LT (run.tailPeak, 1.0e-6f) << name;
        EXPECT_LT (run.tailDc, 1.0e-8) << name;
    }
}

TEST (WetPathStages, IgnoreASampleRateThatIsNotFiniteAndPositive)
{
    const double unusable[] = { 0.0, -48000.0, std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity() };

    for (const auto& stage : everyStage())
    {
        const auto expected = stage.run (48000.0, 48000.0, 8);

        for (const auto rate : unusable)
            EXPECT_TRUE (sameBuffers (expected, stage.run (48000.0, rate, 8))) << stage.name << " after a rate of " << rate;
    }
}

TEST (WetPathStages, LeaveChannelsBeyondThePreparedOnesUntouched)
{
    const auto input = makeNoise (3, blockSize);

    auto expectThirdChannelUntouched = [&] (const char* name, auto&& process) {
        auto buffer = input;
        process (buffer);
        EXPECT_TRUE (sameSamples (input.getReadPointer (2), buffer.getReadPointer (2), blockSize)) << name;
        EXPECT_FALSE (sameSamples (input.getReadPointer (0), buffer.getReadPointer (0), blockSize)) << name;
    };

    LoCutFilter loCut;
    loCut.prepare (48000.0, 2);
    expectThirdChannelUntouched ("LoCutFilter", [&] (auto& b) { loCut.process (b); });

    AirStage air;
    air.prepare (48000.0, 2);
    air.setAmount (100.0f);
    expectThirdChannelUntouched ("AirStage", [&] (auto& b) { air.process (b); });

    WarmthStage warmth;
    warmth.prepare (48000.0, blockSize, 2);
    warmth.setAmount (100.0f);
    expectThirdChannelUntouched ("WarmthStage", [&] (auto& b) { warmth.process (b); });
}
