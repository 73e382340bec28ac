/*
 * Moves audio between files and AudioClip values, reporting each failure as a HostError that names
 * the file. Reading goes through JUCE's basic formats and keeps only one- or two-channel files
 * whose length fits an int. Writing replaces the file with a 32-bit float WAV at the clip's own
 * rate and channel count.
 */
#include "AudioFiles.h"
#include "HostError.h"

namespace
{
constexpr int maxInputChannels = 2;
constexpr int floatBits = 32;
}

AudioClip readAudioFile (const juce::File& file)
{
    juce::AudioFormatManager formats;
    formats.registerBasicFormats();

    const std::unique_ptr<juce::AudioFormatReader> reader (formats.createReaderFor (file));

    if (reader == nullptr)
        throw HostError ("cannot read audio from " + file.getFullPathName());

    // Zero channels is refused as well, so a returned clip always has one or two channels.
    if (reader->numChannels < 1 || reader->numChannels > maxInputChannels)
        throw HostError (file.getFullPathName() + " has " + juce::String (reader->numChannels)
                         + " channels; mono or stereo only");

    // AudioBuffer sizes are ints, so a longer file could not be held in one buffer.
    if (reader->lengthInSamples > std::numeric_limits<int>::max())
        throw HostError (file.getFullPathName() + " is too long");

    AudioClip clip { juce::AudioBuffer<float> (static_cast<int> (reader->numChannels),
                                               static_cast<int> (reader->lengthInSamples)),
                     reader->sampleRate };

    if (! reader->read (&clip.samples, 0, clip.samples.getNumSamples(), 0, true, true))
        throw HostError ("cannot read audio from " + file.getFullPathName());

    return clip;
}

void writeFloatWav (const juce::File& file, const AudioClip& clip)
{
    const auto folder = file.getParentDirectory();

    // createDirectory also succeeds when the folder already exists. FileOutputStream appends to an
    // existing file, so the old file is deleted first.
    if (! folder.createDirectory() || (file.exists() && ! file.deleteFile()))
        throw HostError ("cannot write " + file.getFullPathName());

    auto stream = std::make_unique<juce::FileOutputStream> (file);

    if (! stream->openedOk())
        throw HostError ("cannot write " + file.getFullPathName());

    std::unique_ptr<juce::AudioFormatWriter> writer (
        juce::WavAudioFormat().createWriterFor (stream.get(), clip.sampleRate,
                                                static_cast<unsigned int> (clip.samples.getNumChannels()), floatBits,
                                                {}, 0));
    // The stream is released only after the writer exists, so when this throws, the unique_ptr
    // still deletes the stream.
    if (writer == nullptr)
        throw HostError ("cannot write a WAV at " + juce::String (clip.sampleRate) + " Hz to " + file.getFullPathName());

    stream.release(); // the writer owns the stream now

    if (! writer->writeFromAudioSampleBuffer (clip.samples, 0, clip.samples.getNumSamples()) || ! writer->flush())
        throw HostError ("cannot write " + file.getFullPathName());
}
