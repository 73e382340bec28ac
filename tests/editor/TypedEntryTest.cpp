/*
 * Checks typing a value into a parameter's caption label. The label opens a text field on the
 * current value with all of its text selected. Return applies the parsed number inside one host
 * gesture, while Escape, untouched text and text without a number leave the parameter alone. The
 * helpers open the label's TextEditor, optionally replace its text and send it the closing key;
 * the table gives each case's start value, expected value and gesture count. The last two tests
 * wrap onEditorHide to watch the label keep the typed text until a later message-loop pass
 * restores its name, and to close the editor while that restoration is still queued.
 */
#include "tests/editor/EditorTestSupport.h"

#include "processor/ParameterIDs.h"

namespace
{
// Which key ends an entry: Return applies the text, Escape discards it.
enum class Closing
{
    returnKey,
    escapeKey
};

struct Entry
{
    const char* id;
    const char* typed; // nullptr: the field closes on the text it opened with
    Closing closing;
    // startValue and expectedValue are plain units, converted through the parameter's range in the
    // test.
    float startValue;
    float expectedValue;
    // The number of begin and end gestures the host must see; zero when nothing is applied.
    int expectedGestures;
};

// Far beyond the float range.
const std::string hugeEntry (400, '9');

// The expected values show clamping and lenient parsing: -30 dB on inputGain lands at -24, 250 on
// dampingHiFreq at 1000 and 0 on modRate at 0.02. "1,5" gives 15, "1e3" gives 13 and "2k" gives 2.
// Untouched text (nullptr) must keep 2.3456 unrounded even though the field shows fewer digits.
// hugeEntry is defined earlier in the same file, so its c_str pointer is valid when this table is
// built.
const Entry entries[] = {
    { ParamID::focusStrength, "42", Closing::returnKey, 10.0f, 42.0f, 1 },
    { ParamID::inputGain, "-30 dB", Closing::returnKey, 3.0f, -24.0f, 1 },
    { ParamID::dampingHiFreq, "250", Closing::returnKey, 6000.0f, 1000.0f, 1 },
    { ParamID::mix, "1,5", Closing::returnKey, 80.0f, 15.0f, 1 },
    { ParamID::mix, "1e3", Closing::returnKey, 80.0f, 13.0f, 1 },
    { ParamID::preDelay, "2k", Closing::returnKey, 100.0f, 2.0f, 1 },
    { ParamID::decay, "0.5 s", Closing::returnKey, 3.0f, 0.5f, 1 },
    { ParamID::decay, "2.35", Closing::returnKey, 2.3456f, 2.35f, 1 },
    { ParamID::modRate, "0", Closing::returnKey, 1.0f, 0.02f, 1 },
    { ParamID::outputGain, hugeEntry.c_str(), Closing::returnKey, 0.0f, 24.0f, 1 },
    { ParamID::mix, "", Closing::returnKey, 80.0f, 80.0f, 0 },
    { ParamID::mix, "abc", Closing::returnKey, 80.0f, 80.0f, 0 },
    { ParamID::mix, "-", Closing::returnKey, 80.0f, 80.0f, 0 },
    { ParamID::mix, "nan", Closing::returnKey, 80.0f, 80.0f, 0 },
    { ParamID::decay, nullptr, Closing::returnKey, 2.3456f, 2.3456f, 0 },
    { ParamID::mix, nullptr, Closing::returnKey, 37.654f, 37.654f, 0 },
    { ParamID::mix, "42", Closing::escapeKey, 80.0f, 80.0f, 0 },
    { ParamID::decay, nullptr, Closing::escapeKey, 3.0f, 3.0f, 0 },
};

// Throws instead of returning a null reference, so a label that opens no editor ends the test with
// a message.
juce::TextEditor& openLabelEditor (juce::Label& label)
{
    label.showEditor();
    auto* textEditor = label.getCurrentTextEditor();
    if (textEditor == nullptr)
        throw std::runtime_error ("the label opened no editor");
    return *textEditor;
}

// A null typed keeps the text the field opened with. The closing key goes straight to the
// TextEditor's keyPressed.
void enterInField (juce::Label& label, const char* typed, Closing closing)
{
    auto& textEditor = openLabelEditor (label);
    if (typed != nullptr)
        textEditor.setText (typed, false);
    textEditor.keyPressed (juce::KeyPress (closing == Closing::returnKey ? juce::KeyPress::returnKey
                                                                         : juce::KeyPress::escapeKey));
}

void typeAndPressReturn (juce::Label& label, const juce::String& text)
{
    enterInField (label, text.toRawUTF8(), Closing::returnKey);
}

void pressEscape (juce::Label& label)
{
    enterInField (label, nullptr, Closing::escapeKey);
}

// Converts the normalised value back to plain units for comparing with the table.
float plainValue (juce::RangedAudioParameter& parameter)
{
    return parameter.convertFrom0to1 (parameter.getValue());
}
} // namespace

TEST_F (EditorTest, ATypedEntrySetsItsParameterInOneGestureAndUntouchedCancelledOrNumberlessOnesChangeNothing)
{
    openEditor();

    for (const auto& entry : entries)
    {
        // Builds the trace text, cut to 12 characters so the 400-digit entry stays readable.
        const juce::String typed = entry.typed == nullptr ? "<untouched>" : entry.typed;
        SCOPED_TRACE (juce::String (entry.id) + " " + typed.substring (0, 12)
                      + (entry.closing == Closing::returnKey ? " <Return>" : " <Escape>"));

        auto& p = parameter (entry.id);
        // The message loop runs after setting the start value, so the slider and label reflect it
        // before HostView starts counting.
        p.setValueNotifyingHost (p.convertTo0to1 (entry.startValue));
        runMessageLoop();

        HostView host (p);
        auto& l = label (entry.id);
        // The label's text before editing; it must be back once the loop has run, whatever the
        // entry did.
        const auto name = l.getText();

        enterInField (l, entry.typed, entry.closing);
        runMessageLoop();

        EXPECT_NEAR (plainValue (p), entry.expectedValue, 1.0e-3);
        EXPECT_NEAR (slider (entry.id).getValue(), entry.expectedValue, 1.0e-3);
        EXPECT_EQ (host.gestureStarts, entry.expectedGestures);
        EXPECT_EQ (host.gestureEnds, entry.expectedGestures);
        // Allows fewer value reports than gestures, but never more.
        EXPECT_LE (host.valueChanges, entry.expectedGestures);
        EXPECT_EQ (l.getText(), name);
        // The field must have closed in every case, including the ones that change nothing.
        EXPECT_EQ (l.getCurrentTextEditor(), nullptr);
    }
}

TEST_F (EditorTest, TheEntryFieldOpensOnTheCurrentValueTextAllSelected)
{
    openEditor();
    auto& recovery = parameter (ParamID::focusRecovery);
    recovery.setValueNotifyingHost (recovery.convertTo0to1 (150.0f));
    auto& dampingLoMult = parameter (ParamID::dampingLoMult);
    dampingLoMult.setValueNotifyingHost (dampingLoMult.convertTo0to1 (0.3f));
    runMessageLoop();

    // Values show two decimals and a unit: 150 becomes "150.00 ms" and 0.3 becomes "0.30 x".
    for (const auto& [id, expectedText] : { std::pair { ParamID::focusRecovery, "150.00 ms" },
                                            std::pair { ParamID::dampingLoMult, "0.30 x" } })
    {
        auto& textEditor = openLabelEditor (label (id));
        EXPECT_EQ (textEditor.getText(), expectedText);
        // The whole text is selected, so typed characters replace it.
        EXPECT_EQ (textEditor.getHighlightedRegion(), juce::Range<int> (0, textEditor.getText().length()));
        // Escape closes each field without a change before the next label is opened.
        pressEscape (label (id));
        runMessageLoop();
    }
}

TEST_F (EditorTest, TheTypedTextStaysUntilTheMessageLoopPutsTheNameBack)
{
    openEditor();
    auto& l = label (ParamID::focusStrength);

    juce::String textRightAfterEntry;
    // Keeps the label's own handler and calls it first, so the text is read right after the entry
    // is applied.
    auto applyEntry = l.onEditorHide;
    l.onEditorHide = [&l, &textRightAfterEntry, applyEntry] {
        applyEntry();
        textRightAfterEntry = l.getText();
    };

    typeAndPressReturn (l, "42");
    runMessageLoop();

    // Right after applying, the label still shows the typed "42"; only the message-loop pass
    // restores "Strength".
    EXPECT_EQ (textRightAfterEntry, "42");
    EXPECT_EQ (l.getText(), "Strength");
}

TEST_F (EditorTest, ANameRestorationStillPendingWhenTheEditorClosesIsSkipped)
{
    openEditor();
    auto& l = label (ParamID::mix);

    // Close the window in the same message-loop pass in which the entry is applied, so the
    // name restoration is still queued when the label is destroyed.
    auto applyEntry = l.onEditorHide;
    l.onEditorHide = [this, applyEntry] {
        juce::MessageManager::callAsync ([this] { closeEditor(); });
        applyEntry();
    };

    typeAndPressReturn (l, "42");
    runMessageLoop();

    // The editor is gone, yet the value was still applied, and the queued restoration ran against
    // no label without crashing the run.
    EXPECT_EQ (editor, nullptr);
    EXPECT_NEAR (plainValue (parameter (ParamID::mix)), 42.0f, 1.0e-3);
}
