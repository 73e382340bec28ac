#include "tests/support/PlainValues.h"
#include "tests/support/TestSignals.h"

#include "processor/OrvanePlateAudioProcessor.h"
#include "processor/ParameterIDs.h"
#include "processor/ParameterTable.h"

#include <benchmark/benchmark.h>

#include <ctime>

namespace
{
using PlainValues::setPlainValue;

// Shown in seconds with an SI prefix: "n" is nanoseconds per stereo frame.
// The realtime factor is seconds of audio rendered per second of CPU time.
void reportPerFrame (benchmark::State& state, double framesPerIteration, double sampleRate)
{
    state.counters["time_per_frame"] = benchmark::Counter (framesPerIteration,
                                                           benchmark::Counter::kIsIterationInvariantRate
                                                               | benchmark::Counter::kInvert);
    state.counters["realtime_factor"] = benchmark::Counter (framesPerIteration / sampleRate,
                                                            benchmark::Counter::kIsIterationInvariantRate);
}

// A prepared processor fed the same stereo noise block again and again.
// Each block refills the buffer (2 x block samples, included in the time).
struct Session
{
    Session (double rate, int size, float warmth)
        : sampleRate (rate), blockSize (size), source (TestSignals::makeNoise (2, size, 5, 0.5f)), block (2, size)
    {
        processor.prepareToPlay (sampleRate, blockSize);
        setPlainValue (processor, ParamID::colorWarmth, warmth);
    }

    void processNoise()
    {
        block.makeCopyOf (source, true);
        process();
    }

    // Zeros as a host sends them: written samples, not a buffer marked clear.
    void processSilence()
    {
        for (int channel = 0; channel < block.getNumChannels(); ++channel)
            juce::FloatVectorOperations::clear (block.getWritePointer (channel), block.getNumSamples());
        process();
    }

    void process()
    {
        processor.processBlock (block, midi);
        benchmark::DoNotOptimize (block.getReadPointer (0));
    }

    // One second, so that every ramp has settled.
    void settle()
    {
        for (int done = 0; done < (int) sampleRate; done += blockSize)
            processNoise();
    }

    const double sampleRate;
    const int blockSize;
    OrvanePlateAudioProcessor processor;
    const juce::AudioBuffer<float> source;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
};

// The whole processBlock on stereo noise with algorithm 0.
void processBlock (benchmark::State& state)
{
    Session session ((double) state.range (0), (int) state.range (1), state.range (2) != 0 ? 50.0f : 0.0f);
    session.settle();

    for (auto _ : state)
        session.processNoise();

    reportPerFrame (state, session.blockSize, session.sampleRate);
}

// 48 kHz, blocks of 512: steady, and with the decay moved every block, so every
// block re-applies the engine's settings and re-sizes both reverb units.
void processBlockSettingChanges (benchmark::State& state)
{
    const auto changeEveryBlock = state.range (0) != 0;
    Session session (48000.0, 512, 0.0f);
    session.settle();
    bool flip = false;

    for (auto _ : state)
    {
        if (changeEveryBlock)
            setPlainValue (session.processor, ParamID::decay, (flip = ! flip) ? 2.6f : 2.5f);

        session.processNoise();
    }

    reportPerFrame (state, session.blockSize, session.sampleRate);
}

// Ten seconds of silence after a loud burst, per algorithm, while the tail
// decays towards the subnormal range: the mean cost per frame of the silence
// and that of its last second alone (CPU time), to set against the steady
// figures above.
void processSilenceAfterBurst (benchmark::State& state)
{
    constexpr double burstSeconds = 0.5;
    constexpr int silenceSeconds = 10;

    Session session (48000.0, 512, 0.0f);
    setPlainValue (session.processor, ParamID::verbAlgo, (float) state.range (0));
    const auto loud = TestSignals::makeNoise (2, session.blockSize, 5, 1.0f);
    const auto blocksPerSecond = (int) session.sampleRate / session.blockSize;
    const auto silentBlocks = silenceSeconds * blocksPerSecond;
    double lastSecondCpuSeconds = 0.0;

    for (auto _ : state)
    {
        state.PauseTiming();
        for (int done = 0; done < (int) (burstSeconds * session.sampleRate); done += session.blockSize)
        {
            session.block.makeCopyOf (loud, true);
            session.process();
        }
        state.ResumeTiming();

        std::clock_t lastSecondStart = 0;
        for (int i = 0; i < silentBlocks; ++i)
        {
            if (i == silentBlocks - blocksPerSecond)
                lastSecondStart = std::clock();
            session.processSilence();
        }
        lastSecondCpuSeconds += (double) (std::clock() - lastSecondStart) / CLOCKS_PER_SEC;
    }

    reportPerFrame (state, (double) silentBlocks * session.blockSize, session.sampleRate);
    state.counters["last_second_per_frame"] = lastSecondCpuSeconds / ((double) state.iterations() * blocksPerSecond * session.blockSize);
    state.SetLabel (algorithmNameTable[state.range (0)]);
}
} // namespace

BENCHMARK (processBlock)
    ->ArgNames ({ "rate", "block", "warmth" })
    ->ArgsProduct ({ { 44100, 48000, 96000 }, { 32, 256, 1024 }, { 0, 1 } })
    ->Unit (benchmark::kMicrosecond);

BENCHMARK (processBlockSettingChanges)->ArgName ("change")->Arg (0)->Arg (1)->Unit (benchmark::kMicrosecond);

BENCHMARK (processSilenceAfterBurst)
    ->ArgName ("algorithm")
    ->DenseRange (0, numAlgorithms - 1)
    ->Iterations (3)
    ->Unit (benchmark::kMillisecond);
