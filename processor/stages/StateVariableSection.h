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
    // cutoff as the bilinear transform needs, gk = g + 1/Q, c = 2 g h and
    // h = 1 / (1 + g gk). Computed in double, then rounded, so each is as
    // exact as float holds it.
    struct Coefficients
    {
        Frame g, gk, c, h;
    };

    static Coefficients design (double sampleRate, float hz, float quality) noexcept
    {
        const auto g = std::tan (juce::MathConstants<double>::pi * (double) hz / sampleRate);
        const auto gk = g + 1.0 / (double) quality;
        const auto h = 1.0 / (1.0 + g * gk);
        return { Frame::expand ((float) g), Frame::expand ((float) gk), Frame::expand ((float) (2.0 * g * h)), Frame::expand ((float) h) };
    }

    void reset() noexcept
    {
        s1 = Frame::expand (0.0f);
        s2 = Frame::expand (0.0f);
    }

    // Filters the frames in place, carrying the state on from the call before,
    // with the state kept in registers for the whole run. With u = x - gk s1 - s2
    // the high-pass is h u, the band-pass (s1 + s1') / 2 and the low-pass
    // (s2 + s2') / 2. The integrators add small steps to their state rather
    // than scaling it by factors near 1, which keeps a low cutoff exact, and
    // the second takes the first's new state, which keeps each sample's chain
    // of dependent operations short.
    template <Response response>
    void process (const Coefficients& k, Frame* frames, int numFrames) noexcept
    {
        auto integrator1 = s1;
        auto integrator2 = s2;

        for (int i = 0; i < numFrames; ++i)
        {
            const auto x = frames[i];
            const auto u = x - k.gk * integrator1 - integrator2;
            const auto next1 = integrator1 + k.c * u;
            const auto next2 = (integrator2 + k.g * integrator1) + k.g * next1;

            if constexpr (response == Response::lowPass)
                frames[i] = (integrator2 + next2) * Frame::expand (0.5f);
            else
                frames[i] = k.h * u;

            integrator1 = next1;
            integrator2 = next2;
        }

        s1 = integrator1;
        s2 = integrator2;
    }

private:
    Frame s1 = Frame::expand (0.0f);
    Frame s2 = Frame::expand (0.0f);
};
