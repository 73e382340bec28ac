/*
 * Runs the wet return's stages over a block in place. When both cuts are settled and the frames,
 * both cuts and Air all have room for the channels, each slice is loaded into SIMD channel frames
 * with the level applied. The cuts, the ducker's gains and Air then run over the slice in short
 * turns, and the slice is stored back. Each stage's endBlock is called once after the whole block.
 * Otherwise each stage runs over the whole block in turn.
 */
#include "processor/stages/WetReturn.h"

#include "processor/InlineCalls.h"

#include <algorithm>

void WetReturn::prepare (int numChannels)
{
    frames.prepare (numChannels);
}

ORVANE_INLINE_CALLS void WetReturn::process (juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& dry, float level,
                                             Stages stages) noexcept
{
    stages.eqLowCut.beginBlock();
    stages.eqHighCut.beginBlock();
    const auto numChannels = wet.getNumChannels();

    // A gliding cut, or a channel count that some stage lacks room for, sends the whole block
    // through one stage after another, with the level applied first as on the interleaved path.
    if (stages.eqLowCut.glides() || stages.eqHighCut.glides() || ! fitsTogether (numChannels, stages))
    {
        wet.applyGain (level);
        CutFilter::processInSeries (stages.eqLowCut, stages.eqHighCut, wet);
        stages.focus.process (wet, dry);
        stages.air.process (wet);
        return;
    }

    stages.air.beginBlock();
    const auto numKeyed = stages.focus.numKeyedChannels (numChannels, dry);
    const auto numGroups = ChannelFrames::groupsFor (numChannels);

    static_assert (ChannelFrames::sliceLength <= FocusDucker::sliceLength, "the ducker hands out a slice's gains at once");

    // The last slice is shorter: with slices of 256, a 600-sample block runs as 256, 256 and 88.
    for (int start = 0; start < wet.getNumSamples(); start += ChannelFrames::sliceLength)
    {
        const auto length = std::min (ChannelFrames::sliceLength, wet.getNumSamples() - start);
        // The ducker's gains depend only on the dry key, so they are ready before the wet slice is
        // filtered.
        const auto gains = stages.focus.gainsFor (dry, numKeyed, start, length);
        frames.load (wet, numChannels, start, length, level);

        FilterLanes::inTurns (length, [&] (int turnStart, int turnLength) {
            for (auto* cut : { &stages.eqLowCut, &stages.eqHighCut })
                for (int group = 0; group < numGroups; ++group)
                    cut->filterSettled (group, frames[group] + turnStart, turnLength);

            for (int group = 0; group < numGroups; ++group)
            {
                auto* turnFrames = frames[group] + turnStart;

                if (! gains.allUnity)
                    for (int i = 0; i < turnLength; ++i)
                        turnFrames[i] = turnFrames[i] * FilterLanes::Frame::expand (gains.values[turnStart + i]);

                stages.air.filterFrames (group, turnFrames, turnLength);
            }
        });

        frames.store (wet, numChannels, start, length);
    }

    stages.eqLowCut.endBlock (wet.getNumSamples(), numChannels);
    stages.eqHighCut.endBlock (wet.getNumSamples(), numChannels);
    stages.air.endBlock (wet.getNumSamples(), numChannels);
}

// Channels beyond what a stage was prepared for take the one-stage-at-a-time
// road, which leaves them as each stage does.
bool WetReturn::fitsTogether (int numChannels, const Stages& stages) const noexcept
{
    return numChannels <= frames.getNumChannels() && numChannels <= stages.eqLowCut.getNumChannels()
        && numChannels <= stages.eqHighCut.getNumChannels() && numChannels <= stages.air.getNumChannels();
}
