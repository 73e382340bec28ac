#include "reverb_core/fractalnoise_f.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{

std::vector<float> take (fv3::fractalnoise_f& noise, std::size_t n)
{
    std::vector<float> out;
    for (std::size_t i = 0; i < n; ++i)
        out.push_back (noise.nextSample());
    return out;
}

TEST (FractalNoise, ConstructionAllocatesAClearedTableAndRefillsOnFirstRequest)
{
    fv3::fractalnoise_f noise (0.5f, 32768);
    EXPECT_EQ (noise.table.channelSize, 32768);
    EXPECT_EQ (noise.countdown, 0);
    EXPECT_EQ (noise.nextSample(), 0.0f);
    EXPECT_EQ (noise.countdown, 32767);
}

TEST (FractalNoise, ConstantDrawsBuildTheMidpointTableByHand)
{
    // N = 8, power 0.5: displacement 0.8, then 0.8 / sqrt 2, then 0.4.
    // A draw of 32767 adds the full displacement, a draw of 0 subtracts it;
    // values beyond +/-1 are clamped.
    const std::vector<float> rising { 0, 0.882843f, 0.965685f, 1, 0.8f, 1, 0.965685f, 0.882843f };
    const struct { std::int32_t draw; float sign; } cases[] = { { 32767, 1.0f }, { 0, -1.0f } };
    for (const auto& c : cases)
    {
        fv3::fractalnoise_f noise (0.5f, 8);
        noise.refill ([&] { return c.draw; });
        const auto table = take (noise, 8);
        for (std::size_t i = 0; i < 8; ++i)
            EXPECT_NEAR (table[i], c.sign * rising[i], 1e-5f) << c.draw << " at " << i;
    }
}

TEST (FractalNoise, RefillsExactlyEveryTableSizeAndStaysWithinUnitRange)
{
    constexpr std::int32_t size = 1024;
    fv3::fractalnoise_f noise (0.5f, size);
    const auto values = take (noise, 4 * size);
    std::size_t clamped = 0;
    for (std::size_t i = 0; i < values.size(); ++i)
    {
        ASSERT_GE (values[i], -1.0f);
        ASSERT_LE (values[i], 1.0f);
        // Each refill starts at 0; a random non-zero value anywhere else.
        EXPECT_EQ (values[i] == 0.0f, i % size == 0) << i;
        clamped += std::fabs (values[i]) == 1.0f;
    }
    // A generator beyond 15 bits would push nearly every value onto the clamp.
    EXPECT_LT (clamped, values.size() / 10);
    // Each table is new.
    EXPECT_NE (std::vector<float> (values.begin() + 1, values.begin() + size),
               std::vector<float> (values.begin() + size + 1, values.begin() + 2 * size));
}

TEST (FractalNoise, InstancesAreReproducibleAndIndependent)
{
    fv3::fractalnoise_f alone (0.5f, 256);
    const auto reference = take (alone, 1024);

    fv3::fractalnoise_f first (0.5f, 256), second (0.5f, 256);
    std::vector<float> interleaved;
    for (int i = 0; i < 1024; ++i)
    {
        interleaved.push_back (first.nextSample());
        second.nextSample();
    }
    EXPECT_EQ (interleaved, reference);
}

TEST (FractalNoise, GeneratorCoversFifteenBits)
{
    fv3::fractalnoise_f::Random15 random;
    std::int32_t lowest = 32767, highest = 0;
    for (int i = 0; i < 100000; ++i)
    {
        const std::int32_t r = random();
        ASSERT_GE (r, 0);
        ASSERT_LE (r, 32767);
        lowest = std::min (lowest, r);
        highest = std::max (highest, r);
    }
    EXPECT_LT (lowest, 100);
    EXPECT_GT (highest, 32667);
}

TEST (FractalNoise, ResetClearsTheTableAndRefillsAtTheNextRequest)
{
    fv3::fractalnoise_f noise (0.5f, 64);
    take (noise, 10);
    noise.reset();
    EXPECT_EQ (noise.countdown, 0);
    for (std::int32_t i = 0; i < 64; ++i)
        ASSERT_EQ (noise.table.channelA[i], 0.0f);
    EXPECT_EQ (noise.nextSample(), 0.0f);
    EXPECT_EQ (noise.countdown, 63);
    EXPECT_NE (noise.nextSample(), 0.0f);
}

// The plate tank takes its noise a run at a time; runs of any length, across
// refills of the table, must hand out the values one by one would.
TEST (FractalNoise, RunsHandOutTheSameValuesAsSingleRequests)
{
    fv3::fractalnoise_f single (0.5f, 64), runs (0.5f, 64);
    const auto expected = take (single, 400);
    std::vector<float> out (400);
    std::size_t done = 0;
    for (const std::int32_t length : { 1, 63, 64, 100, 7, 129, 36 })
    {
        runs.nextSamples (out.data() + done, length);
        done += static_cast<std::size_t> (length);
    }
    ASSERT_EQ (done, out.size());
    EXPECT_EQ (out, expected);
}

} // namespace
