#pragma once

#include "reverb_core/allpass_f.h"
#include "reverb_core/allpassm_f.h"
#include "reverb_core/dcblock_f.h"
#include "reverb_core/delay_f.h"
#include "reverb_core/firstorder_f.h"
#include "reverb_core/fractalnoise_f.h"
#include "reverb_core/quadosc_f.h"
#include "reverb_core/revbase_f.h"

#include <cstdint>

namespace fv3
{

// The plate tank: a figure-of-eight reverberator. The mono sum of the input
// is DC-cut, low-passed and diffused by four all-passes, then feeds two
// cross-coupled halves (modulated all-pass, long delay, damping low-pass,
// plain all-pass, long delay). Seven signed taps into the tank buffers form
// each output channel.
//
// Delay lengths and output taps scale with the sampling rate times the room
// scale; filters, LFOs, the decay gain and the modulation span follow the
// plain sampling rate. No buffer has a length until setSamplingRate or
// setRoomScale has run; until then processStereo writes nothing.
class strev_f : public revbase_f
{
public:
    strev_f();
    ~strev_f() override;

    // Re-derives every length and tap offset from the rates and re-applies
    // every setting. Every buffer gets its room before any length changes,
    // so an allocation failure leaves the tank as it was (writing nothing
    // while it has no buffers yet) and is passed on.
    void updateLengths() override;

    // Clears every buffer and filter state, restarts both LFOs at phase 0 and
    // the noise source; settings, coefficients and lengths stay.
    void resetState() override;

    void processStereo (const float* inL, const float* inR, float* outL, float* outR, std::int32_t count) override;

    // Time for a 60 dB fall, seconds. Sets the loop gain and, while automatic
    // decay diffusion is on, the modulated all-passes' diffusion too.
    void setDecayTime (float seconds);
    float getDecayTime() const { return decayTime; }

    // The five filter frequencies (DC cut, input, tank and output damping,
    // LFO smoothing) are kept as given and limited to [0, rate / 2] only where
    // their coefficients are made, so a stay at a low rate does not lower them
    // for good.
    void setDcCutHz (float hz);
    float getDcCutHz() const { return dcCutHz; }

    // Diffusions are stored as given; the all-passes take them as coefficients.
    void setInputDiffusion1 (float diffusion);
    float getInputDiffusion1() const { return inputDiffusion1; }
    void setInputDiffusion2 (float diffusion);
    float getInputDiffusion2() const { return inputDiffusion2; }
    void setDecayDiffusion1 (float diffusion);
    float getDecayDiffusion1() const { return decayDiffusion1; }
    void setDecayDiffusion2 (float diffusion);
    float getDecayDiffusion2() const { return decayDiffusion2; }

    void setInputDampingHz (float hz);
    float getInputDampingHz() const { return inputDampingHz; }
    void setTankDampingHz (float hz);
    float getTankDampingHz() const { return tankDampingHz; }
    void setOutputDampingHz (float hz);
    float getOutputDampingHz() const { return outputDampingHz; }

    // Frequency of the first LFO; the second runs lfoSpread Hz faster. A rate
    // of 0 or less (or NaN) stops both. Keeps the LFO phase, so it can be
    // called once per block.
    void setLfoRate (float hz);
    float getLfoRate() const { return lfoRate; }
    void setLfoSpread (float hz);
    float getLfoSpread() const { return lfoSpread; }
    void setLfoSmoothingHz (float hz);
    float getLfoSmoothingHz() const { return lfoSmoothingHz; }

    // Scale of the modulation excursion, limited to [0, 1].
    void setWanderAmount (float amount);
    float getWanderAmount() const { return wanderAmount; }

    // Shares of the noise added to the modulation and to the modulated
    // all-passes' coefficients; any value is taken as given.
    void setModulationNoise (float amount) { modulationNoise = amount; }
    void setDiffusionNoise (float amount) { diffusionNoise = amount; }

    void enableAutoDiffusion() { autoDiffusion = true; }

protected:
    static constexpr int inputAllpassCount = 4;
    static constexpr int tapCount = 14;

    float decayTime = 0.0f;
    float decayGain = 0.0f;
    float dcCutHz = 0.0f;
    float inputDampingHz = 0.0f;
    float tankDampingHz = 0.0f;
    float outputDampingHz = 0.0f;
    float decayDiffusion1 = 0.0f;
    float decayDiffusion2 = 0.0f;
    float inputDiffusion1 = 0.0f;
    float inputDiffusion2 = 0.0f;
    float lfoRate = 0.0f;
    float lfoSpread = 0.1f;
    float lfoSmoothingHz = 0.0f;
    float wanderAmount = 0.0f;
    float modulationNoise = 0.0f;
    float diffusionNoise = 0.0f;
    bool autoDiffusion = true;
    allpass_f inputAllpass[inputAllpassCount];
    allpass_f tankAllpass1;
    allpass_f tankAllpass2;
    allpassm_f modAllpass1;
    allpassm_f modAllpass2;
    delay_f tankDelay1;
    delay_f tankDelay2;
    delay_f tankDelay3;
    delay_f tankDelay4;
    dcblock_f dcBlocker;
    firstorder_f inputDamping;
    firstorder_f tankDamping1;
    firstorder_f tankDamping2;
    firstorder_f lfoSmoothing1;
    firstorder_f lfoSmoothing2;
    firstorder_f outputDampingL;
    firstorder_f outputDampingR;
    quadosc_f lfo1;
    quadosc_f lfo2;
    fractalnoise_f noise;
    // Entries 0 to 6 feed the left output, 7 to 13 the right.
    std::int32_t tapOffsets[tapCount] = {};
    std::int32_t meanTankDelay = 0;

private:
    // Working copies of the per-sample state for one processStereo call.
    struct Loop;

    enum class Sizing
    {
        reserve,
        resize
    };

    void reserveBuffers() override;
    void sizeBuffers (Sizing sizing, float scaledFactor, float processingFactor);
    bool hasEveryBuffer() const noexcept;
    void reapplySettings();
    void applyDiffusions();
    std::int32_t tapBufferSize (int tap) const;
};

} // namespace fv3
