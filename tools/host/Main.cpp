/*
 * Sets up the JUCE runtime and parses the arguments after the program name. It prints usage on
 * request and otherwise dispatches to a command. Any HostError becomes a message on standard error
 * and exit status 1.
 */
#include "HostError.h"
#include "HostOptions.h"
#include "InfoCommand.h"
#include "RenderCommand.h"
#include "SnapshotCommand.h"
#include "StateCommand.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <iostream>

namespace
{
// Any command other than info, render or state runs the snapshot command.
int runCommand (const HostOptions& options)
{
    if (options.command == "info")
        return runInfoCommand (options);
    if (options.command == "render")
        return runRenderCommand (options);
    if (options.command == "state")
        return runStateCommand (options);
    return runSnapshotCommand (options);
}
} // namespace

int main (int argc, char* argv[])
{
    // Hosted plug-ins expect a message thread; this thread is it.
    const juce::ScopedJuceInitialiser_GUI juceRuntime;

    try
    {
        const auto options = parseHostOptions (juce::StringArray (argv + 1, argc - 1));

        if (options.showHelp)
        {
            std::cout << hostUsage();
            return 0;
        }

        return runCommand (options);
    }
    catch (const HostError& error)
    {
        std::cerr << "orvane_host: " << error.what() << "\n";
        return 1;
    }
}
