#pragma once

#include <filesystem>
#include <string>
#include <vector>

// One run of the built orvane_host, its standard output and error merged.
struct HostRun
{
    int exitCode = -1;
    std::string output;
};

HostRun runHost (const std::vector<std::string>& arguments);

bool contains (const std::string& text, const std::string& part);

// The first line of text that starts with `start`; empty when there is none.
std::string lineStartingWith (const std::string& text, const std::string& start);

// An empty folder for one test's files, inside the build tree.
std::filesystem::path freshScratchFolder (const std::string& name);
