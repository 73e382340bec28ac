/*
 * Drives the plug-in end to end as a host would, measuring the energy of its output. For each
 * algorithm at common rates, a tail must follow an impulse and a noise burst, every sample must
 * stay finite, and the tail must fade. A longer decay setting must also keep far more of the tail
 * a second later. The render helper feeds HostileSignal blocks through PluginDriver, sums the
 * squared output and updates one allFinite flag that persists across every call in a test.
 */
#include "PluginUnderTest.h"

#include "tests/support/HostileSignal.h"
#include "tests/support/OutputChecks.h"
#include "tests/support/PluginDriver.h"

#include "processor/ParameterIDs.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

namespace
{
constexpr int blockSize = 512;

// Renders a session as a user would hear it: an impulse, a noise burst, then the tail in silence.
class EndToEndRender : public ::testing::Test
{
protected:
    std::unique_ptr<juce::AudioProcessor> plugin = createPluginUnderTest();
    PluginDriver driver { *plugin, pluginIsLoadedAsVst3 };
    juce::AudioBuffer<float> block { 2, blockSize };

    // Energy of the output over the given seconds of the signal; false in allFinite when any
    // sample was not finite.
    double render (HostileSignal::Kind kind, double seconds)
    {
        // Each call starts a new signal with the same seed, so repeated excitations are identical.
        HostileSignal signal (kind, 7);
        double energy = 0.0;
        for (auto left = juce::roundToInt (seconds * driver.sampleRate()); left > 0; left -= blockSize)
        {
            // The last block is shortened to what remains. For example, 0.25 s at 44100 Hz is
            // 11025 samples, which gives 21 full blocks and then one of 273.
            block.setSize (2, juce::jmin (left, blockSize), false, false, true);
            signal.fill (block, 2);
            driver.process (block);
            allFinite = allFinite && OutputChecks::allFinite (block);
            for (int channel = 0; channel < 2; ++channel)
                for (int i = 0; i < block.getNumSamples(); ++i)
                    energy += juce::square (static_cast<double> (block.getSample (channel, i)));
        }
        return energy;
    }

    void excite()
    {
        render (HostileSignal::Kind::impulse, 0.25);
        render (HostileSignal::Kind::noise, 0.1);
    }

    // Once any render sees a non-finite sample, this flag stays false for the rest of the test.
    bool allFinite = true;
};
} // namespace

TEST_F (EndToEndRender, EveryAlgorithmAtCommonRatesAnswersWithAFiniteDecayingTail)
{
    for (const auto rate : { 44100.0, 48000.0, 96000.0 })
    {
        driver.prepare (rate, blockSize, 2);

        for (int algorithm = 0; algorithm < numAlgorithms; ++algorithm)
        {
            driver.setAlgorithm (algorithm);
            excite();
            // The first and last half seconds of silence are compared, with one second skipped
            // between them.
            const auto early = render (HostileSignal::Kind::silence, 0.5);
            render (HostileSignal::Kind::silence, 1.0);
            const auto late = render (HostileSignal::Kind::silence, 0.5);

            EXPECT_TRUE (allFinite) << "algorithm " << algorithm << " at " << rate << " Hz";
            EXPECT_GT (early, 0.0) << "algorithm " << algorithm << " at " << rate << " Hz";
            EXPECT_LT (late, early) << "algorithm " << algorithm << " at " << rate << " Hz";
        }
    }
}

TEST_F (EndToEndRender, ALongerDecayGivesALongerTail)
{
    driver.prepare (48000.0, blockSize, 2);

    // How much of the tail's first half second is still there a second later.
    const auto tailKeptFor = [this] (float decaySeconds) {
        driver.setAlgorithm (0);
        driver.setPlainValue (ParamID::decay, decaySeconds);
        excite();
        const auto early = render (HostileSignal::Kind::silence, 0.5);
        render (HostileSignal::Kind::silence, 0.5);
        // This divides the energy of the third half second of silence by the energy of the first.
        return render (HostileSignal::Kind::silence, 0.5) / early;
    };

    const auto shortTail = tailKeptFor (1.0f);
    const auto longTail = tailKeptFor (4.0f);
    EXPECT_TRUE (allFinite);
    // A 4 s decay must keep over ten times the share that a 1 s decay keeps.
    EXPECT_GT (longTail, 10.0 * shortTail);
}
