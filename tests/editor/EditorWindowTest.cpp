/*
 * Checks the editor window's fixed size. Checks that opening and closing it repeatedly writes no
 * JUCE assertion to stderr. Checks that a reopened editor takes its page, algorithm and values
 * from the processor rather than starting afresh.
 */
#include "tests/editor/EditorTestSupport.h"

#include "processor/ParameterIDs.h"

TEST_F (EditorTest, TheWindowIsAFixedEightHundredByFourHundred)
{
    openEditor();
    EXPECT_EQ (editor->getWidth(), 800);
    EXPECT_EQ (editor->getHeight(), 400);
    EXPECT_FALSE (editor->isResizable());
}

TEST_F (EditorTest, OpeningAndClosingRepeatedlyLeavesNoAssertionBehind)
{
    testing::internal::CaptureStderr();
    for (int i = 0; i < 3; ++i)
    {
        openEditor();
        runMessageLoop();
        closeEditor();
        runMessageLoop();
    }
    EXPECT_EQ (testing::internal::GetCapturedStderr().find ("JUCE Assertion"), std::string::npos);
}

TEST_F (EditorTest, AReopenedEditorShowsTheSamePageAlgorithmAndValues)
{
    openEditor();
    // The page and algorithm are changed before closing, so the reopened editor can show whether
    // they were kept.
    pageNav().triggerClick();
    algorithmBox().setSelectedId (8);
    runMessageLoop();
    auto& mix = parameter (ParamID::mix);
    mix.setValueNotifyingHost (mix.convertTo0to1 (33.0f));
    closeEditor();

    openEditor();
    // Room size visible and decay hidden means the other page was restored.
    EXPECT_TRUE (slider (ParamID::roomSize).isVisible());
    EXPECT_FALSE (slider (ParamID::decay).isVisible());
    EXPECT_EQ (algorithmBox().getSelectedId(), 8);
    EXPECT_NEAR (slider (ParamID::mix).getValue(), 33.0, 1.0e-3);
    EXPECT_EQ (label (ParamID::mix).getText(), "MIX");
}
