#pragma once

#include "processor/ChannelFrames.h"
#include "processor/FilterLanes.h"

#include <JuceHeader.h>

#include <array>
#include <atomic>
#include <initializer_list>
#include <vector>

// A second-order cut (high- or low-pass, Q 0.7071) over every channel of a
// buffer, whose cutoff glides linearly to a new target over 2 ms.
//
// The smoother advances once per sample of each channel and runs on from one
// channel into the next, so during a glide channel 0 takes the first steps of
// the ramp and later channels the rest. All channel filters share one
// coefficient set; each keeps its own state.
//
// Above 100 kHz the coefficients and the filter state are double. Float
// coefficients hold a 20 Hz cut's poles, whose distance from z = 1 sets the
// cutoff, ever less exactly as the rate rises: within 5 % of the design for
// every cutoff from 20 to 21 Hz up to 100 kHz, 13 % off at 176.4 kHz, and from
// 352.8 kHz on a pole lands on or beyond z = 1, a DC integrator.
//
// Threads: setTargetCutoff may be called from any thread. The target waits in
// a lock-free slot and the audio thread hands it to the smoother at the start
// of its next process, so it takes effect from the next sample the filter
// processes and starts a ramp from the value the smoother holds then (a target
// within rounding of the current one lets a running ramp go on). Targets
// posted between two process calls merge: the latest wins. Everything else
// belongs to the audio thread.
class CutFilter
{
public:
    template <typename Sample>
    using CoefficientMaker = std::array<Sample, 6> (*) (double sampleRate, Sample frequency, Sample q);

    // The same design in either precision.
    struct Design
    {
        CoefficientMaker<float> single;
        CoefficientMaker<double> precise;
    };

    static constexpr float quality = 0.7071f;
    static constexpr float highestCutoff = 20000.0f;
    static constexpr float startCutoff = highestCutoff;
    static constexpr double rampSeconds = 0.002;
    static constexpr double highestSinglePrecisionRate = 100000.0;

    explicit CutFilter (Design designToUse);

    // Sizes the filters to max(1, numChannels) in the precision the rate
    // needs, clears their state and starts again at 20000 Hz with no ramp.
    // Drops a target still waiting in the slot. A rate that is not finite and
    // positive is ignored (the previous one stays).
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
    // the cutoff does not glide, filterSettled filters one channel's frames
    // (the channel in lane 0) in place, exactly as process would.
    void beginBlock() noexcept;
    bool glides() const noexcept;
    int getNumChannels() const noexcept { return (int) filters.size(); }
    void filterSettled (int channel, FilterLanes::Frame* channelFrames, int numFrames) noexcept
    {
        jassert (! glides());
        filterFrames (channel, channelFrames, numFrames);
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
    void filterChannel (int channel, Frame* frames, int numFrames) noexcept;

    void filterFrames (int channel, Frame* channelFrames, int numFrames) noexcept
    {
        if (precise)
            FilterLanes::filter (preciseFilters[(size_t) channel], channelFrames, numFrames);
        else
            FilterLanes::filter (filters[(size_t) channel], channelFrames, numFrames);
    }

    float sampleRate = 44100.0f;
    float currentCutoff = startCutoff;
    juce::SmoothedValue<float, juce::ValueSmoothingTypes::Linear> cutoff;

    // One filter per channel, each carrying its channel in the lanes of SIMD
    // frames; in double precision, one of preciseFilters per channel instead.
    bool precise = false;
    std::vector<FilterLanes::Filter> filters;
    std::vector<FilterLanes::PreciseFilter> preciseFilters;
    ChannelFrames frames;

    const Design design;
    const juce::dsp::IIR::Coefficients<float>::Ptr sharedCoefficients;
    const juce::dsp::IIR::Coefficients<double>::Ptr preciseCoefficients;

    // NaN means "no target waiting"; real targets are always finite.
    std::atomic<float> pendingTarget;

    static_assert (std::atomic<float>::is_always_lock_free, "the target slot must not hide a lock");
};
