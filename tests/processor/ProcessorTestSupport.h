/*
 * Helpers shared by the processor tests. They look parameters up by ID, read the plain values the
 * audio code sees, make instances already prepared to play and push signals through processBlock
 * in host-sized blocks. They also compare outputs bit for bit. The save and restore tests use
 * saveState and allPlainValues to compare two instances whole.
 */
#pragma once

#include "tests/support/PlainValues.h"
#include "tests/support/TestSignals.h"

#include "processor/AlgorithmPresets.h"
#include "processor/OrvanePlateAudioProcessor.h"

#include <JuceHeader.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

// Small helpers shared by the processor tests: driving parameters the way a
// host does, feeding blocks, and looking at what came out.
namespace ProcessorTestSupport
{
// The ID must name a parameter of the value-tree state; the assertion catches a wrong one only in
// debug builds.
inline juce::RangedAudioParameter& parameter (OrvanePlateAudioProcessor& processor, const char* id)
{
    auto* found = processor.valueTreeState.getParameter (id);
    jassert (found != nullptr);
    return *found;
}

// The plain value the processor sees.
inline float plainValue (OrvanePlateAudioProcessor& processor, const char* id)
{
    // Reads the atomic raw value in plain units such as seconds or Hz, not the host's 0 to 1
    // value.
    return processor.valueTreeState.getRawParameterValue (id)->load();
}

// As a host or the editor sets it: normalised, listeners notified.
using PlainValues::setPlainValue;

// Defaults of 44100 Hz and 512-sample blocks, the rate and block size most tests run at.
inline std::unique_ptr<OrvanePlateAudioProcessor> makePrepared (double sampleRate = 44100.0, int blockSize = 512)
{
    auto processor = std::make_unique<OrvanePlateAudioProcessor>();
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

using TestSignals::makeNoise;

// The processor tests' usual input: stereo noise at half of full scale.
inline juce::AudioBuffer<float> stereoNoise (int numSamples, juce::int64 seed = 7)
{
    // Seed 7 by default, so every call with the same length returns the same samples, and two
    // instances fed it can be compared exactly.
    return makeNoise (2, numSamples, seed, 0.5f);
}

// Runs `input` through the processor in blocks of `blockSize` and returns the output.
inline juce::AudioBuffer<float> render (OrvanePlateAudioProcessor& processor, const juce::AudioBuffer<float>& input, int blockSize)
{
    // Processes a copy, so the caller's input survives and can be fed to a second instance.
    juce::AudioBuffer<float> output (input);
    juce::MidiBuffer midi;

    for (int start = 0; start < output.getNumSamples(); start += blockSize)
    {
        // The last block takes what is left: 1000 samples in blocks of 512 go as 512, then 488.
        const auto length = juce::jmin (blockSize, output.getNumSamples() - start);
        // A view onto the output's channels starting at start, with no copy, so processBlock
        // writes straight into the result.
        juce::AudioBuffer<float> block (output.getArrayOfWritePointers(), output.getNumChannels(), start, length);
        processor.processBlock (block, midi);
    }

    return output;
}

inline juce::AudioBuffer<float> renderSilence (OrvanePlateAudioProcessor& processor, int numSamples, int blockSize = 512)
{
    // Two channels of zeros. Tests render this to let parameter changes take effect over blocks
    // before they read the engine or the filters.
    juce::AudioBuffer<float> silence (2, numSamples);
    silence.clear();
    return render (processor, silence, blockSize);
}

inline bool allFinite (const juce::AudioBuffer<float>& buffer)
{
    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            if (! std::isfinite (buffer.getSample (channel, i)))
                return false;
    return true;
}

inline double energy (const juce::AudioBuffer<float>& buffer, int channel)
{
    double sum = 0.0;
    for (int i = 0; i < buffer.getNumSamples(); ++i)
        sum += (double) buffer.getSample (channel, i) * buffer.getSample (channel, i);
    return sum;
}

inline bool identical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    // Buffers of different channel count or length never count as identical.
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;

    // Compares bytes, not float values, so 0.0 and -0.0 differ and any change in any bit fails.
    for (int channel = 0; channel < a.getNumChannels(); ++channel)
        if (std::memcmp (a.getReadPointer (channel), b.getReadPointer (channel), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

inline bool hasPresetOnlyFieldsOf (const EngineSettings& settings, const AlgorithmPreset& preset)
{
    // Exact comparison of the seven fields, inDamp through wander, that come from an algorithm
    // preset.
    return settings.inDamp == preset.inDamp && settings.tankDamp == preset.tankDamp
        && settings.outDamp == preset.outDamp && settings.dcCut == preset.dcCut
        && settings.spinDiff == preset.spinDiff && settings.spinLim == preset.spinLim
        && settings.wander == preset.wander;
}

inline juce::MemoryBlock saveState (OrvanePlateAudioProcessor& processor)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    return state;
}

// Every parameter's plain value, in host order.
inline std::vector<float> allPlainValues (OrvanePlateAudioProcessor& processor)
{
    std::vector<float> values;
    // Non-ranged parameters are skipped, and the rest give their plain values in host order, so
    // two vectors compare parameter by parameter.
    for (auto* hostParameter : processor.getParameters())
        if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (hostParameter))
            values.push_back (plainValue (processor, ranged->getParameterID().toRawUTF8()));
    return values;
}
} // namespace ProcessorTestSupport
