#pragma once

#include "reverb_core/delay_f.h"
#include "reverb_core/delayline_f.h"
#include "reverb_core/firstorder_f.h"
#include "reverb_core/revbase_f.h"
#include "reverb_core/secondorder_f.h"

#include <cstdint>
#include <memory>

namespace fv3
{

// Early reflections: each input feeds a tapped delay line whose taps (a
// built-in reflection set) sum to a sparse pattern of discrete echoes. The
// tap sums pass the base's pre-delay, are cross-fed to the other side through
// a short delay and a band all-pass, then shaped by a second band all-pass, a
// high-pass and a low-pass, and added to the dry input.
//
// The unit starts with reflection set 0 at 48000 Hz. Every rate or room-scale
// change reloads the set at the new scaled rate and clears the unit.
class earlyref_f : public revbase_f
{
public:
    earlyref_f();
    ~earlyref_f() override;

    // Re-derives the cross delays (0.2 ms) and the band all-passes for the
    // current rate and reloads the current reflection set. The output
    // low-pass and high-pass keep the coefficients of their last setter call.
    void updateLengths() override;

    // Clears the path delays, tap lines, cross delays and band all-passes;
    // the output low-pass and high-pass keep their state.
    void resetState() override;

    // Renders n samples; the outputs must not alias the inputs. With no
    // reflection set loaded nothing is written.
    void processStereo (const float* inL, const float* inR, float* outL, float* outR, std::int32_t n) override;

    void setCrossDelayMs (float ms);
    void setCrossAllpass (float hz, float bandwidth);
    void setOutputAllpass (float hz, float bandwidth);
    void setOutputLowPassHz (float hz);
    void setOutputHighPassHz (float hz);

    // Loads built-in set n (0, 1, 2, 11 to 22); any other number loads set 0.
    void selectReflectionPreset (std::int32_t n);

    // Loads a pair of tap lists (delays in seconds), sizes both tap lines
    // for the current scaled rate and resets the unit. The arrays and lines
    // are re-used when they have room (for the largest reserved scale too).
    // A list with a delay that is NaN, infinite, negative or too long for a
    // tap line is refused: reported on stderr, no list loaded. When the tap
    // arrays or a tap line cannot be allocated, reports it on stderr, leaves
    // no list loaded and rethrows std::bad_alloc.
    void loadReflection (const float* delaysL, const float* gainsL, const float* delaysR, const float* gainsR,
                         std::int32_t countL, std::int32_t countR);

    void releaseReflections() noexcept;

protected:
    delayline_f tapLineL;
    delayline_f tapLineR;
    delay_f crossDelayL;
    delay_f crossDelayR;
    secondorder_f crossAllpassR;
    secondorder_f outputAllpassL;
    secondorder_f crossAllpassL;
    secondorder_f outputAllpassR;
    firstorder_f outputLowPassL;
    firstorder_f outputLowPassR;
    firstorder_f outputHighPassL;
    firstorder_f outputHighPassR;
    std::int32_t currentPreset = 0;
    std::int32_t tapCountL = 0;
    std::int32_t tapCountR = 0;
    std::int32_t crossDelaySamples = 0;
    float crossAllpassHz = 0.0f;
    float crossAllpassBandwidth = 0.0f;
    float outputAllpassHz = 0.0f;
    float outputAllpassBandwidth = 0.0f;
    float outputLowPassHz = 0.0f;
    float outputHighPassHz = 0.0f;
    std::unique_ptr<float[]> tapGainL;
    std::unique_ptr<float[]> tapGainR;
    // Delays in samples at the scaled rate, unrounded; truncated at each read.
    std::unique_ptr<float[]> tapDelayL;
    std::unique_ptr<float[]> tapDelayR;
    // Length of the left and right arrays, at least the tap counts.
    std::int32_t tapCapacityL = 0;
    std::int32_t tapCapacityR = 0;

private:
    void reserveBuffers() override;
    void reserveTapArrays (std::int32_t countL, std::int32_t countR);
};

} // namespace fv3
