/*
 * Tests processBlock on whole blocks: the dry path at zero mix, a mono input bus, results that do
 * not depend on how the input is split, blocks of any length, extra channels and use before
 * prepare. It also covers publishing settings again after prepareToPlay, unusable sample rates,
 * and NaN parameter values. Each test builds processors with the ProcessorTestSupport helpers and
 * compares output either exactly or by energy.
 */
#include "ProcessorTestSupport.h"

#include "processor/ParameterIDs.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ProcessorTestSupport;

TEST (BlockRoad, MixZeroGivesTheDryBlockTimesInputAndOutputGain)
{
    auto processor = makePrepared();
    setPlainValue (*processor, ParamID::mix, 0.0f);
    setPlainValue (*processor, ParamID::inputGain, 6.0f);
    setPlainValue (*processor, ParamID::outputGain, -3.5f);
    // Warmth is turned up to show that the colour stages leave the dry path alone at zero mix.
    setPlainValue (*processor, ParamID::colorWarmth, 60.0f);

    const auto input = stereoNoise (2048);
    const auto output = render (*processor, input, 512);

    // The gains are read back from the parameters, and the output must equal input * inputGain *
    // outputGain exactly, in that order.
    const auto inputGain = juce::Decibels::decibelsToGain (plainValue (*processor, ParamID::inputGain));
    const auto outputGain = juce::Decibels::decibelsToGain (plainValue (*processor, ParamID::outputGain));
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < input.getNumSamples(); ++i)
            ASSERT_EQ (output.getSample (channel, i), input.getSample (channel, i) * inputGain * outputGain)
                << "channel " << channel << " sample " << i;
}

TEST (BlockRoad, MonoInputKeepsTheDryPartOnTheLeftWhileTheReverbReachesBoth)
{
    auto processor = std::make_unique<OrvanePlateAudioProcessor>();
    // Asks for a mono input bus; the test stops at once if that layout is refused.
    ASSERT_TRUE (processor->getBus (true, 0)->setCurrentLayout (juce::AudioChannelSet::mono()));
    processor->prepareToPlay (44100.0, 512);

    // The host's buffer carries leftovers on the channel that has no input.
    const auto input = stereoNoise (4096);

    setPlainValue (*processor, ParamID::mix, 0.0f);
    const auto dryOnly = render (*processor, input, 512);
    // At zero mix the right channel must be exactly silent, so nothing of the right input channel
    // gets through.
    EXPECT_EQ (energy (dryOnly, 1), 0.0);
    EXPECT_GT (energy (dryOnly, 0), 0.0);

    setPlainValue (*processor, ParamID::mix, 100.0f);
    const auto wetOnly = render (*processor, input, 512);
    // At full mix the right channel must carry at least a tenth of the left channel's energy.
    EXPECT_GT (energy (wetOnly, 1), 0.1 * energy (wetOnly, 0));
}

TEST (BlockRoad, SplittingTheSameInputDifferentlyGivesIdenticalOutput)
{
    struct Setting
    {
        const char* id;
        float value;
    };
    const std::vector<std::vector<Setting>> cases = {
        {},
        { { ParamID::colorWarmth, 50.0f }, { ParamID::focusStrength, 70.0f }, { ParamID::mix, 40.0f } },
    };

    for (const auto& settings : cases)
    {
        auto inBig = makePrepared (48000.0, 512);
        // Both are prepared for 512-sample blocks, but inSmall is fed 256-sample blocks; the
        // outputs must match bit for bit.
        auto inSmall = makePrepared (48000.0, 512);
        for (const auto& setting : settings)
        {
            setPlainValue (*inBig, setting.id, setting.value);
            setPlainValue (*inSmall, setting.id, setting.value);
        }

        const auto input = stereoNoise (2048);
        EXPECT_TRUE (identical (render (*inBig, input, 512), render (*inSmall, input, 256)))
            << settings.size() << " settings changed";
    }
}

TEST (BlockRoad, AnyBlockLengthGivesFiniteOutputAndLongerBlocksMatchPreparedSlices)
{
    // 0 is an empty block, 255, 256 and 257 straddle the prepared 256, and 300 to 4096 go beyond
    // it.
    for (const int length : { 0, 1, 255, 256, 257, 300, 1000, 4096 })
    {
        SCOPED_TRACE (length);
        auto processor = makePrepared (44100.0, 256);
        setPlainValue (*processor, ParamID::colorWarmth, 80.0f);
        auto reference = makePrepared (44100.0, 256);
        setPlainValue (*reference, ParamID::colorWarmth, 80.0f);

        const auto input = stereoNoise (length);
        auto output = input;
        juce::MidiBuffer midi;
        // One call covers the whole length, checked against a reference rendered in 256-sample
        // slices.
        processor->processBlock (output, midi);
        EXPECT_TRUE (allFinite (output));
        EXPECT_TRUE (identical (output, render (*reference, input, 256)));
    }
}

TEST (BlockRoad, BlocksBeyondThePreparedChannelsOrBeforeAnyPrepareAreSafe)
{
    auto processor = makePrepared (44100.0, 256);
    // Six channels, more than the stereo layout it was prepared for.
    auto wide = makeNoise (6, 512, 7, 0.5f);
    juce::MidiBuffer midi;
    processor->processBlock (wide, midi);
    EXPECT_TRUE (allFinite (wide));

    OrvanePlateAudioProcessor unprepared;
    auto block = stereoNoise (700);
    // Never prepared, but it must still give finite samples.
    unprepared.processBlock (block, midi);
    EXPECT_TRUE (allFinite (block));
}

TEST (BlockRoad, RePreparingPublishesTheSettingsAgain)
{
    auto processor = makePrepared();
    renderSilence (*processor, 1024);
    // After 1024 samples of silence, the version no longer moves.
    const auto settled = processor->getEngine().pendingSettings.version;

    renderSilence (*processor, 512);
    EXPECT_EQ (processor->getEngine().pendingSettings.version, settled) << "nothing changed, nothing published";

    processor->prepareToPlay (48000.0, 256);
    renderSilence (*processor, 256);
    // prepareToPlay leads to exactly one new publication, on the next block.
    EXPECT_EQ (processor->getEngine().pendingSettings.version, settled + 1);
}

TEST (BlockRoad, UnusableSampleRatesStillGiveFiniteSound)
{
    // Zero, negative, NaN and infinite rates must each still give finite output with some energy
    // on the left.
    for (const double rate : { 0.0, -44100.0, std::numeric_limits<double>::quiet_NaN(),
                               std::numeric_limits<double>::infinity() })
    {
        SCOPED_TRACE (rate);
        auto processor = makePrepared (rate, 512);
        const auto output = render (*processor, stereoNoise (4096), 512);
        EXPECT_TRUE (allFinite (output));
        EXPECT_GT (energy (output, 0), 0.0);
    }
}

// A parameter holding NaN (a host's setValue (NaN)) must sound exactly like
// the same parameter at its default, for every parameter.
TEST (BlockRoad, NonFiniteParameterValuesReadAsTheirDefaults)
{
    const auto input = stereoNoise (2048);

    OrvanePlateAudioProcessor listing;
    for (auto* hostParameter : listing.getParameters())
    {
        const auto id = dynamic_cast<juce::RangedAudioParameter&> (*hostParameter).getParameterID();
        SCOPED_TRACE (id);

        OrvanePlateAudioProcessor withNaN;
        OrvanePlateAudioProcessor withDefault;
        // The NaN goes in through the host-facing setter; the twin is set explicitly to its
        // normalised default.
        parameter (withNaN, id.toRawUTF8()).setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
        auto& defaultParameter = parameter (withDefault, id.toRawUTF8());
        defaultParameter.setValueNotifyingHost (defaultParameter.getDefaultValue());

        withNaN.prepareToPlay (44100.0, 512);
        withDefault.prepareToPlay (44100.0, 512);
        // Both are prepared identically before rendering, so only the NaN value differs between
        // them.
        const auto output = render (withNaN, input, 512);
        EXPECT_TRUE (allFinite (output));
        EXPECT_TRUE (identical (output, render (withDefault, input, 512)));
    }
}

TEST (BlockRoad, NonFiniteCutValueWhileRunningLeavesTheFilterWhereItWas)
{
    auto processor = makePrepared();
    renderSilence (*processor, 512);
    const auto cutoffBefore = processor->getEqLoCutFilter().getCurrentCutoff();

    // The NaN arrives after a block has already run, and the cutoff must keep the value it had
    // then.
    parameter (*processor, ParamID::eqLoCut).setValueNotifyingHost (std::numeric_limits<float>::quiet_NaN());
    const auto output = render (*processor, stereoNoise (2048), 512);

    EXPECT_TRUE (allFinite (output));
    EXPECT_EQ (processor->getEqLoCutFilter().getCurrentCutoff(), cutoffBefore);
}
