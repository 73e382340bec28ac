#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <functional>
#include <vector>

// Plays a render as a DAW does: the blocks run on a thread of their own, the host's audio thread, while
// the calling thread, the message thread, keeps the message loop going. The automation's changes are
// made on the audio thread at the start of the first block at or after their time.
class Playback
{
public:
    struct Change
    {
        juce::AudioProcessorParameter* parameter = nullptr;
        float normalisedValue = 0.0f;
        juce::int64 sample = 0;
    };

    // Called on the audio thread for each block: its first sample and its length.
    using BlockFunction = std::function<void (int start, int length)>;

    Playback (juce::AudioPluginInstance& plugin, double sampleRate, int blockSize, std::vector<Change> automation);
    ~Playback();

    void play (int totalSamples, const BlockFunction& playBlock);

    // Keeps the plug-in running on silent blocks in real time, its transport stopped, as a DAW's engine
    // does between playbacks: what the plug-in reports from its message thread reaches the host.
    void idle (int milliseconds);

private:
    class TransportPlayHead : public juce::AudioPlayHead
    {
    public:
        explicit TransportPlayHead (double rate) : sampleRate (rate) {}

        juce::Optional<PositionInfo> getPosition() const override;
        void moveTo (juce::int64 sample, bool isPlaying) noexcept;

    private:
        const double sampleRate;
        std::atomic<juce::int64> position { 0 };
        std::atomic<bool> playing { false };
    };

    void runOnAudioThread (const std::function<void (const std::atomic<bool>& stop)>& work, int maxMilliseconds);
    void makeChangesDueBy (juce::int64 sample);
    void playSilence (const std::atomic<bool>& stop);

    juce::AudioPluginInstance& plugin;
    const double sampleRate;
    const int blockSize;
    std::vector<Change> automation;
    size_t nextChange = 0;
    TransportPlayHead playHead;
};
