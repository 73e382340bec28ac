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
    return 0;
}
