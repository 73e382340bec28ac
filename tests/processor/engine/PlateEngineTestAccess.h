#pragma once

#include "processor/engine/PlateEngine.h"

#include <array>
#include <cmath>
#include <vector>

// The engine's internals that tests observe.
struct PlateEngineTestAccess
{
    using Smoother = PlateEngine::Smoother;

    static fv3::earlyref_f& earlyRef (PlateEngine& e) { return e.earlyRef; }
    static fv3::strev_f& tank (PlateEngine& e) { return e.tank; }
    static float& hiDampGain (PlateEngine& e) { return e.hiDampGain; }
    static float& loDampGain (PlateEngine& e) { return e.loDampGain; }
    static float& lateGainL (PlateEngine& e) { return e.lateGainL; }
    static float& lateGainR (PlateEngine& e) { return e.lateGainR; }
    static Smoother& earlySendSmoother (PlateEngine& e) { return e.earlySendSmoother; }
    static Smoother& earlyLvlSmoother (PlateEngine& e) { return e.earlyLvlSmoother; }
    static Smoother& lateLvlSmoother (PlateEngine& e) { return e.lateLvlSmoother; }
    static Smoother& widthSmoother (PlateEngine& e) { return e.widthSmoother; }
    static Smoother& modRateSmoother (PlateEngine& e) { return e.modRateSmoother; }
    static Smoother& modDepthSmoother (PlateEngine& e) { return e.modDepthSmoother; }

    // Cutoffs read back from the normalised first-order coefficients.
    static float lowPassHz (PlateEngine& e, const PlateEngine::Filter& f)
    {
        const float b0 = f.coefficients->coefficients[0];
        return static_cast<float> (std::atan (b0 / (1.0f - b0)) * e.sampleRate / juce::MathConstants<double>::pi);
    }

    static float highPassHz (PlateEngine& e, const PlateEngine::Filter& f)
    {
        const float b0 = f.coefficients->coefficients[0];
        return static_cast<float> (std::atan (1.0f / b0 - 1.0f) * e.sampleRate / juce::MathConstants<double>::pi);
    }

    // The one frequency both low-passes share, or NaN when they disagree.
    static float highDampingHz (PlateEngine& e)
    {
        const float hz = lowPassHz (e, e.inputLowPass);
        return lowPassHz (e, e.lateLowPass) == hz ? hz : std::nanf ("");
    }

    static float lowDampingHz (PlateEngine& e) { return highPassHz (e, e.lateHighPass); }

    // The poles of the input low-pass, the late low-pass and the late high-pass (JUCE keeps a
    // first-order set as b0, b1, a1).
    static std::array<float, 3> dampingPoles (PlateEngine& e)
    {
        const auto pole = [] (const PlateEngine::Filter& f) { return -f.coefficients->coefficients[2]; };
        return { pole (e.inputLowPass), pole (e.lateLowPass), pole (e.lateHighPass) };
    }
};

// A stereo signal for the engine, with the pointer arrays it takes.
struct StereoBlock
{
    explicit StereoBlock (int numSamples) : left (static_cast<size_t> (numSamples)), right (left.size()) {}

    std::vector<float> left;
    std::vector<float> right;
    const float* in[2] { left.data(), right.data() };
    float* out[2] { left.data(), right.data() };

    const float* const* inputs() const { return in; }
    float* const* outputs() { return out; }
};
