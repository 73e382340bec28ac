/*
 * Checks how the editor sets up its twenty parameter controls and the algorithm box against a
 * table of expected ID, unit suffix and look. Each test opens the editor through the EditorTest
 * fixture, finds controls by parameter ID and compares them with the processor's parameters. Some
 * tests set parameter values before opening, to check the sliders' initial state. Others change
 * the algorithm or values afterwards and run the message loop so the editor's updates arrive
 * before the checks.
 */
#include "tests/editor/EditorTestSupport.h"

#include "editor/DotKnobLookAndFeel.h"
#include "editor/HorizontalSliderLookAndFeel.h"
#include "editor/LargeKnobLookAndFeel.h"
#include "editor/WhiteComboLAF.h"
#include "processor/ParameterIDs.h"

namespace
{
// The three drawing styles a control can have: horizontal ones are linear sliders, the other two
// are rotary knobs.
enum class Look
{
    dotKnob,
    largeKnob,
    horizontal
};

struct ExpectedControl
{
    const char* id;
    const char* suffix;
    Look look;
};

// One row per slider the editor must show, in no required order. The suffix is compared verbatim,
// including its leading space.
constexpr ExpectedControl expectedControls[] = {
    { ParamID::focusStrength, " %", Look::dotKnob },   { ParamID::focusRecovery, " ms", Look::dotKnob },
    { ParamID::preDelay, " ms", Look::dotKnob },       { ParamID::decay, " s", Look::largeKnob },
    { ParamID::diffusion, " %", Look::dotKnob },       { ParamID::colorAir, " %", Look::dotKnob },
    { ParamID::colorWarmth, " %", Look::dotKnob },     { ParamID::roomSize, " %", Look::dotKnob },
    { ParamID::width, " %", Look::dotKnob },           { ParamID::dampingHiFreq, " Hz", Look::dotKnob },
    { ParamID::dampingHiMult, " x", Look::dotKnob },   { ParamID::dampingLoFreq, " Hz", Look::dotKnob },
    { ParamID::dampingLoMult, " x", Look::dotKnob },   { ParamID::modRate, " Hz", Look::dotKnob },
    { ParamID::modDepth, " %", Look::dotKnob },        { ParamID::eqHiCut, " Hz", Look::dotKnob },
    { ParamID::eqLoCut, " Hz", Look::dotKnob },        { ParamID::inputGain, " dB", Look::horizontal },
    { ParamID::mix, " %", Look::horizontal },          { ParamID::outputGain, " dB", Look::horizontal },
};

// Tells the look apart by the dynamic type of the component's LookAndFeel, so a look derived from
// one of these classes also passes. The final return is reached only for a value outside the three
// enumerators.
bool hasLook (juce::Component& component, Look look)
{
    auto& laf = component.getLookAndFeel();
    switch (look)
    {
        case Look::dotKnob: return dynamic_cast<DotKnobLookAndFeel*> (&laf) != nullptr;
        case Look::largeKnob: return dynamic_cast<LargeKnobLookAndFeel*> (&laf) != nullptr;
        case Look::horizontal: return dynamic_cast<HorizontalSliderLookAndFeel*> (&laf) != nullptr;
    }
    return false;
}

} // namespace

class ControlSetupTest : public EditorTest
{
protected:
    // Compares each slider's value, in plain units, with its parameter's normalised value mapped
    // back through the parameter's range, to within 0.001.
    void expectSlidersShowTheirParameters()
    {
        for (const auto& control : expectedControls)
        {
            auto& p = parameter (control.id);
            EXPECT_NEAR (slider (control.id).getValue(), p.convertFrom0to1 (p.getValue()), 1.0e-3) << control.id;
        }
    }
};

TEST_F (ControlSetupTest, EachOfTheTwentyControlsIsNamedRangedAndLookedAfterItsParameter)
{
    openEditor();

    for (const auto& control : expectedControls)
    {
        SCOPED_TRACE (control.id);
        auto& s = slider (control.id);
        auto& l = label (control.id);
        auto& p = parameter (control.id);

        // The slider's name must equal the parameter ID, since the fixture finds sliders by name.
        EXPECT_EQ (s.getName(), control.id);
        // The label shows the parameter's name, asked for with room for up to 100 characters.
        EXPECT_EQ (l.getText(), p.getName (100));
        // Compared as floats because the normalisable range holds floats while the slider holds
        // doubles.
        EXPECT_FLOAT_EQ ((float) s.getMinimum(), p.getNormalisableRange().start);
        EXPECT_FLOAT_EQ ((float) s.getMaximum(), p.getNormalisableRange().end);
        EXPECT_EQ (s.getTextValueSuffix(), control.suffix);
        EXPECT_EQ (s.getTextBoxPosition(), juce::Slider::NoTextBox);
        EXPECT_EQ (s.getSliderStyle(), control.look == Look::horizontal ? juce::Slider::LinearHorizontal
                                                                           : juce::Slider::RotaryVerticalDrag);
        EXPECT_TRUE (hasLook (s, control.look));
        // The label opens for typing on a single or a double click, and losing focus keeps what
        // was typed.
        EXPECT_TRUE (l.isEditableOnSingleClick());
        EXPECT_TRUE (l.isEditableOnDoubleClick());
        EXPECT_FALSE (l.doesLossOfFocusDiscardChanges());
    }

    EXPECT_NE (dynamic_cast<WhiteComboLAF*> (&algorithmBox().getLookAndFeel()), nullptr);
    // Box item IDs start at 1, so item index i has ID i + 1. Of the 27 items, "Classic Plate S"
    // comes first and "Lo-Fi Plate L" last.
    EXPECT_EQ (algorithmBox().getNumItems(), 27);
    EXPECT_EQ (algorithmBox().getItemText (0), "Classic Plate S");
    EXPECT_EQ (algorithmBox().getItemText (26), "Lo-Fi Plate L");
}

TEST_F (ControlSetupTest, SlidersShowTheParameterValuesTheEditorOpensWith)
{
    // Values are set before the editor exists, so the sliders must take them up when they are
    // built rather than from a later change.
    parameter (ParamID::mix).setValueNotifyingHost (parameter (ParamID::mix).convertTo0to1 (37.5f));
    parameter (ParamID::dampingHiFreq).setValueNotifyingHost (parameter (ParamID::dampingHiFreq).convertTo0to1 (9000.0f));
    openEditor();

    EXPECT_NEAR (slider (ParamID::mix).getValue(), 37.5, 1.0e-3);
    EXPECT_NEAR (slider (ParamID::dampingHiFreq).getValue(), 9000.0, 1.0e-2);
    expectSlidersShowTheirParameters();
}

TEST_F (ControlSetupTest, ChoosingAnAlgorithmSetsItInOneGestureAndTheSlidersShowThePreset)
{
    auto& algorithm = parameter (ParamID::verbAlgo);
    algorithm.setValueNotifyingHost (algorithm.convertTo0to1 (5.0f));
    openEditor();
    // Algorithm value 5 maps to box ID 6, since IDs are the parameter's index plus one.
    EXPECT_EQ (algorithmBox().getSelectedId(), 6); // "Bright Plate L", not the box's first item

    // Made after opening, so only the gestures from the selection below are counted.
    HostView host (algorithm);
    algorithmBox().setSelectedId (14); // "Modern Plate M"
    runMessageLoop();

    EXPECT_EQ (host.gestureStarts, 1);
    EXPECT_EQ (host.gestureEnds, 1);
    // Box ID 14 becomes algorithm value 13. The value is rounded because the normalised round trip
    // need not give an exact integer.
    EXPECT_EQ (juce::roundToInt (algorithm.convertFrom0to1 (algorithm.getValue())), 13);
    // The sliders must show whatever values the newly chosen algorithm has put into the
    // parameters.
    expectSlidersShowTheirParameters();
}

TEST_F (ControlSetupTest, ValueChangesThatAreNotADragLeaveTheLabelsShowingTheirNames)
{
    openEditor();
    auto& decay = parameter (ParamID::decay);
    // A host-side parameter change and a programmatic slider set are neither of them a drag, so
    // both labels must keep their names.
    decay.setValueNotifyingHost (decay.convertTo0to1 (7.0f));
    slider (ParamID::mix).setValue (42.5);
    runMessageLoop();

    EXPECT_NEAR (slider (ParamID::decay).getValue(), 7.0, 1.0e-3);
    EXPECT_EQ (label (ParamID::decay).getText(), "Decay");
    EXPECT_EQ (label (ParamID::mix).getText(), "MIX");
}
