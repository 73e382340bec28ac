/*
 * Owns a table of equally long aligned float channels: alloc frees the old set, builds the pointer
 * table and each channel, then zeroes them, and points channelA and channelB at channel 0.
 * releaseBuffers frees everything and returns the fields to the empty state that channel and
 * zeroChannels test for before touching memory.
 */
#include "reverb_core/slot_f.h"

#include "reverb_core/core_utils.h"

#include <cstdio>
#include <new>

namespace fv3
{

slot_f::~slot_f()
{
    releaseBuffers();
}

void slot_f::alloc (std::int32_t samples, std::int32_t count)
{
    if (samples <= 0 || count <= 0)
        return;
    // The old channels go first, so a failure below leaves the slot empty.
    releaseBuffers();

    const auto reportFailure = [&] {
        std::fprintf (stderr, "slot::alloc(%ld, %ld) bad_alloc\n", static_cast<long> (samples), static_cast<long> (count));
    };

    float** table;
    try
    {
        // Value-initialized, so every entry starts null.
        table = new float*[static_cast<std::size_t> (count)]();
    }
    catch (const std::bad_alloc&)
    {
        reportFailure();
        throw;
    }

    const std::uint64_t bytes = static_cast<std::uint64_t> (samples) * sizeof (float);
    for (std::int32_t c = 0; c < count; ++c)
    {
        table[c] = static_cast<float*> (alignedMalloc (bytes));
        if (table[c] == nullptr)
        {
            // Frees only the channels already obtained; entry c and later were never allocated.
            for (std::int32_t obtained = 0; obtained < c; ++obtained)
                alignedRelease (table[obtained]);
            delete[] table;
            reportFailure();
            throw std::bad_alloc();
        }
    }

    // The fields change only once every channel exists, so a throw never leaves them half set.
    channels = table;
    channelSize = samples;
    channelCount = count;
    channelA = channelB = table[0];
    zeroChannels();
}

void slot_f::releaseBuffers()
{
    // Frees only a fully allocated set; the fields are reset in every case.
    if (channelSize > 0 && channelCount > 0 && channels != nullptr)
    {
        for (std::int32_t c = 0; c < channelCount; ++c)
            alignedRelease (channels[c]);
        delete[] channels;
    }
    channelA = channelB = nullptr;
    channels = nullptr;
    channelSize = channelCount = 0;
}

float* slot_f::channel (std::int32_t i) const noexcept
{
    if (channelCount == 0 || channelSize == 0 || channels == nullptr)
        return nullptr;
    // An out-of-range i, such as -1 or channelCount, gets channel 0.
    return (i >= 0 && i < channelCount) ? channels[i] : channels[0];
}

void slot_f::zeroChannels()
{
    if (channelCount == 0 || channelSize == 0 || channels == nullptr)
        return;
    for (std::int32_t c = 0; c < channelCount; ++c)
        zeroFloats (channels[c], channelSize);
}

} // namespace fv3
