/*
 * Races an audio thread that calls processBlock against two control threads. One changes
 * parameters and presets, and the other restores saved state. After each block the audio thread
 * checks two things: the engine's pending settings must equal one whole row of algorithmPresets in
 * its preset-only fields, and the output must be finite. The failure counters are atomics because
 * the audio thread writes them and the test reads them. blocks is written only by the audio thread
 * and checked by the test after the joins.
 */
#include "ProcessorTestSupport.h"

#include "processor/ParameterIDs.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace ProcessorTestSupport;

namespace
{
// True when the preset-only fields equal those of any row. A blend of two rows fails every
// comparison.
bool matchesSomeRow (const EngineSettings& settings)
{
    for (const auto& preset : algorithmPresets)
        if (hasPresetOnlyFieldsOf (settings, preset))
            return true;
    return false;
}

// Stands in for the host's automation and the editor: algorithm changes, cut
// filters and other parameters, and direct preset calls including the
// clear-only indices.
void automate (OrvanePlateAudioProcessor& processor, int rounds)
{
    // A fixed seed makes a failing run repeat the same sequence of changes.
    juce::Random random (11);
    const char* ids[] = { ParamID::inHiCut, ParamID::inLoCut, ParamID::eqHiCut, ParamID::eqLoCut,
                          ParamID::decay, ParamID::mix, ParamID::roomSize, ParamID::colorWarmth };

    for (int round = 0; round < rounds; ++round)
    {
        setPlainValue (processor, ParamID::verbAlgo, (float) random.nextInt (numAlgorithms));
        for (const auto* id : ids)
            parameter (processor, id).setValueNotifyingHost (random.nextFloat());
        // Every seventh round also calls applyAlgorithm directly. nextInt with a range excludes
        // its end, so indices run from -1 to numAlgorithms, one past each end of the table.
        if (round % 7 == 0)
            processor.applyAlgorithm (random.nextInt ({ -1, numAlgorithms + 1 }));
    }
}

// Stands in for a host saving and reopening projects.
void saveAndRestore (OrvanePlateAudioProcessor& processor, int rounds)
{
    OrvanePlateAudioProcessor other;
    // A second processor's state on another algorithm, so restoring it changes the preset.
    setPlainValue (other, ParamID::verbAlgo, 17.0f);
    const auto otherState = saveState (other);

    for (int round = 0; round < rounds; ++round)
    {
        const auto own = saveState (processor);
        // Even rounds restore the other processor's state, and odd rounds restore a state just
        // saved from this one.
        const auto& block = round % 2 == 0 ? otherState : own;
        processor.setStateInformation (block.getData(), (int) block.getSize());
    }
}
} // namespace

TEST (ThreadHandoverStress, AudioThreadSeesWholePresetsWhileOtherThreadsChangeAndRestore)
{
    auto processor = makePrepared (48000.0, 512);
    std::atomic<int> controlThreadsRunning { 2 };
    std::atomic<int> blocksWithTornPreset { 0 };
    std::atomic<int> blocksWithNonFiniteOutput { 0 };
    int blocks = 0;

    std::thread audio ([&]
    {
        juce::Random random (3);
        juce::MidiBuffer midi;
        auto block = stereoNoise (700);

        // Keeps going until both control threads are done, so every change overlaps audio.
        while (controlThreadsRunning.load() > 0 || blocks < 50)
        {
            // Lengths run from 0 to 699, which includes empty blocks and blocks longer than the
            // 512 passed to makePrepared.
            const auto length = random.nextInt ({ 0, 700 });
            // Wraps the first length samples of block's two channels, so processBlock writes into
            // block in place.
            juce::AudioBuffer<float> view (block.getArrayOfWritePointers(), 2, 0, length);
            processor->processBlock (view, midi);
            ++blocks;

            if (! matchesSomeRow (processor->getEngine().pendingSettings))
                ++blocksWithTornPreset;
            if (! allFinite (view))
                ++blocksWithNonFiniteOutput;
            // Fresh noise seeded by the block count, since processing overwrote block.
            block = stereoNoise (700, blocks);
        }
    });

    std::thread automation ([&] { automate (*processor, 2000); --controlThreadsRunning; });
    std::thread state ([&] { saveAndRestore (*processor, 200); --controlThreadsRunning; });

    // The audio thread is joined last because its loop ends only after both control threads have
    // decremented the counter.
    automation.join();
    state.join();
    audio.join();

    EXPECT_EQ (blocksWithTornPreset.load(), 0);
    EXPECT_EQ (blocksWithNonFiniteOutput.load(), 0);
    EXPECT_GE (blocks, 50);
}
