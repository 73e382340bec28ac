#include "processor/stages/AirStage.h"

#include "tests/processor/stages/StageTestAccess.h"
#include "tests/processor/stages/StageTestSignals.h"

#include <gtest/gtest.h>

using namespace StageTestSignals;

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;

Coefficients::Ptr shelf (double sampleRate, float cornerHz, float gainDb)
{
    return Coefficients::makeHighShelf (sampleRate, cornerHz, 0.7071f, juce::Decibels::decibelsToGain (gainDb));
}

// Where the shelf's poles belong: its design in long double.
FilterPoles::Denominator exactShelf (double sampleRate, float cornerHz, float gainDb)
{
    const auto a = std::sqrt ((long double) juce::Decibels::decibelsToGain (gainDb));
    const auto omega = 2.0L * FilterPoles::pi * (long double) cornerHz / (long double) sampleRate;
    const auto beta = std::sin (omega) * std::sqrt (a) / (long double) AirStage::quality;
    const auto a0 = (a + 1.0L) - (a - 1.0L) * std::cos (omega) + beta;
    return { 2.0L * ((a - 1.0L) - (a + 1.0L) * std::cos (omega)) / a0, ((a + 1.0L) - (a - 1.0L) * std::cos (omega) - beta) / a0 };
}

// The first amount after prepare is where the gain starts; a silent block at 0 % ends that start
// and leaves the shelf at 0 dB and at rest, so the next amount glides from 0 dB.
void startAtZeroAmount (AirStage& air, int numChannels)
{
    auto silence = makeConstant (numChannels, 32, 0.0f);
    air.setAmount (0.0f);
    air.process (silence);
}
} // namespace

// Above 20 kHz the corner stands at 10 kHz, kept at or below 0.49 x rate; at lower rates it moves
// to 0.45 x rate.
TEST (AirStage, ShelfGlidesOneStepPerBlockOnTheStandardShelf)
{
    const struct
    {
        double sampleRate;
        float cornerHz;
    } cases[] = { { 48000.0, 10000.0f }, { 44100.0, 10000.0f }, { 22050.0, 10000.0f }, { 20200.0, 9898.0f },
                  { 20000.0, 9000.0f }, { 16000.0, 7200.0f } };

    for (const auto& c : cases)
    {
        AirStage air;
        air.prepare (c.sampleRate, 2);
        startAtZeroAmount (air, 2);

        // The expected glide: floor (rate x 2 ms) linear steps from 0 to +6 dB, one per block.
        juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> expectedDb;
        expectedDb.reset (c.sampleRate, 0.002);
        expectedDb.setCurrentAndTargetValue (0.0f);
        expectedDb.setTargetValue (6.0f);

        juce::dsp::IIR::Filter<float> reference[2] = { { shelf (c.sampleRate, c.cornerHz, 0.0f) },
                                                        { shelf (c.sampleRate, c.cornerHz, 0.0f) } };

        for (int block = 0; block < 120; ++block)
        {
            const auto input = makeNoise (2, 32, block);
            auto buffer = input;
            air.setAmount (50.0f);
            air.process (buffer);

            const auto blockDb = expectedDb.getNextValue();

            for (int channel = 0; channel < 2; ++channel)
            {
                *reference[channel].coefficients = *shelf (c.sampleRate, c.cornerHz, blockDb);
                std::vector<float> expected (32);

                for (int i = 0; i < 32; ++i)
                    expected[(size_t) i] = reference[channel].processSample (input.getSample (channel, i));

                ASSERT_TRUE (sameSamples (expected.data(), buffer.getReadPointer (channel), 32))
                    << c.sampleRate << " Hz, block " << block << ", channel " << channel;
            }
        }
    }
}

// Every shelf the stage builds, at every whole rate around 20 kHz, where its corner meets Nyquist,
// and at the rates hosts use: the poles lie strictly inside the unit circle, on the exact design
// where the corner stands at 10 kHz and well inside where it is kept below Nyquist.
TEST (AirStage, PolesStayInsideTheUnitCircleAtEveryRateAndGain)
{
    for (const auto rate : FilterPoles::ratesAround ({ AirStage::cornerHz }))
    {
        AirStage air;
        air.prepare (rate, 1);

        for (int step = 0; step <= 48; ++step)
        {
            const auto gainDb = AirStage::maxGainDb * (float) step / 48.0f;
            air.updateCoefficients (gainDb);
            const auto held = StageTestAccess::denominator (air, 0);
            ASSERT_TRUE (held.polesInside()) << gainDb << " dB, " << rate << " Hz";

            if (AirStage::cornerHz <= 0.45 * rate)
                ASSERT_LE (FilterPoles::designError (held, exactShelf (rate, AirStage::cornerHz, gainDb)), 0.05L) << gainDb << " dB, " << rate << " Hz";
            else
                ASSERT_LE (held.largestPoleRadius(), 0.97L) << gainDb << " dB, " << rate << " Hz";
        }
    }
}

TEST (AirStage, AnAmountWithinRoundingOfTheCurrentOneLetsTheGlideGoOn)
{
    // One float step above 50 % moves the gain target by one rounding step.
    const auto nearAmount = std::nextafter (50.0f, 100.0f);
    ASSERT_NE (nearAmount * 12.0f / 100.0f, 6.0f);

    AirStage steady, nudged;
    steady.prepare (48000.0, 2);
    nudged.prepare (48000.0, 2);
    startAtZeroAmount (steady, 2);
    startAtZeroAmount (nudged, 2);

    // The glide to 50 % takes 96 blocks; the nudge comes 40 blocks into it.
    for (int block = 0; block < 120; ++block)
    {
        auto steadyBlock = makeNoise (2, 32, block);
        auto nudgedBlock = steadyBlock;
        steady.setAmount (50.0f);
        nudged.setAmount (block == 40 ? nearAmount : 50.0f);
        steady.process (steadyBlock);
        nudged.process (nudgedBlock);
        ASSERT_TRUE (sameBuffers (steadyBlock, nudgedBlock)) << "block " << block;
    }
}

TEST (AirStage, ZeroAmountPassesTheSignalUnchangedUpToRounding)
{
    AirStage air;
    air.prepare (44100.0, 2);
    air.setAmount (0.0f);

    const auto input = makeNoise (2, 2048);
    auto buffer = input;
    air.process (buffer);

    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < 2048; ++i)
            ASSERT_NEAR (buffer.getSample (channel, i), input.getSample (channel, i), 1.0e-5f);
}

TEST (AirStage, PrepareLeavesTheCurrentGainOnTheCoefficientsItBuilt)
{
    // At 400 Hz the glide has no steps, so a gain equal to a stale one would
    // never rebuild the 0 dB coefficients prepare made.
    AirStage air;
    air.prepare (48000.0, 1);
    auto block = makeNoise (1, 32);

    for (int i = 0; i < 100; ++i)
    {
        air.setAmount (50.0f);
        air.process (block);
    }

    air.prepare (400.0, 1);
    air.setAmount (50.0f);

    auto impulse = makeImpulse (1, 64);
    air.process (impulse);

    juce::dsp::IIR::Filter<float> reference (shelf (400.0, 180.0f, 6.0f));
    std::vector<float> expected (64);

    for (int i = 0; i < 64; ++i)
        expected[(size_t) i] = reference.processSample (i == 0 ? 1.0f : 0.0f);

    EXPECT_TRUE (sameSamples (expected.data(), impulse.getReadPointer (0), 64));
}
