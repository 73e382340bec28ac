#include "PluginUnderTest.h"

#include "tests/support/AllocationCounter.h"
#include "tests/support/HangWatchdog.h"
#include "tests/support/HeapCounter.h"
#include "tests/support/HostileSignal.h"
#include "tests/support/HostileStates.h"
#include "tests/support/OutputChecks.h"
#include "tests/support/PluginDriver.h"

#include "processor/ParameterTable.h"
#include "processor/SavedStateText.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

namespace
{
using Kind = HostileSignal::Kind;

constexpr double everyHostRate[] = { 8000.0,  22050.0, 32000.0,  40000.0,  40002.0,  44100.0, 48000.0,
                                     88200.0, 96000.0, 192000.0, 384000.0, 705600.0, 768000.0 };
constexpr Kind finiteKinds[] = { Kind::noise, Kind::fullScaleDc, Kind::fullScaleSquare, Kind::subnormal, Kind::impulse, Kind::silence };
constexpr float notANumber = std::numeric_limits<float>::quiet_NaN();
constexpr float infinity = std::numeric_limits<float>::infinity();
constexpr int largestBlock = 8192;

class HostileHost : public ::testing::Test
{
protected:
    std::unique_ptr<juce::AudioProcessor> plugin = createPluginUnderTest();
    PluginDriver driver { *plugin, pluginIsLoadedAsVst3 };
    juce::AudioBuffer<float> block { 2, largestBlock * 2 };
    juce::Random random { 20240611 };

    // Runs one block of the signal; channels the input doesn't use carry NaN, which a host may
    // leave there and the plug-in must not pass on.
    void run (HostileSignal& signal, int numSamples)
    {
        block.setSize (2, numSamples, false, false, true);
        for (int channel = driver.inputChannels(); channel < block.getNumChannels(); ++channel)
            juce::FloatVectorOperations::fill (block.getWritePointer (channel), notANumber, numSamples);
        signal.fill (block, driver.inputChannels());

        inputPeak = signal.isFinite() ? OutputChecks::peakOf (block, driver.inputChannels()) : infinity;
        driver.process (block);
    }

    void run (Kind kind, int numSamples)
    {
        HostileSignal signal (kind, random.nextInt64());
        run (signal, numSamples);
    }

    // The last block's output is finite and within the gains in force.
    ::testing::AssertionResult outputIsSound() const { return outputIsSound (OutputChecks::limitFor (driver, inputPeak)); }

    ::testing::AssertionResult outputIsSound (float limit) const
    {
        if (! OutputChecks::allFinite (block))
            return ::testing::AssertionFailure() << "non-finite output";
        const auto peak = OutputChecks::peakOf (block, block.getNumChannels());
        if (peak > limit)
            return ::testing::AssertionFailure() << "output peak " << peak << " above the limit " << limit
                                                 << " (input peak " << inputPeak << ")";
        return ::testing::AssertionSuccess();
    }

    float lastPeak() const { return OutputChecks::peakOf (block, block.getNumChannels()); }

    void runSeconds (Kind kind, double seconds, int blockSize = 512)
    {
        HostileSignal signal (kind, random.nextInt64());
        for (auto left = juce::roundToInt (seconds * driver.sampleRate()); left > 0; left -= blockSize)
            run (signal, juce::jmin (left, blockSize));
    }

    // The energy of the reverb's answer to an impulse, over the half second after it.
    double impulseResponseEnergy()
    {
        HostileSignal impulse (Kind::impulse);
        double energy = 0.0;
        for (auto left = juce::roundToInt (0.5 * driver.sampleRate()); left > 0; left -= 512)
        {
            run (impulse, juce::jmin (left, 512));
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    energy += juce::square (static_cast<double> (block.getSample (channel, i)));
        }
        return energy;
    }

    // A new instance in place of the one under test.
    void reload()
    {
        auto next = createPluginUnderTest();
        driver = PluginDriver (*next, pluginIsLoadedAsVst3);
        plugin = std::move (next);
    }

    // Only the plug-in's own parameters: a VST3 host adds a bypass after them.
    void setEveryParameter (float normalisedValue)
    {
        for (int index = 0; index < numParameters; ++index)
            driver.setNormalised (index, normalisedValue);
    }

    std::vector<float> normalisedValues() const { return normalisedValuesOf (*plugin); }

    static std::vector<float> normalisedValuesOf (const juce::AudioProcessor& instance)
    {
        std::vector<float> values;
        for (int index = 0; index < numParameters; ++index)
            values.push_back (instance.getParameters()[index]->getValue());
        return values;
    }

    // A crafted block may have made the reader recurse, expand or loop without end: a restore that
    // does not return within a minute ends the program.
    void restoreWithinAMinute (const HostileStates::State& state)
    {
        const HangWatchdog watchdog (std::chrono::seconds (60), "restoring " + state.description);
        driver.restorePlugInState (state.block);
    }

    // The most heap a restore holds at once beyond what was held before it; 0 where a sanitizer
    // owns malloc and the heap is not counted.
    template <typename Restore>
    static std::int64_t peakHeapOf (Restore&& restore)
    {
        HeapCounter::restartPeak();
        const auto before = HeapCounter::liveBytes();
        restore();
        return HeapCounter::peakLiveBytes() - before;
    }

    void setRandomParameters()
    {
        for (int index = 0; index < numParameters; ++index)
            driver.setNormalised (index, random.nextFloat());
    }

    int randomBlockSize()
    {
        // Mostly host-like sizes, sometimes a single sample, sometimes far beyond what was announced.
        switch (random.nextInt (4))
        {
            case 0: return 1 + random.nextInt (16);
            case 1: return 1 + random.nextInt (driver.announcedBlockSize());
            case 2: return driver.announcedBlockSize();
            default: return 1 + random.nextInt (largestBlock);
        }
    }

    float inputPeak = 0.0f;
};

TEST_F (HostileHost, SurvivesEveryHostSampleRateWithBlocksOfAnyLengthAndEitherInput)
{
    const int blockSizes[] = { 1, 2, 3, 64, 511, 512, 513, 1024, 4096, 8192, 7, 8192 };

    for (const auto rate : everyHostRate)
    {
        for (const auto inputChannels : { 1, 2 })
        {
            driver.prepare (rate, 512, inputChannels);
            HostileSignal noise (Kind::noise), square (Kind::fullScaleSquare);
            float wetPeak = 0.0f;

            for (const auto size : blockSizes)
            {
                run (size < 1000 ? noise : square, size);
                ASSERT_TRUE (outputIsSound()) << rate << " Hz, " << inputChannels << " in, block of " << size;
                wetPeak = juce::jmax (wetPeak, lastPeak());
            }
            EXPECT_GT (wetPeak, 0.0f) << rate << " Hz, " << inputChannels << " in";
        }
    }
}

// Where the wet path's filters once ran away, with the settings that did it: a 20 kHz cut at
// 40 002 Hz (NaN after 15 s), a 20.25 Hz input low cut at 384 kHz (NaN within 2.5 s) and the
// defaults at 705.6 kHz (NaN within a second). Seconds of noise stay sound, and the tail after
// them carries no DC.
TEST_F (HostileHost, StaysSoundAtTheEdgeRatesWithTheSettingsThatOnceRanAway)
{
    const struct
    {
        double rate;
        const char* parameterID;   // none: the defaults
        float value;
        double noiseSeconds;
    } cases[] = { { 40002.0, ParamID::eqHiCut, 20000.0f, 20.0 },
                  { 384000.0, ParamID::inLoCut, 20.25f, 3.0 },
                  { 705600.0, nullptr, 0.0f, 2.0 } };

    for (const auto& c : cases)
    {
        reload();
        if (c.parameterID != nullptr)
            driver.setPlainValue (c.parameterID, c.value);
        driver.prepare (c.rate, 512, 2);
        const auto context = std::to_string (c.rate) + " Hz, " + (c.parameterID != nullptr ? c.parameterID : "defaults");

        HostileSignal noise (Kind::noise);
        for (auto left = juce::roundToInt (c.noiseSeconds * c.rate); left > 0; left -= 512)
        {
            run (noise, juce::jmin (left, 512));
            ASSERT_TRUE (outputIsSound()) << context << ", " << left << " samples of noise before the end";
        }

        runSeconds (Kind::silence, 2.0);
        double sums[2] {};
        const auto measured = juce::roundToInt (0.5 * c.rate / 512) * 512;
        HostileSignal silence (Kind::silence);
        for (int done = 0; done < measured; done += 512)
        {
            run (silence, 512);
            ASSERT_TRUE (outputIsSound()) << context << ", tail";
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < 512; ++i)
                    sums[channel] += block.getSample (channel, i);
        }

        for (int channel = 0; channel < 2; ++channel)
            EXPECT_LT (std::abs (sums[channel] / measured), 1.0e-5) << context << ", channel " << channel;
    }
}

TEST_F (HostileHost, SurvivesPrepareAgainMidStreamFromTheSetUpOrTheAudioThread)
{
    struct Step
    {
        double rate;
        int announcedBlockSize;
        int inputChannels;
        bool fromAnotherThread;
    };

    const Step steps[] = {
        { 48000.0, 512, 2, true },  { 48000.0, 512, 2, false }, { 96000.0, 64, 2, false },
        { 8000.0, 8192, 1, true },  { 384000.0, 1, 1, false },  { 44100.0, 4096, 2, true },
        { 22050.0, 333, 1, false }, { 192000.0, 2048, 2, false },
    };

    for (const auto& step : steps)
    {
        const auto prepare = [&] { driver.prepare (step.rate, step.announcedBlockSize, step.inputChannels); };
        if (step.fromAnotherThread && ! pluginIsLoadedAsVst3)
            std::thread (prepare).join();
        else
            prepare();

        for (int i = 0; i < 12; ++i)
        {
            const auto size = randomBlockSize();
            run (i % 2 == 0 ? Kind::noise : Kind::fullScaleSquare, size);
            ASSERT_TRUE (outputIsSound()) << step.rate << " Hz, announced " << step.announcedBlockSize
                                          << ", block of " << size;
        }
    }
}

TEST_F (HostileHost, SurvivesSampleRatesNoHostShouldSend)
{
    for (const auto rate : { 0.0, -44100.0, double (notANumber), double (infinity), 48000.0 })
    {
        driver.prepare (rate, 512, 2);
        for (const auto size : { 512, 1, 2048 })
        {
            run (Kind::noise, size);
            ASSERT_TRUE (OutputChecks::allFinite (block)) << rate << " Hz, block of " << size;
        }
    }
}

TEST_F (HostileHost, KeepsOutputFiniteAndBoundedWithParametersAtTheirExtremes)
{
    driver.prepare (48000.0, 1024, 2);

    // Every parameter at both ends together, alternating, and alone; then values no parameter
    // should be given: outside 0..1, infinite and NaN.
    std::vector<std::pair<std::string, std::function<void()>>> settings;
    for (const auto value : { 0.0f, 1.0f, -1.0f, 2.0f, infinity, -infinity, notANumber })
        settings.emplace_back ("all at " + std::to_string (value), [this, value] { setEveryParameter (value); });
    for (const auto odd : { 0.0f, 1.0f })
        settings.emplace_back ("alternating", [this, odd] {
            for (int index = 0; index < numParameters; ++index)
                driver.setNormalised (index, index % 2 == 0 ? 1.0f - odd : odd);
        });
    for (int index = 0; index < numParameters; ++index)
        for (const auto value : { 0.0f, 1.0f })
            settings.emplace_back ("parameter " + std::to_string (index) + " at " + std::to_string (value),
                                   [this, index, value] {
                                       setEveryParameter (0.5f);
                                       driver.setNormalised (index, value);
                                   });

    for (const auto& [name, apply] : settings)
    {
        apply();
        for (const auto kind : { Kind::fullScaleSquare, Kind::fullScaleDc, Kind::noise })
        {
            for (int i = 0; i < 3; ++i)
            {
                run (kind, 1024);
                ASSERT_TRUE (outputIsSound()) << name << ", " << HostileSignal::nameOf (kind);
            }
        }
    }
}

TEST_F (HostileHost, KeepsOutputFiniteAndBoundedWithRandomParametersEveryBlockAndStateRestores)
{
    for (const auto inputChannels : { 2, 1 })
    {
        driver.prepare (44100.0, 512, inputChannels);
        const auto saved = driver.saveState();

        for (int blockIndex = 0; blockIndex < 200; ++blockIndex)
        {
            setRandomParameters();

            if (blockIndex % 25 == 24)
            {
                // A saved state, whole, cut short or with a byte changed.
                auto state = saved;
                if (state.getSize() > 0 && blockIndex % 3 == 1)
                    state[(size_t) random.nextInt ((int) state.getSize())] = (char) random.nextInt (256);
                const auto size = blockIndex % 3 == 2 ? random.nextInt ((int) state.getSize() + 1) : (int) state.getSize();
                driver.restoreState (state.getData(), size);
            }

            const auto kind = finiteKinds[static_cast<size_t> (blockIndex / 10) % std::size (finiteKinds)];
            const auto size = randomBlockSize();
            run (kind, size);
            ASSERT_TRUE (outputIsSound()) << "block " << blockIndex << " of " << size << ", "
                                          << HostileSignal::nameOf (kind) << ", " << inputChannels << " in";
        }
    }
}

TEST_F (HostileHost, RefusesCraftedStatesKeepingEveryValueAndRestoresThoseWithinTheLimitsInBoundedMemory)
{
    // Values set one by one: a preset's values would reach a VST3 host only through the message loop.
    driver.prepare (48000.0, 512, 2);
    driver.setPlainValue (ParamID::mix, 33.0f);
    driver.setPlainValue (ParamID::decay, 7.25f);
    driver.setPlainValue (ParamID::colorAir, 40.0f);
    runSeconds (Kind::noise, 0.1);
    const auto before = normalisedValues();

    // No block may cost much more memory than the plug-in's own state does. Through the VST3 the
    // host's copies of the block count too (about seven, between the test's wrapping and JUCE's
    // VST3 hosting and client), so the bound holds for the plug-in in-process.
    const auto saved = driver.saveState();
    const auto heapLimit = pluginIsLoadedAsVst3
                             ? std::numeric_limits<std::int64_t>::max()
                             : peakHeapOf ([&] { driver.restoreState (saved.getData(), (int) saved.getSize()); }) + (std::int64_t { 32 } << 20);

    for (const auto& state : HostileStates::refused())
    {
        EXPECT_LE (peakHeapOf ([&] { restoreWithinAMinute (state); }), heapLimit) << state.description;
        EXPECT_EQ (normalisedValues(), before) << state.description;
    }

    runSeconds (Kind::noise, 0.1);
    EXPECT_TRUE (outputIsSound());

    for (const auto& state : HostileStates::accepted())
    {
        driver.setPlainValue (ParamID::mix, 33.0f);
        EXPECT_LE (peakHeapOf ([&] { restoreWithinAMinute (state); }), heapLimit) << state.description;
        EXPECT_FLOAT_EQ (driver.plainValue (ParamID::mix), 20.0f) << state.description;
    }
}

// What a restore takes, the plug-in saves in a form the next restore takes too: the children it
// keeps and appends, the values it writes and the characters it escapes stay within the limits.
TEST_F (HostileHost, SavesEveryAcceptedStateSoThatANewInstanceRestoresTheSameValues)
{
    for (const auto& state : HostileStates::accepted())
    {
        reload();
        driver.setPlainValue (ParamID::mix, 33.0f);
        restoreWithinAMinute (state);
        const auto saved = driver.saveState();

        const auto copy = createPluginUnderTest();
        PluginDriver copyDriver (*copy, pluginIsLoadedAsVst3);
        copyDriver.restoreState (saved.getData(), (int) saved.getSize());

        EXPECT_FLOAT_EQ (copyDriver.plainValue (ParamID::mix), 20.0f) << state.description;
        EXPECT_EQ (normalisedValuesOf (*copy), normalisedValues()) << state.description;
    }
}

// JUCE pools element and attribute names for the whole process, and each instance keeps those of
// the children it does not know. Thirty live instances, each given blocks of names of its own: one
// name past the limit is refused, a block at it is taken.
TEST_F (HostileHost, ManyLiveInstancesEachTakeABlockOfNamesOfItsOwnUpToTheLimit)
{
    constexpr int namesOfItsOwn = SavedStateText::mostDistinctNames - 4;
    std::vector<std::unique_ptr<juce::AudioProcessor>> instances;

    for (int i = 0; i < 30; ++i)
    {
        auto& instance = instances.emplace_back (createPluginUnderTest());
        PluginDriver instanceDriver (*instance, pluginIsLoadedAsVst3);
        const auto defaults = normalisedValuesOf (*instance);

        instanceDriver.restorePlugInState (HostileStates::withNamesOfItsOwn ("j" + std::to_string (i) + "_", namesOfItsOwn + 1));
        EXPECT_EQ (normalisedValuesOf (*instance), defaults) << "instance " << i << ", a name too many";

        instanceDriver.restorePlugInState (HostileStates::withNamesOfItsOwn ("i" + std::to_string (i) + "_", namesOfItsOwn));
        EXPECT_FLOAT_EQ (instanceDriver.plainValue (ParamID::mix), 20.0f) << "instance " << i;
    }
}

TEST_F (HostileHost, RecoversWithinOneSecondAfterNonFiniteInputStops)
{
    for (const auto badKind : { Kind::notANumber, Kind::positiveInfinity, Kind::negativeInfinity, Kind::scatteredNonFinite })
    {
        for (const auto mixPercent : { 100.0f, 50.0f })
        {
            reload();
            driver.prepare (48000.0, 512, 2);
            driver.setNormalised (ParamID::mix, mixPercent / 100.0f);
            const auto healthyEnergy = impulseResponseEnergy();

            runSeconds (Kind::noise, 0.25);
            runSeconds (badKind, 0.1);
            runSeconds (Kind::silence, 1.0);

            const auto context = std::string (HostileSignal::nameOf (badKind)) + ", mix " + std::to_string (mixPercent);
            HostileSignal noise (Kind::noise);
            for (int i = 0; i < 20; ++i)
            {
                run (noise, 512);
                ASSERT_TRUE (outputIsSound()) << context << ", block " << i << " after recovery";
            }
            runSeconds (Kind::silence, 1.0);
            const auto energy = impulseResponseEnergy();
            EXPECT_TRUE (std::isfinite (energy)) << context;
            EXPECT_GT (energy, 0.25 * healthyEnergy) << context << ": the reverb does not answer again";
        }
    }
}

TEST_F (HostileHost, AllocatesNothingOnTheAudioThreadWhileParametersAreSteady)
{
    struct Setting
    {
        int algorithm;
        float warmth;
        float air;
        int inputChannels;
    };

    const Setting settings[] = { { 0, 0.0f, 0.0f, 2 }, { 13, 0.6f, 0.8f, 2 }, { 26, 1.0f, 1.0f, 1 }, { 8, 0.3f, 0.0f, 1 } };

    for (const auto& setting : settings)
    {
        driver.prepare (48000.0, 512, setting.inputChannels);
        driver.setAlgorithm (setting.algorithm);
        driver.setNormalised (ParamID::colorWarmth, setting.warmth);
        driver.setNormalised (ParamID::colorAir, setting.air);

        // Let every ramp arrive: the slowest, Air's, moves one step per block.
        HostileSignal noise (Kind::noise);
        for (int i = 0; i < 150; ++i)
            run (noise, 512);

        for (const auto size : { 512, 256, 1, 100, 511, 512 })
        {
            block.setSize (2, size, false, false, true);
            noise.fill (block, setting.inputChannels);

            AllocationCounter counter;
            driver.process (block);
            EXPECT_LE (counter.count(), formatClientAllocationsPerBlock)
                << "algorithm " << setting.algorithm << ", block of " << size
                << (AllocationCounter::countsMalloc() ? "" : " (operator new only)");
        }
    }
}

// A block that applies changed settings re-sizes both reverb units; it must find every buffer
// already sized, at every rate, for the largest room and pre-delay too.
TEST_F (HostileHost, AllocatesNothingOnTheAudioThreadWhenSettingsChange)
{
    struct Change
    {
        const char* what;
        std::function<void()> apply;
    };
    const Change changes[] = {
        { "largest room", [this] { driver.setNormalised (ParamID::roomSize, 1.0f); } },
        { "longest pre-delay", [this] { driver.setNormalised (ParamID::preDelay, 1.0f); } },
        { "smallest room", [this] { driver.setNormalised (ParamID::roomSize, 0.0f); } },
        { "no pre-delay", [this] { driver.setNormalised (ParamID::preDelay, 0.0f); } },
        { "decay", [this] { driver.setNormalised (ParamID::decay, 0.9f); } },
        { "damping", [this] { driver.setNormalised (ParamID::dampingHiFreq, 0.2f); } },
        { "algorithm Lo-Fi Plate L", [this] { driver.setAlgorithm (26); } },
        { "algorithm Classic Plate S", [this] { driver.setAlgorithm (0); } },
        { "every parameter at its top", [this] { setEveryParameter (1.0f); } },
        { "every parameter at its bottom", [this] { setEveryParameter (0.0f); } },
    };

    for (const auto rate : { 44100.0, 48000.0, 192000.0 })
    {
        driver.prepare (rate, 512, 2);
        HostileSignal noise (Kind::noise);
        run (noise, 512);

        for (const auto& change : changes)
        {
            change.apply();
            block.setSize (2, 512, false, false, true);
            noise.fill (block, 2);

            AllocationCounter counter;
            driver.process (block);
            EXPECT_LE (counter.count(), formatClientAllocationsPerBlock)
                << change.what << " at " << rate << " Hz" << (AllocationCounter::countsMalloc() ? "" : " (operator new only)");
        }
    }
}

TEST_F (HostileHost, SilenceAfterALoudBurstEndsInZerosOrNormalNumbersAtEveryAlgorithm)
{
    driver.prepare (44100.0, 1024, 2);

    for (int algorithm = 0; algorithm < numAlgorithms; ++algorithm)
    {
        driver.setAlgorithm (algorithm);
        driver.setNormalised (ParamID::inputGain, 1.0f);
        runSeconds (Kind::noise, 0.1, 1024);

        HostileSignal silence (Kind::silence);
        for (auto left = 10 * 44100; left > 0; left -= 1024)
        {
            run (silence, juce::jmin (left, 1024));
            ASSERT_TRUE (OutputChecks::noSubnormals (block)) << "algorithm " << algorithm << ", " << left << " samples before the end";
        }
        ASSERT_TRUE (outputIsSound()) << "algorithm " << algorithm;
    }
}

TEST (HostileHostConcurrency, ParameterBurstsAndStateRestoresFromTheMessageThreadWhileProcessing)
{
    auto plugin = createPluginUnderTest();
    PluginDriver driver (*plugin, pluginIsLoadedAsVst3);
    driver.prepare (48000.0, 1024, 2);
    const auto saved = driver.saveState();

    std::atomic<bool> processing { true };
    bool sound = true;
    std::thread audio ([&] {
        juce::AudioBuffer<float> block (2, 1024);
        HostileSignal square (HostileSignal::Kind::fullScaleSquare);
        for (int i = 0; i < 300 && sound; ++i)
        {
            block.setSize (2, 1 + (i * 37) % 1024, false, false, true);
            square.fill (block, 2);
            driver.process (block);
            sound = OutputChecks::allFinite (block)
                 && OutputChecks::peakOf (block, 2) <= OutputChecks::limitForAnyParameters (1.0f);
        }
        processing = false;
    });

    // This thread plays the host's message thread: automation in bursts, now and then a restore.
    juce::Random random (7);
    for (int burst = 0; processing.load(); ++burst)
    {
        for (int i = 0; i < 32; ++i)
            driver.setNormalised (random.nextInt (numParameters), random.nextFloat());
        if (burst % 16 == 15)
            driver.restoreState (saved.getData(), (int) saved.getSize());
        std::this_thread::yield();
    }
    audio.join();

    EXPECT_TRUE (sound) << "an output block was not finite or above every gain's limit";
}
} // namespace
