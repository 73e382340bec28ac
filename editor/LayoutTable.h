/*
 * Holds the placement data the editor reads: one entry per slider, label and algorithm box, each
 * with its design-pixel rectangle and page, plus the page-link rectangles, which are already in
 * editor pixels. The editor's resized() scales each entry with designToEditorScale and sets the
 * bounds of the component found from the entry's id and part. Its page switch makes each component
 * visible only when the entry's page is the one on show.
 */
#pragma once

#include "processor/ParameterIDs.h"

#include <array>

// Where every control sits, in the 1600 x 800 design pixels of the page pictures; the editor
// shows the pictures at half size and halves these values. Table order is also the order in
// which the page switch shows and hides the controls.
enum class LayoutPart
{
    // Slider and label entries find their component through the editor's parameter-id lookup, so
    // the id must be one that lookup knows.
    slider,
    label,
    // The id is not used to find the component: any algorithmBox entry places the editor's single
    // combo box.
    algorithmBox
};

enum class Page
{
    // Shown when the editor's page number is 0; advanced covers every other value.
    front,
    advanced
};

struct LayoutEntry
{
    // Compared as text against the editor's member table, so two entries can share an id as long
    // as their parts differ.
    const char* parameterId;
    LayoutPart part;
    Page page;
    // Top-left corner and size, in design pixels, before halving.
    float x;
    float y;
    float width;
    float height;
};

// Example: the focus knob's 200.8, 294.5 and 106.8 become 100, 147 and 53 editor pixels after
// rounding.
inline constexpr float designToEditorScale = 0.5f;

// 41 = 20 sliders + 20 labels + 1 box, which is 21 front entries and 20 advanced ones. Raise the
// count with each new entry: too many initialisers fail to compile, and too few leave zero-filled
// entries with a null id.
inline constexpr std::array<LayoutEntry, 41> layoutTable { {
    { ParamID::focusStrength, LayoutPart::slider,       Page::front,    200.8f,  294.5f, 106.8f, 106.8f },
    { ParamID::focusRecovery, LayoutPart::slider,       Page::front,    200.8f,  481.4f, 106.8f, 106.8f },
    { ParamID::preDelay,      LayoutPart::slider,       Page::front,    502.4f,  481.4f, 106.8f, 106.8f },
    { ParamID::decay,         LayoutPart::slider,       Page::front,    655.0f,  298.3f, 289.9f, 289.9f },
    { ParamID::diffusion,     LayoutPart::slider,       Page::front,    990.8f,  481.4f, 106.8f, 106.8f },
    { ParamID::colorAir,      LayoutPart::slider,       Page::front,    1291.8f, 294.5f, 106.8f, 106.8f },
    { ParamID::colorWarmth,   LayoutPart::slider,       Page::front,    1291.8f, 481.4f, 106.8f, 106.8f },
    { ParamID::focusStrength, LayoutPart::label,        Page::front,    154.1f,  412.2f, 200.0f, 33.0f },
    { ParamID::focusRecovery, LayoutPart::label,        Page::front,    154.1f,  599.2f, 200.0f, 33.0f },
    { ParamID::preDelay,      LayoutPart::label,        Page::front,    455.8f,  599.2f, 200.0f, 33.0f },
    { ParamID::decay,         LayoutPart::label,        Page::front,    700.0f,  599.2f, 200.0f, 33.0f },
    { ParamID::diffusion,     LayoutPart::label,        Page::front,    944.2f,  599.2f, 200.0f, 33.0f },
    { ParamID::colorAir,      LayoutPart::label,        Page::front,    1245.2f, 412.2f, 200.0f, 33.0f },
    { ParamID::colorWarmth,   LayoutPart::label,        Page::front,    1245.2f, 599.2f, 200.0f, 33.0f },
    { ParamID::inputGain,     LayoutPart::slider,       Page::front,    189.4f,  707.0f, 290.0f, 30.0f },
    { ParamID::mix,           LayoutPart::slider,       Page::front,    652.7f,  707.0f, 290.0f, 30.0f },
    { ParamID::outputGain,    LayoutPart::slider,       Page::front,    1116.1f, 707.0f, 290.0f, 30.0f },
    { ParamID::inputGain,     LayoutPart::label,        Page::front,    277.9f,  745.4f, 117.5f, 33.0f },
    { ParamID::mix,           LayoutPart::label,        Page::front,    741.2f,  745.4f, 117.5f, 33.0f },
    { ParamID::outputGain,    LayoutPart::label,        Page::front,    1204.6f, 745.4f, 117.5f, 33.0f },
    { ParamID::verbAlgo,      LayoutPart::algorithmBox, Page::front,    550.0f,  187.8f, 500.0f, 80.0f },
    { ParamID::roomSize,      LayoutPart::slider,       Page::advanced, 201.4f,  267.8f, 106.8f, 106.8f },
    { ParamID::width,         LayoutPart::slider,       Page::advanced, 201.4f,  481.4f, 106.8f, 106.8f },
    { ParamID::dampingHiFreq, LayoutPart::slider,       Page::advanced, 473.8f,  267.8f, 106.8f, 106.8f },
    { ParamID::dampingHiMult, LayoutPart::slider,       Page::advanced, 473.8f,  481.4f, 106.8f, 106.8f },
    { ParamID::dampingLoFreq, LayoutPart::slider,       Page::advanced, 746.6f,  267.8f, 106.8f, 106.8f },
    { ParamID::dampingLoMult, LayoutPart::slider,       Page::advanced, 746.6f,  481.4f, 106.8f, 106.8f },
    { ParamID::modRate,       LayoutPart::slider,       Page::advanced, 1019.2f, 267.8f, 106.8f, 106.8f },
    { ParamID::modDepth,      LayoutPart::slider,       Page::advanced, 1019.2f, 481.4f, 106.8f, 106.8f },
    { ParamID::eqHiCut,       LayoutPart::slider,       Page::advanced, 1291.8f, 267.8f, 106.8f, 106.8f },
    { ParamID::eqLoCut,       LayoutPart::slider,       Page::advanced, 1291.8f, 481.4f, 106.8f, 106.8f },
    { ParamID::roomSize,      LayoutPart::label,        Page::advanced, 155.1f,  385.8f, 200.0f, 33.0f },
    { ParamID::width,         LayoutPart::label,        Page::advanced, 155.1f,  599.2f, 200.0f, 33.0f },
    { ParamID::dampingHiFreq, LayoutPart::label,        Page::advanced, 427.6f,  385.8f, 200.0f, 33.0f },
    { ParamID::dampingHiMult, LayoutPart::label,        Page::advanced, 427.6f,  599.2f, 200.0f, 33.0f },
    { ParamID::dampingLoFreq, LayoutPart::label,        Page::advanced, 700.0f,  385.8f, 200.0f, 33.0f },
    { ParamID::dampingLoMult, LayoutPart::label,        Page::advanced, 700.0f,  599.2f, 200.0f, 33.0f },
    { ParamID::modRate,       LayoutPart::label,        Page::advanced, 972.4f,  385.8f, 200.0f, 33.0f },
    { ParamID::modDepth,      LayoutPart::label,        Page::advanced, 972.4f,  599.2f, 200.0f, 33.0f },
    { ParamID::eqHiCut,       LayoutPart::label,        Page::advanced, 1244.9f, 385.8f, 200.0f, 33.0f },
    { ParamID::eqLoCut,       LayoutPart::label,        Page::advanced, 1244.9f, 599.2f, 200.0f, 33.0f },
} };

// The invisible page link, in editor pixels, over each page picture's link.
struct PixelBounds
{
    int x;
    int y;
    int width;
    int height;
};

// Used while the front page shows, at the right of the window: 655 + 136 = 791 of 800 px.
inline constexpr PixelBounds frontPageButtonBounds { 655, 13, 136, 29 };
// Used on the advanced page, at the top left.
inline constexpr PixelBounds advancedPageButtonBounds { 10, 13, 144, 29 };
