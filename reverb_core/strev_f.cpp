#include "reverb_core/strev_f.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace fv3
{

namespace
{
// Every base length below is in samples at this rate.
constexpr float referenceRate = 29761.0f;

constexpr std::int32_t inputAllpassBase[] = { 142, 107, 379, 277 };
constexpr std::int32_t modAllpass1Base = 672;
constexpr std::int32_t modAllpass2Base = 908;
constexpr std::int32_t modulationSpanBase = 32;
constexpr std::int32_t tankAllpass1Base = 1800;
constexpr std::int32_t tankAllpass2Base = 2656;
constexpr std::int32_t tankDelay1Base = 4453;
constexpr std::int32_t tankDelay2Base = 3720;
constexpr std::int32_t tankDelay3Base = 4217;
constexpr std::int32_t tankDelay4Base = 3163;

// The modulation noise: roughness exponent and samples per table refill.
constexpr float noisePower = 0.5f;
constexpr std::int32_t noiseTableSize = 32768;

enum class TapBuffer
{
    tankDelay1,
    tankDelay2,
    tankDelay3,
    tankDelay4,
    tankAllpass1,
    tankAllpass2
};

// How a tap enters its output sum, in tap order: the first sets it, each
// further one is added or subtracted.
enum class TapSign
{
    first,
    plus,
    minus
};

struct OutputTap
{
    std::int32_t baseOffset;
    TapBuffer buffer;
    TapSign sign;
};

constexpr int tapsPerSide = 7;

// Left taps first, then right. Each base offset lies below the base length of
// the buffer it reads, and both scale by the same rule, so a tap never
// reaches past its buffer.
constexpr OutputTap outputTaps[] = {
    { 266, TapBuffer::tankDelay3, TapSign::first },   { 2974, TapBuffer::tankDelay3, TapSign::plus },
    { 1913, TapBuffer::tankAllpass2, TapSign::minus }, { 1996, TapBuffer::tankDelay4, TapSign::plus },
    { 1990, TapBuffer::tankDelay1, TapSign::minus },  { 187, TapBuffer::tankAllpass1, TapSign::minus },
    { 1066, TapBuffer::tankDelay2, TapSign::minus },  { 353, TapBuffer::tankDelay1, TapSign::first },
    { 3627, TapBuffer::tankDelay1, TapSign::plus },   { 1228, TapBuffer::tankAllpass1, TapSign::minus },
    { 2673, TapBuffer::tankDelay2, TapSign::plus },   { 2111, TapBuffer::tankDelay3, TapSign::minus },
    { 335, TapBuffer::tankAllpass2, TapSign::minus },  { 121, TapBuffer::tankDelay4, TapSign::minus },
};

// The automatic decay diffusion is the decay gain + 0.15 within these bounds.
constexpr float minAutoDiffusion = 0.25f;
constexpr float maxAutoDiffusion = 0.5f;

// The ring of a delay or all-pass as the output taps see it.
struct Ring
{
    const float* buffer;
    std::int32_t size;
    std::int32_t index; // the next position to be written
};

template <typename Cursor>
Ring ringOf (const Cursor& c) noexcept
{
    return { c.buffer, c.size, c.index };
}

// Applies one tap to the sums of `length` samples: the ring values from
// position `first` on, wrapping at the ring's end.
void applyTap (float* sum, const Ring& ring, std::int32_t first, std::int32_t length, TapSign sign) noexcept
{
    for (std::int32_t done = 0; done < length;)
    {
        const std::int32_t n = std::min (length - done, ring.size - first);
        const float* values = ring.buffer + first;
        float* target = sum + done;
        switch (sign)
        {
            case TapSign::first:
                std::copy (values, values + n, target);
                break;
            case TapSign::plus:
                for (std::int32_t i = 0; i < n; ++i)
                    target[i] = target[i] + values[i];
                break;
            case TapSign::minus:
                for (std::int32_t i = 0; i < n; ++i)
                    target[i] = target[i] - values[i];
                break;
        }
        done += n;
        first = 0;
    }
}
} // namespace

strev_f::strev_f() : noise (noisePower, noiseTableSize)
{
    setDecayTime (1.0f);
    setDcCutHz (10.0f);
    setInputDiffusion1 (0.75f);
    setInputDiffusion2 (0.625f);
    setDecayDiffusion1 (0.7f);
    setDecayDiffusion2 (0.5f);
    setInputDampingHz (10000.0f);
    setTankDampingHz (4000.0f);
    setOutputDampingHz (10000.0f);
    setLfoRate (1.0f);
    setLfoSpread (0.1f);
    setLfoSmoothingHz (10.0f);
    wanderAmount = 0.1f;
    modulationNoise = 0.05f;
    diffusionNoise = 0.03f;
    autoDiffusion = true;
}

// Members release their buffers in reverse order of declaration.
strev_f::~strev_f() = default;

void strev_f::updateLengths()
{
    // Reserves first, so nothing below allocates.
    revbase_f::updateLengths();

    const float scaledFactor = getScaledRate() / referenceRate;
    sizeBuffers (Sizing::resize, scaledFactor, getProcessingRate() / referenceRate);

    for (int k = 0; k < tapCount; ++k)
        tapOffsets[k] = scaledLength (outputTaps[k].baseOffset, scaledFactor);

    meanTankDelay = (tankDelay1.getSize() + tankDelay2.getSize() + tankDelay3.getSize() + tankDelay4.getSize()) / 4;

    reapplySettings();
}

void strev_f::reserveBuffers()
{
    revbase_f::reserveBuffers();
    sizeBuffers (Sizing::reserve, getLargestScaledRate() / referenceRate, getProcessingRate() / referenceRate);
}

void strev_f::sizeBuffers (Sizing sizing, float scaledFactor, float processingFactor)
{
    const auto size = [sizing] (auto& buffer, auto... lengths) {
        if (sizing == Sizing::reserve)
            buffer.reserve (lengths...);
        else
            buffer.setsize (lengths...);
    };

    for (int k = 0; k < inputAllpassCount; ++k)
        size (inputAllpass[k], scaledLength (inputAllpassBase[k], scaledFactor));

    // The span follows the plain rate, so the room scale leaves the
    // modulation depth in samples alone.
    const std::int32_t span = scaledLength (modulationSpanBase, processingFactor);
    size (modAllpass1, scaledLength (modAllpass1Base, scaledFactor), span);
    size (modAllpass2, scaledLength (modAllpass2Base, scaledFactor), span);

    size (tankAllpass1, scaledLength (tankAllpass1Base, scaledFactor));
    size (tankAllpass2, scaledLength (tankAllpass2Base, scaledFactor));

    size (tankDelay1, scaledLength (tankDelay1Base, scaledFactor));
    size (tankDelay2, scaledLength (tankDelay2Base, scaledFactor));
    size (tankDelay3, scaledLength (tankDelay3Base, scaledFactor));
    size (tankDelay4, scaledLength (tankDelay4Base, scaledFactor));
}

std::int32_t strev_f::tapBufferSize (int tap) const
{
    switch (outputTaps[tap].buffer)
    {
        case TapBuffer::tankDelay1: return tankDelay1.getSize();
        case TapBuffer::tankDelay2: return tankDelay2.getSize();
        case TapBuffer::tankDelay3: return tankDelay3.getSize();
        case TapBuffer::tankDelay4: return tankDelay4.getSize();
        case TapBuffer::tankAllpass1: return tankAllpass1.getSize();
        case TapBuffer::tankAllpass2: return tankAllpass2.getSize();
    }
    return 0;
}

// A first sizing that failed leaves the buffers missing.
bool strev_f::hasEveryBuffer() const noexcept
{
    for (const auto& allpass : inputAllpass)
        if (allpass.getSize() == 0)
            return false;
    for (const auto* delay : { &tankDelay1, &tankDelay2, &tankDelay3, &tankDelay4 })
        if (delay->getSize() == 0)
            return false;
    return modAllpass1.getSize() != 0 && modAllpass2.getSize() != 0 && tankAllpass1.getSize() != 0
        && tankAllpass2.getSize() != 0;
}

void strev_f::reapplySettings()
{
    setDecayTime (decayTime);
    setDcCutHz (dcCutHz);
    applyDiffusions();
    setInputDampingHz (inputDampingHz);
    setTankDampingHz (tankDampingHz);
    setOutputDampingHz (outputDampingHz);
    setLfoRate (lfoRate);
    setLfoSpread (lfoSpread);
    setLfoSmoothingHz (lfoSmoothingHz);
    setWanderAmount (wanderAmount);
}

void strev_f::applyDiffusions()
{
    inputAllpass[0].setFeedback (-inputDiffusion1);
    inputAllpass[1].setFeedback (-inputDiffusion1);
    tankAllpass1.setFeedback (-decayDiffusion1);
    tankAllpass2.setFeedback (-decayDiffusion1);
    inputAllpass[2].setFeedback (-inputDiffusion2);
    inputAllpass[3].setFeedback (-inputDiffusion2);
    modAllpass1.setFeedback (decayDiffusion2);
    modAllpass2.setFeedback (decayDiffusion2);
}

void strev_f::setDecayTime (float seconds)
{
    decayTime = seconds;

    float samples = getProcessingRate() * seconds;
    if (needsFlush (samples))
        samples = 0.0f;
    // Each of the four gains in one circulation stands for one mean tank
    // delay, so a circulating signal falls by 60 dB in `seconds`.
    decayGain = samples > 0.0f ? std::pow (10.0f, (-3.0f * static_cast<float> (meanTankDelay)) / samples) : 0.0f;

    if (autoDiffusion)
    {
        const float d = static_cast<float> (static_cast<double> (decayGain) + 0.15);
        setDecayDiffusion2 (d < minAutoDiffusion ? minAutoDiffusion : std::min (maxAutoDiffusion, d));
    }
}

void strev_f::setDcCutHz (float hz)
{
    dcCutHz = hz;
    dcBlocker.setCutHz (clampToNyquist (hz), getProcessingRate());
}

void strev_f::setInputDiffusion1 (float diffusion)
{
    inputDiffusion1 = diffusion;
    inputAllpass[0].setFeedback (-diffusion);
    inputAllpass[1].setFeedback (-diffusion);
}

void strev_f::setInputDiffusion2 (float diffusion)
{
    inputDiffusion2 = diffusion;
    inputAllpass[2].setFeedback (-diffusion);
    inputAllpass[3].setFeedback (-diffusion);
}

void strev_f::setDecayDiffusion1 (float diffusion)
{
    decayDiffusion1 = diffusion;
    tankAllpass1.setFeedback (-diffusion);
    tankAllpass2.setFeedback (-diffusion);
}

void strev_f::setDecayDiffusion2 (float diffusion)
{
    decayDiffusion2 = diffusion;
    modAllpass1.setFeedback (diffusion);
    modAllpass2.setFeedback (diffusion);
}

void strev_f::setInputDampingHz (float hz)
{
    inputDampingHz = hz;
    inputDamping.setLowPass (clampToNyquist (hz), getProcessingRate());
}

void strev_f::setTankDampingHz (float hz)
{
    tankDampingHz = hz;
    tankDamping1.setLowPass (clampToNyquist (hz), getProcessingRate());
    tankDamping2.setLowPass (clampToNyquist (hz), getProcessingRate());
}

void strev_f::setOutputDampingHz (float hz)
{
    outputDampingHz = hz;
    outputDampingL.setLowPass (clampToNyquist (hz), getProcessingRate());
    outputDampingR.setLowPass (clampToNyquist (hz), getProcessingRate());
}

void strev_f::setLfoRate (float hz)
{
    if (! (hz > 0.0f))
    {
        lfoRate = 0.0f;
        lfo1.setStep (0.0f);
        lfo2.setStep (0.0f);
        return;
    }
    lfoRate = clampToNyquist (hz);
    const float rate = getProcessingRate();
    lfo1.setStep (lfoRate / rate);
    lfo2.setStep ((lfoSpread + lfoRate) / rate);
}

void strev_f::setLfoSpread (float hz)
{
    lfoSpread = clampToNyquist (hz);
    setLfoRate (lfoRate);
}

void strev_f::setLfoSmoothingHz (float hz)
{
    lfoSmoothingHz = hz;
    lfoSmoothing1.setLowPass (clampToNyquist (hz), getProcessingRate());
    lfoSmoothing2.setLowPass (clampToNyquist (hz), getProcessingRate());
}

void strev_f::setWanderAmount (float amount)
{
    wanderAmount = amount < 0.0f ? 0.0f : (amount > 1.0f ? 1.0f : amount);
}

void strev_f::resetState()
{
    revbase_f::resetState();
    for (auto& allpass : inputAllpass)
        allpass.zeroBuffer();
    tankAllpass1.zeroBuffer();
    tankAllpass2.zeroBuffer();
    modAllpass1.zeroBuffer();
    modAllpass2.zeroBuffer();
    tankDelay1.zeroBuffer();
    tankDelay2.zeroBuffer();
    tankDelay3.zeroBuffer();
    tankDelay4.zeroBuffer();
    dcBlocker.zeroState();
    inputDamping.zeroState();
    tankDamping1.zeroState();
    tankDamping2.zeroState();
    lfoSmoothing1.zeroState();
    lfoSmoothing2.zeroState();
    outputDampingL.zeroState();
    outputDampingR.zeroState();
    lfo1.resetPhase();
    lfo2.resetPhase();
    noise.reset();
}

// processStereo works in runs of samples and in passes: first the input path
// and the modulation, which do not depend on the tank; then the two halves;
// then the output taps, read from the buffers after the run; then the output
// filters and the mix. Each sample's arithmetic is the same and in the same
// order as when the steps are interleaved. Each pass copies the building
// blocks it uses into locals (their cursors, or the filters themselves), so
// positions, states and coefficients stay in registers instead of being
// reloaded after every store into a buffer, and writes them back once.
//
// Reading a tap after the run gives the value it had at its sample as long as
// the run is not longer than (buffer length - tap offset + 1) samples: only
// then has that position not been written again. This bounds the run length.
struct strev_f::Loop
{
    static constexpr std::int32_t maxRunLength = 256;

    explicit Loop (strev_f& t)
        : tank (t),
          gain (t.decayGain),
          wander (t.wanderAmount),
          modulationNoise (t.modulationNoise),
          diffusionNoise (t.diffusionNoise),
          feedback1 (t.modAllpass1.feedback),
          feedback2 (t.modAllpass2.feedback),
          sameSide (t.wet1),
          otherSide (t.wet2),
          dry (t.dryGain)
    {
        runLength = maxRunLength;
        for (int k = 0; k < tapCount; ++k)
        {
            const std::int32_t size = t.tapBufferSize (k);
            // Offset 0 reads the same position as offset `size`.
            const std::int32_t offset = t.tapOffsets[k] == 0 ? size : t.tapOffsets[k];
            runLength = std::max (std::int32_t { 1 }, std::min (runLength, size - offset + 1));
        }
    }

    // Mono sum through DC cut, low-pass and the four input all-passes.
    void diffuse (const float* left, const float* right, std::int32_t length) noexcept
    {
        dcblock_f dcCut = tank.dcBlocker;
        firstorder_f inputLowPass = tank.inputDamping;
        allpass_f::Cursor diffuser1 (tank.inputAllpass[0]), diffuser2 (tank.inputAllpass[1]);
        allpass_f::Cursor diffuser3 (tank.inputAllpass[2]), diffuser4 (tank.inputAllpass[3]);

        for (std::int32_t i = 0; i < length; ++i)
        {
            const float filtered = inputLowPass.processSample (dcCut.processSample ((left[i] + right[i]) * 0.5f));
            diffused[i] = diffuser4.step (diffuser3.step (diffuser2.step (diffuser1.step (filtered))));
        }

        tank.dcBlocker = dcCut;
        tank.inputDamping = inputLowPass;
        diffuser1.storeTo (tank.inputAllpass[0]);
        diffuser2.storeTo (tank.inputAllpass[1]);
        diffuser3.storeTo (tank.inputAllpass[2]);
        diffuser4.storeTo (tank.inputAllpass[3]);
    }

    // One noise value per sample, which the two halves take with opposite
    // signs, and the LFOs; from them each modulated all-pass's read position
    // and coefficient for every sample of the run.
    void modulate (std::int32_t length) noexcept
    {
        firstorder_f smoothing1 = tank.lfoSmoothing1, smoothing2 = tank.lfoSmoothing2;
        quadosc_f runLfo1 = tank.lfo1, runLfo2 = tank.lfo2;

        tank.noise.nextSamples (noise, length);
        for (std::int32_t i = 0; i < length; ++i)
        {
            modulation1[i] = smoothing1.processSample ((runLfo1.nextSample() + noise[i] * modulationNoise) * wander);
            modulation2[i] = smoothing2.processSample ((runLfo2.nextSample() - noise[i] * modulationNoise) * wander);
        }

        tank.lfoSmoothing1 = smoothing1;
        tank.lfoSmoothing2 = smoothing2;
        tank.lfo1 = runLfo1;
        tank.lfo2 = runLfo2;

        findReads (modulation1, tank.modAllpass1.spanF, whole1, weight1, length);
        findReads (modulation2, tank.modAllpass2.spanF, whole2, weight2, length);

        for (std::int32_t i = 0; i < length; ++i)
        {
            coefficient1[i] = noise[i] * diffusionNoise + feedback1;
            coefficient2[i] = feedback2 - noise[i] * diffusionNoise;
        }
    }

    // Kept as two arrays: the loop over them then runs in vector registers.
    static void findReads (const float* modulation, float spanF, std::int32_t* whole, float* weight, std::int32_t length) noexcept
    {
        for (std::int32_t i = 0; i < length; ++i)
        {
            const auto read = allpassm_f::readFor (modulation[i], spanF);
            whole[i] = read.whole;
            weight[i] = read.weight;
        }
    }

    // The two cross-coupled halves.
    void circulate (std::int32_t length) noexcept
    {
        allpassm_f::Cursor mod1 (tank.modAllpass1), mod2 (tank.modAllpass2);
        delay_f::Cursor delay1 (tank.tankDelay1), delay2 (tank.tankDelay2), delay3 (tank.tankDelay3), delay4 (tank.tankDelay4);
        firstorder_f damping1 = tank.tankDamping1, damping2 = tank.tankDamping2;
        allpass_f::Cursor allpass1 (tank.tankAllpass1), allpass2 (tank.tankAllpass2);
        runStart = { ringOf (delay1), ringOf (delay2), ringOf (delay3), ringOf (delay4), ringOf (allpass1), ringOf (allpass2) };

        // Every tank delay holds a buffer, so its step is the plain shift.
        for (std::int32_t i = 0; i < length; ++i)
        {
            // Each half takes the other half's oldest sample, which it
            // overwrites later in this sample.
            const float half1In = gain * delay4.oldest() + diffused[i];
            const float half2In = gain * delay2.oldest() + diffused[i];

            const float damped1 = damping1.processSample (delay1.shift (mod1.step (half1In, { whole1[i], weight1[i] }, coefficient1[i])));
            delay2.store (allpass1.step (damped1 * gain));

            const float damped2 = damping2.processSample (delay3.shift (mod2.step (half2In, { whole2[i], weight2[i] }, coefficient2[i])));
            delay4.store (allpass2.step (damped2 * gain));
        }

        mod1.storeTo (tank.modAllpass1);
        mod2.storeTo (tank.modAllpass2);
        // The coefficients of the last sample, as the per-sample step leaves them.
        tank.modAllpass1.currentFeedback = coefficient1[length - 1];
        tank.modAllpass2.currentFeedback = coefficient2[length - 1];
        delay1.storeTo (tank.tankDelay1);
        delay2.storeTo (tank.tankDelay2);
        delay3.storeTo (tank.tankDelay3);
        delay4.storeTo (tank.tankDelay4);
        tank.tankDamping1 = damping1;
        tank.tankDamping2 = damping2;
        allpass1.storeTo (tank.tankAllpass1);
        allpass2.storeTo (tank.tankAllpass2);
    }

    // At sample i the ring has been written i + 1 times since the run began,
    // so a tap at offset d reads position start + i + 1 - d.
    void sumTaps (std::int32_t length) noexcept
    {
        for (int k = 0; k < tapCount; ++k)
        {
            const Ring& ring = runStart[static_cast<std::size_t> (outputTaps[k].buffer)];
            std::int32_t first = ring.index + 1 - tank.tapOffsets[k];
            if (first < 0)
                first += ring.size;
            else if (first >= ring.size)
                first -= ring.size;
            applyTap (k < tapsPerSide ? sumL : sumR, ring, first, length, outputTaps[k].sign);
        }
    }

    // The output low-passes and the mix. Without path delays (the usual case)
    // the four pass-through tests are left out of the loop.
    template <bool pathDelays>
    void mix (const float* left, const float* right, float* outL, float* outR, std::int32_t length) noexcept
    {
        firstorder_f outputLowPassL = tank.outputDampingL, outputLowPassR = tank.outputDampingR;

        for (std::int32_t i = 0; i < length; ++i)
        {
            float wetL = outputLowPassL.processSample (sumL[i]);
            float wetR = outputLowPassR.processSample (sumR[i]);
            float dryL = left[i];
            float dryR = right[i];
            if constexpr (pathDelays)
            {
                wetL = tank.wetDelayL.processSample (wetL);
                wetR = tank.wetDelayR.processSample (wetR);
                dryL = tank.dryDelayL.processSample (dryL);
                dryR = tank.dryDelayR.processSample (dryR);
            }
            outL[i] = flush ((wetR * otherSide + wetL * sameSide) + dryL * dry);
            outR[i] = flush ((wetR * sameSide + wetL * otherSide) + dryR * dry);
        }

        tank.outputDampingL = outputLowPassL;
        tank.outputDampingR = outputLowPassR;
    }

    strev_f& tank;
    const float gain, wander, modulationNoise, diffusionNoise, feedback1, feedback2, sameSide, otherSide, dry;
    std::int32_t runLength;
    // The tap buffers as the current run found them, in TapBuffer order.
    std::array<Ring, 6> runStart {};
    float diffused[maxRunLength], noise[maxRunLength], coefficient1[maxRunLength], coefficient2[maxRunLength];
    // Each modulated all-pass's modulation per sample and where it reads:
    // whole samples back and the weight of the nearer read.
    float modulation1[maxRunLength], modulation2[maxRunLength];
    std::int32_t whole1[maxRunLength], whole2[maxRunLength];
    float weight1[maxRunLength], weight2[maxRunLength];
    float sumL[maxRunLength], sumR[maxRunLength];
};

void strev_f::processStereo (const float* inL, const float* inR, float* outL, float* outR, std::int32_t count)
{
    if (count <= 0 || ! hasEveryBuffer())
        return;

    Loop loop (*this);
    const bool pathDelays = dryDelayL.getSize() != 0 || dryDelayR.getSize() != 0 || wetDelayL.getSize() != 0
                            || wetDelayR.getSize() != 0;
    for (std::int32_t start = 0; start < count; start += loop.runLength)
    {
        const std::int32_t length = std::min (loop.runLength, count - start);
        loop.diffuse (inL + start, inR + start, length);
        loop.modulate (length);
        loop.circulate (length);
        loop.sumTaps (length);
        if (pathDelays)
            loop.mix<true> (inL + start, inR + start, outL + start, outR + start, length);
        else
            loop.mix<false> (inL + start, inR + start, outL + start, outR + start, length);
    }
}

} // namespace fv3
