#include "tests/editor/EditorTestSupport.h"

#include "processor/ParameterIDs.h"

// The algorithm list and real mouse input need the editor in a window of its own, so these
// tests run under a display (CTest runs them through xvfb-run) and are skipped without one.
class EditorOnADisplayTest : public EditorTest
{
protected:
    void SetUp() override
    {
        if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() == nullptr)
            GTEST_SKIP() << "no display";

        openEditor();
        editor->addToDesktop (0);
        editor->setVisible (true);
        runMessageLoop();
    }

    void mouse (juce::Point<int> positionInEditor, bool buttonDown)
    {
        editor->getPeer()->handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, positionInEditor.toFloat(),
                                             buttonDown ? juce::ModifierKeys::leftButtonModifier : juce::ModifierKeys(),
                                             juce::MouseInputSource::defaultPressure,
                                             juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    }
};

TEST_F (EditorOnADisplayTest, ClosingWhileTheAlgorithmListIsOpenLeavesNoAssertionBehind)
{
    testing::internal::CaptureStderr();
    algorithmBox().showPopup();
    const auto listWasOpen = algorithmBox().isPopupActive() && juce::Desktop::getInstance().getNumComponents() == 2;
    closeEditor();
    runMessageLoop (100);

    EXPECT_TRUE (listWasOpen);
    EXPECT_EQ (juce::Desktop::getInstance().getNumComponents(), 0);
    EXPECT_EQ (testing::internal::GetCapturedStderr().find ("JUCE Assertion"), std::string::npos);
}

TEST_F (EditorOnADisplayTest, DraggingASliderShowsItsValueInTheLabelUntilTheButtonIsReleased)
{
    auto& mix = slider (ParamID::mix);
    const auto y = mix.getBounds().getCentreY();

    mouse ({ mix.getX() + 100, y }, true);
    mouse ({ mix.getX() + 60, y }, true);
    runMessageLoop();

    EXPECT_LT (mix.getValue(), 100.0);
    EXPECT_EQ (label (ParamID::mix).getText(), juce::String (mix.getValue(), 2) + " %");

    mouse ({ mix.getX() + 60, y }, false);
    runMessageLoop();
    EXPECT_EQ (label (ParamID::mix).getText(), "MIX");
}
