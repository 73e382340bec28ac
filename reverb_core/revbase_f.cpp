/*
 * Holds the settings every reverb unit shares: sampling rate, room scale, wet and dry gains,
 * stereo width and a signed pre-delay. A rate or scale change takes effect only when it is finite
 * and positive. It then calls the unit's updateLengths and, while resetOnChange is set,
 * resetState. The pre-delay is kept both in milliseconds and in samples, and its sign chooses
 * whether the wet path or the dry path is delayed.
 */
#include "reverb_core/revbase_f.h"

#include "reverb_core/core_utils.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

namespace fv3
{

namespace
{
bool isUsableRate (float value)
{
    return std::isfinite (value) && value > 0.0f;
}
} // namespace

revbase_f::revbase_f()
{
    setWetGain (1.0f);
    setDryGain (1.0f);
    width = 1.0f;
    updateWetMix();
    setPathDelay (0);
}

// The path delays release themselves, wet right first, in reverse order of
// declaration.
revbase_f::~revbase_f() = default;

// Lengths are re-derived before the clear, so resetState acts on lines that are already sized for
// the new rate.
void revbase_f::setSamplingRate (float fs)
{
    if (! isUsableRate (fs))
        return;
    samplingRate = fs;
    updateLengths();
    if (resetOnChange)
        resetState();
}

float revbase_f::getSamplingRate() const
{
    return samplingRate;
}

float revbase_f::getProcessingRate() const
{
    return getSamplingRate();
}

void revbase_f::setRoomScale (float scale)
{
    if (! isUsableRate (scale))
        return;
    roomScale = scale;
    updateLengths();
    if (resetOnChange)
        resetState();
}

float revbase_f::getRoomScale() const
{
    return roomScale;
}

float revbase_f::getScaledRate() const
{
    return getSamplingRate() * getRoomScale();
}

// Records the largest room scale and pre-delay and reserves at once. reserveBuffers then uses the
// larger of the current and the recorded pre-delay.
void revbase_f::reserveForLargest (float scale, float ms)
{
    largestRoomScale = scale;
    largestPreDelayMs = ms;
    reserveBuffers();
}

// Re-applies the stored pre-delay in milliseconds, so its sample count follows the new rate: 10 ms
// is 480 samples at 48000 Hz and 960 at 96000 Hz.
void revbase_f::updateLengths()
{
    reserveBuffers();
    setPreDelayMs (getPreDelayMs());
}

// Only a positive pre-delay, the wet side, gets room ahead.
void revbase_f::reserveBuffers()
{
    const std::int32_t samples = pathDelaySamples (std::max (preDelayMs, largestPreDelayMs));
    wetDelayL.reserve (samples);
    wetDelayR.reserve (samples);
}

float revbase_f::getLargestScaledRate() const noexcept
{
    return getSamplingRate() * std::max (getRoomScale(), largestRoomScale);
}

void revbase_f::setAuxMode (std::int32_t mode)
{
    auxMode = mode;
}

std::int32_t revbase_f::getAuxMode() const
{
    return auxMode;
}

// A positive n delays only the wet path by n samples; a negative n delays only the dry path by -n.
// preDelayMs is recomputed from n, so a millisecond value loses its fraction of a sample: 10.01 ms
// at 48000 Hz gives 480.48, truncated to 480, which is stored back as 10 ms.
void revbase_f::setPathDelay (std::int32_t n)
{
    pathDelayLength = n;
    preDelayMs = static_cast<float> (n) * 1000.0f / samplingRate;
    // -n would overflow for the most negative value.
    const std::int32_t dryLength = n >= 0 ? 0
                                   : (n == std::numeric_limits<std::int32_t>::min() ? std::numeric_limits<std::int32_t>::max() : -n);
    const std::int32_t wetLength = n >= 0 ? n : 0;
    dryDelayL.setsize (dryLength);
    dryDelayR.setsize (dryLength);
    wetDelayL.setsize (wetLength);
    wetDelayR.setsize (wetLength);
}

std::int32_t revbase_f::getPathDelay() const
{
    return pathDelayLength;
}

void revbase_f::setPreDelayMs (float ms)
{
    // A NaN or infinite pre-delay becomes 0 ms, which delays neither path.
    if (! std::isfinite (ms))
        ms = 0.0f;
    preDelayMs = ms;
    setPathDelay (pathDelaySamples (ms));
}

std::int32_t revbase_f::pathDelaySamples (float ms) const
{
    return saturatingTruncate (static_cast<double> (ms * samplingRate) / 1000.0);
}

float revbase_f::getPreDelayMs() const
{
    return preDelayMs;
}

std::int32_t revbase_f::getLatencyLength() const
{
    return 0;
}

// Only the four path delays are zeroed here.
void revbase_f::resetState()
{
    dryDelayL.zeroBuffer();
    dryDelayR.zeroBuffer();
    wetDelayL.zeroBuffer();
    wetDelayR.zeroBuffer();
}

void revbase_f::setWetDb (float db)
{
    wetDb = db;
    wetGain = dbToGain (db);
    updateWetMix();
}

float revbase_f::getWetDb() const
{
    return wetDb;
}

void revbase_f::setWetGain (float gain)
{
    wetGain = gain;
    // A fixed stand-in instead of the logarithm of 0.
    wetDb = gain == 0.0f ? 2.0f : gainToDb (gain);
    updateWetMix();
}

float revbase_f::getWetGain() const
{
    return wetGain;
}

void revbase_f::setDryDb (float db)
{
    dryDb = db;
    dryGain = dbToGain (db);
}

float revbase_f::getDryDb() const
{
    return dryDb;
}

void revbase_f::setDryGain (float gain)
{
    dryGain = gain;
    dryDb = gain == 0.0f ? 2.0f : gainToDb (gain);
}

float revbase_f::getDryGain() const
{
    return dryGain;
}

void revbase_f::setStereoWidth (float w)
{
    width = w;
    updateWetMix();
}

float revbase_f::getStereoWidth() const
{
    return width;
}

void revbase_f::setPrimeLengths (bool enable)
{
    primeLengths = enable;
}

bool revbase_f::getPrimeLengths() const
{
    return primeLengths;
}

void revbase_f::setResetOnChange (bool enable)
{
    resetOnChange = enable;
}

bool revbase_f::getResetOnChange() const
{
    return resetOnChange;
}

void revbase_f::printSettings() const
{
    std::fprintf (stderr, "*** revbase config ***\n");
    std::fprintf (stderr, "Fs = %f[Hz]\n", static_cast<double> (samplingRate));
    std::fprintf (stderr, "Wet %f Dry %f Width %f\n", static_cast<double> (wetGain), static_cast<double> (dryGain), static_cast<double> (width));
}

// With width 1, wet1 equals wetGain and wet2 is 0. With width 0, both are 0.5 × wetGain. With
// width 0.5, they are 0.75 and 0.25 of wetGain.
void revbase_f::updateWetMix()
{
    wet1 = (width * 0.5f + 0.5f) * wetGain;
    wet2 = (1.0f - width) * 0.5f * wetGain;
}

float revbase_f::clampToNyquist (float f) const
{
    const float nyquist = getProcessingRate() * 0.5f;
    if (f < 0.0f)
        return 0.0f;
    if (f > nyquist)
        return nyquist;
    return f;
}

// Truncates base × factor and never returns less than 1: 100 × 1.5 gives 150, while 0.4 × 1 gives
// 1.
std::int32_t revbase_f::scaledLength (float base, float factor) const
{
    const std::int32_t n = saturatingTruncate (static_cast<double> (base * factor));
    return n <= 0 ? 1 : n;
}

std::int32_t revbase_f::scaledLength (std::int32_t base, float factor) const
{
    return scaledLength (static_cast<float> (base), factor);
}

// The length passes through nextPrimeLength only while primeLengths is set.
std::int32_t revbase_f::primeScaledLength (float base, float factor) const
{
    const std::int32_t n = scaledLength (base, factor);
    return primeLengths ? nextPrimeLength (n) : n;
}

std::int32_t revbase_f::primeScaledLength (std::int32_t base, float factor) const
{
    return primeScaledLength (static_cast<float> (base), factor);
}

} // namespace fv3
