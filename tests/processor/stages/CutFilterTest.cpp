#include "processor/stages/HiCutFilter.h"
#include "processor/stages/LoCutFilter.h"

#include "tests/processor/stages/StageTestAccess.h"
#include "tests/processor/stages/StageTestSignals.h"

#include <gtest/gtest.h>

#include <complex>
#include <thread>

using namespace StageTestSignals;

namespace
{
// The exact bilinear design at hz, whose poles both cuts share, in long double.
FilterPoles::Denominator exactCut (double sampleRate, float hz)
{
    const auto k = std::tan (FilterPoles::pi * (long double) hz / (long double) sampleRate);
    const auto q = (long double) CutFilter::quality;
    const auto a0 = 1.0L + k / q + k * k;
    return { 2.0L * (k * k - 1.0L) / a0, (1.0L - k / q + k * k) / a0 };
}

// Prepared and past its start: a silent sample leaves the filter at rest, and from then on a new
// target glides from 20 kHz.
void prepareAndStart (CutFilter& filter, double sampleRate, int numChannels)
{
    filter.prepare (sampleRate, numChannels);
    juce::AudioBuffer<float> silentSample (numChannels, 1);
    silentSample.clear();
    filter.process (silentSample);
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

// The gain in dB at each of atHz of a mono filter settled on hz, from its impulse response, run
// until it has decayed by far more than float resolves (the 4096 samples cover the slower decay of
// a cutoff built close to Nyquist, whose poles lie at radius 0.96).
std::vector<double> settledGainsDb (CutFilter& filter, double sampleRate, float hz, float builtHz, const std::vector<double>& atHz)
{
    filter.prepare (sampleRate, 1);
    filter.setTargetCutoff (hz);
    samplesUntilSettled (filter, hz);

    const auto decayRate = 2.0 * juce::MathConstants<double>::pi * (double) builtHz * (double) CutFilter::quality;
    auto response = makeImpulse (1, 4096 + (int) std::ceil (30.0 / decayRate * sampleRate));
    filter.process (response);

    std::vector<double> gains;

    for (const auto frequency : atHz)
    {
        const auto step = std::polar (1.0, -2.0 * juce::MathConstants<double>::pi * frequency / sampleRate);
        std::complex<double> phasor (1.0), sum (0.0);

        for (int i = 0; i < response.getNumSamples(); ++i, phasor *= step)
            sum += (double) response.getSample (0, i) * phasor;

        gains.push_back (20.0 * std::log10 (std::abs (sum)));
    }

    return gains;
}

// A different stretch of noise on each channel of a filter for numChannels, and each stretch
// through a mono filter of its own, in blocks, while all glide from 20 kHz to 1 kHz: every
// channel comes out as its mono filter gives it.
template <typename Filter>
void expectEveryChannelGlidesAsAMonoFilter (int numChannels, int blockSize)
{
    Filter all;
    std::vector<Filter> monos ((size_t) numChannels);
    prepareAndStart (all, 48000.0, numChannels);
    all.setTargetCutoff (1000.0f);

    for (auto& mono : monos)
    {
        prepareAndStart (mono, 48000.0, 1);
        mono.setTargetCutoff (1000.0f);
    }

    const auto input = makeNoise (numChannels, 512);

    for (int start = 0; start < 512; start += blockSize)
    {
        juce::AudioBuffer<float> block (numChannels, blockSize);

        for (int channel = 0; channel < numChannels; ++channel)
            block.copyFrom (channel, 0, input, channel, start, blockSize);

        all.process (block);

        for (int channel = 0; channel < numChannels; ++channel)
        {
            juce::AudioBuffer<float> one (1, blockSize);
            one.copyFrom (0, 0, input, channel, start, blockSize);
            monos[(size_t) channel].process (one);
            ASSERT_TRUE (sameSamples (one.getReadPointer (0), block.getReadPointer (channel), blockSize))
                << numChannels << " channels, channel " << channel << ", block at " << start;
        }
    }
}
} // namespace

// At 48 kHz the glide takes 96 samples: within one block of 512, or over three of 32. Stereo, and
// channel counts that fill the frames' lanes unevenly.
TEST (CutFilter, EveryChannelGlidesOnTheSameCutoffAtEachSample)
{
    for (const int numChannels : { 2, 3, 5 })
    {
        for (const int blockSize : { 512, 32 })
        {
            expectEveryChannelGlidesAsAMonoFilter<LoCutFilter> (numChannels, blockSize);
            expectEveryChannelGlidesAsAMonoFilter<HiCutFilter> (numChannels, blockSize);
        }
    }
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
        prepareAndStart (filter, c.sampleRate, 1);
        filter.setTargetCutoff (100.0f);
        EXPECT_EQ (samplesUntilSettled (filter, 100.0f), c.steps) << c.sampleRate << " Hz";
    }
}

// After prepare the cutoff has nothing to glide from: every target taken before the first sample,
// across blocks of no samples or no channels, sets it at once. The first sample ends that, and the
// next target glides.
TEST (CutFilter, TargetsBeforeTheFirstSampleSetTheCutoffAtOnce)
{
    const struct
    {
        float target;
        int numChannels, numSamples;
    } emptyBlocks[] = { { 3000.0f, 2, 0 }, { 2000.0f, 0, 64 }, { 1500.0f, 2, 0 } };

    for (const double rate : { 8000.0, 48000.0, 192000.0 })
    {
        HiCutFilter filter;
        filter.prepare (rate, 2);

        for (const auto& empty : emptyBlocks)
        {
            filter.setTargetCutoff (empty.target);
            juce::AudioBuffer<float> block (empty.numChannels, empty.numSamples);
            filter.process (block);
            EXPECT_EQ (filter.getCurrentCutoff(), empty.target) << rate << " Hz";
            EXPECT_FALSE (filter.glides()) << rate << " Hz";
        }

        auto block = makeNoise (2, 64);
        filter.process (block);
        filter.setTargetCutoff (1000.0f);
        EXPECT_EQ (samplesUntilSettled (filter, 1000.0f), (int) (rate * CutFilter::rampSeconds)) << rate << " Hz";
    }
}

// Noise through the filter up to the moment it is prepared again: silence after that comes out as
// exact zeros, in both responses, on every channel.
TEST (CutFilter, PrepareClearsWhatTheSignalLeftInTheFilter)
{
    for (const int numChannels : { 1, 2, 5 })
    {
        LoCutFilter lo;
        HiCutFilter hi;

        for (auto* filter : { (CutFilter*) &lo, (CutFilter*) &hi })
        {
            filter->prepare (48000.0, numChannels);
            filter->setTargetCutoff (1000.0f);
            auto noise = makeNoise (numChannels, 500);
            filter->process (noise);

            filter->prepare (48000.0, numChannels);
            filter->setTargetCutoff (1000.0f);
            auto silence = makeConstant (numChannels, 256, 0.0f);
            filter->process (silence);
            EXPECT_EQ (peakOf (silence), 0.0f) << (filter == &lo ? "low cut, " : "high cut, ") << numChannels << " channels";
        }
    }
}

TEST (CutFilter, RepeatingTheTargetOrOneWithinRoundingOfItDoesNotRestartTheGlide)
{
    for (const float repeated : { 1000.0f, std::nextafter (1000.0f, 2000.0f), std::nextafter (1000.0f, 0.0f) })
    {
        HiCutFilter filter;
        prepareAndStart (filter, 48000.0, 1);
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
    prepareAndStart (filter, 48000.0, 2);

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
    HiCutFilter filter, fresh;
    filter.prepare (48000.0, 1);
    filter.setTargetCutoff (100.0f);
    samplesUntilSettled (filter, 100.0f);

    filter.prepare (400.0, 1);
    filter.setTargetCutoff (100.0f);
    fresh.prepare (400.0, 1);
    fresh.setTargetCutoff (100.0f);

    auto impulse = makeImpulse (1, 64);
    auto reference = impulse;
    filter.process (impulse);
    fresh.process (reference);
    EXPECT_TRUE (sameBuffers (reference, impulse));
}

// Settled, each cut has the second-order Butterworth response (the bilinear design with Q 0.7071)
// of the cutoff it builds, within 0.01 dB at half, once and twice that cutoff (below Nyquist), in
// float at every rate. Cutoffs are built as asked where the rate holds them: a 20 kHz cutoff above
// 40 kHz up to 0.49 x rate (from 40 817 Hz on); rates up to 40 kHz hold it at 0.45 x rate.
TEST (CutFilter, SettledResponseIsTheDesignOfTheBuiltCutoffAtEveryRate)
{
    const struct
    {
        double sampleRate;
        float builtHzFor20k;
    } cases[] = { { 768000.0, 20000.0f }, { 384000.0, 20000.0f }, { 176400.0, 20000.0f }, { 96000.0, 20000.0f },
                  { 48000.0, 20000.0f },  { 44100.0, 20000.0f },  { 40817.0, 20000.0f },  { 40800.0, 19992.0f },
                  { 40000.0, 18000.0f },  { 32000.0, 14400.0f },  { 22050.0, 9922.5f },   { 8000.0, 3600.0f } };

    using Exact = juce::dsp::IIR::Coefficients<double>;

    for (const auto& c : cases)
    {
        for (const auto hz : { 20.0f, 100.0f, 1000.0f, 12000.0f, 20000.0f })
        {
            const auto builtHz = hz == 20000.0f ? c.builtHzFor20k : std::min (hz, 0.45f * (float) c.sampleRate);
            const auto exactLow = Exact::makeHighPass (c.sampleRate, (double) builtHz, (double) CutFilter::quality);
            const auto exactHigh = Exact::makeLowPass (c.sampleRate, (double) builtHz, (double) CutFilter::quality);
            std::vector<double> checked;

            for (const auto ratio : { 0.5, 1.0, 2.0 })
                if (ratio * builtHz < 0.5 * c.sampleRate)
                    checked.push_back (ratio * builtHz);

            LoCutFilter lo;
            HiCutFilter hi;
            const auto loGains = settledGainsDb (lo, c.sampleRate, hz, builtHz, checked);
            const auto hiGains = settledGainsDb (hi, c.sampleRate, hz, builtHz, checked);

            for (size_t i = 0; i < checked.size(); ++i)
            {
                const auto expectedLo = 20.0 * std::log10 (exactLow->getMagnitudeForFrequency (checked[i], c.sampleRate));
                const auto expectedHi = 20.0 * std::log10 (exactHigh->getMagnitudeForFrequency (checked[i], c.sampleRate));
                EXPECT_NEAR (loGains[i], expectedLo, 0.01) << "low cut at " << hz << " Hz, " << c.sampleRate << " Hz, at " << checked[i] << " Hz";
                EXPECT_NEAR (hiGains[i], expectedHi, 0.01) << "high cut at " << hz << " Hz, " << c.sampleRate << " Hz, at " << checked[i] << " Hz";
            }
        }
    }
}

// Every cut either filter builds, at every whole rate around 40 kHz, where a 20 kHz cutoff meets
// Nyquist, and at the rates hosts use: the poles of the sections' float coefficients lie strictly
// inside the unit circle. A cutoff up to 0.45 x rate keeps its poles within 5 % of the exact
// design's distance from z = 1 and z = -1 (a 20 Hz cut at 768 kHz sits within 2e-4 of z = 1); one
// kept below Nyquist has its poles clearly inside.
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

// Blocks in which one filter or the other glides, then both settled, stereo and mono, at a common
// rate and a high one.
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
