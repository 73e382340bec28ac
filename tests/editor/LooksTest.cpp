/*
 * Checks each custom look by drawing a lone component into an image and sampling pixels at chosen
 * points, then checks in the full editor that no label cuts off its text. Slider snapshots use a 0
 * to 1 range, so the value equals the proportion of travel. Colours are compared with isNear's
 * tolerance because anti-aliasing blends edge pixels. Each component's look is cleared before the
 * component goes, so the component does not keep pointing at a look object about to go out of
 * scope.
 */
#include "tests/editor/EditorTestSupport.h"

#include "editor/DotKnobLookAndFeel.h"
#include "editor/HorizontalSliderLookAndFeel.h"
#include "editor/LargeKnobLookAndFeel.h"
#include "editor/TransparentButton.h"
#include "editor/WhiteComboLAF.h"
#include "processor/ParameterIDs.h"

namespace
{
const juce::Colour knobBody { 0xff8e0503 };
const juce::Colour trackGrey { 0xff8a8a8a };
const juce::Colour marker { 0xff00ff00 };

// Builds a slider of the given style and size with no text box and sets its value without
// notifications. It then lets adjust change colours or state, and returns a snapshot at scale 1.
juce::Image snapshotOfSlider (juce::LookAndFeel& look, juce::Slider::SliderStyle style, int width, int height,
                              double proportion, std::function<void (juce::Slider&)> adjust = {})
{
    juce::Slider slider (style, juce::Slider::NoTextBox);
    slider.setLookAndFeel (&look);
    slider.setRange (0.0, 1.0);
    slider.setValue (proportion, juce::dontSendNotification);
    slider.setBounds (0, 0, width, height);
    if (adjust)
        adjust (slider);

    auto image = slider.createComponentSnapshot (slider.getLocalBounds(), true, 1.0f);
    // Detaches the caller's look before the local slider is destroyed.
    slider.setLookAndFeel (nullptr);
    return image;
}

juce::Colour pixelAt (const juce::Image& image, juce::Point<float> point)
{
    // Floors both coordinates, so (26.5, 12.3) samples pixel (26, 12).
    return image.getPixelAt ((int) std::floor (point.x), (int) std::floor (point.y));
}

// Draws the label's text with nothing clipped, in an image with a margin around the label:
// every pixel of ink in the margin is ink the label itself would cut off.
int inkPixelsOutside (juce::Label& label)
{
    constexpr int margin = 8;
    // The image starts cleared, so only what drawLabel paints has alpha above zero. A 100 by 20
    // label gives a 116 by 36 image.
    juce::Image image (juce::Image::ARGB, label.getWidth() + 2 * margin, label.getHeight() + 2 * margin, true);
    {
        juce::Graphics g (image);
        // Shifting the origin by the margin lets ink spill into the margin instead of being cut at
        // the image edge.
        g.setOrigin ({ margin, margin });
        label.getLookAndFeel().drawLabel (g, label);
    }

    // The label's own area in image coordinates, for example (8, 8, 100, 20) for a 100 by 20
    // label.
    const auto inside = label.getLocalBounds() + juce::Point<int> (margin, margin);
    int inkPixels = 0;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            inkPixels += ! inside.contains (x, y) && image.getPixelAt (x, y).getAlpha() > 0 ? 1 : 0;

    return inkPixels;
}
} // namespace

TEST (KnobLooks, TheDotOfAnEditorKnobTravelsOnItsCircleAndTheBodyShowsElsewhere)
{
    DotKnobLookAndFeel look (knobBody);
    // The middle of a 53 by 53 slider.
    const juce::Point<float> centre (26.5f, 26.5f);

    struct Case
    {
        double proportion;
        juce::Point<float> dot;
    };

    for (const auto& c : { Case { 0.0, { 18.15f, 37.99f } }, Case { 0.5, { 26.5f, 12.3f } },
                           Case { 1.0, { 34.85f, 37.99f } } })
    {
        SCOPED_TRACE (c.proportion);
        const auto image = snapshotOfSlider (look, juce::Slider::RotaryVerticalDrag, 53, 53, c.proportion);
        // The dot mirrored through the centre. For proportion 0.5, the dot at (26.5, 12.3) gives
        // (26.5, 40.7), where only the body should show.
        const auto opposite = centre * 2.0f - c.dot;

        EXPECT_TRUE (isNear (pixelAt (image, c.dot), juce::Colours::white));
        EXPECT_TRUE (isNear (pixelAt (image, opposite), knobBody));
        EXPECT_TRUE (isNear (pixelAt (image, centre), knobBody)); // the transparent arcs leave no trace
        // The corner lies outside the knob and must stay untouched.
        EXPECT_TRUE (image.getPixelAt (0, 0).isTransparent());
    }
}

TEST (KnobLooks, TheLargeKnobDotRidesOnTheArcRadius)
{
    LargeKnobLookAndFeel look;
    const auto image = snapshotOfSlider (look, juce::Slider::RotaryVerticalDrag, 145, 145, 0.5);

    // The slider is 145 wide, so the dot at proportion 0.5 sits straight above the centre x of
    // 72.5.
    EXPECT_TRUE (isNear (pixelAt (image, { 72.5f, 19.68f }), juce::Colours::white));
    EXPECT_TRUE (isNear (pixelAt (image, { 72.5f, 19.68f + 7.0f }), juce::Colours::white)); // diameter 16
    EXPECT_TRUE (isNear (pixelAt (image, { 72.5f, 19.68f + 10.0f }), knobBody));
    // 125.32 is 145 minus 19.68, the dot's point mirrored through the centre, which must show only
    // the body.
    EXPECT_TRUE (isNear (pixelAt (image, { 72.5f, 125.32f }), knobBody));
}

TEST (KnobLooks, AnArcColourSetOnTheSliderShowsTheArcAndTheValueArcOnlyWhileEnabled)
{
    DotKnobLookAndFeel look (knobBody);
    // At the top of a full sweep: on the arcs' radius 7.9 above the centre (26.5, 26.5).
    const juce::Point<float> topOfArc (26.5f, 18.6f);

    struct Case
    {
        juce::Slider::ColourIds colourId;
        bool enabled;
        bool arcVisible;
    };

    // The fill colour must show only while the slider is enabled. The outline colour must still
    // show when it is disabled.
    for (const auto& c : { Case { juce::Slider::rotarySliderFillColourId, true, true },
                           Case { juce::Slider::rotarySliderFillColourId, false, false },
                           Case { juce::Slider::rotarySliderOutlineColourId, false, true } })
    {
        SCOPED_TRACE (testing::Message() << c.colourId << " enabled " << c.enabled);
        // Value 1 is a full sweep, so both arcs pass through the top point.
        const auto image = snapshotOfSlider (look, juce::Slider::RotaryVerticalDrag, 53, 53, 1.0,
                                             [&] (juce::Slider& s) {
                                                 s.setColour (c.colourId, marker);
                                                 s.setEnabled (c.enabled);
                                             });
        EXPECT_EQ (isNear (pixelAt (image, topOfArc), marker), c.arcVisible);
    }
}

TEST (LinearSliderLook, TheThumbAndWhiteTrackFollowTheValueOverTheGreyTrack)
{
    HorizontalSliderLookAndFeel look;

    struct Case
    {
        double proportion;
        float thumbX;
        juce::Colour trackAt100;
    };

    // The thumb travels from x 15 to x 130, so halfway is (15 + 130) / 2 = 72.5. At x 100 the
    // track is white only at the maximum, when the white part reaches past it.
    for (const auto& c : { Case { 0.0, 15.0f, trackGrey }, Case { 0.5, 72.5f, trackGrey },
                           Case { 1.0, 130.0f, juce::Colours::white } })
    {
        SCOPED_TRACE (c.proportion);
        const auto image = snapshotOfSlider (look, juce::Slider::LinearHorizontal, 145, 15, c.proportion);

        EXPECT_TRUE (isNear (pixelAt (image, { c.thumbX, 7.5f }), juce::Colours::white));
        EXPECT_TRUE (isNear (pixelAt (image, { c.thumbX, 1.5f }), juce::Colours::white)); // spans the height
        EXPECT_TRUE (isNear (pixelAt (image, { 100.0f, 7.5f }), c.trackAt100));
        EXPECT_TRUE (pixelAt (image, { 100.0f, 2.5f }).isTransparent()); // the track is thin
        EXPECT_TRUE (pixelAt (image, { 5.0f, 7.5f }).isTransparent());   // the travel is inset
    }
}

TEST (ComboLook, TheAlgorithmBoxShowsBlackTextOnWhiteAndSoDoesItsList)
{
    WhiteComboLAF look;
    juce::ComboBox box;
    box.setLookAndFeel (&look);
    box.addItem ("Classic Plate S", 1);
    box.setSelectedId (1, juce::dontSendNotification);
    box.setJustificationType (juce::Justification::centred);
    box.setBounds (0, 0, 250, 40);

    const auto image = box.createComponentSnapshot (box.getLocalBounds(), true, 1.0f);
    // A point near the left edge, inside the box but away from the centred text.
    EXPECT_TRUE (isNear (image.getPixelAt (20, 20), juce::Colours::white));

    auto darkestInText = juce::Colours::white;
    // Scans the centred text area for its darkest pixel. Anti-aliased text need not reach pure
    // black, hence the tolerance of 40.
    for (int x = 80; x < 170; ++x)
        for (int y = 10; y < 30; ++y)
            if (image.getPixelAt (x, y).getBrightness() < darkestInText.getBrightness())
                darkestInText = image.getPixelAt (x, y);
    EXPECT_TRUE (isNear (darkestInText, juce::Colours::black, 40));

    const std::pair<int, juce::uint32> listColours[] = {
        { juce::PopupMenu::backgroundColourId, 0xffffffff },
        { juce::PopupMenu::textColourId, 0xff000000 },
        { juce::PopupMenu::highlightedTextColourId, 0xffffffff },
        { juce::PopupMenu::highlightedBackgroundColourId, 0x26000000 },
        { juce::ComboBox::outlineColourId, 0x40000000 },
        { juce::ComboBox::arrowColourId, 0xff000000 },
    };
    for (const auto& [colourId, argb] : listColours)
        EXPECT_EQ (box.findColour (colourId).getARGB(), argb) << std::hex << colourId;

    box.setLookAndFeel (nullptr);
}

TEST (PageButton, DrawsNothingOverThePictureButTakesClicksAnywhereInside)
{
    struct Picture : juce::Component
    {
        void paint (juce::Graphics& g) override { g.fillAll (juce::Colours::orange); }
    } picture;

    TransparentButton button ("pageNav");
    picture.setBounds (0, 0, 40, 20);
    picture.setVisible (true);
    picture.addAndMakeVisible (button);
    button.setBounds (picture.getLocalBounds());

    int clicks = 0;
    button.onClick = [&clicks] { ++clicks; };

    const auto image = picture.createComponentSnapshot (picture.getLocalBounds(), true, 1.0f);
    // Sampled every third pixel: the button paints nothing, so the picture shows through
    // everywhere.
    for (int x = 0; x < 40; x += 3)
        for (int y = 0; y < 20; y += 3)
            ASSERT_EQ (image.getPixelAt (x, y), juce::Colours::orange) << x << "," << y;

    // Points at opposite corners both hit the button, so it takes clicks over its whole area.
    EXPECT_EQ (picture.getComponentAt (1, 1), &button);
    EXPECT_EQ (picture.getComponentAt (38, 18), &button);

    button.triggerClick();
    // triggerClick delivers the click through the message loop, so the loop must run before the
    // count is read.
    runMessageLoop();
    EXPECT_EQ (clicks, 1);
}

TEST_F (EditorTest, EveryLabelShowsItsWholeNameAndValueText)
{
    openEditor();

    // Sized as JUCE 8 sizes it by default, by DM Sans's own metrics: 992 units up and 310 down
    // per 1000 (its hhea and OS/2 typo tables agree), so 18 px spans ascent and descent.
    const auto font = label (ParamID::decay).getFont();
    EXPECT_EQ (font.getTypefaceName(), "DM Sans");
    // Ascent and descent share the 18 px as 992 to 310: 18 × 992 / 1302 ≈ 13.71 for the ascent and
    // 18 × 310 / 1302 ≈ 4.29 for the descent.
    EXPECT_NEAR (font.getAscent(), 18.0f * 992.0f / 1302.0f, 1.0e-3f);
    EXPECT_NEAR (font.getDescent(), 18.0f * 310.0f / 1302.0f, 1.0e-3f);

    // Every slider's label is tried with its name and with the texts for the slider's minimum and
    // maximum, formatted as during a drag with two decimals and the suffix.
    for (auto* child : editor->getChildren())
    {
        auto* s = dynamic_cast<juce::Slider*> (child);
        if (s == nullptr)
            continue;

        auto& l = label (s->getName());
        const auto name = l.getText();
        // Names with descenders ("Strength", "Depth", "Decay") and the widest value texts.
        for (const auto& text : { name, juce::String (s->getMinimum(), 2) + s->getTextValueSuffix(),
                                  juce::String (s->getMaximum(), 2) + s->getTextValueSuffix() })
        {
            l.setText (text, juce::dontSendNotification);
            EXPECT_EQ (inkPixelsOutside (l), 0) << text;
        }
        // Puts the name back so the label is left as it was found.
        l.setText (name, juce::dontSendNotification);
    }
}
