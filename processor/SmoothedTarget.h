#pragma once

#include <JuceHeader.h>

// JUCE 7's setTargetValue compares targets with ==, so a target a rounding
// step away from the current one would restart a running ramp from its full
// length. Such a target is ignored instead, and the ramp goes on.
template <typename Smoother>
void setTargetUnlessClose (Smoother& smoother, float target) noexcept
{
    if (! juce::approximatelyEqual (target, smoother.getTargetValue()))
        smoother.setTargetValue (target);
}
