#include "FuzzTargets.h"

// libFuzzer's entry point, which libFuzzer declares only in its own sources.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size);

// ORVANE_FUZZ_TARGET names the target this program fuzzes.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    return ORVANE_FUZZ_TARGET (data, size);
}
