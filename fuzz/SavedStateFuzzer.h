#pragma once

#include "tests/support/HostileSignal.h"
#include "tests/support/PluginDriver.h"

#include <cstddef>
#include <cstdint>
#include <memory>

// Hands each input to the plug-in as a state a host saved. The plug-in must then hold sane values,
// render bounded sound, and save a state that restores to the same values.
//
// Making and preparing a plug-in costs far more than a restore, so one prepared pair is kept across
// inputs: its parameters go back to their defaults before each input, so an input restores the same
// way whatever came before it, and the sound is held to the bound for any parameters, which allows
// for the glide from the previous input's settings. One input in endToEndEvery (the first included,
// so a single input replayed alone always gets it) also goes through fresh plug-ins, with the
// output held to the gains in force.
class SavedStateFuzzer
{
public:
    explicit SavedStateFuzzer (int endToEndEvery = 256);
    ~SavedStateFuzzer();

    void run (const std::uint8_t* data, std::size_t size);

private:
    void checkOnKeptPlugIns (const std::uint8_t* data, std::size_t size);
    static void checkOnFreshPlugIns (const std::uint8_t* data, std::size_t size);

    std::unique_ptr<juce::AudioProcessor> restored, reloaded;
    PluginDriver restoredDriver, reloadedDriver;
    juce::AudioBuffer<float> block;
    HostileSignal noise { HostileSignal::Kind::noise };
    int endToEndInterval;
    int inputsRun = 0;
};
