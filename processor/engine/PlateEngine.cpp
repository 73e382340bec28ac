#include "processor/engine/PlateEngine.h"

#include "processor/InlineCalls.h"

#include <algorithm>

namespace
{
struct Limits
{
    float low;
    float high;

    // juce::jlimit order: the lower bound is tested first and a NaN passes.
    float clamp (float value) const noexcept { return juce::jlimit (low, high, value); }
};

constexpr Limits unitRange { 0.0f, 1.0f };
constexpr Limits dcCutHzRange { 5.0f, 200.0f };
constexpr Limits lfoSpreadHzRange { 0.0f, 0.5f };
constexpr Limits lfoRateHzRange { 0.05f, 5.0f };
constexpr Limits preDelayMsRange { 0.0f, 250.0f };
constexpr Limits decaySecondsRange { 0.1f, 12.0f };
constexpr Limits lowDampingHzRange { 20.0f, 2000.0f };
constexpr Limits noiseFactorRange { 2.0f, 25.0f };
constexpr Limits outputRange { -1.1f, 1.1f };

constexpr float maxLfoSmoothingHz = 10.0f;
constexpr float minHighDampingHz = 2000.0f;
constexpr double highDampingNyquistShare = 0.45;
constexpr float hiDampDbPerUnit = 3.0f;
constexpr float loDampDbPerUnit = 1.5f;

constexpr float minTankScale = 0.05f;
constexpr float tankScaleSpan = 0.94f;
constexpr float minEarlyScale = 0.12f;
constexpr float earlyScaleSpan = 0.88f;
constexpr float largestRoomSize = 1.0f;

constexpr float maxDiffusionCoefficient = 0.85f;

// The noise factor falls linearly from its top at the slowest LFO rate to its
// floor at the fastest one.
constexpr float noiseFactorSlope = 23.0f;
constexpr float lfoRateSpan = 4.95f;
constexpr float noiseAmountScale = 0.001f;
constexpr float diffusionNoiseRatio = 1.618f;

// The engine renders a left/right pair.
constexpr int renderedChannels = 2;

constexpr double levelRampSeconds = 0.01;
constexpr double modulationRampSeconds = 0.02;

float tankScaleFor (float roomSize) noexcept
{
    return roomSize * tankScaleSpan + minTankScale;
}

// The early unit spans a narrower range of scales than the tank.
float earlyScaleFor (float tankScale) noexcept
{
    return (tankScale - minTankScale) * earlyScaleSpan / tankScaleSpan + minEarlyScale;
}
} // namespace

void PlateEngine::prepare (double newSampleRate)
{
    sampleRate = newSampleRate;
    earlyRef.setSamplingRate (static_cast<float> (sampleRate));
    tank.setSamplingRate (static_cast<float> (sampleRate));

    // Room for the largest room and pre-delay here, off the audio thread, so
    // that applying settings never allocates.
    const float largestTankScale = tankScaleFor (largestRoomSize);
    earlyRef.reserveForLargest (earlyScaleFor (largestTankScale), preDelayMsRange.high);
    tank.reserveForLargest (largestTankScale, 0.0f);
    resetSmoothers();

    for (auto* filter : { &inputLowPass, &lateHighPass, &lateLowPass })
        filter->reset();

    earlyRef.resetState();
    tank.resetState();
    lateGainR = 1.0f;
    lateGainL = 1.0f;
    updateDampingFilters();
}

void PlateEngine::resetSmoothers()
{
    smoothingStart.restart();

    for (auto* smoother : { &earlySendSmoother, &earlyLvlSmoother, &lateLvlSmoother, &widthSmoother })
        smoother->reset (sampleRate, levelRampSeconds);

    for (auto* smoother : { &modRateSmoother, &modDepthSmoother })
        smoother->reset (sampleRate, modulationRampSeconds);
}

void PlateEngine::applySettingsIfChanged()
{
    if (haveSameValues (pendingSettings, appliedSettings))
        return;

    applyTankTuning();
    setSmootherTargets();
    dryGain = 0.0f;
    applyRoomScale();
    earlyRef.setPreDelayMs (preDelayMsRange.clamp (pendingSettings.preDelay));
    applyDiffusionAndDecay();

    if (dampingChanged())
        updateDampingFilters();

    appliedSettings = pendingSettings;
}

void PlateEngine::applyTankTuning()
{
    const auto& s = pendingSettings;
    tank.setDcCutHz (dcCutHzRange.clamp (s.dcCut));
    tank.setLfoSpread (lfoSpreadHzRange.clamp (s.spinDiff));
    tank.setLfoSmoothingHz (s.modRate > s.spinLim ? s.modRate : std::min (s.spinLim, maxLfoSmoothingHz));
    tank.setWanderAmount (unitRange.clamp (s.wander));
}

void PlateEngine::setSmootherTargets()
{
    const auto& s = pendingSettings;
    smoothingStart.setTarget (earlySendSmoother, unitRange.clamp (s.earlySend));
    smoothingStart.setTarget (earlyLvlSmoother, unitRange.clamp (s.earlyLvl));
    smoothingStart.setTarget (lateLvlSmoother, unitRange.clamp (s.lateLvl));
    smoothingStart.setTarget (modRateSmoother, lfoRateHzRange.clamp (s.modRate));
    smoothingStart.setTarget (modDepthSmoother, unitRange.clamp (s.modDepth));
    smoothingStart.setTarget (widthSmoother, unitRange.clamp (s.width));
}

// Both units are re-sized at every application, also when the room size is
// unchanged, within the room prepare gave them.
void PlateEngine::applyRoomScale()
{
    const float tankScale = tankScaleFor (pendingSettings.roomSize);
    earlyRef.setRoomScale (earlyScaleFor (tankScale));
    tank.setRoomScale (tankScale);
}

// The decay time comes last: with the tank's automatic decay diffusion it
// replaces the second decay diffusion set just before.
void PlateEngine::applyDiffusionAndDecay()
{
    const float coefficient = (1.0f - pendingSettings.diffusion) * maxDiffusionCoefficient;
    tank.setInputDiffusion1 (coefficient);
    tank.setInputDiffusion2 (coefficient);
    tank.setDecayDiffusion1 (coefficient);
    tank.setDecayDiffusion2 (coefficient);
    tank.setDecayTime (decaySecondsRange.clamp (pendingSettings.decay));
}

bool PlateEngine::dampingChanged() const noexcept
{
    const auto& p = pendingSettings;
    const auto& a = appliedSettings;
    return p.dampingHiFreq != a.dampingHiFreq || p.dampingLoFreq != a.dampingLoFreq
        || p.dampingHiMult != a.dampingHiMult || p.dampingLoMult != a.dampingLoMult;
}

void PlateEngine::updateDampingFilters()
{
    const auto& s = pendingSettings;
    const float lowHz = lowDampingHzRange.clamp (s.dampingLoFreq);

    // The floor is tested first, so it wins at rates where the ceiling lies below it.
    const auto highCeiling = static_cast<float> (highDampingNyquistShare * sampleRate);
    const float highHz = s.dampingHiFreq < minHighDampingHz ? minHighDampingHz
                                                            : std::min (s.dampingHiFreq, highCeiling);

    const auto lowPass = FilterArrayCoefficients::makeFirstOrderLowPass (sampleRate, highHz);
    const auto highPass = FilterArrayCoefficients::makeFirstOrderHighPass (sampleRate, lowHz);

    setCoefficients (inputLowPass, lowPass);
    setCoefficients (lateHighPass, highPass);
    setCoefficients (lateLowPass, lowPass);

    hiDampGain = juce::Decibels::decibelsToGain (-(s.dampingHiMult * hiDampDbPerUnit));
    loDampGain = juce::Decibels::decibelsToGain (-(s.dampingLoMult * loDampDbPerUnit));
}

// Assigns in place: each filter keeps its own coefficient object, whose
// storage already holds a first-order set, so the audio thread allocates
// nothing; JUCE normalises the values exactly as its coefficient makers do.
void PlateEngine::setCoefficients (Filter& filter, const FirstOrderCoefficients& values)
{
    *filter.coefficients = values;
    filter.reset();
}

void PlateEngine::clearReverb()
{
    earlyRef.resetState();
    tank.resetState();
    lateGainR = 1.0f;
    lateGainL = 1.0f;
}

void PlateEngine::process (const float* const* inputs, float* const* outputs, int numSamples)
{
    juce::ScopedNoDenormals noDenormals;
    applySettingsIfChanged();
    clearWorkBuffers();

    for (int offset = 0; offset < numSamples; offset += chunkSize)
        renderChunk (inputs, outputs, offset, std::min (chunkSize, numSamples - offset));

    smoothingStart.blockProcessed (numSamples, renderedChannels);
}

void PlateEngine::clearWorkBuffers() noexcept
{
    for (auto* buffer : { earlyBufferL, earlyBufferR, lateBufferL, lateBufferR })
        std::fill (buffer, buffer + chunkSize, 0.0f);
}

void PlateEngine::renderChunk (const float* const* inputs, float* const* outputs, int offset, int length)
{
    const float* inL = inputs[0] + offset;
    const float* inR = inputs[1] + offset;
    float tankInL[chunkSize];
    float tankInR[chunkSize];

    earlyRef.processStereo (inL, inR, earlyBufferL, earlyBufferR, length);
    fillTankInput (inL, inR, tankInL, tankInR, length);
    updateModulation();
    tank.processStereo (tankInL, tankInR, lateBufferL, lateBufferR, length);
    weighDampingBands (length);
    mixOutput (inL, inR, outputs[0] + offset, outputs[1] + offset, length);
}

// Both sides at once, a chunk at a time: the filter sees every sample in the
// order it would one by one.
ORVANE_INLINE_CALLS void PlateEngine::fillTankInput (const float* inL, const float* inR, float* tankInL, float* tankInR, int length) noexcept
{
    const auto send = Frame::expand (earlySendSmoother.getNextValue());

    for (int i = 0; i < length; ++i)
        tankInputFrames[i] = send * FilterLanes::stereoFrame (earlyBufferL[i], earlyBufferR[i]) + FilterLanes::stereoFrame (inL[i], inR[i]);

    FilterLanes::filter (inputLowPass, tankInputFrames, length);

    for (int i = 0; i < length; ++i)
    {
        tankInL[i] = FilterLanes::left (tankInputFrames[i]);
        tankInR[i] = FilterLanes::right (tankInputFrames[i]);
    }
}

// The high-pass sits at the low damping frequency and the low-pass at the high
// one, so each band's gain weights the copy that keeps that band. The weighted
// sum, times the late gains, takes the tank output's place in the late buffers.
ORVANE_INLINE_CALLS void PlateEngine::weighDampingBands (int length) noexcept
{
    for (int i = 0; i < length; ++i)
        lateLowFrames[i] = lateHighFrames[i] = FilterLanes::stereoFrame (lateBufferL[i], lateBufferR[i]);

    FilterLanes::inTurns (length, [this] (int start, int turnLength) {
        FilterLanes::filter (lateLowPass, lateLowFrames + start, turnLength);
        FilterLanes::filter (lateHighPass, lateHighFrames + start, turnLength);
    });

    const auto loGain = Frame::expand (loDampGain), hiGain = Frame::expand (hiDampGain);
    const auto lateGains = FilterLanes::stereoFrame (lateGainL, lateGainR);

    for (int i = 0; i < length; ++i)
    {
        const auto late = (lateLowFrames[i] * loGain + lateHighFrames[i] * hiGain) * lateGains;
        lateBufferL[i] = FilterLanes::left (late);
        lateBufferR[i] = FilterLanes::right (late);
    }
}

// Control rate of the modulation: once per chunk.
void PlateEngine::updateModulation()
{
    const float rate = modRateSmoother.getNextValue();
    tank.setLfoRate (rate);

    const float depth = modDepthSmoother.getNextValue();
    const float amount = (depth * noiseFactor (rate)) * noiseAmountScale;
    tank.setModulationNoise (amount);
    tank.setDiffusionNoise (amount * diffusionNoiseRatio);
}

float PlateEngine::noiseFactor (float lfoRate) noexcept
{
    const float factor = noiseFactorRange.high - ((lfoRate - lfoRateHzRange.low) * noiseFactorSlope) / lfoRateSpan;
    return noiseFactorRange.clamp (factor);
}

ORVANE_INLINE_CALLS void PlateEngine::mixOutput (const float* inL, const float* inR, float* outL, float* outR, int length) noexcept
{
    if (earlyLvlSmoother.isSmoothing() || lateLvlSmoother.isSmoothing() || widthSmoother.isSmoothing())
        mixOutputWith<true> (inL, inR, outL, outR, length);
    else
        mixOutputWith<false> (inL, inR, outL, outR, length);
}

// While no level ramps, each level is its target at every sample.
template <bool levelsRamping>
void PlateEngine::mixOutputWith (const float* inL, const float* inR, float* outL, float* outR, int length) noexcept
{
    const float dry = dryGain;
    float earlyLevel = earlyLvlSmoother.getTargetValue();
    float lateLevel = lateLvlSmoother.getTargetValue();
    float width = widthSmoother.getTargetValue();

    for (int i = 0; i < length; ++i)
    {
        const float lateL = lateBufferL[i];
        const float lateR = lateBufferR[i];

        if constexpr (levelsRamping)
        {
            earlyLevel = earlyLvlSmoother.getNextValue();
            lateLevel = lateLvlSmoother.getNextValue();
            width = widthSmoother.getNextValue();
        }

        const float mid = (lateL + lateR) * 0.5f;
        const float left = earlyLevel * earlyBufferL[i] + inL[i] * dry + ((lateL - mid) * width + mid) * lateLevel;
        const float right = earlyLevel * earlyBufferR[i] + inR[i] * dry + ((lateR - mid) * width + mid) * lateLevel;
        outL[i] = outputRange.clamp (left);
        outR[i] = outputRange.clamp (right);
    }
}
