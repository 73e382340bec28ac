#pragma once

#include <filesystem>
#include <optional>
#include <vector>

// Just enough of the WAV format to check what the host writes: 32-bit float samples.
struct WavFile
{
    int channels = 0;
    int sampleRate = 0;
    std::vector<float> samples; // interleaved

    int frames() const { return channels > 0 ? static_cast<int> (samples.size()) / channels : 0; }
    float sample (int channel, int frame) const { return samples[static_cast<size_t> (frame * channels + channel)]; }
    float peak() const;
};

// Empty unless the file is a well-formed WAV of 32-bit float samples.
std::optional<WavFile> readFloatWav (const std::filesystem::path& path);
void writeFloatWav (const std::filesystem::path& path, const WavFile& wav);
