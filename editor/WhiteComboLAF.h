#pragma once

#include <JuceHeader.h>

// Black on white for the algorithm box and the list that drops from it.
class WhiteComboLAF : public juce::LookAndFeel_V4
{
public:
    WhiteComboLAF();
    ~WhiteComboLAF() override;
};
