#include <cstddef>
#include <cstdint>

// ORVANE_FUZZER names the fuzzer class and ORVANE_FUZZER_HEADER its header: one per program.
#include ORVANE_FUZZER_HEADER

// libFuzzer's entry point, which libFuzzer declares only in its own sources.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static ORVANE_FUZZER fuzzer;
    fuzzer.run (data, size);

    // Every name an input's state block held stays in JUCE's string pool until the pool's own
    // collection, once in 30 s: over thousands of inputs the pool grows large enough to slow every
    // lookup, and each input that leaves new names behind looks to libFuzzer like a leak to check.
    juce::StringPool::getGlobalPool().garbageCollect();
    return 0;
}
