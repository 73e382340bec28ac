#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

// The built-in test signal: a short drum-like hit, then a stereo noise burst; the same samples on every run.
juce::AudioBuffer<float> makeDemoSignal (double sampleRate);
