#pragma once

#include "processor/FilterLanes.h"
#include "processor/SmoothingStart.h"
#include "processor/engine/EngineSettings.h"
#include "reverb_core/earlyref_f.h"
#include "reverb_core/strev_f.h"

#include <JuceHeader.h>

#include <array>

struct PlateEngineTestAccess;

// The plate reverb: early reflections feeding a plate tank, split into two
// damping bands and mixed to a width, all driven by an EngineSettings block.
// It renders the wet signal only, in chunks of at most chunkSize samples, so
// its memory never depends on the block length.
class PlateEngine
{
public:
    static constexpr int chunkSize = 256;

    // Runs the units at the host rate with room for every setting, sets the
    // ramp lengths and clears all state. Applies nothing: the next process
    // call does. Until a sample has been rendered, every application sets the
    // smoothed settings at once, with no ramp: they start at their values.
    void prepare (double newSampleRate);

    // Pushes pendingSettings to the units and smoothers when it differs from
    // the block applied last. Every application re-sizes both units, within
    // the room prepare gave them.
    void applySettingsIfChanged();

    // Filters and band gains from the damping fields of pendingSettings; clears
    // the state of all six filters.
    void updateDampingFilters();

    // Renders numSamples of wet signal from channels 0 and 1 of inputs into
    // channels 0 and 1 of outputs, after applying changed settings.
    void process (const float* const* inputs, float* const* outputs, int numSamples);

    // Clears both reverb units and restores the late gains, as a new algorithm
    // needs. Must run on the thread that calls process.
    void clearReverb();

    // The block the next process call applies; written by the processor on the
    // thread that calls process.
    EngineSettings pendingSettings;

private:
    friend struct PlateEngineTestAccess;

    using Frame = FilterLanes::Frame;
    using Filter = FilterLanes::Filter;
    using FilterArrayCoefficients = juce::dsp::IIR::ArrayCoefficients<float>;
    using FirstOrderCoefficients = std::array<float, 4>;
    using Smoother = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear>;

    void resetSmoothers();
    void applyTankTuning();
    void setSmootherTargets();
    void applyRoomScale();
    void applyDiffusionAndDecay();
    bool dampingChanged() const noexcept;
    void clearWorkBuffers() noexcept;
    void renderChunk (const float* const* inputs, float* const* outputs, int offset, int length);
    void fillTankInput (const float* inL, const float* inR, float* tankInL, float* tankInR, int length) noexcept;
    void updateModulation();
    void weighDampingBands (int length) noexcept;
    void mixOutput (const float* inL, const float* inR, float* outL, float* outR, int length) noexcept;
    template <bool levelsRamping>
    void mixOutputWith (const float* inL, const float* inR, float* outL, float* outR, int length) noexcept;

    static float noiseFactor (float lfoRate) noexcept;
    static void setCoefficients (Filter& filter, const FirstOrderCoefficients& values);

    EngineSettings appliedSettings;
    double sampleRate = 44100.0;
    fv3::earlyref_f earlyRef;
    fv3::strev_f tank;
    // Each filter runs the left side in lane 0 and the right side in lane 1.
    Filter inputLowPass;
    Filter lateHighPass;
    Filter lateLowPass;
    float hiDampGain = 1.0f;
    float loDampGain = 1.0f;
    Smoother earlySendSmoother;
    Smoother earlyLvlSmoother;
    Smoother lateLvlSmoother;
    Smoother widthSmoother;
    Smoother modRateSmoother;
    Smoother modDepthSmoother;
    SmoothingStart smoothingStart;
    float earlyBufferL[chunkSize] {};
    float earlyBufferR[chunkSize] {};
    float lateBufferL[chunkSize] {};
    float lateBufferR[chunkSize] {};
    Frame tankInputFrames[chunkSize] {};
    Frame lateLowFrames[chunkSize] {};
    Frame lateHighFrames[chunkSize] {};
    float dryGain = 0.0f;
    float lateGainL = 1.0f;
    float lateGainR = 1.0f;
};
