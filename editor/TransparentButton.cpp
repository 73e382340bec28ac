/*
 * Builds a button that paints nothing, so only its clicks matter.
 */
#include "editor/TransparentButton.h"

TransparentButton::TransparentButton (const juce::String& buttonName)
    : juce::Button (buttonName)
{
}

void TransparentButton::paintButton (juce::Graphics&, bool, bool)
{
}
