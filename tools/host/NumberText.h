#pragma once

#include <juce_core/juce_core.h>

#include <optional>

// The value of a text that is a finite number and nothing else.
std::optional<double> parseNumberText (const juce::String& text);
