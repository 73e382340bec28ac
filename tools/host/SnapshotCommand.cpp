/*
 * Runs a separate snapshot executable, found beside this one, on the folder named by the first
 * argument. It echoes that tool's whole output and returns the tool's exit code.
 */
#include "SnapshotCommand.h"
#include "HostError.h"

#include <iostream>

int runSnapshotCommand (const HostOptions& options)
{
    const auto tool = juce::File::getSpecialLocation (juce::File::currentExecutableFile)
                          .getSiblingFile ("orvane_snapshot");
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (options.arguments[0]);

    juce::ChildProcess process;

    // A missing executable and a failed start give the same error.
    if (! tool.existsAsFile() || ! process.start (juce::StringArray { tool.getFullPathName(), folder.getFullPathName() }))
        throw HostError ("cannot run " + tool.getFullPathName() + " (build the orvane_snapshot target)");

    std::cout << process.readAllProcessOutput() << std::flush;
    process.waitForProcessToFinish (-1);
    return static_cast<int> (process.getExitCode());
}
