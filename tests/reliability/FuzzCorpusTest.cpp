#include "PluginUnderTest.h"

#include "tests/support/PluginDriver.h"

#include "fuzz/AudioPathFuzzer.h"
#include "fuzz/FuzzCheck.h"
#include "fuzz/SavedStateFuzzer.h"

#include "processor/ParameterIDs.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <utility>
#include <vector>

namespace
{
juce::File corpusFolder (const char* name)
{
    return juce::File (ORVANE_FUZZ_CORPUS).getChildFile (name);
}

struct SavedStateSeed
{
    const char* file;
    int algorithm;
    std::vector<std::pair<const char*, float>> plainValues;
};

const SavedStateSeed savedStateSeeds[] = {
    { "saved-default", 0, {} },
    { "saved-vintage-m", 10,
      { { ParamID::decay, 7.5f }, { ParamID::mix, 35.0f }, { ParamID::width, 20.0f }, { ParamID::inHiCut, 4000.0f } } },
    { "saved-lofi-l", 26,
      { { ParamID::colorWarmth, 80.0f }, { ParamID::colorAir, 100.0f }, { ParamID::focusStrength, 60.0f } } },
};

juce::MemoryBlock stateSavedFor (const SavedStateSeed& seed)
{
    auto plugin = createPluginUnderTest();
    PluginDriver driver (*plugin);
    driver.setAlgorithm (seed.algorithm);
    for (const auto& [id, value] : seed.plainValues)
        driver.setPlainValue (id, value);
    return driver.saveState();
}

// Every committed input of a fuzz target, crashes found earlier included, keeps its promises, on
// the plug-in kept across inputs and end to end on fresh ones.
template <typename Fuzzer>
void replayCorpus (const char* name)
{
    Fuzzer fuzzer (1);

    const auto folder = corpusFolder (name);
    auto inputs = folder.findChildFiles (juce::File::findFiles, true);
    inputs.sort();
    ASSERT_FALSE (inputs.isEmpty()) << "no corpus in " << folder.getFullPathName();

    for (const auto& input : inputs)
    {
        juce::MemoryBlock bytes;
        ASSERT_TRUE (input.loadFileAsData (bytes)) << input.getFullPathName();
        try
        {
            fuzzer.run (static_cast<const std::uint8_t*> (bytes.getData()), bytes.getSize());
        }
        catch (const BrokenPromise& broken)
        {
            ADD_FAILURE() << input.getFileName() << ": " << broken.what();
        }
    }
}
} // namespace

TEST (FuzzCorpus, EverySavedStateInputKeepsThePromises) { replayCorpus<SavedStateFuzzer> ("state"); }

TEST (FuzzCorpus, EveryAudioPathInputKeepsThePromises) { replayCorpus<AudioPathFuzzer> ("audio"); }

// The state fuzzer's dictionary names every parameter, as the quoted ID an attribute holds
// (id_decay="\"decay\""), so mutations reach each one.
TEST (FuzzCorpus, StateDictionaryNamesEveryParameter)
{
    const auto dictionary = juce::File (ORVANE_FUZZ_CORPUS).getSiblingFile ("state.dict").loadFileAsString();
    ASSERT_TRUE (dictionary.isNotEmpty());

    auto plugin = createPluginUnderTest();
    for (auto* parameter : plugin->getParameters())
    {
        const auto* withID = dynamic_cast<juce::AudioProcessorParameterWithID*> (parameter);
        ASSERT_NE (withID, nullptr);
        EXPECT_TRUE (dictionary.contains ("=\"\\\"" + withID->paramID + "\\\"\"")) << withID->paramID;
    }
}

// The state seeds include blocks this plug-in saved: a project saved with an older build must still
// open, so today's build must save the same bytes. ORVANE_REFRESH_SAVED_STATE_SEEDS=1 rewrites them.
TEST (FuzzCorpus, SavedStateSeedsAreWhatThePlugInSaves)
{
    const auto refresh = std::getenv ("ORVANE_REFRESH_SAVED_STATE_SEEDS") != nullptr;

    for (const auto& seed : savedStateSeeds)
    {
        const auto file = corpusFolder ("state").getChildFile (seed.file);
        const auto saved = stateSavedFor (seed);
        if (refresh)
        {
            ASSERT_TRUE (file.replaceWithData (saved.getData(), saved.getSize())) << file.getFullPathName();
        }

        juce::MemoryBlock committed;
        ASSERT_TRUE (file.loadFileAsData (committed)) << file.getFullPathName();
        EXPECT_EQ (committed, saved) << seed.file;
    }
}
