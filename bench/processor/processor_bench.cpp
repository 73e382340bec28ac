#include "processor/OrvanePlateAudioProcessor.h"
#include "processor/ParameterIDs.h"

#include <benchmark/benchmark.h>

namespace
{
void setPlainValue (OrvanePlateAudioProcessor& processor, const char* id, float value)
{
    auto* parameter = processor.valueTreeState.getParameter (id);
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

juce::AudioBuffer<float> makeNoise (int numSamples)
{
    juce::Random random (5);
    juce::AudioBuffer<float> buffer (2, numSamples);
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < numSamples; ++i)
            buffer.setSample (channel, i, 0.5f * (2.0f * random.nextFloat() - 1.0f));
    return buffer;
}

// The whole processBlock on stereo noise with algorithm 0, after one second
// so that every ramp has settled. Each iteration refills the block with the
// same noise (a copy of 2 x block samples, included in the time).
void processBlock (benchmark::State& state)
{
    const auto sampleRate = (double) state.range (0);
    const auto blockSize = (int) state.range (1);
    const auto warmthOn = state.range (2) != 0;

    OrvanePlateAudioProcessor processor;
    processor.prepareToPlay (sampleRate, blockSize);
    setPlainValue (processor, ParamID::colorWarmth, warmthOn ? 50.0f : 0.0f);

    const auto source = makeNoise (blockSize);
    juce::AudioBuffer<float> block (2, blockSize);
    juce::MidiBuffer midi;

    for (int done = 0; done < (int) sampleRate; done += blockSize)
    {
        block.makeCopyOf (source, true);
        processor.processBlock (block, midi);
    }

    for (auto _ : state)
    {
        block.makeCopyOf (source, true);
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    // Shown in seconds with an SI prefix: "n" is nanoseconds per stereo frame.
    state.counters["time_per_frame"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (processBlock)
    ->ArgNames ({ "rate", "block", "warmth" })
    ->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 256, 1024 }, { 0, 1 } })
    ->Unit (benchmark::kMicrosecond);
