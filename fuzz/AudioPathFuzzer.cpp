/*
 * Turns each fuzz input into a scripted host session and checks the audio after every block.
 * HostSession reads decisions from FuzzBytes one at a time, preparing first and then running steps
 * that process blocks, change parameters and algorithms, prepare again, or save and restore state
 * through the PluginDriver. Output bounds are checked only when no non-finite input came, or a
 * second of finite audio has followed it.
 */
#include "AudioPathFuzzer.h"

#include "FuzzBytes.h"
#include "FuzzCheck.h"

#include "tests/support/HostileSignal.h"
#include "tests/support/OutputChecks.h"

#include "processor/ParameterTable.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

namespace
{
// Includes zero, negative, NaN and infinite rates; prepare gives these no time per sample, so they
// never advance the recovery clock.
constexpr double sampleRates[] = { 8000.0,   11025.0,  16000.0,  22050.0,  32000.0, 44100.0,
                                   48000.0,  88200.0,  96000.0,  176400.0, 192000.0, 352800.0,
                                   384000.0, 0.0,      -44100.0, std::numeric_limits<double>::quiet_NaN(),
                                   std::numeric_limits<double>::infinity() };

constexpr HostileSignal::Kind generatedKinds[] = {
    HostileSignal::Kind::silence,          HostileSignal::Kind::noise,           HostileSignal::Kind::impulse,
    HostileSignal::Kind::fullScaleDc,      HostileSignal::Kind::fullScaleSquare, HostileSignal::Kind::subnormal,
    HostileSignal::Kind::notANumber,       HostileSignal::Kind::positiveInfinity, HostileSignal::Kind::negativeInfinity,
    HostileSignal::Kind::scatteredNonFinite,
};

constexpr int largestBlock = 8192;
// Audio per session: on the kept plug-in, a few short blocks; on a fresh one, more than the
// recovery time at any rate.
constexpr int samplesOnKeptPlugIn = 1 << 11;
constexpr int samplesOnFreshPlugIn = 1 << 16;
constexpr double recoverySeconds = 1.0;

// One input played as a host session: prepare, then the script.
class HostSession
{
public:
    HostSession (FuzzBytes& script, PluginDriver& driverToUse, int samplesToPlay)
        : bytes (script), driver (driverToUse), samplesLeft (samplesToPlay)
    {
    }

    void play()
    {
        prepare();
        for (int step = 0; step < 256 && samplesLeft > 0 && ! bytes.exhausted(); ++step)
            playStep();
    }

private:
    void playStep()
    {
        // Ten outcomes: 0 to 3 process a block, 4 and 5 set a parameter, 6 switches algorithm, 7
        // prepares again, 8 saves and 9 restores.
        switch (bytes.choice (10))
        {
            case 0: case 1: case 2: case 3: processBlock(); break;
            // The index runs from 0 to numParameters, one past the last parameter.
            case 4: case 5: driver.setNormalised (bytes.choice (numParameters + 1), bytes.normalisedValue()); break;
            // Draws from -1 to numAlgorithms, one value below and one above the valid algorithm
            // range.
            case 6: driver.setAlgorithm (bytes.choice (numAlgorithms + 2) - 1); break;
            case 7: prepare(); break;
            case 8: savedState = driver.saveState(); break;
            default: restoreState(); break;
        }
    }

    void prepare()
    {
        const auto rate = sampleRates[bytes.choice (static_cast<int> (std::size (sampleRates)))];
        const auto announced = bytes.choice (largestBlock + 1);
        driver.prepare (rate, announced, 1 + bytes.choice (2));
        // Rates that are non-finite or below 8000 count as no time, so blocks played at them do
        // not shorten the wait after bad input.
        secondsPerSample = std::isfinite (rate) && rate >= 8000.0 ? 1.0 / rate : 0.0;
    }

    void restoreState()
    {
        // Half the restores replay a prefix of the last saved state, the rest hand over raw input
        // bytes; before any save the state is empty, so the prefix is empty too.
        if (bytes.choice (2) == 0)
        {
            const auto size = bytes.choice (static_cast<int> (savedState.getSize()) + 1);
            driver.restoreState (savedState.getData(), size);
            return;
        }
        std::size_t taken = 0;
        const auto* state = bytes.take (bytes.twoBytes(), taken);
        driver.restoreState (state, static_cast<int> (taken));
    }

    void fillBlock (int numSamples)
    {
        const auto source = bytes.choice (static_cast<int> (std::size (generatedKinds)) + 1);
        if (source < static_cast<int> (std::size (generatedKinds)))
        {
            HostileSignal signal (generatedKinds[source], bytes.byte());
            signal.fill (block, driver.inputChannels());
            return;
        }

        // Samples straight from the input, repeated when the input runs short.
        std::size_t taken = 0;
        // Takes up to 4095 bytes, read interleaved and wrapped: with 3 bytes taken, channel 1
        // sample 1 reads byte (1 * 2 + 1) % 3 = 0.
        const auto* samples = bytes.take (static_cast<std::size_t> (bytes.twoBytes() % 4096), taken);
        for (int channel = 0; channel < driver.inputChannels(); ++channel)
            for (int i = 0; i < numSamples; ++i)
                block.setSample (channel, i, taken == 0 ? 0.0f : FuzzBytes::sampleFor (samples[static_cast<std::size_t> (i * 2 + channel) % taken]));
    }

    void processBlock()
    {
        const auto numSamples = std::min (bytes.choice (largestBlock + 1), samplesLeft);
        // Keeps the storage allocated at largestBlock; this resize neither keeps nor clears
        // samples, hence the clear, which also silences an unused second channel.
        block.setSize (2, numSamples, false, false, true);
        block.clear();
        fillBlock (numSamples);

        // Measured before processing because the block is processed in place.
        const auto inputPeak = OutputChecks::peakOf (block, driver.inputChannels());
        const auto inputIsFinite = std::isfinite (inputPeak);
        driver.process (block);
        samplesLeft -= numSamples;

        if (! inputIsFinite)
        {
            cleanSeconds = 0.0;
            everHadBadInput = true;
            return;
        }

        // Decided before this block's time is added, so after bad input at 48000 Hz a block is
        // checked only once 48000 clean samples came before it.
        const auto shouldBeSound = ! everHadBadInput || cleanSeconds >= recoverySeconds;
        cleanSeconds += secondsPerSample * numSamples;
        if (! shouldBeSound)
            return;

        require (OutputChecks::allFinite (block), "output is finite for finite input");
        const auto peak = OutputChecks::peakOf (block, block.getNumChannels());
        require (peak <= OutputChecks::limitFor (driver, inputPeak),
                 "output stays within the engine's clamp times the gains in force");
    }

    FuzzBytes& bytes;
    PluginDriver& driver;
    juce::AudioBuffer<float> block { 2, largestBlock };
    juce::MemoryBlock savedState;
    int samplesLeft;
    double secondsPerSample = 0.0;
    double cleanSeconds = 0.0;
    bool everHadBadInput = false;
};
} // namespace

AudioPathFuzzer::AudioPathFuzzer (int endToEndEvery)
    : plugin (createPluginFilter()), driver (*plugin), endToEndInterval (endToEndEvery)
{
}

AudioPathFuzzer::~AudioPathFuzzer() = default;

void AudioPathFuzzer::run (const std::uint8_t* data, std::size_t size)
{
    driver.resetParameters();
    FuzzBytes script (data, size);
    HostSession (script, driver, samplesOnKeptPlugIn).play();

    // Post-increment, so input 0 and then every endToEndInterval-th input also gets the fresh
    // session.
    if (inputsRun++ % endToEndInterval != 0)
        return;

    std::unique_ptr<juce::AudioProcessor> freshPlugin (createPluginFilter());
    PluginDriver freshDriver (*freshPlugin);
    FuzzBytes sameScript (data, size);
    HostSession (sameScript, freshDriver, samplesOnFreshPlugIn).play();
}
