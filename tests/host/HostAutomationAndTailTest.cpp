#include "HostRun.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <map>
#include <sstream>

namespace
{
constexpr int testRate = 44100;

// The parameter table the host prints after an automated render: ID, then the value in the plug-in's words.
std::map<std::string, double> heldValues (const std::string& output)
{
    std::istringstream lines (output.substr (std::min (output.size(), output.find ("after playback:"))));
    std::map<std::string, double> values;

    for (std::string line; std::getline (lines, line);)
    {
        std::istringstream words (line);
        std::string id, value;
        words >> id >> value;

        char* end = nullptr;
        const auto number = std::strtod (value.c_str(), &end);
        if (! value.empty() && *end == '\0')
            values[id] = number;
    }

    return values;
}

double reportedTailSeconds (const std::string& output)
{
    const auto line = lineStartingWith (output, "  Tail the plug-in reports at these settings: ");
    return line.empty() ? -1.0 : std::strtod (line.substr (line.find (':') + 1).c_str(), nullptr);
}

// Two and a half seconds of noise, then a second of a 220 Hz tone, both peaking at 0.5: the reverb
// fills with broadband sound and then with one held pitch.
WavFile noiseThenTone()
{
    WavFile clip { 1, testRate, {} };
    std::srand (5);

    for (int i = 0; i < testRate * 5 / 2; ++i)
        clip.samples.push_back (0.5f * (2.0f * static_cast<float> (std::rand()) / static_cast<float> (RAND_MAX) - 1.0f));
    for (int i = 0; i < testRate; ++i)
        clip.samples.push_back (0.5f * std::sin (6.2831853f * 220.0f * static_cast<float> (i) / testRate));

    return clip;
}

// Seconds after the input's end to the last output sample that lies less than 90 dB below the input's peak.
double secondsUntil90DbDown (const WavFile& output, int inputFrames, float inputPeak)
{
    const auto threshold = inputPeak * std::pow (10.0f, -90.0f / 20.0f);

    for (int frame = output.frames() - 1; frame >= 0; --frame)
        for (int channel = 0; channel < output.channels; ++channel)
            if (std::abs (output.sample (channel, frame)) >= threshold)
                return static_cast<double> (frame + 1 - inputFrames) / output.sampleRate;

    return 0.0;
}
} // namespace

// JUCE 7's VST3 and LV2 wrappers drop the notifications a plug-in makes while the host's own change is
// being delivered; the host must still learn what the chosen algorithm's preset set.
TEST (HostAutomation, AnAlgorithmTheHostAutomatesOnItsAudioThreadReachesItsViewWithThePresetsValues)
{
    struct PresetParameter
    {
        const char* id;
        const char* setBefore;
        double preset;
    };

    // "Bright Plate L" (index 5), after every one of its parameters was set to something else.
    const PresetParameter parameters[] = {
        { "preDelay", "100", 30.0 },          { "decay", "7", 3.8 },               { "roomSize", "80", 60.0 },
        { "width", "40", 100.0 },             { "diffusion", "50", 97.0 },         { "modRate", "1", 0.22 },
        { "modDepth", "70", 40.0 },           { "dampingHiMult", "0.2", 0.85 },    { "dampingLoMult", "0.2", 0.75 },
        { "dampingLoFreq", "500", 120.0 },    { "dampingHiFreq", "9000", 3000.0 }, { "earlySend", "0.5", 1.0 },
        { "earlyLvl", "0.5", 1.0 },           { "lateLvl", "0.5", 1.0 },           { "inHiCut", "5000", 20000.0 },
        { "inLoCut", "300", 20.0 },           { "eqHiCut", "4000", 18000.0 },      { "eqLoCut", "400", 20.0 },
    };

    const auto output = freshScratchFolder ("automation") / "out.wav";

    for (const auto* format : { "vst3", "lv2" })
    {
        std::vector<std::string> arguments { "--format", format, "render", "--tail", "0.3", "--automate", "verbAlgo=5@0.5" };
        for (const auto& parameter : parameters)
            arguments.insert (arguments.end(), { "--set", std::string (parameter.id) + "=" + parameter.setBefore });
        arguments.push_back (output.string());

        const auto run = runHost (arguments);
        ASSERT_EQ (run.exitCode, 0) << run.output;

        const auto held = heldValues (run.output);
        for (const auto& parameter : parameters)
        {
            ASSERT_EQ (held.count (parameter.id), 1u) << format << " " << parameter.id << "\n" << run.output;
            EXPECT_NEAR (held.at (parameter.id), parameter.preset, 1.0e-4 * parameter.preset) << format << " " << parameter.id;
        }
    }
}

// A host that stops processing a plug-in once its input is silent, and a render that ends with its
// input, keep the reverb exactly as long as the tail the plug-in reports.
TEST (HostTail, TheReportedTailCoversTheFallTo90DbBelowTheInputsPeakWithoutOverstatingIt)
{
    struct Case
    {
        const char* name;
        std::vector<std::string> settings;
    };

    const Case cases[] = {
        { "defaults", {} },
        { "longest", { "--set", "decay=12", "--set", "roomSize=100", "--set", "preDelay=250" } },
        { "longest, least diffusion", { "--set", "decay=12", "--set", "roomSize=100", "--set", "preDelay=250", "--set", "diffusion=0" } },
        { "shortest", { "--set", "decay=0.1", "--set", "roomSize=0", "--set", "preDelay=0" } },
        { "Bright Plate L", { "--algorithm-index", "5" } },
        { "Drum Plate M", { "--algorithm-index", "16" } },
        { "Lo-Fi Plate S", { "--algorithm-index", "24" } },
        { "louder wet path", { "--set", "inputGain=12", "--set", "outputGain=12", "--set", "colorWarmth=100" } },
    };

    const auto folder = freshScratchFolder ("tail");
    const auto input = noiseThenTone();
    writeFloatWav (folder / "in.wav", input);

    for (const auto& testCase : cases)
    {
        const auto renderWithTail = [&] (double tailSeconds)
        {
            std::vector<std::string> arguments { "render", "--tail", std::to_string (tailSeconds) };
            arguments.insert (arguments.end(), testCase.settings.begin(), testCase.settings.end());
            arguments.insert (arguments.end(), { (folder / "in.wav").string(), (folder / "out.wav").string() });
            return runHost (arguments);
        };

        const auto reported = reportedTailSeconds (renderWithTail (0.0).output);
        ASSERT_GT (reported, 0.0) << testCase.name;

        const auto run = renderWithTail (reported + 2.0);
        ASSERT_EQ (run.exitCode, 0) << run.output;
        ASSERT_EQ (reportedTailSeconds (run.output), reported) << testCase.name;

        const auto output = readFloatWav (folder / "out.wav");
        ASSERT_TRUE (output.has_value()) << testCase.name;

        const auto measured = secondsUntil90DbDown (*output, input.frames(), input.peak());
        EXPECT_LE (measured, reported) << testCase.name;
        EXPECT_LE (reported, 2.0 * measured + 1.0) << testCase.name;
        std::cout << testCase.name << ": reported " << reported << " s, measured " << measured << " s\n";
    }
}
