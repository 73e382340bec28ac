/*
 * Defines fuzzSavedState, which builds a fresh plug-in per input, prepares it and runs noise until
 * its cut filters settle. It then restores the bytes as state and checks the values, one block of
 * output, and a save that restores to the same values on a second plug-in.
 */
#include "FuzzCheck.h"
#include "FuzzTargets.h"

#include "tests/reliability/HostileSignal.h"
#include "tests/reliability/OutputChecks.h"
#include "tests/reliability/PluginDriver.h"

#include "processor/ParameterTable.h"

#include <cmath>
#include <cstdint>
#include <memory>

namespace
{
void requireEveryValueInRange (const juce::AudioProcessor& plugin)
{
    for (int index = 0; index < numParameters; ++index)
    {
        const auto value = plugin.getParameters()[index]->getValue();
        require (std::isfinite (value) && value >= 0.0f && value <= 1.0f, "every restored value is finite and in range");
    }
}

void requireSameValues (const juce::AudioProcessor& original, const juce::AudioProcessor& copy)
{
    for (int index = 0; index < numParameters; ++index)
    {
        const auto difference = original.getParameters()[index]->getValue() - copy.getParameters()[index]->getValue();
        require (std::abs (difference) <= 1.0e-6f, "a saved state restores to exactly the values it was saved with");
    }
}
} // namespace

// Hands the bytes to the plug-in as a state a host saved, then checks that the plug-in still holds
// sane values, still renders sound, and saves a state that restores to the same values.
int fuzzSavedState (const std::uint8_t* data, std::size_t size)
{
    // Inputs over 1 MiB return at once without any check.
    if (size > (1u << 20))
        return 0;

    std::unique_ptr<juce::AudioProcessor> restored (createPluginFilter());
    PluginDriver driver (*restored);
    driver.prepare (48000.0, 512, 2);

    juce::AudioBuffer<float> block (2, 512);
    HostileSignal noise (HostileSignal::Kind::noise);
    // Shares block and noise by reference; returns the input peak, taken before processing
    // overwrites the block.
    const auto processNoise = [&] {
        noise.fill (block, 2);
        const auto inputPeak = OutputChecks::peakOf (block, 2);
        driver.process (block);
        return inputPeak;
    };
    // Renders noise until the driver no longer reports possible cut-filter glides, so the bound
    // checked after the restore is not met mid-glide.
    while (driver.cutFiltersMayBeGliding())
        processNoise();

    driver.restoreState (data, static_cast<int> (size));
    requireEveryValueInRange (*restored);

    const auto inputPeak = processNoise();
    require (OutputChecks::allFinite (block), "output after a restore is finite");
    require (OutputChecks::peakOf (block, 2) <= OutputChecks::limitFor (driver, inputPeak),
             "output after a restore stays within the gains in force");

    const auto saved = driver.saveState();
    std::unique_ptr<juce::AudioProcessor> reloaded (createPluginFilter());
    // The temporary driver only performs the restore; reloaded keeps the values.
    PluginDriver (*reloaded).restoreState (saved.getData(), static_cast<int> (saved.getSize()));
    requireSameValues (*restored, *reloaded);
    // Always 0: failures surface as BrokenPromise exceptions from require.
    return 0;
}
