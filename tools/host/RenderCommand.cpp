/*
 * Renders audio through the hosted plug-in and writes a float WAV. The source is a file or, when
 * only the output path is given, a built-in demo signal. The plug-in is loaded at the source's
 * rate, and its buses are set for the source's channels and a stereo output. Settings and
 * automation are then applied, and the source plus a tail is played block by block through
 * Playback. Afterwards the command prints a summary with the peak, the tail the plug-in reports
 * and, after automation, the values the host holds. Any non-finite output sample makes it return
 * 1.
 */
#include "RenderCommand.h"
#include "AudioFiles.h"
#include "DemoSignal.h"
#include "HostError.h"
#include "HostedParameters.h"
#include "HostedPlugin.h"
#include "Playback.h"

#include "processor/ParameterIDs.h"

#include <cmath>
#include <iostream>

namespace
{
constexpr int outputChannels = 2;

// How long the plug-in keeps running after an automated render before the host lists what it holds.
constexpr int settleMilliseconds = 300;

juce::File absoluteFile (const juce::String& path)
{
    return juce::File::getCurrentWorkingDirectory().getChildFile (path);
}

AudioClip loadSource (const HostOptions& options)
{
    // With a single argument, that argument is the output path, so the demo signal is generated at
    // the requested rate.
    if (options.arguments.size() < 2)
        return { makeDemoSignal (options.sampleRate), options.sampleRate };

    auto clip = readAudioFile (absoluteFile (options.arguments[0]));

    // The file's own rate is used, unless a rate was given explicitly and it differs.
    if (options.sampleRateGiven && clip.sampleRate != options.sampleRate)
        throw HostError (options.arguments[0] + " is at " + juce::String (clip.sampleRate)
                         + " Hz; the host does not resample, so leave out --rate or match it");
    return clip;
}

// A mono file goes to a mono input bus, as a DAW connects a mono track; a plug-in whose
// input stays stereo (JUCE's LV2 host can't change it) gets the mono signal on both inputs.
void connectBuses (juce::AudioPluginInstance& plugin, int fileChannels)
{
    auto layout = plugin.getBusesLayout();

    if (layout.inputBuses.isEmpty() || layout.outputBuses.isEmpty())
        throw HostError ("the plug-in has no main input and output");

    // The output is always stereo. The input is tried first as the file's own channel set (mono
    // for one channel) and then as stereo, and the first layout the plug-in accepts is kept.
    layout.outputBuses.getReference (0) = juce::AudioChannelSet::stereo();

    for (const auto& input : { juce::AudioChannelSet::canonicalChannelSet (fileChannels), juce::AudioChannelSet::stereo() })
    {
        layout.inputBuses.getReference (0) = input;
        if (plugin.setBusesLayout (layout))
            return;
    }

    // This is reached only when even stereo in with stereo out is refused.
    throw HostError ("the plug-in refuses a stereo output");
}

bool chooseAlgorithm (HostedParameters& parameters, const HostOptions& options)
{
    // A name takes precedence over an index, and a negative index means no algorithm was chosen.
    // The returned false tells the caller that nothing needs flushing.
    if (options.algorithmName.isNotEmpty())
        parameters.setValue (ParamID::verbAlgo, options.algorithmName);
    else if (options.algorithmIndex >= 0)
        parameters.setChoiceIndex (ParamID::verbAlgo, options.algorithmIndex);
    else
        return false;

    return true;
}

// An empty block, as hosts send to deliver parameter changes without audio.
void flushParameters (juce::AudioPluginInstance& plugin, int blockChannels)
{
    // The block has zero samples but the plug-in's full channel count.
    juce::AudioBuffer<float> empty (blockChannels, 0);
    juce::MidiBuffer midi;
    plugin.processBlock (empty, midi);
}

// Choosing an algorithm loads a preset that the --set values then adjust. Formats deliver
// parameter changes in their own order (LV2 by URI), so the algorithm travels alone first.
void applySettings (juce::AudioPluginInstance& plugin, const HostOptions& options, int blockChannels)
{
    HostedParameters parameters (plugin);

    // In pass-through the plug-in never processes, so no flush block is sent.
    if (chooseAlgorithm (parameters, options) && ! options.passthrough)
        flushParameters (plugin, blockChannels);

    for (const auto& assignment : options.assignments)
        parameters.setValue (assignment.id, assignment.value);
}

// A mono source fills every channel it is given, as a DAW spreads a mono track.
void copyInput (const AudioClip& source, juce::AudioBuffer<float>& block, int channels, int start, int length)
{
    block.clear();
    // This is the source that remains for this block, clamped to the range 0 to length. With 1000
    // source samples, start 960 and length 64, it is 40. In the tail it is 0, leaving the cleared
    // block silent.
    const auto available = juce::jlimit (0, length, source.samples.getNumSamples() - start);
    const auto lastSourceChannel = source.samples.getNumChannels() - 1;

    for (int channel = 0; channel < channels && available > 0; ++channel)
        block.copyFrom (channel, 0, source.samples, std::min (channel, lastSourceChannel), start, available);
}

std::vector<Playback::Change> resolveAutomation (juce::AudioPluginInstance& plugin, const HostOptions& options,
                                                double sampleRate)
{
    const HostedParameters parameters (plugin);
    std::vector<Playback::Change> changes;

    for (const auto& point : options.automation)
    {
        const auto& [id, value] = point.assignment;
        // Times round up to whole samples: 0.5 s at 44100 Hz is sample 22050, and 0.00001 s is
        // sample 1. Every point is resolved to its parameter and normalised value before playback
        // starts.
        changes.push_back ({ &parameters.find (id), parameters.normalisedValueFor (id, value),
                             static_cast<juce::int64> (std::ceil (point.seconds * sampleRate)) });
    }

    return changes;
}

struct RenderResult
{
    AudioClip output;
    double reportedTailSeconds = 0.0;
};

// Pass-through keeps everything a render does except the plug-in's processing, so the
// difference between the two runs is the plug-in's own cost.
RenderResult render (juce::AudioPluginInstance& plugin, const AudioClip& source, const HostOptions& options)
{
    // For example, 2 s at 48000 Hz with a 1.5 s tail gives 96000 + 72000 = 168000 samples.
    const auto tailSamples = juce::roundToInt (options.tailSeconds * source.sampleRate);
    const auto totalSamples = source.samples.getNumSamples() + tailSamples;
    const auto blockChannels = std::max (plugin.getTotalNumInputChannels(), plugin.getTotalNumOutputChannels());

    RenderResult result { { juce::AudioBuffer<float> (outputChannels, totalSamples), source.sampleRate } };
    // The scratch block has at least two channels, so it can carry the stereo output in
    // pass-through even when the plug-in has fewer channels.
    juce::AudioBuffer<float> block (std::max (blockChannels, outputChannels), options.blockSize);
    juce::MidiBuffer midi;
    // Playback installs its play head here and removes it when it goes out of scope at the end of
    // this function.
    Playback playback (plugin, source.sampleRate, options.blockSize, resolveAutomation (plugin, options, source.sampleRate));

    plugin.prepareToPlay (source.sampleRate, options.blockSize);
    // Settings come after prepareToPlay, so the flush block reaches a prepared plug-in.
    applySettings (plugin, options, blockChannels);

    playback.play (totalSamples, [&] (int start, int length)
    {
        if (options.passthrough)
        {
            copyInput (source, block, outputChannels, start, length);
        }
        else
        {
            copyInput (source, block, plugin.getTotalNumInputChannels(), start, length);
            // This buffer refers to the first blockChannels channels of the block without copying
            // them, and it is exactly length samples long, so a short last block is passed at its
            // true size.
            juce::AudioBuffer<float> hostBlock (block.getArrayOfWritePointers(), blockChannels, length);
            plugin.processBlock (hostBlock, midi);
            // MIDI the plug-in writes is discarded, so each block starts with an empty buffer.
            midi.clear();
        }

        // Only the first two channels reach the output, whatever the plug-in leaves on any others.
        for (int channel = 0; channel < outputChannels; ++channel)
            result.output.samples.copyFrom (channel, start, block, channel, 0, length);
    });

    // Whatever the plug-in tells the host about automated changes arrives after them.
    if (! options.automation.empty() && ! options.passthrough)
        playback.idle (settleMilliseconds);

    // The tail is read after playback, so it reflects the settings and automation in effect at the
    // end.
    result.reportedTailSeconds = plugin.getTailLengthSeconds();
    plugin.releaseResources();
    return result;
}

struct Level
{
    float peak = 0.0f;
    int nonFinite = 0;
};

Level measure (const juce::AudioBuffer<float>& samples)
{
    Level level;

    for (int channel = 0; channel < samples.getNumChannels(); ++channel)
        for (int i = 0; i < samples.getNumSamples(); ++i)
        {
            // Non-finite samples are counted apart from the peak, which is taken over finite
            // samples only.
            const auto sample = samples.getSample (channel, i);
            if (std::isfinite (sample))
                level.peak = std::max (level.peak, std::abs (sample));
            else
                ++level.nonFinite;
        }

    return level;
}
} // namespace

int runRenderCommand (const HostOptions& options)
{
    const auto outputFile = absoluteFile (options.arguments[options.arguments.size() - 1]);
    const auto source = loadSource (options);

    HostedPlugin hosted (options.format, options.pluginPath, source.sampleRate, options.blockSize);
    auto& plugin = hosted.instance();
    // The buses must be set before render calls prepareToPlay.
    connectBuses (plugin, source.samples.getNumChannels());

    const auto [output, reportedTailSeconds] = render (plugin, source, options);
    writeFloatWav (outputFile, output);

    const auto level = measure (output.samples);
    // The source is named as arguments[0] only when two arguments were given; otherwise the demo
    // signal was used.
    std::cout << "Wrote " << outputFile.getFullPathName() << "\n  "
              << (options.arguments.size() == 2 ? options.arguments[0] : juce::String ("the built-in demo signal"))
              << (options.passthrough ? " copied past " : " through ") << plugin.getName() << " ("
              << hosted.formatName() << "), " << source.samples.getNumChannels() << "-channel source, plug-in "
              << plugin.getTotalNumInputChannels() << " in / " << plugin.getTotalNumOutputChannels() << " out, "
              << source.sampleRate << " Hz, blocks of " << options.blockSize << ", "
              << output.samples.getNumSamples() / source.sampleRate << " s with " << options.tailSeconds
              << " s tail, peak " << juce::Decibels::gainToDecibels (level.peak) << " dBFS\n"
              << "  Tail the plug-in reports at these settings: " << reportedTailSeconds << " s\n";

    if (! options.automation.empty())
        std::cout << "Parameters as the host holds them after playback:\n" << HostedParameters (plugin).valueTable();

    // The file has already been written at this point; only the exit status reports the non-finite
    // samples.
    if (level.nonFinite > 0)
    {
        std::cerr << "orvane_host: the output holds " << level.nonFinite << " non-finite samples\n";
        return 1;
    }

    return 0;
}
