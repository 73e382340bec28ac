#pragma once

#include "reverb_core/core_utils.h"

namespace fv3
{

// First-order IIR section (bilinear low-pass or high-pass).
class firstorder_f
{
public:
    firstorder_f() = default;

    // Both return t = tan (pi fc / fs). fc should lie in [0, fs / 2]; the pole
    // stays strictly inside the unit circle. Where it would reach -1 (at
    // fs / 2) the low-pass passes its input unchanged and the high-pass
    // passes nothing.
    float setLowPass (float fc, float fs);
    float setHighPass (float fc, float fs);

    void zeroState() noexcept { state = 0.0f; }

    float processSample (float x) noexcept
    {
        const float y = flush (f1 * x + state);
        state = flush (f2 * x + p * y);
        return y;
    }

    float p = 0.0f;
    float f1 = 0.0f;
    float f2 = 0.0f;
    float state = 0.0f;

private:
    void setGainOnly (float gain);
};

} // namespace fv3
