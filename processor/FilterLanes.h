#pragma once

#include <JuceHeader.h>

#include <algorithm>

// JUCE IIR filters run over SIMD frames instead of single samples. A frame
// carries one channel (in every lane) or several side by side (left in lane
// 0, right in lane 1; see ChannelFrames). Lane arithmetic is the scalar arithmetic in the same
// order, and JUCE's block processing of SIMD frames leaves out the snap to
// zero of its scalar block path, so a block filtered here comes out sample
// for sample as processSample would give it, with the filter's state held in
// registers for the whole block.
namespace FilterLanes
{
using Frame = juce::dsp::SIMDRegister<float>;
using Filter = juce::dsp::IIR::Filter<Frame>;

// Built in registers: a frame stored piecewise and loaded whole would stall on every sample.
inline Frame stereoFrame (float left, float right) noexcept
{
    const Frame::vSIMDType lanes { left, right, 0.0f, 0.0f };
    return Frame::fromNative (lanes);
}

inline float left (const Frame& frame) noexcept { return frame.get (0); }
inline float right (const Frame& frame) noexcept { return frame.get (1); }

// Filters the frames in place, carrying the filter's state on from the call before.
inline void filter (Filter& filter, Frame* frames, int numFrames) noexcept
{
    Frame* const channels[] { frames };
    juce::dsp::AudioBlock<Frame> block (channels, 1, (size_t) numFrames);
    filter.process (juce::dsp::ProcessContextReplacing<Frame> (block));
}

// Calls filterTurn (start, length) for consecutive turns of a few frames. A
// turn that runs several independent filters lets their recurrences overlap
// in the processor, where whole blocks one after another would wait on each
// filter's own recurrence.
template <typename FilterTurn>
void inTurns (int numFrames, FilterTurn&& filterTurn)
{
    constexpr int turnLength = 8;

    for (int start = 0; start < numFrames; start += turnLength)
        filterTurn (start, std::min (turnLength, numFrames - start));
}
} // namespace FilterLanes
