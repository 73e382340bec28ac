/*
 * Makes the coefficients of a biquad band all-pass from a centre frequency, a width in octaves and
 * a sampling rate; setAllpass takes the bandwidth term from bandwidthAlpha and normalizes by 1 +
 * alpha.
 */
#include "reverb_core/secondorder_f.h"

#include <cmath>

namespace fv3
{

namespace
{
constexpr double pi = 3.14159265358979323846;
constexpr double halfLn2 = 0.34657359027997264;

float angularFrequency (float fc, float fs)
{
    return static_cast<float> (2.0 * pi * static_cast<double> (fc) / static_cast<double> (fs));
}
} // namespace

float secondorder_f::bandwidthAlpha (float fc, float bw, float fs)
{
    const float w = angularFrequency (fc, fs);
    const float s = std::sin (w);
    const double sd = static_cast<double> (s);
    // alpha = sin(w) * sinh(ln2 / 2 * bw * w / sin(w)); fc at 0 or at fs / 2 makes sin(w) zero and
    // the division undefined.
    return static_cast<float> (std::sinh (halfLn2 * static_cast<double> (bw) * static_cast<double> (w) / sd) * sd);
}

void secondorder_f::setAllpass (float fc, float bw, float fs)
{
    const double alpha = bandwidthAlpha (fc, bw, fs);
    const double r = static_cast<float> (1.0 / (1.0 + alpha));
    const double cosW = std::cos (angularFrequency (fc, fs));
    // The numerator mirrors the denominator (b0 = a2, b1 = a1, b2 about 1 = a0), which gives the
    // all-pass response.
    b0 = a2 = static_cast<float> ((1.0 - alpha) * r);
    b1 = a1 = static_cast<float> (-2.0 * cosW * r);
    b2 = static_cast<float> ((1.0 + alpha) * r);
}

} // namespace fv3
