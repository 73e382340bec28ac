#include "processor/TailLength.h"
#include "processor/ParameterIDs.h"

namespace
{
constexpr double requiredFallDb = 90.0;

// The plate tank sets its loop gains for a fall of 60 dB per decay time over its
// four delay lines, but its all-passes lengthen every trip round the loop, the
// more the higher their feedback (the lower the diffusion), and most at the
// resonances where their group delay peaks: (1 + g) / (1 - g) times the mean.
// Renders of held tones and noise over the whole range of decay, size and
// diffusion fall 90 dB within decay x (base + perStretch x that peak ratio);
// the figures below allow 15 % more.
constexpr double fallPerDecayBase = 2.29;
constexpr double fallPerDecayPerStretch = 0.346;

// The feedback of the tank's decay all-passes: 0.85 at diffusion 0, falling
// by 0.95 % of that per percent of diffusion.
constexpr double maxAllpassFeedback = 0.85;
constexpr double feedbackFallPerPercent = 0.0095;

// Before its fall, the sound crosses the pre-delay and one trip round the tank,
// whose delays the room size scales from 5 % to 99 %.
constexpr double tankScaleAtNoSize = 0.05;
constexpr double tankScalePerPercent = 0.0094;
constexpr double tripSecondsAtFullScale = 0.7254;

// Air and Warmth raise the wet level by up to 12 dB each at 100 %.
constexpr float colourBoostDbPerPercent = 0.12f;

// Input and output gain at +24 dB, Air and Warmth at 100 %.
constexpr double maxLevelGainDb = 72.0;

// Within [low, high]; a value that is not a number counts as the one giving the longest tail.
double clamped (float value, double low, double high, double longest)
{
    return std::isnan (value) ? longest : juce::jlimit (low, high, (double) value);
}

double fallSecondsPerDecay (double diffusionPercent)
{
    const auto feedback = maxAllpassFeedback * (1.0 - feedbackFallPerPercent * diffusionPercent);
    const auto peakStretch = (1.0 + feedback) / (1.0 - feedback);
    return fallPerDecayBase + fallPerDecayPerStretch * peakStretch;
}
} // namespace

TailLength::TailLength (juce::AudioProcessorValueTreeState& state)
    : preDelay (state, ParamID::preDelay),
      decay (state, ParamID::decay),
      roomSize (state, ParamID::roomSize),
      diffusion (state, ParamID::diffusion),
      inputGain (state, ParamID::inputGain),
      outputGain (state, ParamID::outputGain),
      colorAir (state, ParamID::colorAir),
      colorWarmth (state, ParamID::colorWarmth)
{
}

double TailLength::seconds() const noexcept
{
    Settings settings;
    settings.preDelayMs = preDelay.get();
    settings.decaySeconds = decay.get();
    settings.roomSizePercent = roomSize.get();
    settings.diffusionPercent = diffusion.get();
    settings.levelGainDb = inputGain.get() + outputGain.get()
                         + (colorAir.get() + colorWarmth.get()) * colourBoostDbPerPercent;
    return secondsFor (settings);
}

double TailLength::secondsFor (const Settings& settings) noexcept
{
    const auto preDelaySeconds = clamped (settings.preDelayMs, 0.0, 250.0, 250.0) / 1000.0;
    const auto decaySeconds = clamped (settings.decaySeconds, 0.1, 12.0, 12.0);
    const auto roomSize = clamped (settings.roomSizePercent, 0.0, 100.0, 100.0);
    const auto diffusion = clamped (settings.diffusionPercent, 0.0, 100.0, 0.0);
    const auto levelGainDb = clamped (settings.levelGainDb, -requiredFallDb, maxLevelGainDb, maxLevelGainDb);

    const auto tripSeconds = (tankScaleAtNoSize + tankScalePerPercent * roomSize) * tripSecondsAtFullScale;
    const auto fallShare = (requiredFallDb + levelGainDb) / requiredFallDb;

    return preDelaySeconds + tripSeconds + decaySeconds * fallSecondsPerDecay (diffusion) * fallShare;
}
