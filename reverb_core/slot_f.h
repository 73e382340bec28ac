#pragma once

#include <cstdint>

namespace fv3
{

// A set of equally long float channels, each 32-byte aligned.
class slot_f
{
public:
    slot_f() = default;
    virtual ~slot_f();

    slot_f (const slot_f&) = delete;
    slot_f& operator= (const slot_f&) = delete;

    // Replaces the content with `channels` zeroed channels of `size` samples.
    // size <= 0 or channels <= 0 changes nothing. On allocation failure prints
    // one line to stderr, leaves the slot empty and throws std::bad_alloc.
    void alloc (std::int32_t size, std::int32_t channels);

    void releaseBuffers();

    // Channel i; channel 0 when i is out of range; null when empty.
    float* channel (std::int32_t i) const noexcept;

    void zeroChannels();

    float* channelA = nullptr;
    float* channelB = nullptr;
    std::int32_t channelSize = 0;
    std::int32_t channelCount = 0;
    float** channels = nullptr;
};

} // namespace fv3
