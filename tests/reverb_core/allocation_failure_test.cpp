/*
 * Checks that resizing the delay classes under a failed allocation throws std::bad_alloc, prints
 * one stderr line naming the requested length, and leaves the object usable. One test asks for a
 * length beyond the 32-bit range. The others run in a death-test child whose address space is
 * capped just above its current use, so the large request really fails. The exit code reports
 * whether the object kept its earlier state.
 */
#include "reverb_core/allpass_f.h"
#include "reverb_core/allpassm_f.h"
#include "reverb_core/delay_f.h"
#include "reverb_core/delayline_f.h"
#include "reverb_core/slot_f.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace
{

TEST (AllocationFailure, ModulatedAllpassBeyondTheInt32RangeFailsCleanly)
{
    fv3::allpassm_f allpass;
    allpass.setsize (10, 2);
    testing::internal::CaptureStderr();
    // The reported 4294967294 is 2147483647 × 2 without wrapping, and the earlier size 10 + 2 = 12
    // survives.
    EXPECT_THROW (allpass.setsize (2147483647, 2147483647), std::bad_alloc);
    EXPECT_EQ (testing::internal::GetCapturedStderr(), "allpassm::setsize(4294967294) bad_alloc\n");
    EXPECT_EQ (allpass.size, 12);
}

// The failures below are forced in a child process whose address space is
// limited to a little more than it already uses. The sanitizers reserve far
// more address space than such a limit allows, so these run in the plain build.
#if ! defined(__SANITIZE_ADDRESS__)

constexpr std::int32_t hugeLength = 64 << 20; // 256 MiB of floats

std::uint64_t virtualBytes()
{
    // Reads the first /proc/self/statm field, the total size in pages, and scales it by the page
    // size; it gives 0 if the file cannot be read.
    unsigned long pages = 0;
    if (FILE* statm = std::fopen ("/proc/self/statm", "r"))
    {
        if (std::fscanf (statm, "%lu", &pages) != 1)
            pages = 0;
        std::fclose (statm);
    }
    return static_cast<std::uint64_t> (pages) * static_cast<std::uint64_t> (sysconf (_SC_PAGESIZE));
}

// Lets at most `headroom` more bytes of address space be obtained.
void limitAddressSpace (std::uint64_t headroom)
{
    rlimit limit;
    getrlimit (RLIMIT_AS, &limit);
    // Only the soft limit moves, and it moves inside the death-test child, so the test process
    // keeps its own limit.
    limit.rlim_cur = virtualBytes() + headroom;
    setrlimit (RLIMIT_AS, &limit);
}

// Exits 0 when `resize` throws std::bad_alloc under the limit and `check`
// then holds.
template <typename Resize, typename Check>
[[noreturn]] void failUnderLimit (Resize resize, Check check, std::uint64_t headroom = 64u << 20)
{
    limitAddressSpace (headroom);
    try
    {
        resize();
    }
    catch (const std::bad_alloc&)
    {
        // Exit code 0 means the throw came and the check held, 2 means the check failed, and 1
        // means resize never threw.
        std::exit (check() ? 0 : 2);
    }
    std::exit (1);
}

TEST (AllocationFailureDeathTest, DelayReportsAndKeepsItsBuffer)
{
    fv3::delay_f delay;
    delay.setsize (3);
    delay.processSample (1.0f);
    // A 1.0 sits in a length-3 delay. If both buffer and position survived, it comes out on the
    // third later call, after two zeros.
    EXPECT_EXIT (failUnderLimit ([&] { delay.setsize (hugeLength); },
                                 [&] {
                                     return delay.getSize() == 3 && delay.processSample (2.0f) == 0.0f
                                            && delay.processSample (3.0f) == 0.0f && delay.processSample (4.0f) == 1.0f;
                                 }),
                 testing::ExitedWithCode (0), "^delay::setsize\\(67108864\\) bad_alloc\n$");
}

TEST (AllocationFailureDeathTest, DelayLineReportsAndKeepsItsBuffer)
{
    fv3::delayline_f line;
    line.setsize (4);
    line.processSample (1.0f);
    EXPECT_EXIT (failUnderLimit ([&] { line.setsize (hugeLength); },
                                 [&] { return line.getSize() == 4 && line.readTap (0) == 1.0f && line.index == 3; }),
                 testing::ExitedWithCode (0), "^delayline::setsize\\(67108864\\) bad_alloc\n$");
}

TEST (AllocationFailureDeathTest, AllpassReportsAndKeepsItsBufferAndPosition)
{
    fv3::allpass_f allpass;
    allpass.setsize (2);
    allpass.setFeedback (0.5f);
    allpass.processSample (1.0f);
    EXPECT_EXIT (failUnderLimit ([&] { allpass.setsize (hugeLength); },
                                 [&] {
                                     // After one sample at length 2, index 1 and the stored 1.0
                                     // must both remain, along with the feedback.
                                     return allpass.getSize() == 2 && allpass.index == 1 && allpass.buffer[0] == 1.0f
                                            && allpass.feedback == 0.5f;
                                 }),
                 testing::ExitedWithCode (0), "^allpass::setsize\\(67108864\\) bad_alloc\n$");
}

TEST (AllocationFailureDeathTest, ModulatedAllpassReportsTheFullBufferLength)
{
    fv3::allpassm_f allpass;
    allpass.setsize (10, 2);
    allpass.setFeedback (0.5f);
    // The reported 67108964 is 67108864 + 100, the span added to the length. The old size 12 and
    // readIndex 2 × 2 = 4 are kept.
    EXPECT_EXIT (failUnderLimit ([&] { allpass.setsize (hugeLength, 100); },
                                 [&] {
                                     return allpass.size == 12 && allpass.span == 2 && allpass.readIndex == 4
                                            && allpass.feedback == 0.5f;
                                 }),
                 testing::ExitedWithCode (0), "^allpassm::setsize\\(67108964\\) bad_alloc\n$");
}

bool isEmpty (const fv3::slot_f& slot)
{
    // Empty means both pointers and counts are at their zero state.
    return slot.channels == nullptr && slot.channelA == nullptr && slot.channelB == nullptr && slot.channelCount == 0
           && slot.channelSize == 0;
}

TEST (AllocationFailureDeathTest, SlotTableFailureLeavesTheSlotEmpty)
{
    fv3::slot_f slot;
    slot.alloc (16, 1);
    // Unlike the delay classes, the slot does not keep its earlier 16 × 1 layout after a failure;
    // it must be left empty.
    EXPECT_EXIT (failUnderLimit ([&] { slot.alloc (16, hugeLength); }, [&] { return isEmpty (slot); }),
                 testing::ExitedWithCode (0), "^slot::alloc\\(16, 67108864\\) bad_alloc\n$");
}

TEST (AllocationFailureDeathTest, SlotChannelFailureReleasesWhatItObtained)
{
    // Room for the first 256 MiB channel but not the second.
    fv3::slot_f slot;
    const std::uint64_t before = virtualBytes();
    EXPECT_EXIT (failUnderLimit ([&] { slot.alloc (hugeLength, 2); },
                                 [&] { return isEmpty (slot) && virtualBytes() < before + (64u << 20); },
                                 384u << 20),
                 testing::ExitedWithCode (0), "^slot::alloc\\(67108864, 2\\) bad_alloc\n$");
}

#endif

} // namespace
