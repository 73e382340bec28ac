#pragma once

#include "processor/SmoothingStart.h"

#include <JuceHeader.h>

#include <memory>

// Soft odd-symmetric saturation run at twice the sample rate. Its drive,
// 0 to +12 dB before the curve, glides per oversampled sample and runs on from
// one channel into the next. At an amount of 0.1 % or less the stage is off and
// leaves the buffer, the drive ramp and the oversampler untouched. Amounts set
// after prepare and before the first sample are not changes: the drive starts
// at the last of them, with no glide.
class WarmthStage
{
public:
    static constexpr float maxDriveDb = 12.0f;
    static constexpr float onAbovePercent = 0.1f;
    static constexpr double rampSeconds = 0.002;

    // Builds a fresh oversampler for numChannels and blocks of up to
    // largestBlock samples, puts the drive at unity until the first amount
    // arrives, which sets it at once, and switches the stage off. A rate that
    // is not finite and positive is ignored (the previous one stays).
    void prepare (double newSampleRate, int largestBlock, int numChannels);

    // amountPercent 0..100 (clamped) sets the drive target and whether the stage runs.
    void setAmount (float amountPercent) noexcept;

    // Saturates the buffer in place while on. Channels beyond the prepared
    // ones are left untouched; a block longer than prepared is taken in slices.
    // On or off, the first block with a sample ends the start after prepare.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

private:
    void processSlice (juce::dsp::AudioBlock<float> slice) noexcept;
    void saturate (juce::dsp::AudioBlock<float> oversampled) noexcept;

    std::unique_ptr<juce::dsp::Oversampling<float>> oversampler;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> drive;
    SmoothingStart smoothingStart;
    bool enabled = false;

    double sampleRate = 44100.0;
    int preparedChannels = 0;
    int sliceLength = 0;
};
