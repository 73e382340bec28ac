#include "processor/OrvanePlateAudioProcessor.h"
#include "editor/OrvanePlateAudioProcessorEditor.h"
#include "processor/ParameterIDs.h"

OrvanePlateAudioProcessor::OrvanePlateAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, nullptr, juce::Identifier ("PARAMS"), createParameterLayout())
{
    for (const auto* id : { ParamID::verbAlgo, ParamID::pageNum, ParamID::inHiCut,
                            ParamID::inLoCut, ParamID::eqHiCut, ParamID::eqLoCut })
        valueTreeState.addParameterListener (id, this);
}

OrvanePlateAudioProcessor::~OrvanePlateAudioProcessor() = default;

const juce::String OrvanePlateAudioProcessor::getName() const { return "Orvane Plate Reverb Free Demo"; }

void OrvanePlateAudioProcessor::prepareToPlay (double, int) {}

void OrvanePlateAudioProcessor::releaseResources() {}

void OrvanePlateAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());
}

double OrvanePlateAudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool OrvanePlateAudioProcessor::acceptsMidi() const { return false; }
bool OrvanePlateAudioProcessor::producesMidi() const { return false; }

juce::AudioProcessorEditor* OrvanePlateAudioProcessor::createEditor()
{
    return new OrvanePlateAudioProcessorEditor (*this, valueTreeState);
}

bool OrvanePlateAudioProcessor::hasEditor() const { return true; }
int OrvanePlateAudioProcessor::getNumPrograms() { return 1; }
int OrvanePlateAudioProcessor::getCurrentProgram() { return 0; }
void OrvanePlateAudioProcessor::setCurrentProgram (int) {}
const juce::String OrvanePlateAudioProcessor::getProgramName (int) { return {}; }
void OrvanePlateAudioProcessor::changeProgramName (int, const juce::String&) {}

void OrvanePlateAudioProcessor::getStateInformation (juce::MemoryBlock&) {}
void OrvanePlateAudioProcessor::setStateInformation (const void*, int) {}

bool OrvanePlateAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo()
        && (input == juce::AudioChannelSet::stereo() || input == juce::AudioChannelSet::mono());
}

void OrvanePlateAudioProcessor::parameterChanged (const juce::String&, float) {}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OrvanePlateAudioProcessor();
}
