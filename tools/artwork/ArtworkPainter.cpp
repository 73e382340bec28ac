/*
 * Paints the skin pictures for the two editor pages. It places panels, knob wells, scales and
 * slider slots at the bounds the editor computes from the shared layout table. Each page method
 * paints layers in order, each over the last: background, bottom band, titles, page button,
 * panels, then the controls' seats. All text goes through drawSpacedText, so letter-spaced
 * captions centre on their letters. Only the front page gets the decay halo and the slider slots.
 */
#include "tools/artwork/ArtworkPainter.h"
#include "tools/artwork/ArtworkStyle.h"
#include "editor/LayoutTable.h"

namespace
{
using namespace ArtworkStyle;

// One captioned panel, framed around the slider and label of two parameters stacked one above the
// other.
struct PanelSpec
{
    const char* caption;
    const char* upperParameterId;
    const char* lowerParameterId;
};

constexpr PanelSpec frontPanels[] = {
    { "FOCUS", ParamID::focusStrength, ParamID::focusRecovery },
    { "COLOR", ParamID::colorAir, ParamID::colorWarmth },
};

constexpr PanelSpec advancedPanels[] = {
    { "SPACE", ParamID::roomSize, ParamID::width },
    { "HI DAMP", ParamID::dampingHiFreq, ParamID::dampingHiMult },
    { "LO DAMP", ParamID::dampingLoFreq, ParamID::dampingLoMult },
    { "MOD", ParamID::modRate, ParamID::modDepth },
    { "EQ", ParamID::eqHiCut, ParamID::eqLoCut },
};

// The end labels written under a linear slider.
struct SliderScale
{
    const char* parameterId;
    const char* minText;
    const char* maxText;
};

constexpr SliderScale sliderScales[] = {
    { ParamID::inputGain, "-24", "+24" },
    { ParamID::mix, "0", "100" },
    { ParamID::outputGain, "-24", "+24" },
};

// These are in picture pixels. bottomBandTop is where the darker strip along the foot of each page
// starts.
constexpr float panelSideMargin = 22.0f;
constexpr float panelCaptionSpace = 88.0f;
constexpr float panelBottomMargin = 26.0f;
constexpr float bottomBandTop = 676.0f;
constexpr float linearThumbInset = 30.0f;

// Where the editor really puts a control: its halved, rounded bounds, doubled back.
juce::Rectangle<float> placedBounds (const LayoutEntry& entry)
{
    // Scales a design value to editor units and rounds it as the editor does, then doubles it into
    // picture pixels. The artwork therefore lands on the editor's whole-pixel positions. Example
    // with a scale of 0.5: 101 becomes 50.5, rounds to 51 and gives 102.
    const auto snap = [] (float designValue) {
        return 2.0f * (float) juce::roundToInt (designValue * designToEditorScale);
    };
    return { snap (entry.x), snap (entry.y), snap (entry.width), snap (entry.height) };
}

// A linear search by ID and part. A missing entry asserts in debug builds and returns an empty
// rectangle in release builds.
juce::Rectangle<float> placedBounds (const char* parameterId, LayoutPart part)
{
    for (const auto& entry : layoutTable)
        if (juce::String (entry.parameterId) == parameterId && entry.part == part)
            return placedBounds (entry);

    jassertfalse;
    return {};
}

juce::Rectangle<float> panelArea (const PanelSpec& panel)
{
    const auto content = placedBounds (panel.upperParameterId, LayoutPart::slider)
                             .getUnion (placedBounds (panel.upperParameterId, LayoutPart::label))
                             .getUnion (placedBounds (panel.lowerParameterId, LayoutPart::slider))
                             .getUnion (placedBounds (panel.lowerParameterId, LayoutPart::label));

    return content.withTrimmedTop (-panelCaptionSpace)
        .withTrimmedBottom (-panelBottomMargin)
        .expanded (panelSideMargin, 0.0f);
}

// Square sliders are treated as knobs; linear sliders are not square and get a slot instead.
bool isKnob (const LayoutEntry& entry)
{
    return entry.part == LayoutPart::slider && entry.width == entry.height;
}

juce::Point<float> pointOnCircle (juce::Point<float> centre, float radius, float angle)
{
    return centre.getPointOnCircumference (radius, angle);
}

void strokeLine (juce::Graphics& g, juce::Point<float> from, juce::Point<float> to, float thickness)
{
    g.drawLine ({ from, to }, thickness);
}

// The ticks are spread over numTicks - 1 equal steps of the rotary sweep. The first, last and
// middle ticks are major: with 11 ticks these are 0, 5 and 10, and with 31 ticks 0, 15 and 30.
void paintTicks (juce::Graphics& g, juce::Point<float> centre, float innerRadius, int numTicks, float minorLength,
                 float majorLength, float thickness)
{
    for (int i = 0; i < numTicks; ++i)
    {
        const auto proportion = (float) i / (float) (numTicks - 1);
        const auto angle = rotaryStart + proportion * (rotaryEnd - rotaryStart);
        const auto major = i == 0 || i == numTicks - 1 || i == numTicks / 2;

        g.setColour (major ? tickMajor : tick);
        strokeLine (g, pointOnCircle (centre, innerRadius, angle),
                    pointOnCircle (centre, innerRadius + (major ? majorLength : minorLength), angle), thickness);
    }
}
} // namespace

ArtworkPainter::ArtworkPainter (juce::Typeface::Ptr typefaceToUse)
    : typeface (std::move (typefaceToUse))
{
}

// From JUCE 8 a Font is built from FontOptions; before that, directly from the typeface.
juce::Font ArtworkPainter::font (float height, float kerning) const
{
   #if JUCE_MAJOR_VERSION >= 8
    juce::Font result { juce::FontOptions { typeface } };
   #else
    juce::Font result { typeface };
   #endif
    result.setHeight (height);
    result.setExtraKerningFactor (kerning);
    return result;
}

// Letter spacing adds room after the last letter too; centre on the letters alone.
void ArtworkPainter::drawSpacedText (juce::Graphics& g, const juce::String& text, juce::Rectangle<float> area,
                                     const juce::Font& textFont, juce::Justification justification) const
{
    // Example: height 20 and kerning 0.45 add 9 px after the last letter, so 9 is taken off the
    // width used for placing. The drawn box adds it back plus 4, so drawText still fits the whole
    // run.
    const auto trailingSpace = textFont.getExtraKerningFactor() * textFont.getHeight();
    const auto textWidth = textFont.getStringWidthFloat (text) - trailingSpace;

    auto left = area.getX();
    if (justification.testFlags (juce::Justification::horizontallyCentred))
        left = area.getCentreX() - textWidth * 0.5f;
    else if (justification.testFlags (juce::Justification::right))
        left = area.getRight() - textWidth;

    g.setFont (textFont);
    g.drawText (text, juce::Rectangle<float> (left, area.getY(), textWidth + trailingSpace + 4.0f, area.getHeight()),
                juce::Justification::centredLeft, false);
}

// Later layers cover earlier ones. Panels come before the knob seats, and the halo comes before
// the decay knob's seat so the well sits on the glow.
juce::Image ArtworkPainter::paintFrontPage() const
{
    juce::Image page (juce::Image::ARGB, pageWidth, pageHeight, true);
    juce::Graphics g (page);

    paintBackground (g);
    paintBottomBand (g);
    paintTitle (g, 34.0f, titleHeight, "PLATE REVERB");
    paintMaker (g, { 44.0f, 34.0f, 400.0f, 30.0f }, juce::Justification::centredLeft);
    paintPageLink (g, true);

    for (const auto& panel : frontPanels)
        paintPanel (g, panelArea (panel), panel.caption);

    paintDecayHalo (g, placedBounds (ParamID::decay, LayoutPart::slider));
    paintKnobSeatsOfPage (g, true);

    for (const auto& scale : sliderScales)
        paintSliderSlot (g, placedBounds (scale.parameterId, LayoutPart::slider), scale.minText, scale.maxText);

    g.setColour (mutedText);
    drawSpacedText (g, "ALGORITHM", { 0.0f, 153.0f, (float) pageWidth, 26.0f }, font (smallTextHeight, 0.45f),
                    juce::Justification::centred);
    drawSpacedText (g, "FREE DEMO  1.3.0", { 44.0f, 68.0f, 400.0f, 26.0f }, font (smallTextHeight - 3.0f, 0.3f),
                    juce::Justification::centredLeft);
    return page;
}

// Same layering as the front page but with five panels, no decay halo and no slider slots. The
// maker name is right-aligned, and the product line runs along the bottom band.
juce::Image ArtworkPainter::paintAdvancedPage() const
{
    juce::Image page (juce::Image::ARGB, pageWidth, pageHeight, true);
    juce::Graphics g (page);

    paintBackground (g);
    paintBottomBand (g);
    paintTitle (g, 40.0f, 52.0f, "ADVANCED");
    paintMaker (g, { 1156.0f, 34.0f, 400.0f, 30.0f }, juce::Justification::centredRight);
    paintPageLink (g, false);

    for (const auto& panel : advancedPanels)
        paintPanel (g, panelArea (panel), panel.caption);

    paintKnobSeatsOfPage (g, false);

    g.setColour (mutedText);
    drawSpacedText (g, "ORVANE PLATE REVERB  FREE DEMO  1.3.0", { 0.0f, 722.0f, (float) pageWidth, 32.0f },
                    font (smallTextHeight, 0.35f), juce::Justification::centred);
    return page;
}

void ArtworkPainter::paintBackground (juce::Graphics& g) const
{
    const auto bounds = juce::Rectangle<float> ((float) pageWidth, (float) pageHeight);

    g.setGradientFill ({ backgroundTop, 0.0f, 0.0f, backgroundBottom, 0.0f, (float) pageHeight, false });
    g.fillRect (bounds);

    // Fine horizontal grain, like brushed metal; seeded so the pictures are reproducible.
    juce::Random grain (0x0a7e);
    // Every second row gets a faint white line whose alpha comes from a fixed seed, so reruns give
    // identical pixels.
    for (int y = 0; y < pageHeight; y += 2)
    {
        g.setColour (juce::Colours::white.withAlpha (grain.nextFloat() * 0.018f));
        g.fillRect (0.0f, (float) y, (float) pageWidth, 1.0f);
    }

    // A radial glow from the top centre that has faded out 420 px down.
    g.setGradientFill ({ juce::Colours::white.withAlpha (0.05f), bounds.getCentreX(), 0.0f,
                         juce::Colours::transparentWhite, bounds.getCentreX(), 420.0f, true });
    g.fillRect (bounds);

    // A vignette: clear at the centre and darkening towards the corners.
    g.setGradientFill ({ juce::Colours::transparentBlack, bounds.getCentreX(), bounds.getCentreY(),
                         juce::Colours::black.withAlpha (0.45f), 0.0f, 0.0f, true });
    g.fillRect (bounds);
}

void ArtworkPainter::paintTitle (juce::Graphics& g, float top, float height, const juce::String& subtitle) const
{
    const auto width = (float) pageWidth;
    const auto titleFont = font (height, titleKerning);

    g.setColour (titleText);
    drawSpacedText (g, "ORVANE", { 0.0f, top, width, height }, titleFont, juce::Justification::centred);

    const auto subtitleTop = top + height + 8.0f;
    const auto subtitleFont = font (subtitleHeight, subtitleKerning);
    // The measured width still includes the trailing letter space, so the rules sit slightly
    // further out on the right.
    const auto subtitleWidth = subtitleFont.getStringWidthFloat (subtitle);

    g.setColour (accent);
    drawSpacedText (g, subtitle, { 0.0f, subtitleTop, width, subtitleHeight + 4.0f }, subtitleFont,
                    juce::Justification::centred);

    // Short rules either side of the subtitle.
    const auto ruleY = subtitleTop + (subtitleHeight + 4.0f) * 0.5f;
    // Example: a 300 px subtitle gives a gap of 172. The left rule then spans from centre - 242 to
    // centre - 172, and the right rule from centre + 172 to centre + 242.
    const auto gap = subtitleWidth * 0.5f + 22.0f;
    g.setColour (hairline.brighter (0.3f));
    g.fillRect (width * 0.5f - gap - 70.0f, ruleY, 70.0f, 1.5f);
    g.fillRect (width * 0.5f + gap, ruleY, 70.0f, 1.5f);
}

void ArtworkPainter::paintMaker (juce::Graphics& g, juce::Rectangle<float> area,
                                 juce::Justification justification) const
{
    g.setColour (mutedText);
    drawSpacedText (g, "QUILLON", area, font (24.0f, 0.55f), justification);
}

void ArtworkPainter::paintPageLink (juce::Graphics& g, bool onFrontPage) const
{
    const auto& button = onFrontPage ? frontPageButtonBounds : advancedPageButtonBounds;
    // The button bounds are in editor units; doubling them gives picture pixels, as in
    // placedBounds.
    const auto area = juce::Rectangle<float> ((float) button.x, (float) button.y, (float) button.width,
                                              (float) button.height)
                          * 2.0f;
    const auto pill = area.reduced (2.0f);
    // A corner of half the height gives fully rounded ends.
    const auto corner = pill.getHeight() * 0.5f;

    g.setGradientFill ({ panelTop, 0.0f, pill.getY(), panelBottom, 0.0f, pill.getBottom(), false });
    g.fillRoundedRectangle (pill, corner);
    g.setColour (linkOutline);
    g.drawRoundedRectangle (pill, corner, 2.0f);

    const auto arrowSpace = 44.0f;
    // The arrow takes 44 px on the side it points to, right on the front page and left on the
    // advanced page, and the text takes the rest.
    auto textArea = onFrontPage ? pill.withTrimmedLeft (18.0f).withTrimmedRight (arrowSpace)
                                : pill.withTrimmedLeft (arrowSpace).withTrimmedRight (18.0f);
    g.setColour (captionText);
    drawSpacedText (g, onFrontPage ? "ADVANCED" : "DASHBOARD", textArea, font (captionHeight - 1.0f, 0.28f),
                    juce::Justification::centred);

    const auto arrowCentre = onFrontPage ? juce::Point<float> (pill.getRight() - arrowSpace * 0.5f - 6.0f, pill.getCentreY())
                                         : juce::Point<float> (pill.getX() + arrowSpace * 0.5f + 6.0f, pill.getCentreY());
    // The sign mirrors the arrow's x offsets. The shaft runs from -9 to +9, and the head goes from
    // (2, ∓7) to the tip at 9.
    const auto direction = onFrontPage ? 1.0f : -1.0f;
    juce::Path arrow;
    arrow.startNewSubPath (arrowCentre.translated (-9.0f * direction, 0.0f));
    arrow.lineTo (arrowCentre.translated (9.0f * direction, 0.0f));
    arrow.startNewSubPath (arrowCentre.translated (2.0f * direction, -7.0f));
    arrow.lineTo (arrowCentre.translated (9.0f * direction, 0.0f));
    arrow.lineTo (arrowCentre.translated (2.0f * direction, 7.0f));
    g.setColour (accent);
    g.strokePath (arrow, { 2.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded });
}

void ArtworkPainter::paintPanel (juce::Graphics& g, juce::Rectangle<float> area, const juce::String& caption) const
{
    juce::Path outline;
    outline.addRoundedRectangle (area, panelCornerSize);
    // The shadow is drawn before the fill, so only the part outside the panel stays visible.
    juce::DropShadow (juce::Colours::black.withAlpha (0.55f), 28, { 0, 10 }).drawForPath (g, outline);

    g.setGradientFill ({ panelTop, 0.0f, area.getY(), panelBottom, 0.0f, area.getBottom(), false });
    g.fillPath (outline);
    g.setColour (panelBorder);
    g.strokePath (outline, juce::PathStrokeType (2.0f));

    g.setColour (panelHighlight);
    // The highlight is inset by the corner size so it runs along the straight part of the top
    // edge.
    g.fillRect (area.getX() + panelCornerSize, area.getY() + 3.0f, area.getWidth() - 2.0f * panelCornerSize, 1.5f);

    // The caption band runs from 12 to 52 px below the panel's top, and the accent bar is centred
    // 2 px below it.
    const auto captionArea = area.withHeight (52.0f).withTrimmedTop (12.0f);
    const auto captionFont = font (captionHeight, captionKerning);
    g.setColour (captionText);
    drawSpacedText (g, caption, captionArea, captionFont, juce::Justification::centred);

    const auto underline = juce::Rectangle<float> (26.0f, 3.0f).withCentre ({ area.getCentreX(), captionArea.getBottom() + 2.0f });
    g.setColour (accent);
    g.fillRoundedRectangle (underline, 1.5f);
}

void ArtworkPainter::paintKnobSeatsOfPage (juce::Graphics& g, bool frontPage) const
{
    // Every knob not on the front page is painted on the advanced page.
    for (const auto& entry : layoutTable)
        if (isKnob (entry) && (entry.page == Page::front) == frontPage)
            paintKnobSeat (g, placedBounds (entry));
}

// A recessed well under the knob and a scale around its sweep.
void ArtworkPainter::paintKnobSeat (juce::Graphics& g, juce::Rectangle<float> knob) const
{
    const auto centre = knob.getCentre();
    // The well's radius is the knob's radius + 4. Knobs wider than 200 px get a heavier shadow and
    // 31 ticks starting 16 px out; others get 11 ticks starting 10 px out.
    const auto bodyRadius = knob.getWidth() * 0.5f - 2.0f;
    const auto large = knob.getWidth() > 200.0f;

    juce::Path well;
    well.addEllipse (juce::Rectangle<float> (2.0f * (bodyRadius + 6.0f), 2.0f * (bodyRadius + 6.0f)).withCentre (centre));
    juce::DropShadow (juce::Colours::black.withAlpha (0.8f), large ? 34 : 18, { 0, large ? 12 : 6 }).drawForPath (g, well);
    g.setColour (knobWell);
    g.fillPath (well);
    g.setColour (hairline);
    g.strokePath (well, juce::PathStrokeType (1.5f));

    if (large)
        paintTicks (g, centre, bodyRadius + 16.0f, 31, 8.0f, 14.0f, 2.0f);
    else
        paintTicks (g, centre, bodyRadius + 10.0f, 11, 5.0f, 9.0f, 2.0f);
}

void ArtworkPainter::paintDecayHalo (juce::Graphics& g, juce::Rectangle<float> knob) const
{
    const auto centre = knob.getCentre();
    // The gradient reaches transparency at radius + 40, the edge of the filled ellipse, so the
    // glow has no hard rim. Example: a 240 px knob gives radius 172 and an ellipse 424 px across.
    const auto radius = knob.getWidth() * 0.5f + 52.0f;

    g.setGradientFill ({ accentDeep.withAlpha (0.22f), centre.x, centre.y, accentDeep.withAlpha (0.0f),
                         centre.x + radius + 40.0f, centre.y, true });
    g.fillEllipse (juce::Rectangle<float> (2.0f * (radius + 40.0f), 2.0f * (radius + 40.0f)).withCentre (centre));
}

void ArtworkPainter::paintSliderSlot (juce::Graphics& g, juce::Rectangle<float> slider, const juce::String& minText,
                                      const juce::String& maxText) const
{
    // The thumb travels between points 30 px in from each end, and the slot is 34 px longer than
    // that travel and 16 px tall. The scale labels sit 6 px below the slider, in a box reaching 24
    // px past each end of the travel.
    const auto travel = slider.reduced (linearThumbInset, 0.0f);
    const auto slot = juce::Rectangle<float> (travel.getWidth() + 34.0f, 16.0f).withCentre (travel.getCentre());

    g.setColour (knobWell);
    g.fillRoundedRectangle (slot, 8.0f);
    g.setColour (hairline);
    g.drawRoundedRectangle (slot, 8.0f, 1.5f);

    const auto scaleArea = juce::Rectangle<float> (travel.getX() - 24.0f, slider.getBottom() + 6.0f,
                                                   travel.getWidth() + 48.0f, 26.0f);
    const auto scaleFont = font (20.0f, 0.06f);
    g.setColour (mutedText);
    drawSpacedText (g, minText, scaleArea, scaleFont, juce::Justification::centredLeft);
    drawSpacedText (g, maxText, scaleArea, scaleFont, juce::Justification::centredRight);
}

void ArtworkPainter::paintBottomBand (juce::Graphics& g) const
{
    // Covers the page from y 676 to the bottom, with a hairline along its top edge.
    const auto band = juce::Rectangle<float> (0.0f, bottomBandTop, (float) pageWidth, (float) pageHeight - bottomBandTop);
    g.setColour (juce::Colours::black.withAlpha (0.28f));
    g.fillRect (band);
    g.setColour (hairline);
    g.fillRect (band.withHeight (1.5f));
}
