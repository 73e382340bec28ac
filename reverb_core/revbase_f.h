#pragma once

#include "reverb_core/delay_f.h"

#include <cstdint>

namespace fv3
{

// Common base of the reverb units: sampling rate and room scale, the path
// delay (pre-delay) on the wet or the dry side, wet/dry gains and stereo
// width, and the length rules. Calls between the operations go through the
// virtual table so a unit's overrides apply inside the base's operations.
class revbase_f
{
public:
    revbase_f();
    virtual ~revbase_f();

    revbase_f (const revbase_f&) = delete;
    revbase_f& operator= (const revbase_f&) = delete;

    // The two setters ignore values that are not finite and positive; a
    // stored value re-derives the lengths (and resets when resetOnChange).
    virtual void setSamplingRate (float fs);
    virtual float getSamplingRate() const;
    virtual float getProcessingRate() const;
    virtual void setRoomScale (float scale);
    virtual float getRoomScale() const;
    virtual float getScaledRate() const;

    // Every buffer gets room for any room scale up to `roomScale` and any
    // pre-delay up to `preDelayMs`, now and at every later rate change, so
    // that setRoomScale and setPreDelayMs within them re-use the buffers
    // instead of allocating. An allocation failure is passed on.
    virtual void reserveForLargest (float roomScale, float preDelayMs);

    // Gives every buffer its room for the current rate (reserveBuffers), then
    // re-derives the lengths.
    virtual void updateLengths();

    virtual void setAuxMode (std::int32_t mode);
    virtual std::int32_t getAuxMode() const;

    // Positive n delays the wet path, negative n the dry path.
    virtual void setPathDelay (std::int32_t n);
    virtual std::int32_t getPathDelay() const;

    // Stored as a whole number of samples at the current rate; a non-finite
    // ms counts as 0.
    virtual void setPreDelayMs (float ms);
    virtual float getPreDelayMs() const;

    virtual std::int32_t getLatencyLength() const;
    virtual void resetState();

    // Renders n samples; the outputs must not alias the inputs.
    virtual void processStereo (const float* inL, const float* inR, float* outL, float* outR, std::int32_t n) = 0;

    virtual void setWetDb (float db);
    virtual float getWetDb() const;
    virtual void setWetGain (float gain);
    virtual float getWetGain() const;
    virtual void setDryDb (float db);
    virtual float getDryDb() const;
    virtual void setDryGain (float gain);
    virtual float getDryGain() const;
    virtual void setStereoWidth (float w);
    virtual float getStereoWidth() const;
    virtual void setPrimeLengths (bool enable);
    virtual bool getPrimeLengths() const;
    virtual void setResetOnChange (bool enable);
    virtual bool getResetOnChange() const;

    // Diagnostic dump of rate and mix to stderr.
    virtual void printSettings() const;

    virtual void updateWetMix();

    // f limited to [0, processing rate / 2].
    virtual float clampToNyquist (float f) const;

    // trunc (base x factor), at least 1.
    virtual std::int32_t scaledLength (float base, float factor) const;
    virtual std::int32_t scaledLength (std::int32_t base, float factor) const;

    // scaledLength raised to the next prime length when primeLengths is set.
    virtual std::int32_t primeScaledLength (float base, float factor) const;
    virtual std::int32_t primeScaledLength (std::int32_t base, float factor) const;

protected:
    // Room for the larger of the current and the largest sizes at the current
    // rate, made before any length changes; a unit adds its own buffers.
    virtual void reserveBuffers();

    // The scaled rate the buffers are sized for: with the current room scale
    // or, when larger, the largest reserved.
    float getLargestScaledRate() const noexcept;

    // A pre-delay in whole samples at the current rate.
    std::int32_t pathDelaySamples (float ms) const;

    std::int32_t pathDelayLength = 0;
    delay_f dryDelayL;
    delay_f dryDelayR;
    delay_f wetDelayL;
    delay_f wetDelayR;
    float samplingRate = 48000.0f;
    float roomScale = 1.0f;
    float largestRoomScale = 0.0f;
    float preDelayMs = 0.0f;
    float largestPreDelayMs = 0.0f;
    float wetDb = 0.0f;
    float wetGain = 1.0f;
    float wet1 = 1.0f;
    float wet2 = 0.0f;
    float dryDb = 0.0f;
    float dryGain = 1.0f;
    float width = 1.0f;
    bool primeLengths = true;
    bool resetOnChange = false;
    std::int32_t auxMode = 0;
};

} // namespace fv3
