#pragma once

#include "tests/support/PluginDriver.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Plays each input as a host session: prepares, blocks, parameter changes, algorithm switches and
// state saves and restores. After every block whose input was finite, the output must be finite and
// within the gains in force, unless non-finite input came less than a second of audio before.
//
// A session starts with a prepare, which clears the plug-in's sound, so one plug-in is kept across
// inputs with its parameters set back to their defaults before each; a session on it plays a short
// stretch of audio. One input in endToEndEvery (the first included, so a single input replayed alone
// always gets it) also plays on a fresh plug-in for long enough to hear it recover from non-finite
// input.
class AudioPathFuzzer
{
public:
    explicit AudioPathFuzzer (int endToEndEvery = 128);
    ~AudioPathFuzzer();

    void run (const std::uint8_t* data, std::size_t size);

private:
    std::unique_ptr<juce::AudioProcessor> plugin;
    PluginDriver driver;
    int endToEndInterval;
    int inputsRun = 0;
};
