#include "ProcessorTestSupport.h"

#include "processor/ParameterIDs.h"

#include <gtest/gtest.h>

using namespace ProcessorTestSupport;

namespace
{
// Counts the listener calls the processor receives, then handles them as usual.
struct CountingProcessor : OrvanePlateAudioProcessor
{
    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        if (parameterID == ParamID::verbAlgo)
            ++algorithmChanges;
        OrvanePlateAudioProcessor::parameterChanged (parameterID, newValue);
    }

    int algorithmChanges = 0;
};
} // namespace

TEST (ProcessorLifecycle, PageChangeLeavesSoundAndEngineUntouched)
{
    auto turned = makePrepared();
    auto untouched = makePrepared();
    setPlainValue (*turned, ParamID::pageNum, 1.0f);

    const auto input = stereoNoise (4096);
    EXPECT_TRUE (identical (render (*turned, input, 512), render (*untouched, input, 512)));
    EXPECT_TRUE (haveSameBytes (turned->getEngine().pendingSettings, untouched->getEngine().pendingSettings));
}

TEST (ProcessorLifecycle, AlgorithmChangeCallsTheListenerOnceAndLoadsThePresetOnce)
{
    CountingProcessor processor;
    processor.prepareToPlay (44100.0, 512);
    renderSilence (processor, 512);
    const auto versionBefore = processor.getEngine().pendingSettings.version;

    setPlainValue (processor, ParamID::verbAlgo, 5.0f);
    renderSilence (processor, 512);

    EXPECT_EQ (processor.algorithmChanges, 1);
    // One step for the preset, one for the block's publication.
    EXPECT_EQ (processor.getEngine().pendingSettings.version, versionBefore + 2);
    EXPECT_FLOAT_EQ (plainValue (processor, ParamID::decay), algorithmPresets[5].decay);
}

TEST (ProcessorLifecycle, CutParametersBecomeTheirFiltersTargetsUnchanged)
{
    struct Route
    {
        const char* id;
        float value;
        float (*cutoffOf) (const OrvanePlateAudioProcessor&);
    };
    const Route routes[] = {
        { ParamID::inHiCut, 1234.5f, [] (const OrvanePlateAudioProcessor& p) { return p.getInHiCutFilter().getCurrentCutoff(); } },
        { ParamID::inLoCut, 20.0f, [] (const OrvanePlateAudioProcessor& p) { return p.getInLoCutFilter().getCurrentCutoff(); } },
        { ParamID::eqHiCut, 20000.0f, [] (const OrvanePlateAudioProcessor& p) { return p.getEqHiCutFilter().getCurrentCutoff(); } },
        { ParamID::eqLoCut, 987.25f, [] (const OrvanePlateAudioProcessor& p) { return p.getEqLoCutFilter().getCurrentCutoff(); } },
    };

    auto processor = makePrepared();
    for (const auto& route : routes)
    {
        SCOPED_TRACE (route.id);
        setPlainValue (*processor, route.id, route.value);
        renderSilence (*processor, 512);   // longer than the 2 ms glide
        EXPECT_EQ (route.cutoffOf (*processor), plainValue (*processor, route.id));
        EXPECT_NEAR (route.cutoffOf (*processor), route.value, route.value * 1.0e-6f);
    }
}

// Noise at -12 dBFS from the first block after prepareToPlay, default settings: every smoothed
// setting starts at its value, so nothing thumps and the first 0.1 s peak within 1 dB of the peak
// 0.5 to 3 s later.
TEST (ProcessorLifecycle, PlaybackStartsWithoutAThump)
{
    const auto peakBetween = [] (const juce::AudioBuffer<float>& buffer, double rate, double fromSeconds, double toSeconds) {
        const auto start = (int) (fromSeconds * rate);
        const auto length = (int) (toSeconds * rate) - start;
        auto peak = 0.0f;

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            peak = std::max (peak, buffer.getMagnitude (channel, start, length));

        return peak;
    };

    for (const double rate : { 48000.0, 192000.0, 768000.0 })
    {
        const auto input = makeNoise (2, (int) (3.0 * rate), 11, 0.25f);

        for (const int blockSize : { 64, 512 })
        {
            auto processor = makePrepared (rate, blockSize);
            const auto output = render (*processor, input, blockSize);
            const auto atStart = peakBetween (output, rate, 0.0, 0.1);
            const auto later = peakBetween (output, rate, 0.5, 3.0);
            EXPECT_LE (atStart, later * juce::Decibels::decibelsToGain (1.0f))
                << rate << " Hz, blocks of " << blockSize << ": " << juce::Decibels::gainToDecibels (atStart) << " dBFS in the first 0.1 s, "
                << juce::Decibels::gainToDecibels (later) << " dBFS later";
        }
    }
}

// A one-sample hit at the first sample after prepareToPlay gets the reverb the same hit gets after
// 6 s of silence, by which time every ramp of the chain has run out: the peak of the first 0.1 s
// and the RMS level from 0.1 to 1.6 s after the hit agree within 0.5 dB (not exactly: the tank's
// modulation runs on through the silence). At defaults, and with cuts and colour set after a
// block of no samples, as some hosts send before the first.
TEST (ProcessorLifecycle, AHitAtTheFirstSampleGetsTheReverbOfALaterHit)
{
    struct Setting
    {
        const char* id;
        float value;
    };
    const struct
    {
        const char* name;
        std::vector<Setting> settings;
    } cases[] = { { "defaults", {} },
                  { "cuts and colour", { { ParamID::inLoCut, 300.0f }, { ParamID::eqLoCut, 500.0f }, { ParamID::eqHiCut, 3000.0f },
                                         { ParamID::inHiCut, 8000.0f }, { ParamID::colorAir, 60.0f }, { ParamID::colorWarmth, 50.0f } } } };

    struct Levels
    {
        float peakDb, tailDb;
    };
    const auto levelsAfter = [] (const juce::AudioBuffer<float>& output, int hit, double rate) {
        const auto tailStart = hit + (int) (0.1 * rate);
        const auto tailLength = (int) (1.5 * rate);
        auto peak = 0.0f;
        auto sumOfSquares = 0.0;

        for (int channel = 0; channel < output.getNumChannels(); ++channel)
        {
            peak = std::max (peak, output.getMagnitude (channel, hit, tailStart - hit));

            for (int i = tailStart; i < tailStart + tailLength; ++i)
                sumOfSquares += (double) output.getSample (channel, i) * output.getSample (channel, i);
        }

        const auto rms = std::sqrt (sumOfSquares / (tailLength * output.getNumChannels()));
        return Levels { juce::Decibels::gainToDecibels (peak), juce::Decibels::gainToDecibels ((float) rms) };
    };

    for (const double rate : { 22050.0, 44100.0, 48000.0, 96000.0 })
    {
        for (const auto& c : cases)
        {
            const auto laterHit = (int) (6.0 * rate);
            Levels levels[2];

            for (const auto hit : { 0, laterHit })
            {
                auto processor = makePrepared (rate, 512);
                juce::AudioBuffer<float> noSamples (2, 0);
                juce::MidiBuffer midi;
                processor->processBlock (noSamples, midi);

                for (const auto& setting : c.settings)
                    setPlainValue (*processor, setting.id, setting.value);

                juce::AudioBuffer<float> input (2, hit + (int) (1.6 * rate));
                input.clear();
                input.setSample (0, hit, 1.0f);
                input.setSample (1, hit, 1.0f);
                levels[hit == 0 ? 0 : 1] = levelsAfter (render (*processor, input, 512), hit, rate);
            }

            EXPECT_NEAR (levels[0].peakDb, levels[1].peakDb, 0.5f) << c.name << ", " << rate << " Hz: first 0.1 s peak";
            EXPECT_NEAR (levels[0].tailDb, levels[1].tailDb, 0.5f) << c.name << ", " << rate << " Hz: RMS from 0.1 to 1.6 s";
        }
    }
}
