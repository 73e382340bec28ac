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

    // The state keeps y as computed; only the returned value is flushed.
    float processSample (float x) noexcept
    {
        const float y = coefficient * lastOutput + (x - lastInput);
        lastInput = x;
        lastOutput = y;
        return flush (y);
    }

    float coefficient = 0.9999f;
    float lastInput = 0.0f;
    float lastOutput = 0.0f;
};

} // namespace fv3
