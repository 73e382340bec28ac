#pragma once

#include <JuceHeader.h>

// Draws the plug-in's editor into images, one per page, without a display.
class EditorSnapshotter
{
public:
    explicit EditorSnapshotter (juce::AudioProcessor& processor);

    // Writes <page name>.png for every page into the folder; returns the files written.
    juce::Array<juce::File> writePages (const juce::File& folder);

private:
    juce::AudioParameterChoice& pageParameter() const;
    void showPage (juce::AudioParameterChoice& page, int index);
    static void writePng (const juce::Image& image, const juce::File& file);

    juce::AudioProcessor& processor;
};
