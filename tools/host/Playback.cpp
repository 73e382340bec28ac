/*
 * Runs a plug-in's blocks on a separate thread while the calling thread pumps the JUCE message
 * loop in 10 ms slices, so work the plug-in hands to its message thread is served meanwhile. The
 * constructor sorts the automation by sample and installs the play head, which the destructor
 * removes. play applies due changes and moves the play head before each block, then stops the
 * transport at the end. idle instead feeds silent blocks at about real time until its time limit
 * asks it to stop.
 */
#include "Playback.h"

#include <algorithm>
#include <thread>

namespace
{
constexpr int messageSliceMilliseconds = 10;
} // namespace

juce::Optional<juce::AudioPlayHead::PositionInfo> Playback::TransportPlayHead::getPosition() const
{
    PositionInfo info;
    const auto sample = position.load();
    info.setIsPlaying (playing.load());
    info.setTimeInSamples (sample);
    info.setTimeInSeconds (static_cast<double> (sample) / sampleRate);
    return info;
}

void Playback::TransportPlayHead::moveTo (juce::int64 sample, bool isPlaying) noexcept
{
    position = sample;
    playing = isPlaying;
}

Playback::Playback (juce::AudioPluginInstance& pluginToPlay, double rate, int samplesPerBlock,
                    std::vector<Change> changes)
    : plugin (pluginToPlay),
      sampleRate (rate),
      blockSize (samplesPerBlock),
      automation (std::move (changes)),
      playHead (rate)
{
    // A stable sort keeps changes with the same sample in their given order, so the later of the
    // two is the value that stays.
    std::stable_sort (automation.begin(), automation.end(),
                      [] (const Change& a, const Change& b) { return a.sample < b.sample; });
    plugin.setPlayHead (&playHead);
}

Playback::~Playback()
{
    plugin.setPlayHead (nullptr);
}

void Playback::play (int totalSamples, const BlockFunction& playBlock)
{
    runOnAudioThread ([&] (const std::atomic<bool>&)
    {
        for (int start = 0; start < totalSamples; start += blockSize)
        {
            // With blocks of 64, a change at sample 100 is first due at start 128 and is made
            // before that block runs.
            makeChangesDueBy (start);
            playHead.moveTo (start, true);
            // The last block is shortened to what remains: 1000 samples in blocks of 256 end with
            // a block of 232.
            playBlock (start, std::min (blockSize, totalSamples - start));
        }

        playHead.moveTo (totalSamples, false);
    }, -1);
}

void Playback::idle (int milliseconds)
{
    runOnAudioThread ([this] (const std::atomic<bool>& stop) { playSilence (stop); }, milliseconds);
}

// The message loop runs on this thread until the work is done or, when maxMilliseconds is not negative,
// until that time has passed and the work has been told to stop.
void Playback::runOnAudioThread (const std::function<void (const std::atomic<bool>& stop)>& work, int maxMilliseconds)
{
    std::atomic<bool> stop { false };
    std::atomic<bool> done { false };
    std::thread audioThread ([&]
    {
        work (stop);
        done = true;
    });

    // A negative limit gives an unused end time, since the loop then waits only for the work to
    // finish.
    const auto end = juce::Time::getMillisecondCounter() + static_cast<juce::uint32> (std::max (0, maxMilliseconds));

    while (! done)
    {
        juce::MessageManager::getInstance()->runDispatchLoopUntil (messageSliceMilliseconds);
        // Setting stop is only a request; messages keep being pumped until the work notices it and
        // returns.
        stop = maxMilliseconds >= 0 && juce::Time::getMillisecondCounter() >= end;
    }

    audioThread.join();
}

void Playback::makeChangesDueBy (juce::int64 sample)
{
    for (; nextChange < automation.size() && automation[nextChange].sample <= sample; ++nextChange)
        automation[nextChange].parameter->setValueNotifyingHost (automation[nextChange].normalisedValue);
}

void Playback::playSilence (const std::atomic<bool>& stop)
{
    const auto channels = std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());
    // Each silent block is followed by a sleep of its own length, so 512 samples at 48000 Hz sleep
    // 11 ms. The sleep is never shorter than 1 ms.
    const auto blockMilliseconds = std::max (1, juce::roundToInt (1000.0 * blockSize / sampleRate));
    juce::AudioBuffer<float> silence (channels, blockSize);
    juce::MidiBuffer midi;

    while (! stop)
    {
        silence.clear();
        plugin.processBlock (silence, midi);
        midi.clear();
        std::this_thread::sleep_for (std::chrono::milliseconds (blockMilliseconds));
    }
}
