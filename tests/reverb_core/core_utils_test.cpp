#include "reverb_core/core_utils.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{

TEST (CoreUtils, CheckPrimeAcceptsTwoOneOddNegativesAndOddPrimesOnly)
{
    const struct { std::int32_t n; bool prime; } cases[] = {
        { 1, true }, { 2, true }, { 3, true }, { 9, false }, { 25, false }, { 49, false }, { 0, false },
        { -3, true }, { -4, false }, { 97, true }, { 2147483647, true }, { 2147483646, false },
        { std::numeric_limits<std::int32_t>::min(), false }, { -2147483647, true },
    };
    for (const auto& c : cases)
        EXPECT_EQ (fv3::checkPrime (c.n), c.prime) << c.n;
}

} // namespace
