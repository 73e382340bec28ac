/*
 * Checks TailLength::secondsFor and the tail length the processor reports against each other.
 * Settings move one field at a time from a mid-range baseline, then go to NaN and far out of
 * range, and finally reach the longest values through the processor's own parameters. At that
 * point the reported tail must equal the formula's result.
 */
#include "ProcessorTestSupport.h"

#include "processor/ParameterIDs.h"
#include "processor/TailLength.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <utility>

using namespace ProcessorTestSupport;

namespace
{
// Baseline for every case, with room in each field to move in the direction the first test treats
// as longer.
constexpr TailLength::Settings middle { 50.0f, 3.0f, 50.0f, 50.0f, 0.0f };
} // namespace

TEST (TailLength, GrowsWithEverySettingThatLengthensTheReverb)
{
    struct Case
    {
        const char* change;
        // Pointer to a Settings member, so one loop can change any field through settings.*field.
        float TailLength::Settings::*field;
        float longer;
    };

    const Case cases[] = {
        { "more pre-delay", &TailLength::Settings::preDelayMs, 250.0f },
        { "longer decay", &TailLength::Settings::decaySeconds, 12.0f },
        { "larger room", &TailLength::Settings::roomSizePercent, 100.0f },
        { "less diffusion", &TailLength::Settings::diffusionPercent, 0.0f },
        { "louder wet path", &TailLength::Settings::levelGainDb, 24.0f },
    };

    for (const auto& testCase : cases)
    {
        auto settings = middle;
        settings.*testCase.field = testCase.longer;
        EXPECT_GT (TailLength::secondsFor (settings), TailLength::secondsFor (middle)) << testCase.change;
    }
}

TEST (TailLength, SettingsThatAreNotNumbersGiveTheLongestFiniteTail)
{
    const auto nan = std::numeric_limits<float>::quiet_NaN();
    // Each field set to the end that the first test expects to lengthen the tail.
    const auto longest = TailLength::secondsFor ({ 250.0f, 12.0f, 100.0f, 0.0f, 72.0f });

    EXPECT_TRUE (std::isfinite (longest));
    // NaN and huge inputs are expected to land on the longest finite tail, not on infinity or NaN.
    EXPECT_EQ (TailLength::secondsFor ({ nan, nan, nan, nan, nan }), longest);
    EXPECT_EQ (TailLength::secondsFor ({ 1.0e9f, 1.0e9f, 1.0e9f, -1.0e9f, 1.0e9f }), longest);
}

TEST (TailLength, TheProcessorReportsItForItsCurrentParameters)
{
    OrvanePlateAudioProcessor processor;
    EXPECT_GT (processor.getTailLengthSeconds(), 1.0);

    const std::pair<const char*, float> longestValues[] = {
        { ParamID::decay, 12.0f },      { ParamID::preDelay, 250.0f },  { ParamID::roomSize, 100.0f },
        { ParamID::diffusion, 0.0f },   { ParamID::inputGain, 24.0f },  { ParamID::outputGain, 24.0f },
        { ParamID::colorAir, 100.0f },  { ParamID::colorWarmth, 100.0f },
    };

    // Changes build on each other, and each must raise the tail strictly above its own starting
    // point, so every listed parameter has to feed into the length.
    for (const auto& [id, value] : longestValues)
    {
        const auto before = processor.getTailLengthSeconds();
        setPlainValue (processor, id, value);
        EXPECT_GT (processor.getTailLengthSeconds(), before) << id;
    }

    EXPECT_EQ (processor.getTailLengthSeconds(), TailLength::secondsFor ({ 250.0f, 12.0f, 100.0f, 0.0f, 72.0f }));
}
