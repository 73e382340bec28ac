/*
 * Restores each input as saved state and checks the result on a kept pair of plug-ins and, for
 * some inputs, on new ones. The kept check restores into restored, checks every parameter's value,
 * renders noise and bounds its output, saves, restores that save into reloaded and compares the
 * two sets of values. The kept pair is built and prepared once in the constructor and reused
 * across calls.
 */
#include "SavedStateFuzzer.h"

#include "FuzzCheck.h"

#include "tests/support/OutputChecks.h"

#include "processor/ParameterTable.h"
#include "processor/SavedStateText.h"

#include <cmath>

namespace
{
// The header, the longest text a restore takes, and the zero byte.
constexpr std::size_t largestState = 8 + SavedStateText::largestText + 1;
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
// Enough to reach the reverb and the output stages; the kept pair renders this per input.
constexpr int checkedSamples = 32;

void requireEveryValueInRange (const juce::AudioProcessor& plugin)
{
    for (int index = 0; index < numParameters; ++index)
    {
        // getValue gives the normalised value, so in range here means 0 to 1.
        const auto value = plugin.getParameters()[index]->getValue();
        require (std::isfinite (value) && value >= 0.0f && value <= 1.0f, "every restored value is finite and in range");
    }
}

void requireSameValues (const juce::AudioProcessor& original, const juce::AudioProcessor& copy)
{
    for (int index = 0; index < numParameters; ++index)
    {
        const auto difference = original.getParameters()[index]->getValue() - copy.getParameters()[index]->getValue();
        // A normalised difference up to 1e-6 counts as equal.
        require (std::abs (difference) <= 1.0e-6f, "a saved state restores to exactly the values it was saved with");
    }
}

// Noise through the plug-in; returns the input's peak.
float processNoise (PluginDriver& driver, HostileSignal& noise, juce::AudioBuffer<float>& block)
{
    noise.fill (block, 2);
    // Measured before processing, because processing overwrites the block.
    const auto inputPeak = OutputChecks::peakOf (block, 2);
    driver.process (block);
    return inputPeak;
}
} // namespace

SavedStateFuzzer::SavedStateFuzzer (int endToEndEvery)
    : restored (createPluginFilter()),
      reloaded (createPluginFilter()),
      restoredDriver (*restored),
      reloadedDriver (*reloaded),
      block (2, blockSize),
      endToEndInterval (endToEndEvery)
{
    // Only restored is prepared; reloaded never renders, it only has its values compared.
    restoredDriver.prepare (sampleRate, blockSize, 2);
    // Each input renders just checkedSamples, fewer than the prepared block size.
    block.setSize (2, checkedSamples);
}

SavedStateFuzzer::~SavedStateFuzzer() = default;

void SavedStateFuzzer::run (const std::uint8_t* data, std::size_t size)
{
    // Longer inputs cannot be a state a restore takes, so they return without any check.
    if (size > largestState)
        return;

    checkOnKeptPlugIns (data, size);
    // Post-increment, so input 0 gets the fresh check, then every endToEndInterval-th input.
    if (inputsRun++ % endToEndInterval == 0)
        checkOnFreshPlugIns (data, size);
}

void SavedStateFuzzer::checkOnKeptPlugIns (const std::uint8_t* data, std::size_t size)
{
    restoredDriver.resetParameters();
    restoredDriver.restoreState (data, static_cast<int> (size));
    requireEveryValueInRange (*restored);

    const auto inputPeak = processNoise (restoredDriver, noise, block);
    require (OutputChecks::allFinite (block), "output after a restore is finite");
    require (OutputChecks::peakOf (block, 2) <= OutputChecks::limitForAnyParameters (inputPeak),
             "output after a restore stays within the largest gains");

    const auto saved = restoredDriver.saveState();
    require (SavedStateText::isSafeToParse (SavedStateText::of (saved.getData(), static_cast<int> (saved.getSize()))),
             "a state saved after a restore is one a restore takes");
    // Reset the same way as restored, so both start from defaults before their restores.
    reloadedDriver.resetParameters();
    reloadedDriver.restoreState (saved.getData(), static_cast<int> (saved.getSize()));
    requireSameValues (*restored, *reloaded);
}

// The whole story on new instances, as a host opening a project has it: the restore meets a
// prepared plug-in at its defaults, so the output is held to the gains the state sets.
void SavedStateFuzzer::checkOnFreshPlugIns (const std::uint8_t* data, std::size_t size)
{
    // Static and fully local: every object here is made and destroyed within one call, sharing
    // nothing with the kept pair.
    std::unique_ptr<juce::AudioProcessor> plugin (createPluginFilter());
    PluginDriver driver (*plugin);
    juce::AudioBuffer<float> freshBlock (2, blockSize);
    HostileSignal freshNoise (HostileSignal::Kind::noise);
    driver.prepare (sampleRate, blockSize, 2);

    driver.restoreState (data, static_cast<int> (size));
    requireEveryValueInRange (*plugin);

    const auto inputPeak = processNoise (driver, freshNoise, freshBlock);
    require (OutputChecks::allFinite (freshBlock), "output after a restore is finite");
    require (OutputChecks::peakOf (freshBlock, 2) <= OutputChecks::limitFor (driver, inputPeak),
             "output after a restore stays within the gains in force");

    const auto saved = driver.saveState();
    std::unique_ptr<juce::AudioProcessor> copy (createPluginFilter());
    // The driver is a temporary gone after this statement; copy keeps the restored values.
    PluginDriver (*copy).restoreState (saved.getData(), static_cast<int> (saved.getSize()));
    requireSameValues (*plugin, *copy);
}
