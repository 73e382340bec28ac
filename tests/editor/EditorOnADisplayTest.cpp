/*
 * Drives the editor as a real window on a display, with mouse presses, drags and wheel turns sent
 * through its peer, to check the algorithm popup, the live value labels and the labels' entry
 * fields. SetUp opens the editor and puts it on the desktop, or skips the test when there is no
 * display. Each helper that sends input runs the message loop afterwards, so the editor's
 * reactions are in place before the checks. Values are set and read in plain units through the
 * parameters' ranges.
 */
#include "tests/editor/EditorTestSupport.h"

#include "tests/support/PlainValues.h"

#include "processor/ParameterIDs.h"

// The algorithm list and real mouse input need the editor in a window of its own, so these
// tests run under a display (CTest runs them through xvfb-run) and are skipped without one.
class EditorOnADisplayTest : public EditorTest
{
protected:
    void SetUp() override
    {
        // With no primary display there is nowhere to put a window, so the test is skipped rather
        // than failed.
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no display";

        openEditor();
        // Putting the editor on the desktop gives it a peer, which the mouse and wheel helpers
        // need to deliver their events.
        editor->addToDesktop (0);
        editor->setVisible (true);
        runMessageLoop();
    }

    void mouse (juce::Point<int> positionInEditor, bool buttonDown)
    {
        // Events go through the peer, so hit-testing picks the component under the point just as
        // for real input. A move with the button held counts as a drag.
        editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, positionInEditor.toFloat(),
                                             buttonDown ? juce::ModifierKeys::leftButtonModifier : juce::ModifierKeys(),
                                             juce::MouseInputSource::defaultPressure,
                                             juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }

    // A press and a release at one point, followed by a run of the message loop.
    void click (juce::Point<int> positionInEditor)
    {
        mouse (positionInEditor, true);
        mouse (positionInEditor, false);
        runMessageLoop();
    }

    void wheel (juce::Point<int> positionInEditor, float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        editor->getPeer()->handleMouseWheel (juce::MouseInputSource::InputSourceType::mouse, positionInEditor.toFloat(),
                                             juce::Time::currentTimeMillis(), details);
        runMessageLoop();
    }

    // Sets the value through the shared PlainValues helper, then lets the editor catch up.
    void setPlainValue (const char* id, float value)
    {
        PlainValues::setPlainValue (processor, id, value);
        runMessageLoop();
    }

    float plainValue (const char* id) { return parameter (id).convertFrom0to1 (parameter (id).getValue()); }

    // Somewhere on the picture, away from every control.
    static constexpr juce::Point<int> backgroundPoint { 400, 60 };
};

TEST_F (EditorOnADisplayTest, ClosingWhileTheAlgorithmListIsOpenLeavesNoAssertionBehind)
{
    testing::internal::CaptureStderr();
    algorithmBox().showPopup();
    // Two desktop components means the editor's window plus the popup list's own window.
    const auto listWasOpen = algorithmBox().isPopupActive() && juce::Desktop::getInstance().getNumComponents() == 2;
    closeEditor();
    // 100 ms lets deferred clean-up run before the desktop and the captured stderr are checked.
    runMessageLoop (100);

    EXPECT_TRUE (listWasOpen);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
    // Any JUCE assertion message written while the list was open or while closing fails the test.
    EXPECT_EQ (testing::internal::GetCapturedStderr().find ("JUCE Assertion"), std::string::npos);
}

TEST_F (EditorOnADisplayTest, DraggingASliderOrKnobShowsItsValueInTheLabelUntilTheButtonIsReleased)
{
    struct Drag
    {
        const char* id;
        juce::Point<int> from; // from the control's centre
        juce::Point<int> to;
        const char* name;
        const char* suffix;
    };

    // MIX starts at its maximum and moves left; the knobs turn with vertical movement.
    for (const auto& drag : { Drag { ParamID::mix, { 28, 0 }, { -12, 0 }, "MIX", " %" },
                              Drag { ParamID::decay, { 0, 0 }, { 0, -40 }, "Decay", " s" },
                              Drag { ParamID::modDepth, { 0, 0 }, { 0, 25 }, "Depth", " %" } })
    {
        SCOPED_TRACE (drag.id);
        // The editor shows one page of controls at a time. The page button switches pages when the
        // control is hidden.
        if (! slider (drag.id).isVisible())
            pageNav().triggerClick();
        runMessageLoop();

        auto& s = slider (drag.id);
        const auto startValue = s.getValue();
        const auto centre = s.getBounds().getCentre();

        // Press, then move with the button still down. The release comes only after the label has
        // been checked mid-drag.
        mouse (centre + drag.from, true);
        mouse (centre + drag.to, true);
        runMessageLoop();

        EXPECT_NE (s.getValue(), startValue);
        // While dragging, the label shows the value with two decimals and the suffix, so a value
        // of 7 reads "7.00 s".
        EXPECT_EQ (label (drag.id).getText(), juce::String (s.getValue(), 2) + drag.suffix);

        mouse (centre + drag.to, false);
        runMessageLoop();
        // Once the button is released, the label goes back to the control's name.
        EXPECT_EQ (label (drag.id).getText(), drag.name);
    }
}

TEST_F (EditorOnADisplayTest, TheMouseWheelTurnsAKnobAndItsLabelKeepsShowingTheName)
{
    setPlainValue (ParamID::colorAir, 50.0f);
    auto& air = slider (ParamID::colorAir);
    auto& airLabel = label (ParamID::colorAir);

    // The label as it stands right after each value change, not only once the wheel has stopped.
    juce::StringArray labelTexts;
    // Wraps the editor's own handler and calls it first, so the label is read just after each
    // change the editor has handled.
    air.onValueChange = [showValue = air.onValueChange, &airLabel, &labelTexts] {
        showValue();
        labelTexts.add (airLabel.getText());
    };

    // A positive deltaY turns the knob up and a negative one turns it down.
    wheel (air.getBounds().getCentre(), 0.5f);
    const auto turnedUp = plainValue (ParamID::colorAir);
    wheel (air.getBounds().getCentre(), -1.0f);

    EXPECT_GT (turnedUp, 50.0f);
    EXPECT_LT (plainValue (ParamID::colorAir), turnedUp);
    // Two entries: each wheel event caused exactly one value change.
    EXPECT_EQ (labelTexts.size(), 2);
    for (const auto& text : labelTexts)
        EXPECT_EQ (text, "Air");
    EXPECT_EQ (airLabel.getText(), "Air");
}

// A click on the label opens its entry field; a click elsewhere closes it as Return would.
TEST_F (EditorOnADisplayTest, AnEntryFieldClosedByAClickElsewhereAppliesAnEditButAMereLookChangesNothing)
{
    struct Case
    {
        const char* typed; // nullptr: the user only reads the value
        float expectedValue;
        int expectedGestures;
    };

    // The first case only opens and closes the field. The second types 7, which must be applied
    // inside one gesture.
    for (const auto& c : { Case { nullptr, 2.3456f, 0 }, Case { "7", 7.0f, 1 } })
    {
        SCOPED_TRACE (c.typed == nullptr ? "read only" : c.typed);
        setPlainValue (ParamID::decay, 2.3456f);
        // Made after the value is set, so only gestures caused by the entry field are counted.
        HostView host (parameter (ParamID::decay));
        auto& decayLabel = label (ParamID::decay);

        click (decayLabel.getBounds().getCentre());
        auto* field = decayLabel.getCurrentTextEditor();
        ASSERT_NE (field, nullptr);
        // The field opens with the value at two decimals plus the suffix, so 2.3456 shows as "2.35
        // s".
        EXPECT_EQ (field->getText(), "2.35 s");
        // Since the expected value is exactly 7, the typed text must replace the shown text rather
        // than extend it.
        if (c.typed != nullptr)
            field->insertTextAtCaret (c.typed);

        // A click on the background, away from every control, closes the field.
        click (backgroundPoint);

        EXPECT_EQ (decayLabel.getCurrentTextEditor(), nullptr);
        // The read-only case keeps the unrounded 2.3456, so closing without typing must not write
        // the displayed 2.35 back.
        EXPECT_NEAR (plainValue (ParamID::decay), c.expectedValue, 1.0e-4);
        EXPECT_EQ (host.gestureStarts, c.expectedGestures);
        EXPECT_EQ (host.gestureEnds, c.expectedGestures);
        EXPECT_EQ (decayLabel.getText(), "Decay");
    }
}
