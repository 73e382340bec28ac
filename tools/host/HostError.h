#pragma once

#include <juce_core/juce_core.h>

#include <stdexcept>

// A failure the user can act on: reported as one line, and the host exits with status 1.
class HostError : public std::runtime_error
{
public:
    explicit HostError (const juce::String& message) : std::runtime_error (message.toStdString()) {}
};
