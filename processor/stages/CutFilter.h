#pragma once

#include "processor/ChannelFrames.h"
#include "processor/FilterLanes.h"
#include "processor/SmoothingStart.h"
#include "processor/stages/StateVariableSection.h"

#include <JuceHeader.h>

#include <atomic>
#include <initializer_list>
#include <vector>

// A second-order cut (high- or low-pass, Q 0.7071) over every channel of a
// buffer, whose cutoff glides linearly to a new target over 2 ms. The targets
// taken after prepare and before the first sample are not changes: the cutoff
// starts at the last of them, with no glide.
//
// The smoother advances once per sample position: during a glide every
// channel runs on the same cutoff at each sample. The filters are
// state-variable sections, which take a moving cutoff without releasing
// stored energy; one section runs up to four channels side by side in the
// lanes of its frames (see ChannelFrames), all on one coefficient set, each
// lane with its own state. Float holds their response at every rate from 8
// to 768 kHz.
//
// Threads: setTargetCutoff may be called from any thread. The target waits in
// a lock-free slot and the audio thread hands it to the smoother at the start
// of its next process, so it takes effect from the next sample the filter
// processes and, once the filter has processed a sample since prepare, starts
// a ramp from the value the smoother holds then (a target within rounding of
// the current one lets a running ramp go on). Targets posted between two
// process calls merge: the latest wins. Everything else belongs to the audio
// thread.
class CutFilter
{
public:
    using Response = StateVariableSection::Response;

    static constexpr float quality = 0.7071f;
    static constexpr float highestCutoff = 20000.0f;
    static constexpr float startCutoff = highestCutoff;
    static constexpr double rampSeconds = 0.002;

    explicit CutFilter (Response responseToUse);

    // Sizes the filters to max(1, numChannels), clears their state and puts
    // the cutoff at 20000 Hz until the first target arrives, which sets it at
    // once. Drops a target still waiting in the slot. A rate that is not
    // finite and positive is ignored (the previous one stays).
    void prepare (double newSampleRate, int numChannels);

    // Any thread. Owners pass targets already clamped to [20, 20000] Hz; a
    // value that is not finite is ignored.
    void setTargetCutoff (float hz) noexcept;

    // Filters the buffer in place. Channels beyond the prepared ones are left untouched.
    void process (juce::AudioBuffer<float>& buffer) noexcept;

    // first.process (buffer), then second.process (buffer). While neither
    // glides, every channel goes through both in one pass, a few samples per
    // filter in turn, so the filters' recurrences overlap; each filter still
    // sees the samples it would see on its own.
    static void processInSeries (CutFilter& first, CutFilter& second, juce::AudioBuffer<float>& buffer) noexcept;

    // For owners that run the filter together with other stages. beginBlock
    // takes a target posted since the last block; process does it too. While
    // the cutoff does not glide, filterSettled filters one group's frames (laid
    // out as ChannelFrames lays them) in place, exactly as process would.
    // endBlock then tells the filter what the block held, which ends the
    // start after prepare once a sample has gone through.
    void beginBlock() noexcept;
    void endBlock (int numSamples, int numChannels) noexcept { smoothingStart.blockProcessed (numSamples, numChannels); }
    bool glides() const noexcept;
    int getNumChannels() const noexcept { return frames.getNumChannels(); }
    void filterSettled (int group, FilterLanes::Frame* groupFrames, int numFrames) noexcept
    {
        jassert (! glides());
        filterFrames (group, groupFrames, numFrames);
    }

    // Rewrites the shared coefficient set for a cutoff. Cutoffs stay at or
    // below 0.45 x rate at rates up to 40 kHz, at or below 0.49 x rate above.
    void updateCoefficients (float hz) noexcept;

    // Audio thread: the cutoff the filters' coefficients were built for.
    float getCurrentCutoff() const noexcept { return currentCutoff; }

private:
    friend struct StageTestAccess;

    using Frame = FilterLanes::Frame;

    float designFrequency (float hz) const noexcept;
    static void filterSettledInTurns (std::initializer_list<CutFilter*> cuts, juce::AudioBuffer<float>& buffer) noexcept;
    void glideThrough (int numGroups, int numFrames) noexcept;
    void settleOn (float hz) noexcept;

    void filterFrames (int group, Frame* groupFrames, int numFrames) noexcept
    {
        auto& section = sections[(size_t) group];

        if (response == Response::highPass)
            section.process<Response::highPass> (coefficients, groupFrames, numFrames);
        else
            section.process<Response::lowPass> (coefficients, groupFrames, numFrames);
    }

    const Response response;
    float sampleRate = 44100.0f;
    float currentCutoff = startCutoff;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> cutoff;
    SmoothingStart smoothingStart;

    // One section per group of channels in ChannelFrames' layout.
    std::vector<StateVariableSection> sections;
    StateVariableSection::Coefficients coefficients {};
    ChannelFrames frames;

    // NaN means "no target waiting"; real targets are always finite.
    std::atomic<float> pendingTarget;

    static_assert (std::atomic<float>::is_always_lock_free, "the target slot must not hide a lock");
};
