#pragma once

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

// Where a filter design's poles lie, and the rates and frequencies the designs are checked over.
// Plain C++, for the reverb core's tests as much as the processor's.
namespace FilterPoles
{
// The denominator 1 + a1 z^-1 + a2 z^-2 of a section (a2 = 0 for a first-order one), in long
// double so that the checks add no rounding of their own to the coefficients under test.
struct Denominator
{
    long double a1 = 0.0L;
    long double a2 = 0.0L;
    int order = 2;

    static Denominator firstOrder (long double pole) { return { -pole, 0.0L, 1 }; }

    // Jury's conditions: every pole strictly inside the unit circle.
    bool polesInside() const { return std::abs (a2) < 1.0L && std::abs (a1) < 1.0L + a2; }

    long double largestPoleRadius() const
    {
        const auto discriminant = a1 * a1 - 4.0L * a2;

        if (discriminant < 0.0L)
            return std::sqrt (a2);

        const auto root = std::sqrt (discriminant);
        return std::max (std::abs (-a1 + root), std::abs (-a1 - root)) / 2.0L;
    }

    // The product of the poles' distances from z (1 or -1).
    long double distanceProductFrom (long double z) const { return 1.0L + a1 * z + a2 * z * z; }
};

// How far the poles' mean distances from z = 1 and from z = -1 (geometric mean over the poles)
// stray from the exact design's, as a share of them: the larger of the two. A design whose poles
// sit near either end of the circle has its cutoff set by that distance, so this is roughly the
// relative error of the cutoff it builds.
inline long double designError (const Denominator& held, const Denominator& exact)
{
    long double worst = 0.0L;

    for (const auto z : { 1.0L, -1.0L })
    {
        const auto ratio = held.distanceProductFrom (z) / exact.distanceProductFrom (z);
        const auto meanRatio = ratio > 0.0L ? std::pow (ratio, 1.0L / (long double) exact.order) : 0.0L;
        worst = std::max (worst, std::abs (meanRatio - 1.0L));
    }

    return worst;
}

// For each edge, every whole rate from 10 Hz below twice the edge to 1000 Hz above it, where a
// design at the edge meets Nyquist; then the rates hosts use, from 8 kHz to 768 kHz.
inline std::vector<double> ratesAround (std::initializer_list<double> edgesHz)
{
    std::vector<double> rates;

    for (const auto edgeHz : edgesHz)
        for (int offset = -10; offset <= 1000; ++offset)
            rates.push_back (2.0 * edgeHz + offset);

    for (const double rate : { 8000.0, 11025.0, 16000.0, 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0,
                               176400.0, 192000.0, 352800.0, 384000.0, 705600.0, 768000.0 })
        rates.push_back (rate);

    return rates;
}

// Cutoffs over 20 Hz to 20 kHz: 0.01 Hz steps from 20 to 21 Hz and from 19 990 to 20 000 Hz, the
// lowest and highest a cut filter takes, and twelfth-octave steps between.
inline std::vector<float> cutoffSweep()
{
    std::vector<float> cutoffs;

    for (int hundredths = 2000; hundredths <= 2100; ++hundredths)
        cutoffs.push_back ((float) hundredths / 100.0f);

    for (double hz = 21.0 * std::pow (2.0, 1.0 / 12.0); hz < 19990.0; hz *= std::pow (2.0, 1.0 / 12.0))
        cutoffs.push_back ((float) hz);

    for (int hundredths = 1999000; hundredths <= 2000000; ++hundredths)
        cutoffs.push_back ((float) hundredths / 100.0f);

    return cutoffs;
}

constexpr long double pi = 3.141592653589793238462643383279502884L;
} // namespace FilterPoles
