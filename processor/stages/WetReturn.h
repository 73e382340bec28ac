#pragma once

#include "processor/ChannelFrames.h"
#include "processor/stages/AirStage.h"
#include "processor/stages/CutFilter.h"
#include "processor/stages/FocusDucker.h"

#include <JuceHeader.h>


// The wet signal's way back from the engine: its level, the EQ low-cut and
// high-cut, the Focus ducker keyed by the dry block and the Air shelf, in that
// order. While neither cut glides, all of them run over a slice of the block
// together, a few samples per stage in turn, so that their recurrences
// overlap; every stage still sees its samples as it would on its own.
class WetReturn
{
public:
    struct Stages
    {
        CutFilter& eqLowCut;
        CutFilter& eqHighCut;
        FocusDucker& focus;
        AirStage& air;
    };

    // Sizes the work frames for up to numChannels.
    void prepare (int numChannels);

    // wet = air (focus (eqHighCut (eqLowCut (wet x level)), keyed by dry)), in place.
    void process (juce::AudioBuffer<float>& wet, const juce::AudioBuffer<float>& dry, float level, Stages stages) noexcept;

private:
    bool fitsTogether (int numChannels, const Stages& stages) const noexcept;

    ChannelFrames frames;
};
