#pragma once

#include <juce_core/juce_core.h>

// Rows of text in left-aligned columns, two spaces apart.
class TextTable
{
public:
    void addRow (const juce::StringArray& cells);
    juce::String toString() const;

private:
    juce::Array<juce::StringArray> rows;
    juce::Array<int> widths;
};
