#pragma once

#include <JuceHeader.h>

// A click target that draws nothing, so the picture beneath it stays visible.
class TransparentButton : public juce::Button
{
public:
    explicit TransparentButton (const juce::String& buttonName);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
};
