#include "processor/stages/FastExactTanh.h"
#include "tests/support/FloatBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

// The vector path against the scalar steps, bit for bit, and both against the
// C library's tanh, on inputs at and around every threshold of the algorithm,
// the special values and a stride through all bit patterns. (All 2^32 inputs:
// orvane_tanh_check, which the suite runs where the C library is glibc.)
namespace
{
// Thresholds as bit patterns of |x|: tanh's tiny, one and 22; expm1's tiny, ln2 / 2
// and 1.5 ln2 at u = 2x; and where tanh has rounded to 1, from which the vector path clamps.
constexpr std::uint32_t thresholdBits[] = { 0x24000000, 0x3f800000, 0x41b00000, 0x32800000,
                                            0x3e317218, 0x3f051592, 0x41102cb4 };

constexpr std::uint32_t specialBits[] = {
    0x00000000, 0x00000001, 0x007fffff, 0x00800000, 0x7f7fffff, // zero, subnormals, smallest and largest normal
    0x7f800000, 0x7fc00000, 0x7f800001, 0x7fa12345, 0x7fffffff, // infinity, quiet and signalling NaNs
};

constexpr int ulpsAround = 8;
constexpr std::uint32_t stride = 4093;

void addAround (std::vector<float>& inputs, std::uint32_t bits)
{
    for (int offset = -ulpsAround; offset <= ulpsAround; ++offset)
        for (const std::uint32_t sign : { 0u, 0x80000000u })
            inputs.push_back (floatOf ((bits + (std::uint32_t) offset) | sign));
}

std::vector<float> makeInputs()
{
    std::vector<float> inputs;

    for (const auto bits : thresholdBits)
        addAround (inputs, bits);

    // Where u = 2|x| crosses (n - 1/2) ln2, k steps from n - 1 to n; from 23 and 57 on the form changes.
    for (int n = 1; n <= 64; ++n)
        addAround (inputs, bitsOf ((float) ((n - 0.5) * std::log (2.0) / 2.0)));

    for (const auto bits : specialBits)
        for (const std::uint32_t sign : { 0u, 0x80000000u })
            inputs.push_back (floatOf (bits | sign));

    for (std::uint64_t bits = 12345; bits <= 0xffffffff; bits += stride)
        inputs.push_back (floatOf ((std::uint32_t) bits));

    return inputs;
}

} // namespace

TEST (FastExactTanh, VectorPathGivesTheScalarStepsBitsInEveryGroupOfFour)
{
    const auto inputs = makeInputs();

    // In order, neighbouring inputs share their group of four; beside a lane of
    // 1.5 every group takes the general way instead of the one below 1.
    auto inOrder = inputs;
    FastExactTanh::applyInPlace (inOrder.data(), inOrder.size());

    std::vector<float> mixed;
    for (const auto x : inputs)
        mixed.insert (mixed.end(), { x, 1.5f, 1.5f, 1.5f });
    FastExactTanh::applyInPlace (mixed.data(), mixed.size());

    for (size_t i = 0; i < inputs.size(); ++i)
    {
        const auto expected = bitsOf (FastExactTanh::compute (inputs[i]));
        ASSERT_EQ (bitsOf (inOrder[i]), expected) << std::hex << "input " << bitsOf (inputs[i]);
        ASSERT_EQ (bitsOf (mixed[4 * i]), expected) << std::hex << "input " << bitsOf (inputs[i]) << " beside 1.5";
    }
}

TEST (FastExactTanh, KeepsToTheLibrarysTanh)
{
    // Identical to glibc's tanhf; another C library may round differently, by
    // no more than glibc's own error of 2 ulps (see orvane_tanh_check).
    constexpr std::int64_t libraryError = 2;

    for (const auto x : makeInputs())
        ASSERT_LE (ulpDistance (FastExactTanh::compute (x), std::tanh (x)), libraryError) << std::hex << "input " << bitsOf (x);
}
