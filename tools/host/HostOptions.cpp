/*
 * Turns the command line into a checked HostOptions and throws a one-line HostError at the first
 * problem. parseHostOptions walks the arguments once. It fills fields from the options and their
 * values and collects everything else as positional words. The first positional word becomes the
 * command and the rest its arguments. Only after the walk are the rules between options checked:
 * argument counts, render-only options, plug-in choice for snapshot, exclusive algorithm selection
 * and numeric ranges.
 */
#include "HostOptions.h"
#include "HostError.h"
#include "NumberText.h"

#include <cmath>

namespace
{
constexpr double maxSampleRate = 768000.0;
constexpr int maxBlockSize = 65536;
constexpr double maxTailSeconds = 600.0;
constexpr double maxAutomationSeconds = 24.0 * 3600.0;

// Each of these is recorded as it appears, so when one is given with a command other than render,
// the error can name it.
const char* const renderOnlyOptions[] = { "--algorithm", "--algorithm-index", "--set", "--automate", "--rate",
                                          "--block", "--tail", "--passthrough" };

double parseNumber (const juce::String& text, const juce::String& option)
{
    if (const auto value = parseNumberText (text))
        return *value;

    throw HostError (option + " needs a number, not \"" + text + "\"");
}

int parseInteger (const juce::String& text, const juce::String& option)
{
    const auto value = parseNumber (text, option);

    // The value must have no fractional part and a size of at most a billion, so the cast to int
    // cannot overflow. A value of 512.0 passes as 512, while 2.5 or 3e9 fails.
    if (value != std::floor (value) || std::abs (value) > 1.0e9)
        throw HostError (option + " needs a whole number, not \"" + text + "\"");

    return static_cast<int> (value);
}

void requireWithin (double value, double low, double high, const juce::String& option)
{
    // Both bounds are inclusive.
    if (value < low || value > high)
        throw HostError (option + " must lie between " + juce::String (low) + " and " + juce::String (high));
}

PluginFormatKind parseFormat (const juce::String& text)
{
    // Case is ignored, so VST3 and Lv2 are accepted too.
    if (text.equalsIgnoreCase ("vst3"))
        return PluginFormatKind::vst3;
    if (text.equalsIgnoreCase ("lv2"))
        return PluginFormatKind::lv2;
    throw HostError ("--format is vst3 or lv2, not \"" + text + "\"");
}

ParameterAssignment parseAssignment (const juce::String& text)
{
    // The split is at the first '=', so a value may itself contain '=': a=b=c gives id a and value
    // b=c. Both parts are trimmed.
    const auto id = text.upToFirstOccurrenceOf ("=", false, false).trim();
    const auto value = text.fromFirstOccurrenceOf ("=", false, false).trim();

    if (! text.contains ("=") || id.isEmpty() || value.isEmpty())
        throw HostError ("--set needs ID=VALUE, not \"" + text + "\"");

    return { id, value };
}

AutomationPoint parseAutomationPoint (const juce::String& text)
{
    const auto time = text.fromLastOccurrenceOf ("@", false, false).trim();

    // Without an '@', fromLastOccurrenceOf returns the whole text, so the contains test is what
    // rejects that case.
    if (! text.contains ("@") || time.isEmpty())
        throw HostError ("--automate needs ID=VALUE@SECONDS, not \"" + text + "\"");

    const auto seconds = parseNumber (time, "--automate");
    requireWithin (seconds, 0.0, maxAutomationSeconds, "the time of --automate");
    return { parseAssignment (text.upToLastOccurrenceOf ("@", false, false)), seconds };
}

void checkArgumentCount (const HostOptions& options)
{
    const auto count = options.arguments.size();
    const auto& command = options.command;

    // fits is worked out for any command but is consulted only after empty and unknown commands
    // have been reported, so those get their own messages.
    const bool fits = (command == "info" && count == 0)
                   || (command == "render" && (count == 1 || count == 2))
                   || (command == "state" && count == 2)
                   || (command == "snapshot" && count == 1);

    if (command.isEmpty())
        throw HostError ("no command given (info, render, state or snapshot); see --help");

    if (! juce::StringArray { "info", "render", "state", "snapshot" }.contains (command))
        throw HostError ("unknown command \"" + command + "\"; see --help");

    if (! fits)
        throw HostError ("wrong arguments for " + command + "; see --help");

    // arguments[0] exists here because fits has already required state to have exactly two
    // arguments.
    if (command == "state" && ! juce::StringArray { "save", "load", "roundtrip" }.contains (options.arguments[0]))
        throw HostError ("state is followed by save, load or roundtrip and a file");
}
} // namespace

HostOptions parseHostOptions (const juce::StringArray& args)
{
    HostOptions options;
    juce::StringArray positional;
    juce::StringArray renderOptionsSeen;
    bool pluginChosen = false;

    for (int i = 0; i < args.size(); ++i)
    {
        const auto& arg = args[i];
        // nextValue consumes the following argument by advancing the loop index, so a value is
        // never read again as an option or a positional word. A value beginning with '-' is taken
        // as it is.
        const auto nextValue = [&]
        {
            if (i + 1 >= args.size())
                throw HostError (arg + " needs a value");
            return args[++i];
        };

        // The option is recorded before dispatch, so the check after the loop can name the first
        // render-only option in command-line order.
        if (juce::StringArray (renderOnlyOptions, juce::numElementsInArray (renderOnlyOptions)).contains (arg))
            renderOptionsSeen.add (arg);

        if (arg == "--help" || arg == "-h")
            options.showHelp = true;
        else if (arg == "--plugin")
        {
            options.pluginPath = nextValue();
            pluginChosen = true;
        }
        else if (arg == "--format")
        {
            options.format = parseFormat (nextValue());
            pluginChosen = true;
        }
        else if (arg == "--algorithm")
            options.algorithmName = nextValue();
        else if (arg == "--algorithm-index")
            options.algorithmIndex = parseInteger (nextValue(), arg);
        else if (arg == "--set")
            options.assignments.push_back (parseAssignment (nextValue()));
        else if (arg == "--automate")
            options.automation.push_back (parseAutomationPoint (nextValue()));
        else if (arg == "--rate")
        {
            options.sampleRate = parseNumber (nextValue(), arg);
            options.sampleRateGiven = true;
        }
        else if (arg == "--block")
            options.blockSize = parseInteger (nextValue(), arg);
        else if (arg == "--tail")
            options.tailSeconds = parseNumber (nextValue(), arg);
        else if (arg == "--passthrough")
            options.passthrough = true;
        else if (arg.startsWith ("-") && arg.length() > 1)
            throw HostError ("unknown option " + arg + "; see --help");
        else
            positional.add (arg);
    }

    // Help returns before any other check, so --help works even with a missing or wrong command.
    if (options.showHelp)
        return options;

    // With no positional words, JUCE's StringArray returns an empty string here, and
    // checkArgumentCount reports that as no command.
    options.command = positional[0];
    positional.remove (0);
    options.arguments = positional;
    checkArgumentCount (options);

    if (options.command != "render" && ! renderOptionsSeen.isEmpty())
        throw HostError (renderOptionsSeen[0] + " applies to render only");

    if (options.command == "snapshot" && pluginChosen)
        throw HostError ("snapshot draws the editor of the plug-in code built with this host; "
                         "--plugin and --format don't apply");

    // algorithmIndex stays -1 unless --algorithm-index is given, so any given index of 0 or more,
    // including 0, conflicts with a name.
    if (options.algorithmName.isNotEmpty() && options.algorithmIndex >= 0)
        throw HostError ("give --algorithm or --algorithm-index, not both");

    // The ranges are checked once, on the final values. A repeated option's last value is the one
    // that counts, and the defaults (48000 Hz, 512, 3 s) go through the same checks.
    requireWithin (options.sampleRate, 8000.0, maxSampleRate, "--rate");
    requireWithin (options.blockSize, 1, maxBlockSize, "--block");
    requireWithin (options.tailSeconds, 0.0, maxTailSeconds, "--tail");
    return options;
}

juce::String hostUsage()
{
    return "orvane_host: loads the built plug-in as a DAW does.\n"
           "\n"
           "Usage: orvane_host [--plugin PATH] [--format vst3|lv2] COMMAND ...\n"
           "\n"
           "  info                      name, buses, latency, tail, programs and the parameter table\n"
           "  render [OPTIONS] [INPUT.wav] OUTPUT.wav\n"
           "                            processes INPUT (mono or stereo, any rate) or, without it, a\n"
           "                            built-in drum hit and noise burst; writes a stereo 32-bit float WAV\n"
           "      --algorithm NAME      the algorithm by name, e.g. \"Classic Plate S\" (VST3 only:\n"
           "                            JUCE's LV2 host misnames the choices)\n"
           "      --algorithm-index N   the algorithm by index, 0 to 26\n"
           "      --set ID=VALUE        a parameter in its own units, e.g. decay=2.5, or a choice by its\n"
           "                            name or index (repeatable)\n"
           "      --automate ID=VALUE@SECONDS\n"
           "                            the host's automation sets a parameter on its audio thread from\n"
           "                            the first block at or after SECONDS into the playback (repeatable);\n"
           "                            afterwards the host lists the values it holds\n"
           "      --rate HZ             sample rate of the built-in signal (default 48000); an input\n"
           "                            file plays at its own rate\n"
           "      --block N             block size (default 512)\n"
           "      --tail SECONDS        silence processed after the input (default 3)\n"
           "      --passthrough         load and prepare the plug-in but copy the audio unprocessed\n"
           "  state save FILE           writes the plug-in's state as the host stores it\n"
           "  state load FILE           restores a state and prints the parameter values\n"
           "  state roundtrip FILE      restores a state, saves it again and compares the bytes\n"
           "  snapshot DIR              writes a PNG of each editor page\n"
           "\n"
           "  --plugin PATH             a VST3 or LV2 bundle (default: the one built with this host)\n"
           "  --format vst3|lv2         the plug-in format to load (default vst3)\n";
}
