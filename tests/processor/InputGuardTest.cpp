#include "ProcessorTestSupport.h"

#include "processor/ParameterIDs.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ProcessorTestSupport;

namespace
{
// Noise, then a 10 ms burst of `burstValue` on both channels, a second for the tail, then noise again.
juce::AudioBuffer<float> noiseWithBurst (double sampleRate, float burstValue)
{
    const auto burstStart = (int) (0.25 * sampleRate);
    const auto burstLength = (int) (0.01 * sampleRate);
    const auto tailEnd = burstStart + burstLength + (int) sampleRate;

    auto signal = stereoNoise (tailEnd + (int) (0.5 * sampleRate));
    for (int channel = 0; channel < 2; ++channel)
    {
        for (int i = burstStart; i < burstStart + burstLength; ++i)
            signal.setSample (channel, i, burstValue);
        for (int i = burstStart + burstLength; i < tailEnd; ++i)
            signal.setSample (channel, i, 0.0f);
    }
    return signal;
}
} // namespace

// A sample far beyond any audio level overflows inside the reverb and stays
// there; the chain hears silence in its place, while loud but real audio passes.
TEST (ProcessorInput, SamplesFarBeyondAnyAudioLevelAreHeardAsSilence)
{
    const struct
    {
        const char* name;
        float value;
        bool silenced;
    } cases[] = {
        { "near the float limit", 1.7e38f, true },
        { "minus the float limit", -std::numeric_limits<float>::max(), true },
        { "just beyond +120 dBFS", 1.1e6f, true },
        { "+120 dBFS", 1.0e6f, false },
        { "+40 dBFS", -100.0f, false },
    };

    constexpr double rate = 48000.0;
    for (const auto& c : cases)
    {
        auto withBurst = makePrepared (rate, 512);
        auto withSilence = makePrepared (rate, 512);
        for (auto* processor : { withBurst.get(), withSilence.get() })
            setPlainValue (*processor, ParamID::inputGain, 24.0f);

        const auto output = render (*withBurst, noiseWithBurst (rate, c.value), 512);
        const auto expected = render (*withSilence, noiseWithBurst (rate, 0.0f), 512);

        EXPECT_TRUE (allFinite (output)) << c.name;
        EXPECT_EQ (identical (output, expected), c.silenced) << c.name;
    }
}
