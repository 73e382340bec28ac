#include "processor/stages/HiCutFilter.h"
#include "processor/stages/LoCutFilter.h"

#include "tests/processor/stages/StageTestAccess.h"
#include "tests/processor/stages/StageTestSignals.h"

#include <gtest/gtest.h>

#include <thread>

using namespace StageTestSignals;

namespace
{
using Coefficients = juce::dsp::IIR::Coefficients<float>;

template <typename Sample>
std::vector<float> runFixedFilter (typename juce::dsp::IIR::Coefficients<Sample>::Ptr coefficients, const float* input, int numSamples)
{
    juce::dsp::IIR::Filter<Sample> filter (coefficients);
    std::vector<float> output ((size_t) numSamples);

    for (int i = 0; i < numSamples; ++i)
        output[(size_t) i] = (float) filter.processSample ((Sample) input[i]);

    return output;
}

std::vector<float> runFixedFilter (Coefficients::Ptr coefficients, const float* input, int numSamples)
{
    return runFixedFilter<float> (coefficients, input, numSamples);
}

// The exact bilinear design at hz, whose poles both cuts share, in long double.
FilterPoles::Denominator exactCut (double sampleRate, float hz)
{
    const auto k = std::tan (FilterPoles::pi * (long double) hz / (long double) sampleRate);
    const auto q = (long double) CutFilter::quality;
    const auto a0 = 1.0L + k / q + k * k;
    return { 2.0L * (k * k - 1.0L) / a0, (1.0L - k / q + k * k) / a0 };
}

// Samples a mono filter processes, one per block, until its coefficients sit on the target.
int samplesUntilSettled (CutFilter& filter, float target)
{
    juce::AudioBuffer<float> oneSample (1, 1);
    int processed = 0;

    while (filter.getCurrentCutoff() != target && processed < 100000)
    {
        oneSample.clear();
        filter.process (oneSample);
        ++processed;
    }

    return processed;
}

template <typename Filter>
void expectSecondChannelMatchesFreshFilter (Coefficients::Ptr expected)
{
    Filter filter;
    filter.prepare (48000.0, 2);
    filter.setTargetCutoff (1000.0f);

    const auto input = makeNoise (2, 512);
    auto buffer = input;
    filter.process (buffer);

    // The 96-step glide is spent on the left channel; the right runs at 1000 Hz throughout.
    const auto reference = runFixedFilter (expected, input.getReadPointer (1), 512);
    EXPECT_TRUE (sameSamples (reference.data(), buffer.getReadPointer (1), 512));
    EXPECT_FALSE (sameSamples (runFixedFilter (expected, input.getReadPointer (0), 512).data(), buffer.getReadPointer (0), 512));
}
} // namespace

TEST (CutFilter, SecondChannelMatchesAFreshFilterOnceTheGlideHasRunOutOnTheFirst)
{
    expectSecondChannelMatchesFreshFilter<LoCutFilter> (Coefficients::makeHighPass (48000.0, 1000.0f, 0.7071f));
    expectSecondChannelMatchesFreshFilter<HiCutFilter> (Coefficients::makeLowPass (48000.0, 1000.0f, 0.7071f));
}

TEST (CutFilter, GlideLastsTwoMillisecondsOfSteps)
{
    const struct
    {
        double sampleRate;
        int steps;
    } cases[] = { { 44100.0, 88 }, { 48000.0, 96 }, { 96000.0, 192 }, { 400.0, 1 } }; // below 500 Hz the target is taken at once

    for (const auto& c : cases)
    {
        LoCutFilter filter;
        filter.prepare (c.sampleRate, 1);
        filter.setTargetCutoff (100.0f);
        EXPECT_EQ (samplesUntilSettled (filter, 100.0f), c.steps) << c.sampleRate << " Hz";
    }
}

TEST (CutFilter, RepeatingTheTargetOrOneWithinRoundingOfItDoesNotRestartTheGlide)
{
    for (const float repeated : { 1000.0f, std::nextafter (1000.0f, 2000.0f), std::nextafter (1000.0f, 0.0f) })
    {
        HiCutFilter filter;
        filter.prepare (48000.0, 1);
        filter.setTargetCutoff (1000.0f);

        juce::AudioBuffer<float> block (1, 10);
        block.clear();
        filter.process (block);

        filter.setTargetCutoff (repeated);
        EXPECT_EQ (samplesUntilSettled (filter, 1000.0f), 96 - 10) << repeated;
    }
}

TEST (CutFilter, TargetFromAnotherThreadTakesEffectFromTheNextSample)
{
    LoCutFilter filter;
    filter.prepare (48000.0, 2);

    std::thread ([&filter] { filter.setTargetCutoff (500.0f); }).join();

    juce::AudioBuffer<float> oneSample (1, 1);
    oneSample.clear();
    filter.process (oneSample);
    EXPECT_FLOAT_EQ (filter.getCurrentCutoff(), 20000.0f + (500.0f - 20000.0f) / 96.0f);
}

TEST (CutFilter, TargetsPostedWhileTheAudioThreadRunsEndOnTheLastOne)
{
    LoCutFilter filter;
    filter.prepare (48000.0, 2);
    std::atomic<bool> posting { true };

    std::thread poster ([&] {
        for (int i = 0; i < 20000; ++i)
            filter.setTargetCutoff (20.0f + (float) (i % 1000) * 10.0f);

        filter.setTargetCutoff (750.0f);
        posting = false;
    });

    auto block = makeNoise (2, 64);

    while (posting)
        filter.process (block);

    poster.join();
    EXPECT_LE (samplesUntilSettled (filter, 750.0f), 96);
    EXPECT_EQ (filter.getCurrentCutoff(), 750.0f);
    EXPECT_TRUE (std::isfinite (peakOf (block)));
}

TEST (CutFilter, PrepareLeavesTheCurrentCutoffOnTheCoefficientsItBuilt)
{
    // At 400 Hz the glide has no steps, so a target equal to a stale cutoff
    // would never rebuild the coefficients prepare made for 20000 Hz.
    HiCutFilter filter;
    filter.prepare (48000.0, 1);
    filter.setTargetCutoff (100.0f);
    samplesUntilSettled (filter, 100.0f);

    filter.prepare (400.0, 1);
    filter.setTargetCutoff (100.0f);

    auto impulse = makeImpulse (1, 64);
    const auto input = impulse;
    filter.process (impulse);

    const auto reference = runFixedFilter (Coefficients::makeLowPass (400.0, 100.0f, 0.7071f), input.getReadPointer (0), 64);
    EXPECT_TRUE (sameSamples (reference.data(), impulse.getReadPointer (0), 64));
}

// Both filters start at 20 kHz. Above 40 kHz that cutoff is built as it stands up to 0.49 x rate
// (from 40 817 Hz on); rates up to 40 kHz hold it at 0.45 x rate.
TEST (CutFilter, CutoffsAreBuiltAsAskedWhereTheRateHoldsThemAndKeptBelowNyquistElsewhere)
{
    const struct
    {
        double sampleRate;
        float builtHz;
    } cases[] = { { 96000.0, 20000.0f }, { 48000.0, 20000.0f }, { 44100.0, 20000.0f }, { 40817.0, 20000.0f },
                  { 40800.0, 19992.0f }, { 40000.0, 18000.0f }, { 32000.0, 14400.0f }, { 22050.0, 9922.5f } };

    for (const auto& c : cases)
    {
        const auto input = makeNoise (1, 4096);
        auto lowCut = input;
        auto highCut = input;
        LoCutFilter lo;
        HiCutFilter hi;
        lo.prepare (c.sampleRate, 1);
        hi.prepare (c.sampleRate, 1);
        lo.process (lowCut);
        hi.process (highCut);

        const auto* in = input.getReadPointer (0);
        EXPECT_TRUE (sameSamples (runFixedFilter (Coefficients::makeHighPass (c.sampleRate, c.builtHz, 0.7071f), in, 4096).data(),
                                  lowCut.getReadPointer (0), 4096)) << c.sampleRate << " Hz, low cut";
        EXPECT_TRUE (sameSamples (runFixedFilter (Coefficients::makeLowPass (c.sampleRate, c.builtHz, 0.7071f), in, 4096).data(),
                                  highCut.getReadPointer (0), 4096)) << c.sampleRate << " Hz, high cut";
    }
}

// Right after prepare both filters run at 20 kHz, in double precision from above 100 kHz.
TEST (CutFilter, AboveOneHundredKilohertzCoefficientsAndStateAreDouble)
{
    for (const double rate : { 100001.0, 176400.0, 384000.0, 768000.0 })
    {
        const auto input = makeNoise (1, 4096);
        auto lowCut = input;
        auto highCut = input;
        LoCutFilter lo;
        HiCutFilter hi;
        lo.prepare (rate, 1);
        hi.prepare (rate, 1);
        lo.process (lowCut);
        hi.process (highCut);

        using Precise = juce::dsp::IIR::Coefficients<double>;
        const auto* in = input.getReadPointer (0);
        EXPECT_TRUE (sameSamples (runFixedFilter<double> (Precise::makeHighPass (rate, 20000.0, (double) 0.7071f), in, 4096).data(),
                                  lowCut.getReadPointer (0), 4096)) << rate << " Hz, low cut";
        EXPECT_TRUE (sameSamples (runFixedFilter<double> (Precise::makeLowPass (rate, 20000.0, (double) 0.7071f), in, 4096).data(),
                                  highCut.getReadPointer (0), 4096)) << rate << " Hz, high cut";
    }
}

// Every cut either filter builds, at every whole rate around 40 kHz, where a 20 kHz cutoff meets
// Nyquist, and at the rates hosts use: the poles lie strictly inside the unit circle. A cutoff
// up to 0.45 x rate keeps its poles within 5 % of the exact design's distance from z = 1 and
// z = -1 (at high rates float would lose a 20 Hz cut's poles to z = 1); one kept below Nyquist
// has its poles clearly inside.
TEST (CutFilter, PolesStayInsideTheUnitCircleAndOnTheDesignAtEveryRateAndCutoff)
{
    const auto cutoffs = FilterPoles::cutoffSweep();

    for (const auto rate : FilterPoles::ratesAround ({ CutFilter::highestCutoff }))
    {
        LoCutFilter lo;
        HiCutFilter hi;

        for (auto* filter : { (CutFilter*) &lo, (CutFilter*) &hi })
        {
            const auto name = filter == &lo ? "low cut" : "high cut";
            filter->prepare (rate, 1);

            for (const auto hz : cutoffs)
            {
                filter->updateCoefficients (hz);
                const auto held = StageTestAccess::denominator (*filter);
                ASSERT_TRUE (held.polesInside()) << name << " at " << hz << " Hz, " << rate << " Hz";

                if (hz <= 0.45 * rate)
                    ASSERT_LE (FilterPoles::designError (held, exactCut (rate, hz)), 0.05L) << name << " at " << hz << " Hz, " << rate << " Hz";
                else
                    ASSERT_LE (held.largestPoleRadius(), 0.97L) << name << " at " << hz << " Hz, " << rate << " Hz";
            }
        }
    }
}

// Blocks in which one filter or the other glides, then both settled, stereo and mono, in single
// and in double precision.
TEST (CutFilter, InSeriesGivesWhatOneAfterTheOtherGives)
{
    const struct
    {
        float loTarget;
        float hiTarget;
    } blocks[] = { { 200.0f, 8000.0f }, { 200.0f, 8000.0f }, { 200.0f, 8000.0f }, { 400.0f, 8000.0f }, { 400.0f, 3000.0f }, { 400.0f, 3000.0f } };

    for (const double rate : { 48000.0, 384000.0 })
    {
        for (const int numChannels : { 2, 1 })
        {
            LoCutFilter loInSeries, loAlone;
            HiCutFilter hiInSeries, hiAlone;
            for (CutFilter* filter : { (CutFilter*) &loInSeries, (CutFilter*) &loAlone, (CutFilter*) &hiInSeries, (CutFilter*) &hiAlone })
                filter->prepare (rate, numChannels);

            for (int b = 0; b < (int) std::size (blocks); ++b)
            {
                loInSeries.setTargetCutoff (blocks[b].loTarget);
                loAlone.setTargetCutoff (blocks[b].loTarget);
                hiInSeries.setTargetCutoff (blocks[b].hiTarget);
                hiAlone.setTargetCutoff (blocks[b].hiTarget);

                auto inSeries = makeNoise (numChannels, 300, b + 1);
                auto alone = inSeries;
                CutFilter::processInSeries (loInSeries, hiInSeries, inSeries);
                loAlone.process (alone);
                hiAlone.process (alone);
                ASSERT_TRUE (sameBuffers (alone, inSeries)) << rate << " Hz, " << numChannels << " channels, block " << b;
            }
        }
    }
}
