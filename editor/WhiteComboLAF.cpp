/*
 * Sets every combo box and popup menu colour from the editor palette when constructed, so
 * components using this look and feel draw black text on white.
 */
#include "editor/WhiteComboLAF.h"
#include "editor/EditorPalette.h"

WhiteComboLAF::WhiteComboLAF()
{
    setColour (juce::ComboBox::backgroundColourId, EditorPalette::white);
    setColour (juce::ComboBox::outlineColourId, EditorPalette::comboOutline);
    setColour (juce::ComboBox::arrowColourId, EditorPalette::black);
    setColour (juce::ComboBox::textColourId, EditorPalette::black);
    setColour (juce::PopupMenu::backgroundColourId, EditorPalette::white);
    setColour (juce::PopupMenu::textColourId, EditorPalette::black);
    // Highlighted menu rows swap to white text on the palette's highlight colour.
    setColour (juce::PopupMenu::highlightedTextColourId, EditorPalette::white);
    setColour (juce::PopupMenu::highlightedBackgroundColourId, EditorPalette::menuHighlight);
}

WhiteComboLAF::~WhiteComboLAF() = default;
