#pragma once

#include <atomic>
#include <cstdint>

// Carries algorithm choices from whichever thread makes them to the audio
// thread, without a lock. Every post asks for the reverb to be cleared; a
// valid preset row also asks for that row's settings. Posts that arrive
// between two takes merge: the clear stays asked for, the latest row wins and
// the number of posted rows is counted. Everything lives in one atomic word,
// so a take never sees half a post.
class AlgorithmHandover
{
public:
    struct Request
    {
        bool clearReverb = false;
        int presetRow = noPresetRow;   // noPresetRow when no valid row was posted
        int presetCount = 0;           // valid rows posted since the last take

        bool hasPreset() const noexcept { return presetRow != noPresetRow; }
    };

    static constexpr int noPresetRow = -1;

    // Any thread. A row outside [0, numRows) asks only for the clear.
    void post (int row, int numRows) noexcept;

    // Audio thread: everything posted since the last take, and forgets it.
    Request take() noexcept;

private:
    using Word = std::uint64_t;

    static Word merge (Word pending, int row, bool rowIsValid) noexcept;
    static Request unpack (Word word) noexcept;

    std::atomic<Word> pending { 0 };

    static_assert (std::atomic<Word>::is_always_lock_free, "the hand-over must not hide a lock");
};
