#include "tests/support/HostileStates.h"

#include "processor/OrvanePlateAudioProcessor.h"
#include "processor/SavedStateText.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <numeric>
#include <vector>

// What a restore costs, on the host's message thread while it opens a session: the plug-in's own
// state, every crafted block a restore refuses (each should take well under a second) and those at
// the limits it still accepts.
namespace
{
void restore (benchmark::State& state, const juce::MemoryBlock& block)
{
    OrvanePlateAudioProcessor processor;

    for (auto _ : state)
        processor.setStateInformation (block.getData(), (int) block.getSize());

    state.SetBytesProcessed ((std::int64_t) state.iterations() * (std::int64_t) block.getSize());
}

// JUCE pools every element and attribute name for the whole process, and each instance keeps those
// of the children it does not know. One restore into each of 100 live instances, each block with
// names of its own: as many as a restore takes, or about 12 000, which it refuses. The last restore
// against the first.
void restoreIntoManyInstances (benchmark::State& state)
{
    constexpr int numInstances = 100;
    const auto namesOfItsOwn = (int) state.range (0);
    using Clock = std::chrono::steady_clock;

    for (auto _ : state)
    {
        std::vector<juce::MemoryBlock> blocks;
        std::vector<std::unique_ptr<OrvanePlateAudioProcessor>> instances;
        for (int i = 0; i < numInstances; ++i)
        {
            blocks.push_back (HostileStates::withNamesOfItsOwn ("i" + std::to_string (i) + "_", namesOfItsOwn));
            instances.push_back (std::make_unique<OrvanePlateAudioProcessor>());
        }

        std::vector<double> milliseconds;
        for (int i = 0; i < numInstances; ++i)
        {
            const auto start = Clock::now();
            instances[(size_t) i]->setStateInformation (blocks[(size_t) i].getData(), (int) blocks[(size_t) i].getSize());
            milliseconds.push_back (std::chrono::duration<double, std::milli> (Clock::now() - start).count());
        }

        state.SetIterationTime (std::accumulate (milliseconds.begin(), milliseconds.end(), 0.0) / 1000.0);
        state.counters["first_ms"] = milliseconds.front();
        state.counters["last_ms"] = milliseconds.back();
        state.counters["slowest_ms"] = *std::max_element (milliseconds.begin(), milliseconds.end());
    }
}

juce::MemoryBlock savedByThePlugIn()
{
    OrvanePlateAudioProcessor processor;
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

const bool registered = [] {
    benchmark::RegisterBenchmark ("Restore/saved by the plug-in", restore, savedByThePlugIn());
    benchmark::RegisterBenchmark ("Restore/into each of 100 live instances, names of its own", restoreIntoManyInstances)
        ->Arg (SavedStateText::mostDistinctNames - 4)
        ->Arg (12000)
        ->UseManualTime()
        ->Iterations (1)
        ->Unit (benchmark::kMillisecond);

    for (const auto& [kinds, states] : { std::pair ("Refused", HostileStates::refused()),
                                         std::pair ("Accepted", HostileStates::accepted()) })
        for (const auto& state : states)
            benchmark::RegisterBenchmark (("Restore/" + std::string (kinds) + "/" + state.description).c_str(), restore,
                                          state.block)
                ->Unit (benchmark::kMicrosecond);

    return true;
}();
} // namespace
