/*
 * Checks that WetReturn, given a level and a list of stages, gives the same output as scaling a
 * block by that level and then running each stage on it in turn. Two Stages copies are prepared
 * alike and set alike before every block. One copy runs through WetReturn and the other is called
 * by hand, so any state one path builds and the other does not would show up in a later block. A
 * separate dry buffer is the key that Focus ducks against in both paths.
 */
#include "processor/stages/HiCutFilter.h"
#include "processor/stages/LoCutFilter.h"
#include "processor/stages/WetReturn.h"

#include "tests/processor/stages/StageTestSignals.h"

#include <gtest/gtest.h>

using namespace StageTestSignals;

namespace
{
// The four stages WetReturn is handed, kept together so that two copies can be prepared and set
// identically.
struct Stages
{
    Stages (double rate, int numChannels)
    {
        eqLow.prepare (rate, numChannels);
        eqHigh.prepare (rate, numChannels);
        focus.prepare (rate, numChannels);
        air.prepare (rate, numChannels);
    }

    void set (float lowCut, float highCut, float focusStrength, float airAmount)
    {
        eqLow.setTargetCutoff (lowCut);
        eqHigh.setTargetCutoff (highCut);
        // The second Focus argument stays at 80 in both copies, so only the strength varies
        // between blocks.
        focus.setParameters (focusStrength, 80.0f);
        air.setAmount (airAmount);
    }

    LoCutFilter eqLow;
    HiCutFilter eqHigh;
    FocusDucker focus;
    AirStage air;
};
} // namespace

// Blocks that glide, settle, duck and rest, of several lengths, stereo and mono, at a common rate
// and a high one.
TEST (WetReturn, GivesWhatTheStagesGiveOneAfterTheOther)
{
    const struct
    {
        int length;
        float lowCut, highCut, focusStrength, airAmount;
    } blocks[] = { { 512, 200.0f, 8000.0f, 0.0f, 0.0f },  { 512, 200.0f, 8000.0f, 0.0f, 0.0f },
                   { 300, 200.0f, 8000.0f, 70.0f, 60.0f }, { 64, 200.0f, 8000.0f, 70.0f, 60.0f },
                   { 700, 90.0f, 8000.0f, 70.0f, 60.0f },  { 1000, 90.0f, 8000.0f, 0.0f, 60.0f },
                   { 1000, 90.0f, 8000.0f, 0.0f, 60.0f } };
    // The same level goes to WetReturn and to applyGain, so it drops out of the comparison.
    constexpr float level = 0.3548134f;

    for (const double rate : { 48000.0, 384000.0 })
    {
        for (const int numChannels : { 2, 1 })
        {
            // Both copies must see the same sequence of set calls. The cutoffs glide toward their
            // targets across blocks, so any difference would carry into later blocks.
            Stages together (rate, numChannels), oneByOne (rate, numChannels);
            WetReturn wetReturn;
            wetReturn.prepare (numChannels);

            for (int b = 0; b < (int) std::size (blocks); ++b)
            {
                const auto& block = blocks[b];
                together.set (block.lowCut, block.highCut, block.focusStrength, block.airAmount);
                oneByOne.set (block.lowCut, block.highCut, block.focusStrength, block.airAmount);

                // The dry key uses seeds from 100 on, while the wet block uses seed b, so the key
                // never matches the signal it ducks.
                const auto dry = makeNoise (numChannels, block.length, 100 + b, 0.8f);
                auto fromTogether = makeNoise (numChannels, block.length, b);
                auto fromOneByOne = fromTogether;

                wetReturn.process (fromTogether, dry, level, { together.eqLow, together.eqHigh, together.focus, together.air });

                // The hand-run order is gain, low cut, high cut, Focus keyed by dry, then Air.
                fromOneByOne.applyGain (level);
                oneByOne.eqLow.process (fromOneByOne);
                oneByOne.eqHigh.process (fromOneByOne);
                oneByOne.focus.process (fromOneByOne, dry);
                oneByOne.air.process (fromOneByOne);

                ASSERT_TRUE (sameBuffers (fromOneByOne, fromTogether)) << rate << " Hz, " << numChannels << " channels, block " << b;
            }
        }
    }
}
