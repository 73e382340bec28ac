#pragma once

#include "reverb_core/core_utils.h"

namespace fv3
{

// Second-order (biquad) section, used as a band all-pass.
class secondorder_f
{
public:
    secondorder_f() = default;

    // The band-width alpha for centre fc, width bw octaves at rate fs.
    static float bandwidthAlpha (float fc, float bw, float fs);

    void setAllpass (float fc, float bw, float fs);

    void zeroState() noexcept { x1 = x2 = y1 = y2 = 0.0f; }

    float processSample (float x) noexcept
    {
        const float y = flush (((b1 * x1 + b2 * x2) + b0 * x) - (a1 * y1 + a2 * y2));
        x2 = x1;
        x1 = x;
        y2 = y1;
        y1 = y;
        return y;
    }

    float a1 = 0.0f;
    float a2 = 0.0f;
    float b0 = 0.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
    float x1 = 0.0f;
    float x2 = 0.0f;
    float y1 = 0.0f;
    float y2 = 0.0f;
};

} // namespace fv3
