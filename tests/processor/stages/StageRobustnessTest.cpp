#include "processor/stages/AirStage.h"
#include "processor/stages/FocusDucker.h"
#include "processor/stages/HiCutFilter.h"
#include "processor/stages/LoCutFilter.h"
#include "processor/stages/WarmthStage.h"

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
} // namespace

TEST (WetPathStages, StayFiniteOnWhiteNoiseAtLowSampleRates)
{
    for (const auto rate : { 22050.0, 32000.0, 44100.0, 48000.0, 96000.0 })
        for (const auto& stage : everyStage())
            EXPECT_LT (peakOf (stage.run (rate, std::nullopt, 400)), 20.0f) << stage.name << " at " << rate << " Hz";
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
