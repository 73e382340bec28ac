#include "processor/OrvanePlateAudioProcessor.h"
#include "editor/OrvanePlateAudioProcessorEditor.h"
#include "processor/AlgorithmPresets.h"
#include "processor/ParameterIDs.h"
#include "processor/ParameterTable.h"
#include "processor/SavedStateText.h"

#include <algorithm>
#include <cmath>
#include <set>

namespace
{
struct EngineFieldSpec
{
    const char* id;
    float EngineSettings::*field;
    float factor;
};

// The parameters published to the engine every block, in reading order.
constexpr EngineFieldSpec engineFieldSpecs[] = {
    { ParamID::preDelay,      &EngineSettings::preDelay,      1.0f },
    { ParamID::decay,         &EngineSettings::decay,         1.0f },
    { ParamID::roomSize,      &EngineSettings::roomSize,      0.01f },
    { ParamID::width,         &EngineSettings::width,         0.01f },
    { ParamID::diffusion,     &EngineSettings::diffusion,     0.0095f },
    { ParamID::modRate,       &EngineSettings::modRate,       1.0f },
    { ParamID::modDepth,      &EngineSettings::modDepth,      0.01f },
    { ParamID::dampingHiFreq, &EngineSettings::dampingHiFreq, 1.0f },
    { ParamID::dampingLoFreq, &EngineSettings::dampingLoFreq, 1.0f },
    { ParamID::dampingHiMult, &EngineSettings::dampingHiMult, 1.0f },
    { ParamID::dampingLoMult, &EngineSettings::dampingLoMult, 1.0f },
    { ParamID::earlySend,     &EngineSettings::earlySend,     1.0f },
    { ParamID::earlyLvl,      &EngineSettings::earlyLvl,      1.0f },
    { ParamID::lateLvl,       &EngineSettings::lateLvl,       1.0f },
};

struct PresetParameterSpec
{
    const char* id;
    float AlgorithmPreset::*field;
    float scale;
};

// The parameters a preset sets, in setting order.
constexpr PresetParameterSpec presetParameterSpecs[] = {
    { ParamID::preDelay,      &AlgorithmPreset::preDelay,      1.0f },
    { ParamID::decay,         &AlgorithmPreset::decay,         1.0f },
    { ParamID::roomSize,      &AlgorithmPreset::roomSize,      100.0f },
    { ParamID::width,         &AlgorithmPreset::width,         100.0f },
    { ParamID::diffusion,     &AlgorithmPreset::diffusion,     100.0f },
    { ParamID::modRate,       &AlgorithmPreset::modRate,       1.0f },
    { ParamID::modDepth,      &AlgorithmPreset::modDepth,      100.0f },
    { ParamID::dampingHiMult, &AlgorithmPreset::dampingHiMult, 1.0f },
    { ParamID::dampingLoMult, &AlgorithmPreset::dampingLoMult, 1.0f },
    { ParamID::dampingLoFreq, &AlgorithmPreset::dampingLoFreq, 1.0f },
    { ParamID::dampingHiFreq, &AlgorithmPreset::dampingHiFreq, 1.0f },
    { ParamID::earlySend,     &AlgorithmPreset::earlySend,     1.0f },
    { ParamID::earlyLvl,      &AlgorithmPreset::earlyLvl,      1.0f },
    { ParamID::lateLvl,       &AlgorithmPreset::lateLvl,       1.0f },
    { ParamID::inHiCut,       &AlgorithmPreset::inHiCut,       1.0f },
    { ParamID::inLoCut,       &AlgorithmPreset::inLoCut,       1.0f },
    { ParamID::eqHiCut,       &AlgorithmPreset::eqHiCut,       1.0f },
    { ParamID::eqLoCut,       &AlgorithmPreset::eqLoCut,       1.0f },
};

// Used when a host offers a rate or block size no stage could be built for.
constexpr double fallbackSampleRate = 44100.0;
constexpr int fallbackBlockSize = 512;

// The engine renders a left/right pair; a narrower block cannot feed it.
constexpr int engineChannels = 2;

constexpr float sendGainDb = -12.0f;
constexpr float wetGainDb = -9.0f;
constexpr float mixScale = 0.01f;
constexpr float lowestCutoff = 20.0f;
constexpr float highestCutoff = 20000.0f;

// Names in the saved state's tree. Plain text: apart from the algorithm list,
// no object of the plug-in lives for the whole process.
constexpr const char* parameterType = "PARAM";
constexpr const char* idProperty = "id";
constexpr const char* valueProperty = "value";

float clampCutoff (float hz)
{
    return juce::jlimit (lowestCutoff, highestCutoff, hz);
}

// Truncates toward zero; values far outside the table stay outside it
// without an out-of-range conversion.
int algorithmIndexFrom (float value)
{
    return (int) juce::jlimit (-1.0f, (float) numAlgorithms, value);
}

bool isValidAlgorithm (int index)
{
    return index >= 0 && index < numAlgorithms;
}

void writePresetInto (const AlgorithmPreset& preset, EngineSettings& settings)
{
    settings.roomSize = preset.roomSize;
    settings.width = preset.width;
    settings.decay = preset.decay;
    settings.diffusion = preset.diffusion;
    settings.preDelay = preset.preDelay;
    settings.modRate = preset.modRate;
    settings.modDepth = preset.modDepth;
    settings.earlySend = preset.earlySend;
    settings.earlyLvl = preset.earlyLvl;
    settings.lateLvl = preset.lateLvl;
    settings.dampingHiMult = preset.dampingHiMult;
    settings.dampingLoMult = preset.dampingLoMult;
    settings.dampingHiFreq = preset.dampingHiFreq;
    settings.dampingLoFreq = preset.dampingLoFreq;
    settings.inDamp = preset.inDamp;
    settings.tankDamp = preset.tankDamp;
    settings.outDamp = preset.outDamp;
    settings.dcCut = preset.dcCut;
    settings.spinDiff = preset.spinDiff;
    settings.spinLim = preset.spinLim;
    settings.wander = preset.wander;
}

// One step per preset, without the publication's wrap; counted unsigned so it never overflows.
std::int32_t addPresetSteps (std::int32_t version, int presetCount)
{
    return (std::int32_t) ((std::uint32_t) version + (std::uint32_t) presetCount);
}

// A NaN or an infinity from the host would stay in the state of every filter of the chain and
// leave the output NaN for good, and a finite sample near the float limit overflows inside the
// tank into an infinity that stays there; the chain hears silence in place of both. Beyond
// +120 dBFS nothing is audio, and below it no stage comes near the limit.
void silenceImpossibleSamples (juce::AudioBuffer<float>& buffer) noexcept
{
    constexpr float loudestSample = 1.0e6f;

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* samples = buffer.getWritePointer (channel);
        for (int i = 0; i < buffer.getNumSamples(); ++i)
            samples[i] = std::abs (samples[i]) <= loudestSample ? samples[i] : 0.0f;
    }
}

// JUCE 7's number reader overflows an int on an exponent of ten digits or more ("1e12345678901").
// Every exponent past nine digits reads the same, as an infinity or as zero, so a longer one is cut
// to nine nines before any value is read. Works on the bytes: a juce::String finds a character by
// its index only by walking the text from its start.
juce::String withExponentJuceCanRead (const juce::String& number)
{
    constexpr std::size_t longestExponent = 9;

    auto text = number.toStdString();
    const auto exponentMark = text.find_first_of ("eE");
    if (exponentMark == std::string::npos)
        return number;

    auto start = exponentMark + 1;
    if (start < text.size() && (text[start] == '+' || text[start] == '-'))
        ++start;
    start = std::min (text.find_first_not_of ('0', start), text.size());

    const auto end = std::min (text.find_first_not_of ("0123456789", start), text.size());
    if (end - start <= longestExponent)
        return number;

    return text.replace (start, end - start, longestExponent, '9');
}

void cutOverlongExponents (juce::ValueTree& state)
{
    for (auto child : state)
        if (const auto& value = child[valueProperty]; value.isString())
            if (const auto readable = withExponentJuceCanRead (value.toString()); readable != value.toString())
                child.setProperty (valueProperty, readable, nullptr);
}

// A damaged block may name an attribute twice in one element. The restore reads the first; keeping
// only that one makes the next save write what was restored.
juce::ValueTree withEachPropertyOnce (const juce::ValueTree& tree)
{
    juce::ValueTree copy (tree.getType());

    for (int i = 0; i < tree.getNumProperties(); ++i)
        if (const auto name = tree.getPropertyName (i); ! copy.hasProperty (name))
            copy.setProperty (name, tree[name], nullptr);

    for (const auto& child : tree)
        copy.appendChild (withEachPropertyOnce (child), nullptr);

    return copy;
}

// A parameter named by several children takes the last one's value, as JUCE applies them in turn;
// only that child is kept, so what was restored is what gets saved.
juce::ValueTree withEachParameterOnce (const juce::ValueTree& tree)
{
    juce::ValueTree copy (tree.getType());
    copy.copyPropertiesFrom (tree, nullptr);

    std::set<juce::String> named;
    for (int i = tree.getNumChildren(); --i >= 0;)
    {
        const auto child = tree.getChild (i);
        if (! child.hasProperty (idProperty) || named.insert (child[idProperty].toString()).second)
            copy.addChild (child.createCopy(), 0, nullptr);
    }

    return copy;
}
} // namespace

OrvanePlateAudioProcessor::OrvanePlateAudioProcessor()
    : AudioProcessor (BusesProperties()
                          .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                          .withOutput ("Output", juce::AudioChannelSet::stereo(), true)),
      valueTreeState (*this, nullptr, juce::Identifier ("PARAMS"), createParameterLayout()),
      presetAnnouncer (*valueTreeState.getParameter (ParamID::verbAlgo), findPresetParameters()),
      engineParameters (makeEngineParameters()),
      inputGain (valueTreeState, ParamID::inputGain),
      focusStrength (valueTreeState, ParamID::focusStrength),
      focusRecovery (valueTreeState, ParamID::focusRecovery),
      colorAir (valueTreeState, ParamID::colorAir),
      colorWarmth (valueTreeState, ParamID::colorWarmth),
      mix (valueTreeState, ParamID::mix),
      outputGain (valueTreeState, ParamID::outputGain),
      inHiCut (valueTreeState, ParamID::inHiCut),
      inLoCut (valueTreeState, ParamID::inLoCut),
      eqHiCut (valueTreeState, ParamID::eqHiCut),
      eqLoCut (valueTreeState, ParamID::eqLoCut)
{
    for (const auto* id : { ParamID::verbAlgo, ParamID::pageNum, ParamID::inHiCut,
                            ParamID::inLoCut, ParamID::eqHiCut, ParamID::eqLoCut })
        valueTreeState.addParameterListener (id, this);

    const ParameterReference algorithm (valueTreeState, ParamID::verbAlgo);
    applyAlgorithm (algorithmIndexFrom (algorithm.get()));

    // No audio thread exists yet: take the request at once.
    takeAlgorithmRequest();
}

OrvanePlateAudioProcessor::~OrvanePlateAudioProcessor() = default;

std::vector<OrvanePlateAudioProcessor::EngineParameter> OrvanePlateAudioProcessor::makeEngineParameters()
{
    std::vector<EngineParameter> parameters;
    for (const auto& spec : engineFieldSpecs)
        parameters.push_back ({ ParameterReference (valueTreeState, spec.id), spec.field, spec.factor });
    return parameters;
}

std::vector<juce::AudioProcessorParameter*> OrvanePlateAudioProcessor::findPresetParameters()
{
    std::vector<juce::AudioProcessorParameter*> parameters;
    for (const auto& spec : presetParameterSpecs)
        parameters.push_back (valueTreeState.getParameter (spec.id));
    return parameters;
}

const juce::String OrvanePlateAudioProcessor::getName() const { return "Orvane Plate Reverb Free Demo"; }

void OrvanePlateAudioProcessor::prepareToPlay (double sampleRate, int samplesPerBlock)
{
    const auto rate = std::isfinite (sampleRate) && sampleRate > 0.0 ? sampleRate : fallbackSampleRate;
    const auto largestBlock = samplesPerBlock > 0 ? samplesPerBlock : fallbackBlockSize;
    const auto numChannels = getTotalNumOutputChannels();

    lastPublishedSettings = EngineSettings {};
    focus.prepare (rate, numChannels);
    air.prepare (rate, numChannels);
    warmth.prepare (rate, largestBlock, numChannels);
    engine.prepare (rate);

    inHiCutFilter.prepare (rate, numChannels);
    inLoCutFilter.prepare (rate, numChannels);
    eqHiCutFilter.prepare (rate, numChannels);
    eqLoCutFilter.prepare (rate, numChannels);
    wetReturn.prepare (numChannels);

    wetInBuffer.setSize (numChannels, largestBlock);
    wetOutBuffer.setSize (numChannels, largestBlock);

    inHiCutFilter.setTargetCutoff (clampCutoff (inHiCut.get()));
    inLoCutFilter.setTargetCutoff (clampCutoff (inLoCut.get()));
    eqHiCutFilter.setTargetCutoff (clampCutoff (eqHiCut.get()));
    eqLoCutFilter.setTargetCutoff (clampCutoff (eqLoCut.get()));

    preparedBlockSize = largestBlock;
    preparedChannels = numChannels;
}

void OrvanePlateAudioProcessor::releaseResources() {}

void OrvanePlateAudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer&)
{
    for (auto channel = getTotalNumInputChannels(); channel < getTotalNumOutputChannels(); ++channel)
        buffer.clear (channel, 0, buffer.getNumSamples());

    if (! buffer.hasBeenCleared())
        silenceImpossibleSamples (buffer);

    // Never prepared: do what the plug-in client does for a block it was not prepared for.
    if (preparedBlockSize == 0)
        prepareToPlay (getSampleRate(), buffer.getNumSamples());

    const auto numChannels = juce::jmin (buffer.getNumChannels(), preparedChannels);

    if (numChannels < engineChannels)
        return;

    if (numChannels == buffer.getNumChannels() && buffer.getNumSamples() <= preparedBlockSize)
        processChain (buffer);
    else
        processInSlices (buffer, numChannels);
}

// Keeps every stage inside what it was prepared for: no more channels, and no
// more samples per call than the largest block.
void OrvanePlateAudioProcessor::processInSlices (juce::AudioBuffer<float>& buffer, int numChannels)
{
    for (int start = 0; start < buffer.getNumSamples(); start += preparedBlockSize)
    {
        const auto length = juce::jmin (preparedBlockSize, buffer.getNumSamples() - start);
        juce::AudioBuffer<float> slice (buffer.getArrayOfWritePointers(), numChannels, start, length);
        processChain (slice);
    }
}

void OrvanePlateAudioProcessor::processChain (juce::AudioBuffer<float>& buffer)
{
    const juce::ScopedNoDenormals noDenormals;
    const auto numChannels = buffer.getNumChannels();
    const auto numSamples = buffer.getNumSamples();

    takeAlgorithmRequest();

    buffer.applyGain (juce::Decibels::decibelsToGain (inputGain.get()));

    wetOutBuffer.setSize (numChannels, numSamples, false, false, true);
    wetInBuffer.setSize (numChannels, numSamples, false, false, true);
    wetInBuffer.makeCopyOf (buffer, true);
    wetInBuffer.applyGain (juce::Decibels::decibelsToGain (sendGainDb));
    CutFilter::processInSeries (inLoCutFilter, inHiCutFilter, wetInBuffer);

    syncEngineSettings();
    engine.process (wetInBuffer.getArrayOfReadPointers(), wetOutBuffer.getArrayOfWritePointers(), numSamples);

    focus.setParameters (focusStrength.get(), focusRecovery.get());
    air.setAmount (colorAir.get());
    warmth.setAmount (colorWarmth.get());
    wetReturn.process (wetOutBuffer, buffer, juce::Decibels::decibelsToGain (wetGainDb),
                       { eqLoCutFilter, eqHiCutFilter, focus, air });
    warmth.process (wetOutBuffer);

    mixDryAndWet (buffer);
}

void OrvanePlateAudioProcessor::mixDryAndWet (juce::AudioBuffer<float>& buffer) const noexcept
{
    const auto wetShare = mix.get() * mixScale;
    const auto gain = juce::Decibels::decibelsToGain (outputGain.get());

    for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
    {
        auto* out = buffer.getWritePointer (channel);
        const auto* wet = wetOutBuffer.getReadPointer (channel);

        for (int i = 0; i < buffer.getNumSamples(); ++i)
            out[i] = ((1.0f - wetShare) * out[i] + wetShare * wet[i]) * gain;
    }
}

// Audio thread: a preset chosen on another thread takes hold here, before the
// block's settings are published.
void OrvanePlateAudioProcessor::takeAlgorithmRequest() noexcept
{
    const auto request = algorithmHandover.take();

    if (request.clearReverb)
        engine.clearReverb();

    if (request.hasPreset())
    {
        auto& pending = engine.pendingSettings;
        writePresetInto (algorithmPresets[(std::size_t) request.presetRow], pending);
        pending.version = addPresetSteps (pending.version, request.presetCount);
    }
}

void OrvanePlateAudioProcessor::syncEngineSettings() noexcept
{
    auto& pending = engine.pendingSettings;

    for (const auto& parameter : engineParameters)
        pending.*parameter.field = parameter.value.get() * parameter.factor;

    publishIfChanged (pending, lastPublishedSettings);
}

double OrvanePlateAudioProcessor::getTailLengthSeconds() const { return tailLength.seconds(); }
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
const juce::String OrvanePlateAudioProcessor::getProgramName (int index) { return index == 0 ? "Default" : juce::String(); }
void OrvanePlateAudioProcessor::changeProgramName (int, const juce::String&) {}

void OrvanePlateAudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    // A host may have set a parameter to NaN; the plug-in works with its default then, and saves that.
    auto state = valueTreeState.copyState();
    writeValuesAsNumbers (state);

    if (const auto xml = state.createXml())
        copyXmlToBinary (*xml, destData);
}

void OrvanePlateAudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    const PresetAnnouncer::RestoreScope restoring (presetAnnouncer);

    if (data == nullptr)
        return;

    if (! SavedStateText::isSafeToParse (SavedStateText::of (data, sizeInBytes)))
        return;

    const auto xml = getXmlFromBinary (data, sizeInBytes);

    if (xml == nullptr)
        return;

    const auto parsed = juce::ValueTree::fromXml (*xml);

    if (! parsed.isValid())
        return;

    auto state = withEachParameterOnce (withEachPropertyOnce (parsed));
    cutOverlongExponents (state);
    writeValuesAsNumbers (state);

    if (! wouldRestoreItsOwnSave (state))
        return;

    applySavedAlgorithmFirst (state);
    keepValuesTheStateLacks (state);
    valueTreeState.replaceState (state);
}

// The restore keeps every child it does not know and gives each parameter a child and a value, so
// the next save can hold more than the block did. This builds that save with one difference: where
// the real one writes each parameter's value as a number, in at most 23 characters that need no
// reference, this one holds 32 zeros. It has the same elements, attributes and names and is no
// shorter, so when a restore would take it, it takes the real save too. A block is taken only then:
// a state saved after a restore always restores.
bool OrvanePlateAudioProcessor::wouldRestoreItsOwnSave (const juce::ValueTree& state)
{
    constexpr int longerThanAnyWrittenNumber = 32;
    const auto longestNumber = juce::String::repeatedString ("0", longerThanAnyWrittenNumber);

    auto save = state.createCopy();
    for (const auto& id : sortedParameterIDs())
    {
        auto child = save.getChildWithProperty (idProperty, id);
        if (! child.isValid())
        {
            child = juce::ValueTree (parameterType);
            child.setProperty (idProperty, id, nullptr);
            save.appendChild (child, nullptr);
        }

        child.setProperty (valueProperty, longestNumber, nullptr);
    }

    const auto xml = save.createXml();
    if (xml == nullptr)
        return false;

    const auto text = xml->toString (juce::XmlElement::TextFormat().singleLine());
    return SavedStateText::isSafeToParse ({ text.toRawUTF8(), text.getNumBytesAsUTF8() });
}

juce::StringArray OrvanePlateAudioProcessor::sortedParameterIDs() const
{
    juce::StringArray ids;
    for (auto* hostParameter : getParameters())
        if (auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (hostParameter))
            ids.add (parameter->getParameterID());

    std::sort (ids.begin(), ids.end(), [] (const juce::String& a, const juce::String& b) { return a.compare (b) < 0; });
    return ids;
}

// A parameter the state does not name keeps its value (after the saved
// algorithm's preset): it gets a child holding that value, appended in ID order
// after the stored children. Left to JUCE 7, the appended child would carry no
// value and reset the parameter to its default.
void OrvanePlateAudioProcessor::keepValuesTheStateLacks (juce::ValueTree& state)
{
    for (const auto& id : sortedParameterIDs())
    {
        if (state.getChildWithProperty (idProperty, id).isValid())
            continue;

        juce::ValueTree child (parameterType);
        child.setProperty (idProperty, id, nullptr);
        child.setProperty (valueProperty, ParameterReference (valueTreeState, id.toRawUTF8()).get(), nullptr);
        state.appendChild (child, nullptr);
    }
}

// Each parameter's value becomes the number a restore reads from it, so the tree never keeps text
// of a block's own making for a parameter: JUCE keeps a value's text as long as it reads as the
// number the parameter holds, and "0" followed by any characters reads as 0. NaN takes the
// parameter's default; an infinity, like any value out of range, the nearest end of the range.
void OrvanePlateAudioProcessor::writeValuesAsNumbers (juce::ValueTree& state)
{
    for (auto child : state)
    {
        auto* parameter = valueTreeState.getParameter (child[idProperty].toString());

        if (parameter == nullptr || ! child.hasProperty (valueProperty))
            continue;

        auto value = (float) child[valueProperty];

        if (std::isnan (value))
            value = parameter->convertFrom0to1 (parameter->getDefaultValue());
        else if (std::isinf (value))
            value = parameter->getNormalisableRange().snapToLegalValue (value);

        child.setProperty (valueProperty, value, nullptr);
    }
}

// Choosing the saved algorithm before the saved values arrive lets its preset
// supply the engine's internal tuning without overwriting any saved value.
void OrvanePlateAudioProcessor::applySavedAlgorithmFirst (const juce::ValueTree& state)
{
    const auto saved = state.getChildWithProperty (idProperty, ParamID::verbAlgo);

    if (! saved.isValid())
        return;

    auto* algorithm = valueTreeState.getParameter (ParamID::verbAlgo);
    const auto defaultIndex = algorithm->convertFrom0to1 (algorithm->getDefaultValue());
    const auto savedIndex = algorithm->getNormalisableRange().snapToLegalValue ((float) saved.getProperty (valueProperty, defaultIndex));

    if (savedIndex != algorithm->convertFrom0to1 (algorithm->getValue()))
        setParameterValue (ParamID::verbAlgo, savedIndex);
}

bool OrvanePlateAudioProcessor::isBusesLayoutSupported (const BusesLayout& layouts) const
{
    const auto input = layouts.getMainInputChannelSet();
    return layouts.getMainOutputChannelSet() == juce::AudioChannelSet::stereo()
        && (input == juce::AudioChannelSet::stereo() || input == juce::AudioChannelSet::mono());
}

void OrvanePlateAudioProcessor::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (! std::isfinite (newValue))
        return;

    if (parameterID == ParamID::verbAlgo)
    {
        applyAlgorithm (algorithmIndexFrom (newValue));
        presetAnnouncer.presetApplied();
    }
    else if (parameterID == ParamID::inHiCut)
        inHiCutFilter.setTargetCutoff (clampCutoff (newValue));
    else if (parameterID == ParamID::inLoCut)
        inLoCutFilter.setTargetCutoff (clampCutoff (newValue));
    else if (parameterID == ParamID::eqHiCut)
        eqHiCutFilter.setTargetCutoff (clampCutoff (newValue));
    else if (parameterID == ParamID::eqLoCut)
        eqLoCutFilter.setTargetCutoff (clampCutoff (newValue));
}

// Any thread. The parameters and cut targets change here; the reverb clear and
// the engine's settings wait for the audio thread's next block.
void OrvanePlateAudioProcessor::applyAlgorithm (int index)
{
    if (isValidAlgorithm (index))
    {
        const auto& preset = algorithmPresets[(std::size_t) index];

        for (const auto& spec : presetParameterSpecs)
            setParameterValue (spec.id, preset.*spec.field * spec.scale);

        inHiCutFilter.setTargetCutoff (clampCutoff (preset.inHiCut));
        inLoCutFilter.setTargetCutoff (clampCutoff (preset.inLoCut));
        eqHiCutFilter.setTargetCutoff (clampCutoff (preset.eqHiCut));
        eqLoCutFilter.setTargetCutoff (clampCutoff (preset.eqLoCut));
    }

    algorithmHandover.post (index, numAlgorithms);
}

void OrvanePlateAudioProcessor::setParameterValue (const juce::String& parameterID, float value)
{
    if (auto* parameter = valueTreeState.getParameter (parameterID))
    {
        const auto& range = parameter->getNormalisableRange();
        parameter->setValueNotifyingHost (range.convertTo0to1 (range.snapToLegalValue (value)));
    }
}

juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new OrvanePlateAudioProcessor();
}
