#pragma once

#include <JuceHeader.h>

#include <algorithm>

// Two channels side by side in the lanes of one SIMD register: left in lane 0,
// right in lane 1, the other lanes silent. One JUCE IIR filter over such
// frames filters both channels with the same coefficients in one pass.
//
// Lane arithmetic is the scalar arithmetic in the same order, and JUCE's
// block processing of SIMD frames leaves out the snap to zero of its scalar
// block path, so each channel comes out sample for sample as processSample
// on a filter of its own would give it, only faster.
namespace StereoLanes
{
using Frame = juce::dsp::SIMDRegister<float>;
using Filter = juce::dsp::IIR::Filter<Frame>;

inline Frame frame (float left, float right) noexcept
{
    alignas (Frame) const float lanes[Frame::SIMDNumElements] { left, right };
    return Frame::fromRawArray (lanes);
}

inline float left (const Frame& frame) noexcept { return frame.get (0); }
inline float right (const Frame& frame) noexcept { return frame.get (1); }

inline void interleave (const float* left, const float* right, Frame* frames, int numFrames) noexcept
{
    for (int i = 0; i < numFrames; ++i)
        frames[i] = frame (left[i], right[i]);
}

inline void deinterleave (const Frame* frames, float* left, float* right, int numFrames) noexcept
{
    for (int i = 0; i < numFrames; ++i)
    {
        left[i] = StereoLanes::left (frames[i]);
        right[i] = StereoLanes::right (frames[i]);
    }
}

// Filters the frames in place, carrying the filter's state on from the call before.
inline void filter (Filter& filter, Frame* frames, int numFrames) noexcept
{
    Frame* const channels[] { frames };
    juce::dsp::AudioBlock<Frame> block (channels, 1, (size_t) numFrames);
    filter.process (juce::dsp::ProcessContextReplacing<Frame> (block));
}
// Filters a left channel and, unless it is null, a right one in place,
// through `scratch` (scratchFrames long) a slice at a time. Without a right
// channel, lane 1 stays silent.
inline void filterChannels (Filter& filter, float* left, float* right, int numSamples, Frame* scratch, int scratchFrames) noexcept
{
    for (int start = 0; start < numSamples; start += scratchFrames)
    {
        const auto length = std::min (scratchFrames, numSamples - start);

        for (int i = 0; i < length; ++i)
            scratch[i] = frame (left[start + i], right != nullptr ? right[start + i] : 0.0f);

        StereoLanes::filter (filter, scratch, length);

        for (int i = 0; i < length; ++i)
            left[start + i] = StereoLanes::left (scratch[i]);

        if (right != nullptr)
            for (int i = 0; i < length; ++i)
                right[start + i] = StereoLanes::right (scratch[i]);
    }
}
} // namespace StereoLanes
