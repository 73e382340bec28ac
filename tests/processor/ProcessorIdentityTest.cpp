/*
 * Checks the answers the processor gives a host that don't depend on audio: which bus layouts it
 * accepts, the AAX category constant, its name, zero latency and no MIDI. It also checks that
 * there is an editor and a single program named "Default". Last, it checks for one input and one
 * output bus with stereo defaults, the input enabled by default.
 */
#include "processor/OrvanePlateAudioProcessor.h"

#include <gtest/gtest.h>

namespace
{
// One layout to offer the processor; accepted is what isBusesLayoutSupported must return for it.
struct LayoutCase
{
    const char* description;
    juce::AudioChannelSet input;
    juce::AudioChannelSet output;
    bool accepted;
};

// One input bus and one output bus, matching the single bus on each side that the processor
// declares.
juce::AudioProcessor::BusesLayout makeLayout (const juce::AudioChannelSet& input, const juce::AudioChannelSet& output)
{
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (input);
    layout.outputBuses.add (output);
    return layout;
}
} // namespace

TEST (ProcessorIdentity, AcceptsStereoOrMonoInIntoStereoOutOnly)
{
    // Only mono or stereo in with stereo out passes. Two discrete channels fail although they
    // count two, because that channel set is not the stereo set.
    const LayoutCase cases[] = {
        { "stereo -> stereo", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::stereo(), true },
        { "mono -> stereo", juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo(), true },
        { "mono -> mono", juce::AudioChannelSet::mono(), juce::AudioChannelSet::mono(), false },
        { "stereo -> mono", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::mono(), false },
        { "disabled -> stereo", juce::AudioChannelSet::disabled(), juce::AudioChannelSet::stereo(), false },
        { "stereo -> disabled", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::disabled(), false },
        { "discrete 2 -> stereo", juce::AudioChannelSet::discreteChannels (2), juce::AudioChannelSet::stereo(), false },
        { "stereo -> 5.1", juce::AudioChannelSet::stereo(), juce::AudioChannelSet::create5point1(), false },
    };

    OrvanePlateAudioProcessor processor;
    for (const auto& testCase : cases)
        EXPECT_EQ (processor.isBusesLayoutSupported (makeLayout (testCase.input, testCase.output)), testCase.accepted)
            << testCase.description;
}

TEST (ProcessorIdentity, AnAaxBuildRegistersTheCategoryBitsHarmonicAndEffect)
{
    // The whole value is compared, so a missing or extra category bit fails.
    EXPECT_EQ (JucePlugin_AAXCategory, 0x2040);
}

TEST (ProcessorIdentity, AnswersTheHostsFixedQuestions)
{
    OrvanePlateAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Orvane Plate Reverb Free Demo");
    EXPECT_EQ (processor.getLatencySamples(), 0);
    EXPECT_FALSE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_FALSE (processor.isMidiEffect());
    EXPECT_TRUE (processor.hasEditor());

    EXPECT_EQ (processor.getNumPrograms(), 1);
    // There is no program 3, so the request is ignored and the current program stays 0.
    processor.setCurrentProgram (3);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "Default");
    // Any index other than 0, a negative one included, must give an empty name.
    for (int index : { 1, 3, -1 })
        EXPECT_TRUE (processor.getProgramName (index).isEmpty());

    ASSERT_EQ (processor.getBusCount (true), 1);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");
    EXPECT_EQ (processor.getBus (true, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_EQ (processor.getBus (false, 0)->getDefaultLayout(), juce::AudioChannelSet::stereo());
    EXPECT_TRUE (processor.getBus (true, 0)->isEnabledByDefault());
}
