#include "tests/support/HostileStates.h"

#include "processor/OrvanePlateAudioProcessor.h"

#include <benchmark/benchmark.h>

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

juce::MemoryBlock savedByThePlugIn()
{
    OrvanePlateAudioProcessor processor;
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

const bool registered = [] {
    benchmark::RegisterBenchmark ("Restore/saved by the plug-in", restore, savedByThePlugIn());

    for (const auto& [kinds, states] : { std::pair ("Refused", HostileStates::refused()),
                                         std::pair ("Accepted", HostileStates::accepted()) })
        for (const auto& state : states)
            benchmark::RegisterBenchmark (("Restore/" + std::string (kinds) + "/" + state.description).c_str(), restore,
                                          state.block)
                ->Unit (benchmark::kMicrosecond);

    return true;
}();
} // namespace
