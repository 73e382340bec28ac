#include "reverb_core/quadosc_f.h"

namespace fv3
{

void quadosc_f::setStep (float cyclesPerSample)
{
    constexpr double twoPi = 6.283185307179586476925;
    step = cyclesPerSample;
    // The angle is formed in double and rounded; the rotation itself is single.
    const float angle = static_cast<float> (twoPi * static_cast<double> (step));
    cosStep = std::cos (angle);
    sinStep = std::sin (angle);
}

} // namespace fv3
