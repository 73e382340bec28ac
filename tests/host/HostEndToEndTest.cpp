/*
 * Runs the command-line host as a child process and checks what it prints and writes. That covers
 * the parameter table for VST3 and LV2, rendered WAV files, refused settings, saved states and one
 * PNG per editor page. Each test builds an argument list, calls runHost and asserts the exit code
 * with the host's output attached. It then parses the text with listedParameterIds or
 * lineStartingWith, or reads files with readFloatWav, readPngSize and fileBytes. Files go into
 * folders from freshScratchFolder, which are emptied first, so a file found afterwards came from
 * this run.
 */
#include "HostRun.h"
#include "WavFile.h"

#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>
#include <sstream>

namespace
{
constexpr int testRate = 44100;
// A quarter second at 44100 Hz, 11025 frames: the length "--tail 0.25" adds to a file at testRate.
constexpr int tailFrames = testRate / 4;

// The expected VST3 order: verbAlgo, then soundParameters, pageNum and internalParameters in their
// table order.
std::vector<std::string> pluginParameterIdsInHostOrder()
{
    std::vector<std::string> ids { ParamID::verbAlgo };
    for (const auto& spec : soundParameters)
        ids.push_back (spec.id);
    ids.push_back (ParamID::pageNum);
    for (const auto& spec : internalParameters)
        ids.push_back (spec.id);
    return ids;
}

// The ID column of info's parameter table: the second word of each row after the heading "#  ID ...".
std::vector<std::string> listedParameterIds (const std::string& info)
{
    std::istringstream lines (info);
    std::vector<std::string> ids;
    bool inTable = false;

    for (std::string line; std::getline (lines, line);)
    {
        std::istringstream words (line);
        std::string index, id;
        words >> index >> id;

        // inTable is set only after this check, so the heading row itself is never collected.
        // Every later line with at least two words gives its second word, so "0  verbAlgo ..."
        // yields "verbAlgo".
        if (inTable && ! id.empty())
            ids.push_back (id);
        inTable = inTable || (index == "#" && id == "ID");
    }

    return ids;
}

// Fails on any NaN or infinite sample; an empty file passes.
bool allFinite (const WavFile& wav)
{
    for (const auto sample : wav.samples)
        if (! std::isfinite (sample))
            return false;
    return true;
}

// A fifth of a second of mono: a click, then a decaying 440 Hz tone.
WavFile monoTestClip()
{
    // testRate / 5 gives 8820 frames; the tone's envelope falls by a factor e every 2000 samples,
    // about 45 ms.
    WavFile clip { 1, testRate, std::vector<float> (testRate / 5) };
    clip.samples[0] = 0.9f;
    for (size_t i = 1; i < clip.samples.size(); ++i)
        clip.samples[i] = 0.5f * std::exp (-static_cast<float> (i) / 2000.0f)
                        * std::sin (6.2831853f * 440.0f * static_cast<float> (i) / testRate);
    return clip;
}

float maxDifference (const WavFile& a, const WavFile& b)
{
    // A length mismatch starts the result at 1, far above the 1e-4 the caller allows; only the
    // shared prefix is then compared.
    float difference = a.samples.size() == b.samples.size() ? 0.0f : 1.0f;
    for (size_t i = 0; i < std::min (a.samples.size(), b.samples.size()); ++i)
        difference = std::max (difference, std::abs (a.samples[i] - b.samples[i]));
    return difference;
}

std::string fileBytes (const std::filesystem::path& path)
{
    // A missing file gives an empty string, since the failed stream yields no characters.
    std::ifstream in (path, std::ios::binary);
    return { std::istreambuf_iterator<char> (in), std::istreambuf_iterator<char>() };
}

struct PngSize
{
    int width = 0;
    int height = 0;
};

// The size from the header chunk; zero unless the file starts as a PNG does.
PngSize readPngSize (const std::filesystem::path& path)
{
    std::ifstream in (path, std::ios::binary);
    // Zero-filled, and a read of fewer than 24 bytes leaves the stream failed, so a short file
    // returns size zero.
    unsigned char header[24] {};
    in.read (reinterpret_cast<char*> (header), sizeof (header));

    const unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n' };
    if (! in || ! std::equal (std::begin (signature), std::end (signature), header))
        return {};

    // Width and height are 32-bit big-endian fields at bytes 16 and 20, after the 8-byte signature
    // and the header chunk's length and type.
    const auto bigEndian = [&] (int offset)
    { return (header[offset] << 24) | (header[offset + 1] << 16) | (header[offset + 2] << 8) | header[offset + 3]; };
    return { bigEndian (16), bigEndian (20) };
}
} // namespace

TEST (HostInfo, ListsThe34Vst3ParametersInHostOrderUnderThePluginsOwnIds)
{
    const auto run = runHost ({ "info" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (contains (run.output, "Orvane Plate Reverb Free Demo by Quillon, version 1.3.0 (VST3)")) << run.output;

    const auto ids = listedParameterIds (run.output);
    // The size is asserted first, so a table of the wrong length stops before the
    // element-by-element comparison.
    ASSERT_EQ (ids.size(), 34u) << run.output;
    EXPECT_EQ (ids.front(), "verbAlgo");
    EXPECT_EQ (ids, pluginParameterIdsInHostOrder());
}

// JUCE's LV2 host lists parameters in the order of their URIs, not the plug-in's.
TEST (HostInfo, ListsTheSame34ParametersThroughLv2)
{
    const auto run = runHost ({ "--format", "lv2", "info" });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (contains (run.output, "Orvane Plate Reverb Free Demo by Quillon")) << run.output;

    // Both lists are sorted, so only the set of IDs is compared.
    auto ids = listedParameterIds (run.output);
    auto expected = pluginParameterIdsInHostOrder();
    std::sort (ids.begin(), ids.end());
    std::sort (expected.begin(), expected.end());
    EXPECT_EQ (ids, expected) << run.output;
}

// Steinberg's validator fails a VST3 whose program has no name, and LV2 hosts list the preset by it.
TEST (HostInfo, NamesTheOneProgramDefaultInEveryFormat)
{
    for (const auto* format : { "vst3", "lv2" })
    {
        const auto run = runHost ({ "--format", format, "info" });
        ASSERT_EQ (run.exitCode, 0) << run.output;
        // The "Programs" line must report one program named Default.
        EXPECT_TRUE (contains (lineStartingWith (run.output, "Programs"), "1 (\"Default\")")) << format << "\n" << run.output;
    }
}

TEST (HostRender, WritesTheDemoSignalThroughThePluginAsAFiniteStereoFloatWav)
{
    const auto output = freshScratchFolder ("demo") / "demo.wav";
    // No input file is given, so the host renders its demo signal, expected here at 48000 Hz.
    const auto run = runHost ({ "render", "--tail", "0.5", output.string() });
    ASSERT_EQ (run.exitCode, 0) << run.output;
    EXPECT_TRUE (contains (run.output, "Wrote " + output.string())) << run.output;

    const auto wav = readFloatWav (output);
    ASSERT_TRUE (wav.has_value());
    EXPECT_EQ (wav->channels, 2);
    EXPECT_EQ (wav->sampleRate, 48000);
    EXPECT_GT (wav->frames(), 48000 / 2);
    EXPECT_TRUE (allFinite (*wav));
    EXPECT_GT (wav->peak(), 0.01f);
}

TEST (HostRender, PassThroughCopiesAMonoFileToBothChannelsAndAppendsASilentTail)
{
    const auto folder = freshScratchFolder ("passthrough");
    const auto input = monoTestClip();
    writeFloatWav (folder / "in.wav", input);

    // A block of 300 does not divide 8820 frames (29 full blocks and 120 left over), so a partial
    // last block is processed.
    const auto run = runHost ({ "render", "--passthrough", "--block", "300", "--tail", "0.25",
                                (folder / "in.wav").string(), (folder / "out.wav").string() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto wav = readFloatWav (folder / "out.wav");
    ASSERT_TRUE (wav.has_value());
    ASSERT_EQ (wav->channels, 2);
    EXPECT_EQ (wav->sampleRate, testRate);
    // Exactly the input frames plus 11025 tail frames.
    ASSERT_EQ (wav->frames(), input.frames() + tailFrames);

    for (int frame = 0; frame < wav->frames(); ++frame)
    {
        // Pass-through must copy samples bit for bit and the tail must be exact zeros, so equality
        // is exact; ASSERT stops at the first mismatch.
        const auto expected = frame < input.frames() ? input.samples[static_cast<size_t> (frame)] : 0.0f;
        ASSERT_EQ (wav->sample (0, frame), expected) << "left, frame " << frame;
        ASSERT_EQ (wav->sample (1, frame), expected) << "right, frame " << frame;
    }
}

TEST (HostRender, ProcessesAMonoFileAtItsOwnRateWithTheChosenAlgorithmAndSettings)
{
    const auto folder = freshScratchFolder ("mono");
    const auto input = monoTestClip();
    writeFloatWav (folder / "in.wav", input);

    const auto run = runHost ({ "render", "--algorithm", "Classic Plate S", "--set", "decay=2.5", "--set", "mix=50",
                                "--block", "256", "--tail", "0.25", (folder / "in.wav").string(),
                                (folder / "out.wav").string() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    const auto wav = readFloatWav (folder / "out.wav");
    ASSERT_TRUE (wav.has_value());
    EXPECT_EQ (wav->channels, 2);
    EXPECT_EQ (wav->sampleRate, testRate);
    EXPECT_EQ (wav->frames(), input.frames() + tailFrames);
    EXPECT_TRUE (allFinite (*wav));
}

// An algorithm's preset must not overwrite the values set with it, whatever order a format
// delivers parameter changes in (LV2 delivers "decay" before "verbAlgo").
TEST (HostRender, TheSameSettingsSoundTheSameThroughVst3AndLv2)
{
    const auto folder = freshScratchFolder ("formats");
    std::vector<WavFile> outputs;

    for (const auto* format : { "vst3", "lv2" })
    {
        const auto output = folder / (std::string (format) + ".wav");
        // The same algorithm index and overrides go to both formats, so the rendered files can
        // only differ through the order of delivery.
        const auto run = runHost ({ "--format", format, "render", "--algorithm-index", "6", "--set", "decay=12",
                                    "--set", "width=40", "--tail", "0.5", output.string() });
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto wav = readFloatWav (output);
        ASSERT_TRUE (wav.has_value()) << format;
        outputs.push_back (*wav);
    }

    EXPECT_LT (maxDifference (outputs[0], outputs[1]), 1.0e-4f);
}

// A DAW would clamp or ignore these; a renderer that did so would measure the wrong sound.
TEST (HostRender, RefusesSettingsThePluginCannotTakeAndWritesNothing)
{
    struct Case
    {
        std::vector<std::string> options;
        std::string message;
    };

    // Each case pairs options with text the output must contain. "roomsize" differs from roomSize
    // only in case, so it shows that IDs are matched case-sensitively.
    const Case cases[] = {
        { { "--algorithm", "Concrete Hall" }, "\"Concrete Hall\" is not a choice of verbAlgo" },
        { { "--algorithm-index", "27" }, "verbAlgo has no choice with index 27" },
        { { "--set", "decay=99" }, "decay must lie between 0.1 and 12" },
        { { "--set", "decay=long" }, "decay needs a number" },
        { { "--set", "roomsize=50" }, "no parameter \"roomsize\"" },
        { { "--set", "pageNum=Back" }, "\"Back\" is not a choice of pageNum" },
        { { "--automate", "decay=3" }, "--automate needs ID=VALUE@SECONDS" },
        { { "--automate", "verbAlgo=27@0.5" }, "verbAlgo has no choice with index 27" },
        { { "--automate", "decay=99@0.5" }, "decay must lie between 0.1 and 12" },
    };

    const auto output = freshScratchFolder ("refused") / "out.wav";

    for (const auto& testCase : cases)
    {
        // "--tail 0" keeps the render short if an option is not refused.
        std::vector<std::string> arguments { "render", "--tail", "0" };
        arguments.insert (arguments.end(), testCase.options.begin(), testCase.options.end());
        arguments.push_back (output.string());

        const auto run = runHost (arguments);
        EXPECT_EQ (run.exitCode, 1) << testCase.message;
        EXPECT_TRUE (contains (run.output, testCase.message)) << run.output;
        // The folder was emptied once before the loop, so every case must leave no file at the
        // output path.
        EXPECT_FALSE (std::filesystem::exists (output)) << testCase.message;
    }
}

TEST (HostState, ASavedStateRestoresAndSavesToTheSameBytes)
{
    const auto file = freshScratchFolder ("state") / "default.state";

    const auto saved = runHost ({ "state", "save", file.string() });
    ASSERT_EQ (saved.exitCode, 0) << saved.output;
    ASSERT_GT (std::filesystem::file_size (file), 0u);

    // roundtrip's exit code tells whether restoring the saved state and saving again gives the
    // same bytes.
    const auto roundTrip = runHost ({ "state", "roundtrip", file.string() });
    EXPECT_EQ (roundTrip.exitCode, 0) << roundTrip.output;

    const auto loaded = runHost ({ "state", "load", file.string() });
    EXPECT_EQ (loaded.exitCode, 0) << loaded.output;
    // The loaded state's verbAlgo row must name the default algorithm.
    EXPECT_TRUE (contains (lineStartingWith (loaded.output, "verbAlgo "), "Classic Plate S")) << loaded.output;
}

TEST (HostState, RoundTripFailsOnAStateThePluginCannotRestore)
{
    const auto file = freshScratchFolder ("bad-state") / "garbage.state";
    // The temporary stream is destroyed at the end of this statement, so the text is flushed
    // before the host reads it.
    std::ofstream (file) << "not a plug-in state";

    const auto run = runHost ({ "state", "roundtrip", file.string() });
    EXPECT_EQ (run.exitCode, 1) << run.output;
    EXPECT_TRUE (contains (run.output, "changes it")) << run.output;
}

TEST (HostSnapshot, WritesOnePngOfTheEditorPerPage)
{
    const auto folder = freshScratchFolder ("snapshot");
    const auto run = runHost ({ "snapshot", folder.string() });
    ASSERT_EQ (run.exitCode, 0) << run.output;

    // Both pages must share one size but differ in bytes, which shows the page switched between
    // the two snapshots.
    const auto front = readPngSize (folder / "Front.png");
    const auto advanced = readPngSize (folder / "Advanced.png");
    EXPECT_GT (front.width, 0);
    EXPECT_GT (front.height, 0);
    EXPECT_EQ (advanced.width, front.width);
    EXPECT_EQ (advanced.height, front.height);
    EXPECT_NE (fileBytes (folder / "Front.png"), fileBytes (folder / "Advanced.png")) << "the page did not switch";
}
