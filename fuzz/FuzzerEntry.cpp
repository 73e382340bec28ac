#include "FuzzTargets.h"

// ORVANE_FUZZ_TARGET names the target this program fuzzes.
extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    return ORVANE_FUZZ_TARGET (data, size);
}
