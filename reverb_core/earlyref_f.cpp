#include "reverb_core/earlyref_f.h"

#include "reverb_core/core_utils.h"
#include "reverb_core/earlyref_presets.h"

#include <algorithm>
#include <cstdio>
#include <limits>
#include <new>
#include <utility>

namespace fv3
{
namespace
{

constexpr float constructionCrossDelayMs = 0.3f;
constexpr float crossDelayMs = 0.2f;
constexpr float crossAllpassDefaultHz = 750.0f;
constexpr float outputAllpassDefaultHz = 150.0f;
constexpr float bandAllpassDefaultOctaves = 4.0f;
constexpr float outputLowPassDefaultHz = 20000.0f;
constexpr float outputHighPassDefaultHz = 4.0f;
constexpr float defaultDryGain = 0.8f;
constexpr float defaultWetGain = 0.5f;
constexpr float defaultWidth = 0.2f;
// Room beyond the longest tap, so the truncated tap always lies inside its line.
constexpr float tapLineHeadroom = 10.0f;

// Samples each step of processStereo takes in one loop.
constexpr std::int32_t passLength = 64;

// Pushes `count` input samples into a tap line, as `count` steps would. The
// line moves backwards, so each stretch up to its start takes the samples in
// reverse order in one copy.
void pushChunk (delayline_f::Cursor& line, const float* x, std::int32_t count) noexcept
{
    while (count > 0)
    {
        if (line.index == 0)
            line.index = line.size;
        const std::int32_t stretch = std::min (count, line.index);
        std::reverse_copy (x, x + stretch, line.buffer + line.index - stretch);
        line.index -= stretch;
        x += stretch;
        count -= stretch;
    }
}

// The tap sums of the next `count` (at most passLength) input samples, worked
// out before they are pushed: sample s reads its tap at delay d from
// in[s - d] when s >= d, otherwise from the line, which still holds every
// older sample; either is what it would read right after its own push. Each
// sum adds its taps in list order, each read at its truncated delay; the
// samples go side by side, so the additions are vector ones.
void sumTaps (const delayline_f::Cursor& line, const float* in, std::int32_t count, const float* delays,
              const float* gains, std::int32_t numTaps, float* sums) noexcept
{
    // Lane j holds sample count - 1 - j, so the line is read forwards.
    float lanes[passLength] {};
    for (std::int32_t k = 0; k < numTaps; ++k)
    {
        const std::int32_t delay = static_cast<std::int32_t> (delays[k]);
        const float gain = gains[k];
        const std::int32_t fromInput = std::min (std::max (count - delay, std::int32_t { 0 }), count);
        for (std::int32_t j = 0; j < fromInput; ++j)
            lanes[j] += in[count - 1 - j - delay] * gain;

        // The first lane that reads the line finds the newest older sample
        // `delay - count + j` places behind the last push.
        std::int32_t position = line.index + delay - count + fromInput;
        if (position >= line.size)
            position -= line.size;
        for (std::int32_t j = fromInput; j < count;)
        {
            const std::int32_t n = std::min (count - j, line.size - position);
            const float* values = line.buffer + position;
            for (std::int32_t m = 0; m < n; ++m)
                lanes[j + m] += values[m] * gain;
            j += n;
            position = 0;
        }
    }
    for (std::int32_t i = 0; i < count; ++i)
        sums[i] = lanes[count - 1 - i];
}

// True when every delay, in samples at `rate`, is a number a tap line can
// hold: not NaN, not negative, and with the headroom within the int32 length.
bool fitsATapLine (const float* delays, std::int32_t count, float rate) noexcept
{
    constexpr double longestLine = std::numeric_limits<std::int32_t>::max();
    for (std::int32_t i = 0; i < count; ++i)
    {
        const float samples = rate * delays[i];
        if (! (samples >= 0.0f && static_cast<double> (samples) + tapLineHeadroom <= longestLine))
            return false;
    }
    return true;
}

// The length of a tap line for delays in seconds at `rate`: the longest
// delay in samples plus the headroom, truncated.
std::int32_t tapLineLength (const float* delays, std::int32_t count, float rate) noexcept
{
    float largest = 0.0f;
    for (std::int32_t i = 0; i < count; ++i)
        largest = std::max (largest, rate * delays[i]);
    return saturatingTruncate (largest + tapLineHeadroom);
}

const reflection_preset& presetOrFirst (std::int32_t n) noexcept
{
    const reflection_preset* preset = findReflectionPreset (n);
    return preset != nullptr ? *preset : *findReflectionPreset (0);
}

// Allocates n floats, reporting a failure with the unit's own line. A
// negative n cannot be obtained either (std::bad_array_new_length).
std::unique_ptr<float[]> allocateTapArray (std::int32_t n)
{
    try
    {
        return std::unique_ptr<float[]> (new float[static_cast<std::size_t> (n)]);
    }
    catch (const std::bad_alloc&)
    {
        std::fputs ("earlyref::loadReflection() bad_alloc\n", stderr);
        throw;
    }
}

} // namespace

earlyref_f::earlyref_f()
{
    setDryGain (defaultDryGain);
    setWetGain (defaultWetGain);
    width = defaultWidth;
    updateWetMix();

    setCrossDelayMs (constructionCrossDelayMs);
    setCrossAllpass (crossAllpassDefaultHz, bandAllpassDefaultOctaves);
    setOutputAllpass (outputAllpassDefaultHz, bandAllpassDefaultOctaves);

    selectReflectionPreset (0);

    setOutputLowPassHz (outputLowPassDefaultHz);
    setOutputHighPassHz (outputHighPassDefaultHz);

    resetState();
}

// The tap arrays are declared last, so they go first, then the filters,
// cross delays and tap lines in reverse order, then the base part.
earlyref_f::~earlyref_f() = default;

void earlyref_f::updateLengths()
{
    revbase_f::updateLengths();
    setCrossDelayMs (crossDelayMs);
    setCrossAllpass (crossAllpassHz, crossAllpassBandwidth);
    setOutputAllpass (outputAllpassHz, outputAllpassBandwidth);
    selectReflectionPreset (currentPreset);
}

void earlyref_f::resetState()
{
    revbase_f::resetState();
    tapLineL.zeroBuffer();
    tapLineR.zeroBuffer();
    crossDelayL.zeroBuffer();
    crossDelayR.zeroBuffer();
    crossAllpassR.zeroState();
    outputAllpassL.zeroState();
    crossAllpassL.zeroState();
    outputAllpassR.zeroState();
}

void earlyref_f::setCrossDelayMs (float ms)
{
    const float samples = ms * samplingRate / 1000.0f;
    crossDelaySamples = saturatingTruncate (samples);
    crossDelayR.setsize (crossDelaySamples);
    crossDelayL.setsize (crossDelaySamples);
}

void earlyref_f::setCrossAllpass (float hz, float bandwidth)
{
    crossAllpassHz = hz;
    crossAllpassBandwidth = bandwidth;
    crossAllpassR.setAllpass (hz, bandwidth, samplingRate);
    crossAllpassL.setAllpass (hz, bandwidth, samplingRate);
}

void earlyref_f::setOutputAllpass (float hz, float bandwidth)
{
    outputAllpassHz = hz;
    outputAllpassBandwidth = bandwidth;
    outputAllpassL.setAllpass (hz, bandwidth, samplingRate);
    outputAllpassR.setAllpass (hz, bandwidth, samplingRate);
}

void earlyref_f::setOutputLowPassHz (float hz)
{
    outputLowPassHz = clampToNyquist (hz);
    outputLowPassL.setLowPass (outputLowPassHz, samplingRate);
    outputLowPassR.setLowPass (outputLowPassHz, samplingRate);
}

void earlyref_f::setOutputHighPassHz (float hz)
{
    outputHighPassHz = clampToNyquist (hz);
    outputHighPassL.setHighPass (outputHighPassHz, samplingRate);
    outputHighPassR.setHighPass (outputHighPassHz, samplingRate);
}

void earlyref_f::selectReflectionPreset (std::int32_t n)
{
    const reflection_preset& preset = presetOrFirst (n);
    currentPreset = preset.number;
    loadReflection (preset.left.delays, preset.left.gains, preset.right.delays, preset.right.gains,
                    preset.left.count, preset.right.count);
}

void earlyref_f::loadReflection (const float* delaysL, const float* gainsL, const float* delaysR, const float* gainsR,
                                 std::int32_t countL, std::int32_t countR)
{
    // No list is loaded while this one loads, nor after it failed.
    tapCountL = tapCountR = 0;

    const float largestRate = getLargestScaledRate();
    if (! fitsATapLine (delaysL, countL, largestRate) || ! fitsATapLine (delaysR, countR, largestRate))
    {
        releaseReflections();
        std::fputs ("earlyref::loadReflection() invalid delay\n", stderr);
        return;
    }

    try
    {
        reserveTapArrays (countL, countR);
        tapLineL.reserve (tapLineLength (delaysL, countL, largestRate));
        tapLineR.reserve (tapLineLength (delaysR, countR, largestRate));
    }
    catch (const std::bad_alloc&)
    {
        releaseReflections();
        throw;
    }

    const float scaledRate = getScaledRate();
    for (std::int32_t i = 0; i < countL; ++i)
    {
        const auto tap = static_cast<std::size_t> (i);
        tapGainL[tap] = gainsL[i];
        tapDelayL[tap] = scaledRate * delaysL[i];
    }
    for (std::int32_t i = 0; i < countR; ++i)
    {
        const auto tap = static_cast<std::size_t> (i);
        tapGainR[tap] = gainsR[i];
        tapDelayR[tap] = scaledRate * delaysR[i];
    }
    tapLineL.setsize (tapLineLength (delaysL, countL, scaledRate));
    tapLineR.setsize (tapLineLength (delaysR, countR, scaledRate));
    tapCountL = countL;
    tapCountR = countR;

    resetState();
}

// A list no longer than the one before re-uses its arrays.
void earlyref_f::reserveTapArrays (std::int32_t countL, std::int32_t countR)
{
    const bool growL = countL > tapCapacityL;
    const bool growR = countR > tapCapacityR;
    if (growL)
        tapGainL = allocateTapArray (countL);
    if (growR)
        tapGainR = allocateTapArray (countR);
    if (growL)
        tapDelayL = allocateTapArray (countL);
    if (growR)
        tapDelayR = allocateTapArray (countR);
    tapCapacityL = std::max (tapCapacityL, countL);
    tapCapacityR = std::max (tapCapacityR, countR);
}

void earlyref_f::reserveBuffers()
{
    revbase_f::reserveBuffers();

    // The current set, at the largest scale; a set that does not fit is
    // refused when it is loaded.
    const reflection_preset& preset = presetOrFirst (currentPreset);
    const float largestRate = getLargestScaledRate();
    if (fitsATapLine (preset.left.delays, preset.left.count, largestRate)
        && fitsATapLine (preset.right.delays, preset.right.count, largestRate))
    {
        tapLineL.reserve (tapLineLength (preset.left.delays, preset.left.count, largestRate));
        tapLineR.reserve (tapLineLength (preset.right.delays, preset.right.count, largestRate));
    }
}

void earlyref_f::releaseReflections() noexcept
{
    // Released whenever held, also when only one side has taps, so no list
    // is ever left behind.
    tapGainL.reset();
    tapGainR.reset();
    tapDelayL.reset();
    tapDelayR.reset();
    tapCountL = tapCountR = 0;
    tapCapacityL = tapCapacityR = 0;
}

void earlyref_f::processStereo (const float* inL, const float* inR, float* outL, float* outR, std::int32_t n)
{
    if (n <= 0 || tapCountL == 0 || tapCountR == 0)
        return;

    // Hot state in locals for the block (the outputs could otherwise alias
    // the members in the compiler's eyes); written back at the end.
    delay_f::Cursor dryL (dryDelayL), dryR (dryDelayR);
    delay_f::Cursor wetL (wetDelayL), wetR (wetDelayR);
    delay_f::Cursor crossL (crossDelayL), crossR (crossDelayR);
    delayline_f::Cursor lineL (tapLineL), lineR (tapLineR);
    secondorder_f crossApR = crossAllpassR, crossApL = crossAllpassL;
    secondorder_f outApL = outputAllpassL, outApR = outputAllpassR;
    firstorder_f highL = outputHighPassL, highR = outputHighPassR;
    firstorder_f lowL = outputLowPassL, lowR = outputLowPassR;

    const float* const delaysL = tapDelayL.get();
    const float* const delaysR = tapDelayR.get();
    const float* const gainsL = tapGainL.get();
    const float* const gainsR = tapGainR.get();
    const std::int32_t countL = tapCountL;
    const std::int32_t countR = tapCountR;
    const float dry = dryGain;
    const float same = wet1;
    const float opposite = wet2;

    // Chunk by chunk, each step runs over the whole chunk before the next, so
    // each loop holds only its own few states. Every sample's arithmetic is
    // the same as when the steps are interleaved per sample.
    float wetLeft[passLength], wetRight[passLength], fromLeft[passLength], fromRight[passLength];

    for (std::int32_t chunk = 0; chunk < n; chunk += passLength)
    {
        const std::int32_t length = std::min (passLength, n - chunk);
        const float* left = inL + chunk;
        const float* right = inR + chunk;
        float* outLeft = outL + chunk;
        float* outRight = outR + chunk;

        sumTaps (lineL, left, length, delaysL, gainsL, countL, wetLeft);
        sumTaps (lineR, right, length, delaysR, gainsR, countR, wetRight);
        pushChunk (lineL, left, length);
        pushChunk (lineR, right, length);

        std::copy (left, left + length, outLeft);
        std::copy (right, right + length, outRight);
        dryL.stepInPlace (outLeft, length);
        dryR.stepInPlace (outRight, length);
        for (std::int32_t i = 0; i < length; ++i)
        {
            outLeft[i] = outLeft[i] * dry;
            outRight[i] = outRight[i] * dry;
        }
        wetL.stepInPlace (wetLeft, length);
        wetR.stepInPlace (wetRight, length);

        // The cross path carries the undelayed input too, without pre-delay.
        for (std::int32_t i = 0; i < length; ++i)
        {
            fromRight[i] = wetRight[i] + right[i];
            fromLeft[i] = wetLeft[i] + left[i];
        }
        crossR.stepInPlace (fromRight, length);
        crossL.stepInPlace (fromLeft, length);
        for (std::int32_t i = 0; i < length; ++i)
        {
            fromRight[i] = crossApR.processSample (fromRight[i]);
            fromLeft[i] = crossApL.processSample (fromLeft[i]);
        }

        for (std::int32_t i = 0; i < length; ++i)
        {
            fromRight[i] = outApL.processSample (fromRight[i] * opposite + wetLeft[i] * same);
            fromLeft[i] = outApR.processSample (wetRight[i] * same + fromLeft[i] * opposite);
        }

        for (std::int32_t i = 0; i < length; ++i)
        {
            outLeft[i] += lowL.processSample (highL.processSample (fromRight[i]));
            outRight[i] += lowR.processSample (highR.processSample (fromLeft[i]));
        }
    }

    dryL.storeTo (dryDelayL);
    dryR.storeTo (dryDelayR);
    wetL.storeTo (wetDelayL);
    wetR.storeTo (wetDelayR);
    crossL.storeTo (crossDelayL);
    crossR.storeTo (crossDelayR);
    lineL.storeTo (tapLineL);
    lineR.storeTo (tapLineR);
    crossAllpassR = crossApR;
    crossAllpassL = crossApL;
    outputAllpassL = outApL;
    outputAllpassR = outApR;
    outputHighPassL = highL;
    outputHighPassR = highR;
    outputLowPassL = lowL;
    outputLowPassR = lowR;
}

} // namespace fv3
