#pragma once

#include "processor/SmoothedTarget.h"

// After prepare a stage's smoothed settings have nothing to glide from. Until
// the stage processes its first sample, each value it is given is where its
// smoother starts, taken at once; from that sample on, a new value is a change
// and ramps.
class SmoothingStart
{
public:
    // Prepare: the next values are starting values again.
    void restart() noexcept { starting = true; }

    // After a block: the first that carried a sample on a channel ends the
    // start. A block of no samples or no channels processed nothing.
    void blockProcessed (int numSamples, int numChannels) noexcept
    {
        if (numSamples > 0 && numChannels > 0)
            starting = false;
    }

    bool isStarting() const noexcept { return starting; }

    template <typename Smoother>
    void setTarget (Smoother& smoother, float target) const noexcept
    {
        if (starting)
            smoother.setCurrentAndTargetValue (target);
        else
            setTargetUnlessClose (smoother, target);
    }

private:
    bool starting = true;
};
