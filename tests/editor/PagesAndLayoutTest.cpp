/*
 * Checks the editor's two pages. Every control keeps a fixed pixel rectangle on both pages, only
 * the current page's controls are visible, and the page link moves from the top right to the top
 * left. PagesTest resolves each Placement to its component and counts the editor's visible
 * children apart from the page link. It then compares every rectangle and visibility flag against
 * the two tables. The tests drive the page parameter by clicking the link, by setting it before
 * the editor opens and by setting it from a second thread, then check that the editor covers its
 * 800 by 400 picture with opaque pixels.
 */
#include "tests/editor/EditorTestSupport.h"

#include "processor/ParameterIDs.h"

#include <thread>

namespace
{
// One expected component: a parameter ID, whether the entry means the caption label rather than
// the control, and its rectangle in editor pixels.
struct Placement
{
    const char* id; // the algorithm box for "verbAlgo"
    // Chooses label (id) over slider (id) in placed; the verbAlgo entry ignores it.
    bool isLabel;
    juce::Rectangle<int> bounds;
};

// Editor pixels: design pixels halved, exact halves to the even neighbour.
const Placement frontPlacements[] = {
    { ParamID::focusStrength, false, { 100, 147, 53, 53 } }, { ParamID::focusRecovery, false, { 100, 241, 53, 53 } },
    { ParamID::preDelay, false, { 251, 241, 53, 53 } },      { ParamID::decay, false, { 328, 149, 145, 145 } },
    { ParamID::diffusion, false, { 495, 241, 53, 53 } },     { ParamID::colorAir, false, { 646, 147, 53, 53 } },
    { ParamID::colorWarmth, false, { 646, 241, 53, 53 } },   { ParamID::focusStrength, true, { 77, 206, 100, 16 } },
    { ParamID::focusRecovery, true, { 77, 300, 100, 16 } },  { ParamID::preDelay, true, { 228, 300, 100, 16 } },
    { ParamID::decay, true, { 350, 300, 100, 16 } },         { ParamID::diffusion, true, { 472, 300, 100, 16 } },
    { ParamID::colorAir, true, { 623, 206, 100, 16 } },      { ParamID::colorWarmth, true, { 623, 300, 100, 16 } },
    { ParamID::inputGain, false, { 95, 354, 145, 15 } },     { ParamID::mix, false, { 326, 354, 145, 15 } },
    { ParamID::outputGain, false, { 558, 354, 145, 15 } },   { ParamID::inputGain, true, { 139, 373, 59, 16 } },
    { ParamID::mix, true, { 371, 373, 59, 16 } },            { ParamID::outputGain, true, { 602, 373, 59, 16 } },
    { ParamID::verbAlgo, false, { 275, 94, 250, 40 } },
};

// Ten knobs, each with a 100-pixel label centred 59 pixels below its top edge, for example
// roomSize at x 101 and its label at x 78 (101 + 26.5 ≈ 78 + 50). The 20 entries match the count
// expectPage requires when the advanced page shows.
const Placement advancedPlacements[] = {
    { ParamID::roomSize, false, { 101, 134, 53, 53 } },      { ParamID::width, false, { 101, 241, 53, 53 } },
    { ParamID::dampingHiFreq, false, { 237, 134, 53, 53 } }, { ParamID::dampingHiMult, false, { 237, 241, 53, 53 } },
    { ParamID::dampingLoFreq, false, { 373, 134, 53, 53 } }, { ParamID::dampingLoMult, false, { 373, 241, 53, 53 } },
    { ParamID::modRate, false, { 510, 134, 53, 53 } },       { ParamID::modDepth, false, { 510, 241, 53, 53 } },
    { ParamID::eqHiCut, false, { 646, 134, 53, 53 } },       { ParamID::eqLoCut, false, { 646, 241, 53, 53 } },
    { ParamID::roomSize, true, { 78, 193, 100, 16 } },       { ParamID::width, true, { 78, 300, 100, 16 } },
    { ParamID::dampingHiFreq, true, { 214, 193, 100, 16 } }, { ParamID::dampingHiMult, true, { 214, 300, 100, 16 } },
    { ParamID::dampingLoFreq, true, { 350, 193, 100, 16 } }, { ParamID::dampingLoMult, true, { 350, 300, 100, 16 } },
    { ParamID::modRate, true, { 486, 193, 100, 16 } },       { ParamID::modDepth, true, { 486, 300, 100, 16 } },
    { ParamID::eqHiCut, true, { 622, 193, 100, 16 } },       { ParamID::eqLoCut, true, { 622, 300, 100, 16 } },
};

// One button serves both pages, so its rectangle depends on the page: the top right on the front
// page and the top left on the advanced page.
const juce::Rectangle<int> frontPageNav { 655, 13, 136, 29 };
const juce::Rectangle<int> advancedPageNav { 10, 13, 144, 29 };
} // namespace

class PagesTest : public EditorTest
{
protected:
    // verbAlgo is matched first so its entry reaches the algorithm box instead of a slider or
    // label lookup.
    juce::Component& placed (const Placement& placement)
    {
        if (juce::String (placement.id) == ParamID::verbAlgo)
            return algorithmBox();
        // The cast gives both branches of the conditional the common type juce::Component&, since
        // label and slider return different references.
        return placement.isLabel ? static_cast<juce::Component&> (label (placement.id)) : slider (placement.id);
    }

    // Every control sits at its place on both pages; only one page's controls are visible.
    void expectPage (bool front)
    {
        // A visible child counts only if it is not the page link. The counts equal the table
        // sizes: 21 on the front page and 20 on the advanced page. Any extra visible child, or a
        // missing one, fails the check.
        int visibleControls = 0;
        for (auto* child : editor->getChildren())
            visibleControls += child->isVisible() && child != &pageNav() ? 1 : 0;

        EXPECT_EQ (visibleControls, front ? 21 : 20);
        EXPECT_TRUE (pageNav().isVisible());
        EXPECT_EQ (pageNav().getBounds(), front ? frontPageNav : advancedPageNav);

        // Bounds are checked whatever the visibility, so hidden controls must keep their places
        // too.
        for (const auto& placement : frontPlacements)
        {
            EXPECT_EQ (placed (placement).getBounds(), placement.bounds) << placement.id << placement.isLabel;
            EXPECT_EQ (placed (placement).isVisible(), front) << placement.id;
        }
        for (const auto& placement : advancedPlacements)
        {
            EXPECT_EQ (placed (placement).getBounds(), placement.bounds) << placement.id << placement.isLabel;
            EXPECT_EQ (placed (placement).isVisible(), ! front) << placement.id;
        }
    }

    // Scale 1.0 makes image pixels match editor pixels, so pixel coordinates below are editor
    // coordinates.
    juce::Image snapshot() { return editor->createComponentSnapshot (editor->getLocalBounds(), true, 1.0f); }

    // With two page choices the rounded normalised value is 0 for the front page and 1 for the
    // advanced one.
    int pageValue() { return juce::roundToInt (parameter (ParamID::pageNum).getValue()); }
};

TEST_F (PagesTest, ClicksOnThePageLinkSwitchPagesThroughThePageParameter)
{
    openEditor();
    expectPage (true);

    // HostView counts the gestures reported for the page parameter; one click must make exactly
    // one begin/end pair.
    HostView host (parameter (ParamID::pageNum));
    pageNav().triggerClick();
    // The page switch is only seen after the message loop runs, so the page is checked afterwards.
    runMessageLoop();
    EXPECT_EQ (pageValue(), 1);
    EXPECT_EQ (host.gestureStarts, 1);
    EXPECT_EQ (host.gestureEnds, 1);
    expectPage (false);

    // A second click returns to the front page and adds a second gesture, giving a count of 2.
    pageNav().triggerClick();
    runMessageLoop();
    EXPECT_EQ (pageValue(), 0);
    EXPECT_EQ (host.gestureStarts, 2);
    expectPage (true);
}

TEST_F (PagesTest, AnEditorOpenedOnTheAdvancedPageShowsItFromTheFirstPaint)
{
    auto& page = parameter (ParamID::pageNum);
    // The page is set before the editor exists, and no message-loop pass runs before the check, so
    // the editor must show the advanced page from the start.
    page.setValueNotifyingHost (1.0f);
    openEditor();
    expectPage (false);

    const auto advancedPicture = snapshot();
    page.setValueNotifyingHost (0.0f);
    const auto frontPicture = snapshot();

    // The page links sit in opposite corners of the two pictures.
    const auto differs = [] (const juce::Image& a, const juce::Image& b, int x, int y) {
        return ! isNear (a.getPixelAt (x, y), b.getPixelAt (x, y), 2);
    };
    int differingPixels = 0;
    // Samples every fourth pixel of row 27 from x 10 to x 150, inside the advanced page link's
    // rectangle (x 10 to 153, y 13 to 41). More than five of the 36 samples must differ.
    for (int x = 10; x < 154; x += 4)
        differingPixels += differs (advancedPicture, frontPicture, x, 27) ? 1 : 0;
    EXPECT_GT (differingPixels, 5);
}

TEST_F (PagesTest, APageChangeFromAnotherThreadSwitchesOnlyOnTheMessageThread)
{
    openEditor();
    auto& page = parameter (ParamID::pageNum);

    // The thread is joined, so the value has changed, but no message-loop pass has run yet; the
    // front page must still show.
    std::thread automation ([&page] { page.setValueNotifyingHost (1.0f); });
    automation.join();
    expectPage (true);

    // The switch happens only once the message loop runs on this thread.
    runMessageLoop();
    expectPage (false);
}

TEST_F (PagesTest, TheEditorPaintsItsPictureOverEveryPixel)
{
    openEditor();
    const auto image = snapshot();

    EXPECT_EQ (image.getWidth(), 800);
    EXPECT_EQ (image.getHeight(), 400);
    // A step of 7 checks a grid of 115 by 58 pixels (x 0 to 798, y 0 to 399). ASSERT stops at the
    // first transparent pixel instead of reporting thousands.
    for (int x = 0; x < 800; x += 7)
        for (int y = 0; y < 400; y += 7)
            ASSERT_TRUE (image.getPixelAt (x, y).isOpaque()) << x << "," << y;
}
