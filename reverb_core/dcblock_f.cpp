#include "reverb_core/dcblock_f.h"

#include <cmath>

namespace fv3
{

void dcblock_f::setCutHz (float fc, float fs)
{
    constexpr double pi = 3.14159265358979323846;
    const double sqrt3 = std::sqrt (3.0);
    // The rate ratio in single precision, the rest in double.
    const float ratio = 2.0f * fc / fs;
    const double w = pi * static_cast<double> (ratio);
    coefficient = static_cast<float> ((sqrt3 - 2.0 * std::sin (w)) / (sqrt3 * std::cos (w) + std::sin (w)));
}

} // namespace fv3
