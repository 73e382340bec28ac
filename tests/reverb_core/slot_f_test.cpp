/*
 * Tests slot_f, a buffer of equal-length float channels. alloc gives zeroed channels aligned to 32
 * bytes and ignores sizes or counts that are not positive. Out-of-range channel indices fall back
 * to channel 0, and an empty slot gives null. A new alloc replaces the old content, zeroChannels
 * clears it, and releaseBuffers returns the slot to the empty state that isEmpty checks.
 */
#include "reverb_core/slot_f.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace
{

// Every pointer null and both counts zero: the state of a fresh slot, and the one releaseBuffers
// must restore.
bool isEmpty (const fv3::slot_f& slot)
{
    return slot.channelA == nullptr && slot.channelB == nullptr && slot.channels == nullptr && slot.channelSize == 0
           && slot.channelCount == 0;
}

TEST (Slot, AllocGivesZeroedAlignedChannels)
{
    fv3::slot_f slot;
    slot.alloc (100, 3);
    ASSERT_EQ (slot.channelCount, 3);
    EXPECT_EQ (slot.channelSize, 100);
    EXPECT_EQ (slot.channelA, slot.channel (0));
    for (std::int32_t c = 0; c < 3; ++c)
    {
        const float* data = slot.channel (c);
        // Each channel's start address must be a multiple of 32 bytes, not only the first
        // channel's.
        EXPECT_EQ (reinterpret_cast<std::uintptr_t> (data) % 32, 0u);
        for (std::int32_t i = 0; i < 100; ++i)
            ASSERT_EQ (data[i], 0.0f);
    }
}

TEST (Slot, OutOfRangeChannelsGiveChannelZeroAndAnEmptySlotGivesNull)
{
    fv3::slot_f slot;
    EXPECT_EQ (slot.channel (0), nullptr);
    slot.alloc (8, 1);
    // With one channel, channelB points at the same data as channelA.
    EXPECT_EQ (slot.channelB, slot.channelA);
    for (std::int32_t i : { 1, 5, -1 })
        EXPECT_EQ (slot.channel (i), slot.channel (0)) << i;
}

TEST (Slot, NonPositiveSizesOrChannelCountsKeepTheContent)
{
    fv3::slot_f slot;
    slot.alloc (4, 1);
    slot.channelA[2] = 7.0f;
    // Each pair has a size or a channel count of zero or below; alloc must ignore it and leave
    // both the size and the stored 7 in place.
    for (auto [size, channels] : { std::pair { 0, 1 }, { -3, 1 }, { 4, 0 }, { 4, -2 } })
    {
        slot.alloc (size, channels);
        EXPECT_EQ (slot.channelSize, 4);
        EXPECT_EQ (slot.channelA[2], 7.0f) << size << ", " << channels;
    }
}

TEST (Slot, ReallocReplacesAndReleaseEmpties)
{
    fv3::slot_f slot;
    slot.alloc (4, 2);
    slot.channel (1)[3] = 1.0f;
    slot.alloc (6, 1);
    EXPECT_EQ (slot.channelCount, 1);
    EXPECT_EQ (slot.channelSize, 6);
    // The new buffers start zeroed; nothing from the old allocation carries over.
    EXPECT_EQ (slot.channelA[3], 0.0f);

    slot.channelA[5] = 2.0f;
    slot.zeroChannels();
    EXPECT_EQ (slot.channelA[5], 0.0f);

    slot.releaseBuffers();
    EXPECT_TRUE (isEmpty (slot));
    // Zeroing and releasing an already empty slot must do nothing and leave it empty.
    slot.zeroChannels();
    slot.releaseBuffers();
    EXPECT_TRUE (isEmpty (slot));
}

} // namespace
