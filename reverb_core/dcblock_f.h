#pragma once

#include "reverb_core/core_utils.h"

namespace fv3
{

// DC cut: y = coefficient x y1 + (x - x1).
class dcblock_f
{
public:
    dcblock_f() = default;

    void setCutHz (float fc, float fs);

    void zeroState() noexcept { lastInput = lastOutput = 0.0f; }

    // The returned value is flushed. Both state values are kept finite: one
    // infinite or NaN input would otherwise stay in the feedback and silence
    // the output until the next zeroState.
    float processSample (float x) noexcept
    {
        const float y = coefficient * lastOutput + (x - lastInput);
        lastInput = finiteOrZero (x);
        lastOutput = finiteOrZero (y);
        return flush (y);
    }

    float coefficient = 0.9999f;
    float lastInput = 0.0f;
    float lastOutput = 0.0f;
};

} // namespace fv3
