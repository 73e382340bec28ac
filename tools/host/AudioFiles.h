#pragma once

#include <juce_audio_formats/juce_audio_formats.h>

struct AudioClip
{
    juce::AudioBuffer<float> samples;
    double sampleRate = 0.0;
};

// Any file JUCE's basic formats read (WAV, AIFF); at most two channels.
AudioClip readAudioFile (const juce::File& file);

// Replaces the file (and creates its folder) with a 32-bit float WAV.
void writeFloatWav (const juce::File& file, const AudioClip& clip);
