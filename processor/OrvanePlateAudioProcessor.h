/*
 * Declares the plug-in's processor, which owns the parameter tree state, the signal stages (input
 * filters, focus ducker, air and warmth stages, plate engine, EQ filters, wet return) and the
 * buffers between them. Parameter values are read through ParameterReference handles and the
 * engineParameters table, all of which are built from valueTreeState. parameterChanged receives
 * changes as a tree-state listener. Preset announcement, algorithm handover and tail length are
 * handled by helper members.
 */
#pragma once

#include "processor/AlgorithmHandover.h"
#include "processor/ParameterReference.h"
#include "processor/PresetAnnouncer.h"
#include "processor/TailLength.h"
#include "processor/engine/EngineSettings.h"
#include "processor/engine/PlateEngine.h"
#include "processor/stages/AirStage.h"
#include "processor/stages/FocusDucker.h"
#include "processor/stages/HiCutFilter.h"
#include "processor/stages/LoCutFilter.h"
#include "processor/stages/WarmthStage.h"
#include "processor/stages/WetReturn.h"

#include <JuceHeader.h>

#include <vector>

class OrvanePlateAudioProcessor : public juce::AudioProcessor,
                                  public juce::AudioProcessorValueTreeState::Listener
{
public:
    OrvanePlateAudioProcessor();
    ~OrvanePlateAudioProcessor() override;

    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;
    using AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    bool isBusesLayoutSupported (const BusesLayout& layouts) const override;

    // The tree state calls this on whichever thread changed the parameter, and that can be the
    // audio thread.
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void applyAlgorithm (int index);

    // Static, so it needs no finished object and can supply the layout while valueTreeState itself
    // is being constructed.
    static juce::AudioProcessorValueTreeState::ParameterLayout createParameterLayout();

    // Read-only views of the chain, for tests and tools.
    const PlateEngine& getEngine() const noexcept { return engine; }
    const HiCutFilter& getInHiCutFilter() const noexcept { return inHiCutFilter; }
    const LoCutFilter& getInLoCutFilter() const noexcept { return inLoCutFilter; }
    const HiCutFilter& getEqHiCutFilter() const noexcept { return eqHiCutFilter; }
    const LoCutFilter& getEqLoCutFilter() const noexcept { return eqLoCutFilter; }

private:
    EngineSettings lastPublishedSettings;

public:
    // Declared before the members that are initialised from it, such as tailLength below. Members
    // are constructed in declaration order, so moving this below them would hand them a state that
    // is not yet built.
    juce::AudioProcessorValueTreeState valueTreeState;

private:
    // One row of the table that feeds EngineSettings. Because field is a pointer to member, the
    // same code can write whichever float field of a settings object the data chooses.
    struct EngineParameter
    {
        ParameterReference value;
        float EngineSettings::*field;
        float factor;
    };

    FocusDucker focus;
    AirStage air;
    WarmthStage warmth;
    PlateEngine engine;
    HiCutFilter inHiCutFilter;
    LoCutFilter inLoCutFilter;
    HiCutFilter eqHiCutFilter;
    LoCutFilter eqLoCutFilter;
    juce::AudioBuffer<float> wetInBuffer;
    juce::AudioBuffer<float> wetOutBuffer;
    WetReturn wetReturn;

    AlgorithmHandover algorithmHandover;
    const TailLength tailLength { valueTreeState };
    PresetAnnouncer presetAnnouncer;
    // Const, so it is set once while the processor is constructed and never changes after that.
    const std::vector<EngineParameter> engineParameters;
    const ParameterReference inputGain, focusStrength, focusRecovery, colorAir, colorWarmth, mix, outputGain;
    const ParameterReference inHiCut, inLoCut, eqHiCut, eqLoCut;
    int preparedBlockSize = 0;
    int preparedChannels = 0;

    void processChain (juce::AudioBuffer<float>& buffer);
    void processInSlices (juce::AudioBuffer<float>& buffer, int numChannels);
    void takeAlgorithmRequest() noexcept;
    void syncEngineSettings() noexcept;
    void mixDryAndWet (juce::AudioBuffer<float>& buffer) const noexcept;
    void setParameterValue (const juce::String& parameterID, float value);
    bool wouldRestoreItsOwnSave (const juce::ValueTree& state);
    juce::StringArray sortedParameterIDs() const;
    void keepValuesTheStateLacks (juce::ValueTree& state);
    void writeValuesAsNumbers (juce::ValueTree& state);
    void applySavedAlgorithmFirst (const juce::ValueTree& state);
    std::vector<EngineParameter> makeEngineParameters();
    std::vector<juce::AudioProcessorParameter*> findPresetParameters();

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OrvanePlateAudioProcessor)
};
