/*
 * Checks the plug-in's parameters as a host lists them against a table written out here: their
 * order, IDs, names, labels, meta flags, linear ranges and plain defaults. Two more tests check
 * the choice lists. One covers the 27 algorithm names, built from nine families and three sizes,
 * and the two pages. The other checks that building a layout once before a processor is made still
 * leaves that processor with 27 algorithm choices, not more.
 */
#include "processor/OrvanePlateAudioProcessor.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

namespace
{
// One row per parameter, in the host's order. Start and end bound the plain range, defaultValue is
// plain rather than normalised, and meta is what isMetaParameter must return. Row i is compared
// with the host's parameter i, so a row out of place fails.
struct ExpectedParameter
{
    const char* id;
    const char* name;
    float start, end, defaultValue;
    const char* label;
    bool meta;
};

// Written out independently of the layout's own table, so a slip in either shows.
const ExpectedParameter expectedParameters[] = {
    { "verbAlgo", "Algorithm", 0, 26, 0, "", true },
    { "focusStrength", "Strength", 0, 100, 0, "%", false },
    { "focusRecovery", "Recovery", 10, 1200, 150, "ms", false },
    { "preDelay", "PreDelay", 0, 250, 0, "ms", false },
    { "decay", "Decay", 0.1f, 12, 1.5f, "s", false },
    { "diffusion", "Diffuse", 0, 100, 60, "%", false },
    { "colorAir", "Air", 0, 100, 0, "%", false },
    { "colorWarmth", "Warmth", 0, 100, 0, "%", false },
    { "roomSize", "Space Size", 0, 100, 50, "%", false },
    { "width", "Space Width", 0, 100, 100, "%", false },
    { "dampingHiFreq", "Freq", 1000, 20000, 6000, "Hz", false },
    { "dampingHiMult", "Mult", 0, 1, 0.5f, "", false },
    { "dampingLoFreq", "Freq", 20, 1000, 200, "Hz", false },
    { "dampingLoMult", "Mult", 0, 1, 0.3f, "", false },
    { "modRate", "Rate", 0.02f, 5, 0.2f, "Hz", false },
    { "modDepth", "Depth", 0, 100, 40, "%", false },
    { "eqHiCut", "HiCut", 1000, 20000, 12000, "Hz", false },
    { "eqLoCut", "LoCut", 20, 1000, 100, "Hz", false },
    { "earlySend", "ER Send", 0, 1, 0.7f, "", false },
    { "earlyLvl", "ER Lvl", 0, 1, 0.7f, "", false },
    { "lateLvl", "Late Lvl", 0, 1, 0.9f, "", false },
    { "inHiCut", "In Hi-Cut", 1000, 20000, 20000, "Hz", false },
    { "inLoCut", "In Lo-Cut", 20, 1000, 20, "Hz", false },
    { "inputGain", "IN", -24, 24, 0, "dB", false },
    { "mix", "MIX", 0, 100, 100, "%", false },
    { "outputGain", "OUT", -24, 24, 0, "dB", false },
    { "pageNum", "Page", 0, 1, 0, "", true },
    { "inDamp", "_i_0001", 0, 1, 1, "", true },
    { "tankDamp", "_i_0002", 0, 1, 1, "", true },
    { "outDamp", "_i_0003", 0, 1, 1, "", true },
    { "dcCut", "_i_0004", 5, 200, 5, "", true },
    { "spinDiff", "_i_0005", 0, 0.5f, 0.1f, "", true },
    { "spinLim", "_i_0006", 0, 10, 2.5f, "", true },
    { "wander", "_i_0007", 0, 1, 0, "", true },
};
} // namespace

TEST (ParameterLayout, HostSeesThirtyFourParametersInOrderWithTheirRangesDefaultsAndAttributes)
{
    OrvanePlateAudioProcessor processor;
    const auto& parameters = processor.getParameters();
    // Checked before the loop because the loop indexes the 34-row table by host position, so a
    // longer parameter list would read past the table's end.
    ASSERT_EQ (parameters.size(), 34);

    for (int index = 0; index < parameters.size(); ++index)
    {
        const auto& expected = expectedParameters[index];
        SCOPED_TRACE (expected.id);
        // Every parameter must be ranged; a null here ends the test before the calls below would
        // use it.
        auto* parameter = dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
        ASSERT_NE (parameter, nullptr);
        EXPECT_EQ (parameter->getParameterID(), expected.id);
        EXPECT_EQ (parameter->getVersionHint(), 1);
        // Asks for up to 100 characters, so no expected name is cut short.
        EXPECT_EQ (parameter->getName (100), expected.name);
        EXPECT_EQ (parameter->getLabel(), expected.label);
        EXPECT_EQ (parameter->isMetaParameter(), expected.meta);
        EXPECT_TRUE (parameter->isAutomatable());

        const auto& range = parameter->getNormalisableRange();
        EXPECT_EQ (range.start, expected.start);
        EXPECT_EQ (range.end, expected.end);
        // A skew of 1 makes every range linear, so the plain value moves in step with the
        // normalised one.
        EXPECT_EQ (range.skew, 1.0f);
        // The default is held normalised, and converting it back gives the plain value. The float
        // comparison allows for rounding, as for decay's 1.5 within 0.1 to 12.
        EXPECT_FLOAT_EQ (parameter->convertFrom0to1 (parameter->getDefaultValue()), expected.defaultValue);

        // Only float parameters must be continuous; the choice parameters' step is left unchecked.
        if (dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr)
        {
            EXPECT_EQ (range.interval, 0.0f);
        }
    }
}

TEST (ParameterLayout, AlgorithmChoicesAreTheTwentySevenPlateNamesAndPagesAreFrontAndAdvanced)
{
    OrvanePlateAudioProcessor processor;
    auto* algorithm = dynamic_cast<juce::AudioParameterChoice*> (processor.valueTreeState.getParameter ("verbAlgo"));
    auto* page = dynamic_cast<juce::AudioParameterChoice*> (processor.valueTreeState.getParameter ("pageNum"));
    ASSERT_NE (algorithm, nullptr);
    ASSERT_NE (page, nullptr);

    ASSERT_EQ (algorithm->choices.size(), 27);
    const char* families[] = { "Classic", "Bright", "Dark", "Vintage", "Modern", "Drum", "Vocal", "Guitar", "Lo-Fi" };
    const char* sizes[] = { "S", "M", "L" };
    // Index i takes family i / 3 and size i % 3. Index 5 is family 1 with size 2, "Bright Plate
    // L", and index 26 is "Lo-Fi Plate L".
    for (int index = 0; index < 27; ++index)
        EXPECT_EQ (algorithm->choices[index], juce::String (families[index / 3]) + " Plate " + sizes[index % 3]);

    EXPECT_EQ (page->choices, juce::StringArray ({ "Front", "Advanced" }));
}

TEST (ParameterLayout, ASecondLayoutDoesNotDuplicateTheAlgorithmList)
{
    // A layout built and kept alive before the processor makes its own must not lengthen that
    // processor's algorithm list beyond its 27 names.
    auto first = OrvanePlateAudioProcessor::createParameterLayout();
    OrvanePlateAudioProcessor processor;
    auto* algorithm = dynamic_cast<juce::AudioParameterChoice*> (processor.valueTreeState.getParameter ("verbAlgo"));
    ASSERT_NE (algorithm, nullptr);
    EXPECT_EQ (algorithm->choices.size(), 27);
}
