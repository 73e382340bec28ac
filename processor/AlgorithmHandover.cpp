/*
 * Packs the clear request, the latest row and the post count into one atomic word: post merges
 * into it with a compare-and-swap loop and take swaps it for zero.
 */
#include "processor/AlgorithmHandover.h"

namespace
{
// Word layout: bit 0 the clear request, bits 8..15 the row + 1 (0: none),
// bits 32..63 the number of rows posted.
constexpr std::uint64_t clearBit = 1;
constexpr int rowShift = 8;
constexpr std::uint64_t rowMask = 0xffu;
constexpr int countShift = 32;
constexpr std::uint64_t countMask = 0x7fffffffu;
} // namespace

void AlgorithmHandover::post (int row, int numRows) noexcept
{
    // The row must also stay below 255 so row + 1 fits the eight-bit field: row 254 is stored as
    // 255.
    const auto rowIsValid = row >= 0 && row < numRows && row < (int) rowMask;
    auto expected = pending.load (std::memory_order_relaxed);

    // A failed exchange reloads expected, and the merge is redone on the newer word.
    while (! pending.compare_exchange_weak (expected, merge (expected, row, rowIsValid),
                                            std::memory_order_release, std::memory_order_relaxed))
    {
    }
}

AlgorithmHandover::Request AlgorithmHandover::take() noexcept
{
    return unpack (pending.exchange (0, std::memory_order_acquire));
}

AlgorithmHandover::Word AlgorithmHandover::merge (Word word, int row, bool rowIsValid) noexcept
{
    word |= clearBit;

    if (rowIsValid)
    {
        // The count wraps within 31 bits.
        const auto count = ((word >> countShift) + 1) & countMask;
        word &= ~((rowMask << rowShift) | (countMask << countShift));
        word |= ((Word) (row + 1) << rowShift) | (count << countShift);
    }

    return word;
}

AlgorithmHandover::Request AlgorithmHandover::unpack (Word word) noexcept
{
    Request request;
    request.clearReverb = (word & clearBit) != 0;
    // An empty field, 0, unpacks to -1, noPresetRow.
    request.presetRow = (int) ((word >> rowShift) & rowMask) - 1;
    request.presetCount = (int) ((word >> countShift) & countMask);
    return request;
}
