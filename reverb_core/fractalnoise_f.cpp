/*
 * Constructs the noise source with a table of at least one value, then clears it so the first
 * request rebuilds it.
 */
#include "reverb_core/fractalnoise_f.h"

#include <algorithm>

namespace fv3
{

fractalnoise_f::fractalnoise_f (float powerValue, std::int32_t size)
    : power (powerValue), tableSize (std::max (size, std::int32_t { 1 }))
{
    table.alloc (tableSize, 1);
    reset();
}

void fractalnoise_f::reset() noexcept
{
    table.zeroChannels();
    countdown = 0;
}

} // namespace fv3
