#include <juce_audio_processors/juce_audio_processors.h>

#include <gtest/gtest.h>

// Hosting a VST3 needs JUCE's message manager, as in any DAW.
int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juce;
    testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
