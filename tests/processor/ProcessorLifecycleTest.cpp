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
