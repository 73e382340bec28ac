/*
 * Measures the plug-in's heap use through the counting allocator. It reports the live bytes after
 * constructing and preparing instances, the allocations this thread makes while processing blocks
 * with steady and with changed parameters, and the peak heap a state restore reaches. Each
 * measurement reads a counter before and after the work and prints the difference. main runs the
 * instance and block reports at 48 and 192 kHz, then the restore report once.
 */
#include "tests/support/HeapCounter.h"
#include "tests/support/HostileStates.h"
#include "tests/support/PlainValues.h"
#include "tests/support/TestSignals.h"

#include "processor/OrvanePlateAudioProcessor.h"
#include "processor/ParameterIDs.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <utility>

// Prints the heap one plug-in instance holds once prepared, the heap
// traffic of its blocks, while the parameters stay and when a setting
// changes (the engine then re-sizes its reverb units within the room
// prepareToPlay gave them), and the most heap a restore holds at once.
namespace
{
constexpr int blockSize = 512;
constexpr int steadyBlocks = 2000;

using PlainValues::setPlainValue;

struct Session
{
    explicit Session (double sampleRate) : block (TestSignals::makeNoise (2, blockSize, 3, 0.5f))
    {
        processor.prepareToPlay (sampleRate, blockSize);
    }

    // The allocations the audio thread (this one) makes in `count` blocks.
    HeapCounter::ThreadTotals processBlocks (int count)
    {
        const auto before = HeapCounter::threadTotals();
        for (int i = 0; i < count; ++i)
            processor.processBlock (block, midi);
        const auto after = HeapCounter::threadTotals();
        // Only this thread's totals are differenced, so allocations made on other threads in the
        // meantime are left out.
        return { after.allocations - before.allocations, after.bytes - before.bytes };
    }

    OrvanePlateAudioProcessor processor;
    juce::AudioBuffer<float> block;
    juce::MidiBuffer midi;
};

// Live heap added by constructing and preparing one instance.
std::int64_t heapPerInstance (double sampleRate, std::unique_ptr<Session>& keep)
{
    const auto before = HeapCounter::liveBytes();
    // keep holds the instance alive so its heap is not freed before the next reading. The figure
    // also covers the Session object and its noise buffer.
    keep = std::make_unique<Session> (sampleRate);
    return HeapCounter::liveBytes() - before;
}

void reportInstanceHeap (double sampleRate)
{
    std::unique_ptr<Session> first, second;
    const auto firstBytes = heapPerInstance (sampleRate, first);
    // Measured while the first instance still lives, so heap that only the first construction
    // allocates lands in the first figure, and this one shows the cost of each further instance.
    const auto secondBytes = heapPerInstance (sampleRate, second);

    std::printf ("heap after prepareToPlay (%.0f Hz, blocks of %d): first instance %.1f KiB, "
                 "each further instance %.1f KiB\n",
                 sampleRate, blockSize, (double) firstBytes / 1024.0, (double) secondBytes / 1024.0);
}

void reportBlock (const char* what, const HeapCounter::ThreadTotals& totals, int blocks)
{
    // The cast to long long matches %lld, whatever integer type the totals use.
    std::printf ("  %-44s %6lld allocations, %9.1f KiB asked for, over %d block%s\n", what,
                 (long long) totals.allocations, (double) totals.bytes / 1024.0, blocks, blocks == 1 ? "" : "s");
}

struct SettingChange
{
    const char* what;
    const char* id;
    float value;
};

void reportBlockAllocations (double sampleRate)
{
    std::printf ("allocations on the audio thread at %.0f Hz, blocks of %d:\n", sampleRate, blockSize);

    Session session (sampleRate);
    // Left out of the report so start-up work is not counted as steady traffic.
    session.processBlocks (100); // settles ramps and applies the first settings
    reportBlock ("steady parameters", session.processBlocks (steadyBlocks), steadyBlocks);

    const SettingChange changes[] = {
        { "decay 2.5 -> 3 s (same unit sizes)", ParamID::decay, 3.0f },
        { "room size -> 80 % (new unit sizes)", ParamID::roomSize, 80.0f },
        { "room size -> 100 % (largest unit sizes)", ParamID::roomSize, 100.0f },
        { "pre-delay -> 250 ms (longest)", ParamID::preDelay, 250.0f },
        { "high damping -> 6 kHz (new damping filters)", ParamID::dampingHiFreq, 6000.0f },
        { "output gain -> -6 dB (no engine setting)", ParamID::outputGain, -6.0f },
        { "algorithm -> Classic Plate L", ParamID::verbAlgo, 2.0f },
    };

    for (const auto& change : changes)
    {
        // The change is measured over the single block that follows it, then over a steady run
        // that shows whether allocation stops again.
        setPlainValue (session.processor, change.id, change.value);
        reportBlock (change.what, session.processBlocks (1), 1);
        reportBlock ("  then steady again", session.processBlocks (steadyBlocks), steadyBlocks);
    }
}
// The most heap held at once while the block is restored, beyond what was held before.
std::int64_t restorePeak (OrvanePlateAudioProcessor& processor, const juce::MemoryBlock& block)
{
    // Resets the peak so it reflects only this restore; subtracting the live bytes from before
    // gives the extra heap held at the worst moment.
    HeapCounter::restartPeak();
    const auto before = HeapCounter::liveBytes();
    processor.setStateInformation (block.getData(), (int) block.getSize());
    return HeapCounter::peakLiveBytes() - before;
}

void reportRestorePeaks()
{
    // One processor serves every restore, so each restore starts from whatever state the previous
    // one left.
    OrvanePlateAudioProcessor processor;
    juce::MemoryBlock saved;
    processor.getStateInformation (saved);
    std::printf ("heap peak of a restore, beyond the heap before it:\n  %-64s %9.1f KiB\n", "the plug-in's own state",
                 (double) restorePeak (processor, saved) / 1024.0);

    for (const auto& [kinds, states] : { std::pair ("refused", HostileStates::refused()),
                                         std::pair ("accepted", HostileStates::accepted()) })
        for (const auto& state : states)
            std::printf ("  %-64s %9.1f KiB\n", (std::string (kinds) + ": " + state.description).c_str(),
                         (double) restorePeak (processor, state.block) / 1024.0);
}
} // namespace

int main()
{
    for (const auto rate : { 48000.0, 192000.0 })
        reportInstanceHeap (rate);

    for (const auto rate : { 48000.0, 192000.0 })
        reportBlockAllocations (rate);

    reportRestorePeaks();
    return 0;
}
