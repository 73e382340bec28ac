/*
 * Runs the host executable through the shell and captures its combined output and exit code, for
 * the tests that call runHost. Small helpers find text, pick a line by its start and make an empty
 * scratch folder. Every argument is single-quoted, so spaces and shell characters reach the host
 * literally.
 */
#include "HostRun.h"

#include <array>
#include <cstdio>
#include <sstream>
#include <sys/wait.h>

namespace
{
// Wraps text in single quotes. An embedded quote closes the quoted text, adds an escaped quote and
// reopens it, so it's becomes 'it'\''s'.
std::string shellQuoted (const std::string& text)
{
    std::string quoted = "'";
    for (const auto character : text)
        quoted += character == '\'' ? std::string ("'\\''") : std::string (1, character);
    return quoted + "'";
}
} // namespace

HostRun runHost (const std::vector<std::string>& arguments)
{
    auto command = shellQuoted (ORVANE_HOST_PATH);
    for (const auto& argument : arguments)
        command += " " + shellQuoted (argument);
    // Merges standard error into the captured output, so the tests can see the host's messages.
    command += " 2>&1";

    HostRun run;
    auto* pipe = popen (command.c_str(), "r");
    // If popen fails, the run is returned with its default fields.
    if (pipe == nullptr)
        return run;

    std::array<char, 4096> chunk {};
    // Reads until fread returns 0 at end of input, appending only the bytes actually read.
    while (const auto count = std::fread (chunk.data(), 1, chunk.size(), pipe))
        run.output.append (chunk.data(), count);

    const auto status = pclose (pipe);
    // pclose returns a wait status; a process ended by a signal has no exit code and reports -1.
    run.exitCode = WIFEXITED (status) ? WEXITSTATUS (status) : -1;
    return run;
}

bool contains (const std::string& text, const std::string& part)
{
    return text.find (part) != std::string::npos;
}

std::string lineStartingWith (const std::string& text, const std::string& start)
{
    std::istringstream lines (text);
    for (std::string line; std::getline (lines, line);)
        if (line.rfind (start, 0) == 0)
            return line;
    return {};
}

std::filesystem::path freshScratchFolder (const std::string& name)
{
    const auto folder = std::filesystem::path (ORVANE_HOST_SCRATCH_DIR) / name;
    // Deletes the files of any earlier run, so each test starts with an empty folder.
    std::filesystem::remove_all (folder);
    std::filesystem::create_directories (folder);
    return folder;
}
