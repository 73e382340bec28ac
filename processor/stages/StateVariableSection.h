#pragma once

#include "processor/FilterLanes.h"

#include <cmath>

// A second-order state-variable filter in the topology-preserving form (two
// trapezoidal integrators), over SIMD frames whose lanes it filters apart.
// Its high- and low-pass have the bilinear-transform response of the
// second-order section at the same prewarped cutoff, but its state is the
// integrators' content, which stays meaningful when the cutoff moves: a
// changing cutoff releases no stored energy, where a direct-form section's
// state, made for the old coefficients, can. The integrators also hold a low
// cutoff at a high rate in float, where a direct form needs its poles within
// a rounding step of z = 1.
class StateVariableSection
{
public:
    using Frame = FilterLanes::Frame;

    enum class Response
    {
        highPass,
        lowPass
    };

    // For one cutoff, in every lane: g = tan (pi f / rate), which prewarps the
    // cutoff as the bilinear transform needs, h = 1 / (1 + g (g + 1/Q)) and
    // the products the recurrence takes. Computed in double, then rounded, so
    // each is as exact as float holds it.
    struct Coefficients
    {
        Frame gk;     // g + 1/Q
        Frame c;      // 2 g h
        Frame twoG;   // 2 g
        Frame gc;     // g c
        Frame h;
    };

    static Coefficients design (double sampleRate, float hz, float quality) noexcept
    {
        const auto g = std::tan (juce::MathConstants<double>::pi * (double) hz / sampleRate);
        const auto gk = g + 1.0 / (double) quality;
        const auto h = 1.0 / (1.0 + g * gk);
        const auto c = 2.0 * g * h;
        return { lanes (gk), lanes (c), lanes (2.0 * g), lanes (g * c), lanes (h) };
    }

    void reset() noexcept
    {
        s1 = Frame::expand (0.0f);
        s2 = Frame::expand (0.0f);
    }

    // Filters the frames in place, carrying the state on from the call before,
    // with the state kept in registers for the whole run. With
    // u = x - s2 - (g + 1/Q) s1, the high-pass is h u and the low-pass
    // (s2 + s2') / 2. The integrators add small steps to their state rather
    // than scaling it by factors near 1, which keeps a low cutoff exact in
    // float, and both steps are taken from u, which keeps each sample's chain
    // of dependent operations short.
    template <Response response>
    void process (const Coefficients& k, Frame* frames, int numFrames) noexcept
    {
        auto integrator1 = s1;
        auto integrator2 = s2;

        for (int i = 0; i < numFrames; ++i)
        {
            const auto x = frames[i];
            const auto u = (x - integrator2) - k.gk * integrator1;
            const auto next2 = (integrator2 + k.twoG * integrator1) + k.gc * u;

            if constexpr (response == Response::lowPass)
                frames[i] = (integrator2 + next2) * Frame::expand (0.5f);
            else
                frames[i] = k.h * u;

            integrator1 = integrator1 + k.c * u;
            integrator2 = next2;
        }

        s1 = integrator1;
        s2 = integrator2;
    }

private:
    static Frame lanes (double value) noexcept { return Frame::expand ((float) value); }

    Frame s1 = Frame::expand (0.0f);
    Frame s2 = Frame::expand (0.0f);
};
