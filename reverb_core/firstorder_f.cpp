#include "reverb_core/firstorder_f.h"

#include <algorithm>
#include <cmath>

namespace fv3
{

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double halfPi = pi / 2.0;

// tan (pi fc / fs): the angle in double, the tangent in single precision.
// At fs / 2 the angle rounded to float lies just above pi / 2, where the
// single-precision tangent turns hugely negative and the pole would leave
// the unit circle; there the tangent is taken in double at most at pi / 2,
// which keeps t positive.
float warpedTangent (float fc, float fs)
{
    const double angle = static_cast<double> (fc) * pi / static_cast<double> (fs);
    const float angleF = static_cast<float> (angle);
    if (static_cast<double> (angleF) >= halfPi)
        return static_cast<float> (std::tan (std::min (angle, halfPi)));
    return std::tan (angleF);
}
} // namespace

// At fs / 2, and just below it where the pole rounds to -1, the low-pass's
// zero at -1 cancels its pole and the high-pass's gain vanishes: the one
// passes everything, the other nothing. Built so, without the pole, neither
// keeps a state that could ring on at Nyquist.
float firstorder_f::setLowPass (float fc, float fs)
{
    const float t = warpedTangent (fc, fs);
    f1 = f2 = t / (t + 1.0f);
    p = (1.0f - t) / (t + 1.0f);
    if (p <= -1.0f)
        setGainOnly (1.0f);
    return t;
}

float firstorder_f::setHighPass (float fc, float fs)
{
    const float t = warpedTangent (fc, fs);
    f1 = 1.0f / (t + 1.0f);
    f2 = -f1;
    p = (1.0f - t) / (t + 1.0f);
    if (p <= -1.0f)
        setGainOnly (0.0f);
    return t;
}

void firstorder_f::setGainOnly (float gain)
{
    f1 = gain;
    f2 = 0.0f;
    p = 0.0f;
}

} // namespace fv3
