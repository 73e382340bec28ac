/*
 * Reads and writes RIFF/WAVE files of interleaved 32-bit float samples, for tests that check what
 * the host writes. readFloatWav loads the whole file into memory and walks its chunks, taking the
 * channel count and rate from "fmt " and the raw samples from "data", and accepts the file only if
 * both were found and the format is 32-bit float. writeFloatWav emits a fixed 44-byte header and
 * then the samples. Both sides write header integers through the little-endian helpers below, so
 * the header byte order does not depend on the machine.
 */
#include "WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>

namespace
{
constexpr std::uint16_t formatFloat = 3;
constexpr std::uint16_t formatExtensible = 0xfffe;

// Builds the value from the last byte down to the first, so the bytes 0x10 0x00 with size 2 give
// 16. The caller must keep offset + size inside bytes.
std::uint32_t readLittleEndian (const std::vector<char>& bytes, size_t offset, int size)
{
    std::uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | static_cast<std::uint8_t> (bytes[offset + static_cast<size_t> (i)]);
    return value;
}

// Emits the low size bytes of value, lowest first: 44100 (0xAC44) with size 4 writes 0x44 0xAC
// 0x00 0x00.
void writeLittleEndian (std::ofstream& out, std::uint32_t value, int size)
{
    for (int i = 0; i < size; ++i)
        out.put (static_cast<char> ((value >> (8 * i)) & 0xff));
}
} // namespace

// Largest absolute sample across all channels; an empty buffer gives 0.
float WavFile::peak() const
{
    float largest = 0.0f;
    for (const auto value : samples)
        largest = std::max (largest, std::abs (value));
    return largest;
}

std::optional<WavFile> readFloatWav (const std::filesystem::path& path)
{
    // A file that cannot be opened yields no bytes and so fails the 12-byte header check.
    std::ifstream in (path, std::ios::binary);
    const std::vector<char> bytes ((std::istreambuf_iterator<char> (in)), std::istreambuf_iterator<char>());

    if (bytes.size() < 12 || std::memcmp (bytes.data(), "RIFF", 4) != 0 || std::memcmp (bytes.data() + 8, "WAVE", 4) != 0)
        return std::nullopt;

    WavFile wav;
    bool floatFormat = false;
    bool haveData = false;

    // Each chunk is an 8-byte header (a four-letter id, then a little-endian body size) followed
    // by its body; the loop stops once fewer than 8 bytes remain.
    for (size_t chunk = 12; chunk + 8 <= bytes.size();)
    {
        const auto size = readLittleEndian (bytes, chunk + 4, 4);
        const auto body = chunk + 8;
        // One chunk claiming more bytes than the file holds rejects the whole file.
        if (body + size > bytes.size())
            return std::nullopt;

        if (std::memcmp (bytes.data() + chunk, "fmt ", 4) == 0 && size >= 16)
        {
            auto tag = readLittleEndian (bytes, body, 2);
            // An extensible fmt chunk carries its real format tag in the first two bytes of its
            // sub-format GUID, 24 bytes into the body.
            if (tag == formatExtensible && size >= 26)
                tag = readLittleEndian (bytes, body + 24, 2);

            wav.channels = static_cast<int> (readLittleEndian (bytes, body + 2, 2));
            wav.sampleRate = static_cast<int> (readLittleEndian (bytes, body + 4, 4));
            // Offset 14 is bits per sample: both the float tag and 32 bits are required.
            floatFormat = tag == formatFloat && readLittleEndian (bytes, body + 14, 2) == 32;
        }
        else if (std::memcmp (bytes.data() + chunk, "data", 4) == 0)
        {
            // Bytes that do not fill a whole float are dropped, and a later data chunk replaces
            // this one.
            wav.samples.resize (size / sizeof (float));
            std::memcpy (wav.samples.data(), bytes.data() + body, wav.samples.size() * sizeof (float));
            haveData = true;
        }

        // Odd-sized bodies are followed by one pad byte, so a chunk with a 7-byte body moves the
        // cursor 8 + 7 + 1 = 16 bytes.
        chunk = body + size + (size & 1);
    }

    // The flags are checked only after the walk, so a fmt chunk that comes after data is accepted
    // too.
    if (! floatFormat || ! haveData || wav.channels <= 0)
        return std::nullopt;

    return wav;
}

void writeFloatWav (const std::filesystem::path& path, const WavFile& wav)
{
    const auto dataBytes = static_cast<std::uint32_t> (wav.samples.size() * sizeof (float));
    const auto frameBytes = static_cast<std::uint32_t> (wav.channels) * sizeof (float);

    std::ofstream out (path, std::ios::binary);
    out.write ("RIFF", 4);
    // The RIFF size counts everything after its own 8 bytes: 4 for "WAVE", 24 for the fmt chunk, 8
    // for the data header and the samples, hence 36 + dataBytes.
    writeLittleEndian (out, 36 + dataBytes, 4);
    out.write ("WAVEfmt ", 8);
    writeLittleEndian (out, 16, 4);
    writeLittleEndian (out, formatFloat, 2);
    writeLittleEndian (out, static_cast<std::uint32_t> (wav.channels), 2);
    writeLittleEndian (out, static_cast<std::uint32_t> (wav.sampleRate), 4);
    // Byte rate: stereo at 48000 Hz gives 48000 * 8 = 384000.
    writeLittleEndian (out, static_cast<std::uint32_t> (wav.sampleRate) * frameBytes, 4);
    // Block align, the bytes in one frame: 8 for stereo.
    writeLittleEndian (out, frameBytes, 2);
    writeLittleEndian (out, 32, 2);
    out.write ("data", 4);
    writeLittleEndian (out, dataBytes, 4);
    out.write (reinterpret_cast<const char*> (wav.samples.data()), static_cast<std::streamsize> (dataBytes));
}
