#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <vector>

// Saved-state blocks in the plug-in's own format that a damaged disk or a hostile session file can
// hand a host. Each of them names "mix" with the value 20.
namespace HostileStates
{
struct State
{
    std::string description;
    juce::MemoryBlock block;
};

// The wrapping of a saved state around an XML text: magic, length, the text and a zero byte.
juce::MemoryBlock wrap (const std::string& xmlText);

// Blocks that JUCE's reader would recurse on until the stack ends, expand without bound, never
// finish, or turn into far more work than a state could need; and blocks just past each limit on
// what a restore accepts. A restore refuses every one of them.
std::vector<State> refused();

// Blocks at each limit, and odd but harmless forms of the text: a restore takes every one of them.
std::vector<State> accepted();

// A block of as many unknown children as its save may hold beside every parameter, whose names are
// `distinctNames` of the block's own, each starting with `prefix`. With the plug-in's four, these are
// as many distinct names as a restore takes when distinctNames is SavedStateText::mostDistinctNames
// - 4; a prefix of up to five characters keeps their bytes within what it takes.
juce::MemoryBlock withNamesOfItsOwn (const std::string& prefix, int distinctNames);
} // namespace HostileStates
