/*
 * Rebuilds the processor's signal path out of its own stages and checks processBlock against it
 * sample for sample. ReferenceChain prepares each stage, sets the cut filter targets and the
 * engine's pending settings once from the processor's parameter values, and then processes each
 * block in turn. Each block gets input gain, a -12 dB send through the input cuts into the plate
 * engine, -9 dB on the wet signal, the eq cuts, focus given wet and dry, air, warmth, and finally
 * the dry/wet mix and output gain. Each case must match exactly, so any change to a stage, its
 * order or a gain shows.
 */
#include "ExpectedPresets.h"
#include "ProcessorTestSupport.h"

#include "processor/ParameterIDs.h"
#include "processor/engine/PlateEngine.h"
#include "processor/stages/AirStage.h"
#include "processor/stages/FocusDucker.h"
#include "processor/stages/HiCutFilter.h"
#include "processor/stages/LoCutFilter.h"
#include "processor/stages/WarmthStage.h"

#include <gtest/gtest.h>

#include <vector>

using namespace ProcessorTestSupport;

namespace
{
// Both the reference and the compared buffers are fixed at two channels.
constexpr int stereo = 2;

// The signal chain put together here from its stages, in the order and with
// the fixed gains of the block road, for processBlock to be held against
// sample for sample. It reads the processor's parameter values once: they do
// not move while a case renders.
class ReferenceChain
{
public:
    // value reads the processor on every call, so the processor must outlive the chain. No case
    // changes a parameter after the chain is built.
    ReferenceChain (OrvanePlateAudioProcessor& processor, int algorithm, double sampleRate, int blockSize)
        : value ([&processor] (const char* id) { return plainValue (processor, id); })
    {
        focus.prepare (sampleRate, stereo);
        air.prepare (sampleRate, stereo);
        warmth.prepare (sampleRate, blockSize, stereo);
        engine.prepare (sampleRate);

        const std::pair<CutFilter*, const char*> cuts[] = {
            { &inHiCut, ParamID::inHiCut }, { &inLoCut, ParamID::inLoCut }, { &eqHiCut, ParamID::eqHiCut }, { &eqLoCut, ParamID::eqLoCut }
        };
        for (const auto& [filter, id] : cuts)
        {
            filter->prepare (sampleRate, stereo);
            // Targets are set only here; the chain never gives the filters a new cutoff.
            filter->setTargetCutoff (value (id));
        }

        // The tank tuning is taken from the expected row of the case's algorithm, which must be
        // the algorithm set on the processor.
        writeEngineSettings (expectedPresets[(size_t) algorithm]);
    }

    void process (juce::AudioBuffer<float>& block)
    {
        // Denormals are flushed to zero while this guard lives, which is the whole block.
        const juce::ScopedNoDenormals noDenormals;
        const auto numSamples = block.getNumSamples();

        block.applyGain (juce::Decibels::decibelsToGain (value (ParamID::inputGain)));

        juce::AudioBuffer<float> send;
        // The send is a copy, so the block keeps the gained dry signal for focus and for the final
        // mix.
        send.makeCopyOf (block);
        send.applyGain (juce::Decibels::decibelsToGain (-12.0f));
        inLoCut.process (send);
        inHiCut.process (send);

        juce::AudioBuffer<float> wet (stereo, numSamples);
        // The engine reads the two send channels and writes numSamples samples into wet.
        engine.process (send.getArrayOfReadPointers(), wet.getArrayOfWritePointers(), numSamples);

        wet.applyGain (juce::Decibels::decibelsToGain (-9.0f));
        eqLoCut.process (wet);
        eqHiCut.process (wet);

        focus.setParameters (value (ParamID::focusStrength), value (ParamID::focusRecovery));
        focus.process (wet, block);

        air.setAmount (value (ParamID::colorAir));
        warmth.setAmount (value (ParamID::colorWarmth));
        air.process (wet);
        warmth.process (wet);

        // Mix is a percent: 35 gives a wet share of 0.35 and a dry share of 0.65.
        const auto wetShare = value (ParamID::mix) * 0.01f;
        const auto outputGain = juce::Decibels::decibelsToGain (value (ParamID::outputGain));
        for (int channel = 0; channel < stereo; ++channel)
            for (int i = 0; i < numSamples; ++i)
                block.setSample (channel, i, ((1.0f - wetShare) * block.getSample (channel, i) + wetShare * wet.getSample (channel, i)) * outputGain);
    }

private:
    // The parameters as the block road scales them; the tank's tuning comes with the algorithm.
    void writeEngineSettings (const AlgorithmPreset& preset)
    {
        // roomSize, width and modDepth are percents divided by 100. Diffusion is scaled by 0.0095,
        // so 88 gives 0.836. The other parameters pass unchanged, and the tuning fields come from
        // the preset row.
        auto& s = engine.pendingSettings;
        s.preDelay = value (ParamID::preDelay);
        s.decay = value (ParamID::decay);
        s.roomSize = value (ParamID::roomSize) * 0.01f;
        s.width = value (ParamID::width) * 0.01f;
        s.diffusion = value (ParamID::diffusion) * 0.0095f;
        s.modRate = value (ParamID::modRate);
        s.modDepth = value (ParamID::modDepth) * 0.01f;
        s.dampingHiFreq = value (ParamID::dampingHiFreq);
        s.dampingLoFreq = value (ParamID::dampingLoFreq);
        s.dampingHiMult = value (ParamID::dampingHiMult);
        s.dampingLoMult = value (ParamID::dampingLoMult);
        s.earlySend = value (ParamID::earlySend);
        s.earlyLvl = value (ParamID::earlyLvl);
        s.lateLvl = value (ParamID::lateLvl);
        s.inDamp = preset.inDamp;
        s.tankDamp = preset.tankDamp;
        s.outDamp = preset.outDamp;
        s.dcCut = preset.dcCut;
        s.spinDiff = preset.spinDiff;
        s.spinLim = preset.spinLim;
        s.wander = preset.wander;
        // Increments version, the counter that the other tests read to see whether settings were
        // published.
        ++s.version;
    }

    // Bound to the processor at construction.
    std::function<float (const char*)> value;
    FocusDucker focus;
    AirStage air;
    WarmthStage warmth;
    PlateEngine engine;
    HiCutFilter inHiCut;
    LoCutFilter inLoCut;
    HiCutFilter eqHiCut;
    LoCutFilter eqLoCut;
};

// One plain parameter value for a case, set before preparing.
struct Setting
{
    const char* id;
    float value;
};

// One run of the comparison: the algorithm index, sample rate and block size, plus the settings
// that differ from that algorithm's values.
struct ChainCase
{
    const char* name;
    int algorithm;
    double sampleRate;
    int blockSize;
    std::vector<Setting> settings;
};
} // namespace

TEST (AssembledChain, ProcessBlockGivesWhatTheStagesGiveInTheirOrderWithTheirGains)
{
    const ChainCase cases[] = {
        { "preset as it comes", 0, 48000.0, 512, {} },
        { "mix and gains", 4, 48000.0, 512, { { ParamID::mix, 35.0f }, { ParamID::inputGain, 6.0f }, { ParamID::outputGain, -4.5f } } },
        { "focus ducking", 9, 48000.0, 512,
          { { ParamID::inputGain, 12.0f }, { ParamID::focusStrength, 70.0f }, { ParamID::focusRecovery, 300.0f }, { ParamID::mix, 60.0f } } },
        { "air and warmth", 12, 44100.0, 512, { { ParamID::colorAir, 60.0f }, { ParamID::colorWarmth, 45.0f } } },
        { "cuts", 21, 96000.0, 300,
          { { ParamID::inLoCut, 150.0f }, { ParamID::inHiCut, 6000.0f }, { ParamID::eqLoCut, 300.0f }, { ParamID::eqHiCut, 5000.0f } } },
        { "everything at once", 24, 44100.0, 256,
          { { ParamID::mix, 50.0f }, { ParamID::inputGain, 9.0f }, { ParamID::outputGain, 3.0f }, { ParamID::focusStrength, 40.0f },
            { ParamID::colorAir, 100.0f }, { ParamID::colorWarmth, 80.0f }, { ParamID::inLoCut, 400.0f }, { ParamID::eqHiCut, 3000.0f },
            { ParamID::width, 40.0f }, { ParamID::decay, 6.0f } } },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        OrvanePlateAudioProcessor processor;
        setPlainValue (processor, ParamID::verbAlgo, (float) c.algorithm);
        for (const auto& setting : c.settings)
            setPlainValue (processor, setting.id, setting.value);
        // Every value is in place before prepareToPlay, and the reference is built afterwards from
        // the same values.
        processor.prepareToPlay (c.sampleRate, c.blockSize);

        ReferenceChain reference (processor, c.algorithm, c.sampleRate, c.blockSize);
        // Twelve whole blocks, so no block is ever partial.
        const auto input = stereoNoise (12 * c.blockSize);
        auto expected = input;

        for (int start = 0; start < expected.getNumSamples(); start += c.blockSize)
        {
            // The block views expected's own memory at offset start, so the reference overwrites
            // the copy one block at a time.
            juce::AudioBuffer<float> block (expected.getArrayOfWritePointers(), stereo, start, c.blockSize);
            reference.process (block);
        }

        const auto actual = render (processor, input, c.blockSize);
        for (int channel = 0; channel < stereo; ++channel)
            for (int i = 0; i < actual.getNumSamples(); ++i)
                ASSERT_EQ (actual.getSample (channel, i), expected.getSample (channel, i)) << "channel " << channel << ", sample " << i;
    }
}
