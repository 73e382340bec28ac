/*
 * Builds and runs the plug-in window. Each slider, its label and the algorithm box are set up from
 * the control table, tied to their parameter by an attachment, placed from the layout table and
 * shown or hidden by page. A label shows its control's name at rest and its value while the
 * control is dragged. A click opens an editable field, and its text is applied to the parameter
 * when the field closes. The page number lives in a parameter: clicking the invisible page button
 * flips that parameter, and its attachment calls setPage, which moves the button, swaps the
 * visible controls and changes the background picture.
 */
#include "editor/OrvanePlateAudioProcessorEditor.h"
#include "processor/OrvanePlateAudioProcessor.h"
#include "processor/ParameterTable.h"

#include "OrvaneAssets.h"

namespace
{
constexpr int editorWidth = 800;
constexpr int editorHeight = 400;
constexpr float labelFontHeight = 18.0f;
constexpr float labelFontKerning = 0.1f;
// An 18 px line of DM Sans (ascent 0.992 em, descent 0.310 em) is taller than a 16 px label, and
// centred in it, descenders reaching 0.232 em below the baseline cross the bottom edge. The letters
// themselves, 0.725 em up to 0.232 em down (13.2 px), fit: one pixel higher, all of them show whole.
const juce::BorderSize<int> labelTextBorder { 0, 5, 2, 5 };
constexpr int valuePopupDelayMs = 2000;
// Only these characters are kept from a typed entry, so 1,200 Hz becomes 1200 and stray letters or
// units drop out.
constexpr auto typedEntryCharacters = "0123456789.-";
// An entry must hold at least one of these to be applied.
constexpr auto digits = "0123456789";

juce::Font makeLabelFont()
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (OrvaneAssets::DMSansRegular_ttf,
                                                             (size_t) OrvaneAssets::DMSansRegular_ttfSize);
   #if JUCE_MAJOR_VERSION >= 8
    juce::Font font { juce::FontOptions { typeface } };
   #else
    juce::Font font { typeface };
   #endif
    font.setHeight (labelFontHeight);
    font.setExtraKerningFactor (labelFontKerning);
    return font;
}

juce::Image pagePicture (int page)
{
    // Page 0 gets the first picture and every other value the second. ImageCache keeps decoded
    // images, so repeated page switches can reuse them.
    if (page == 0)
        return juce::ImageCache::getFromMemory (OrvaneAssets::Orvane_Plate_Skin_Page_1_png,
                                                OrvaneAssets::Orvane_Plate_Skin_Page_1_pngSize);

    return juce::ImageCache::getFromMemory (OrvaneAssets::Orvane_Plate_Skin_Page_2_png,
                                            OrvaneAssets::Orvane_Plate_Skin_Page_2_pngSize);
}

juce::String valueText (const juce::Slider& slider, const juce::String& suffix, int decimals)
{
    // Example: 3.14159 with 2 decimals and suffix " dB" gives 3.14 dB.
    return juce::String (slider.getValue(), decimals) + suffix;
}

// Runs after the label's editor has finished closing; the window may have closed by then.
void restoreLabelNameLater (juce::Label& label, const juce::String& labelText)
{
    juce::MessageManager::callAsync ([safeLabel = juce::Component::SafePointer<juce::Label> (&label), labelText] {
        // The SafePointer is null once the label is deleted, so the call then does nothing.
        if (auto* restoredLabel = safeLabel.getComponent())
            restoredLabel->setText (labelText, juce::dontSendNotification);
    });
}

int scaleToEditor (float designValue)
{
    // Rounds to the nearest pixel: 294.5 becomes 147.25, then 147.
    return juce::roundToInt (designValue * designToEditorScale);
}
} // namespace

OrvanePlateAudioProcessorEditor::OrvanePlateAudioProcessorEditor (OrvanePlateAudioProcessor& owner,
                                                                  juce::AudioProcessorValueTreeState& state)
    : AudioProcessorEditor (owner),
      valueTreeState (state)
{
    background = pagePicture (0);
    // Controls are built before setSize, so the resized() that setSize triggers lays out finished
    // controls. resized() returns early until controlsReady is set.
    initializeControls();
    setSize (editorWidth, editorHeight);
}

OrvanePlateAudioProcessorEditor::~OrvanePlateAudioProcessorEditor()
{
    // An open algorithm list still uses the combo look; close it before the looks go.
    algorithmBox.hidePopup();

    // Only the sliders and the box are given looks here; labels never get one, so they need no
    // reset.
    algorithmBox.setLookAndFeel (nullptr);
    // Large knobs are in controlTable too, so this loop also clears the large-knob look.
    for (const auto& spec : controlTable)
        membersFor (spec.parameterId).slider.setLookAndFeel (nullptr);
}

void OrvanePlateAudioProcessorEditor::paint (juce::Graphics& g)
{
    // Black first, so any transparent part of the picture shows black.
    g.fillAll (juce::Colours::black);
    g.drawImage (background, getLocalBounds().toFloat(), juce::RectanglePlacement::stretchToFit);
}

void OrvanePlateAudioProcessorEditor::resized()
{
    if (! controlsReady)
        return;

    // Places every entry of both pages, hidden ones included, so a page switch only has to toggle
    // visibility.
    for (const auto& entry : layoutTable)
        setBoundsScaled (componentFor (entry), entry.x, entry.y, entry.width, entry.height);

    placePageButton();
}

void OrvanePlateAudioProcessorEditor::initializeControls()
{
    labelFont = makeLabelFont();

    for (const auto& spec : controlTable)
    {
        if (spec.style == ControlStyle::linear)
        {
            setupLinearSlider (spec);
        }
        else
        {
            // Every knob first gets the dot look; large knobs then have it replaced.
            setupKnob (spec);
            if (spec.style == ControlStyle::largeKnob)
                membersFor (spec.parameterId).slider.setLookAndFeel (&largeKnobLaf);
        }
    }

    setupAlgorithmBox();
    setupPageNavigation();
    controlsReady = true;
}

void OrvanePlateAudioProcessorEditor::setupKnob (const ControlSpec& spec)
{
    setupControl (spec, dotKnobLaf, juce::Slider::RotaryVerticalDrag);
}

void OrvanePlateAudioProcessorEditor::setupLinearSlider (const ControlSpec& spec)
{
    setupControl (spec, horizontalSliderLaf, juce::Slider::LinearHorizontal);
}

void OrvanePlateAudioProcessorEditor::setupControl (const ControlSpec& spec, juce::LookAndFeel& look,
                                                    juce::Slider::SliderStyle style)
{
    // The structured binding copies the ControlMembers, but its members are references, so slider,
    // label and attachment name this editor's own members.
    auto [slider, label, attachment] = membersFor (spec.parameterId);

    slider.setLookAndFeel (&look);
    slider.setSliderStyle (style);
    // No text box: the label under the slider shows the value while dragging and takes typed
    // entries.
    slider.setTextBoxStyle (juce::Slider::NoTextBox, false, 0, 0);
    slider.setRange (spec.min, spec.max, spec.step);
    slider.setName (spec.parameterId);
    slider.setTextValueSuffix (spec.suffix);
    // Rotary knobs get the value popup turned off for both drag and hover; linear sliders keep the
    // default.
    if (style != juce::Slider::LinearHorizontal)
        slider.setPopupDisplayEnabled (false, false, this, valuePopupDelayMs);
    addAndMakeVisible (slider);

    label.setFont (labelFont);
    label.setBorderSize (labelTextBorder);
    label.setJustificationType (juce::Justification::centred);
    // A single or double click opens the field, and losing focus keeps its text, so onEditorHide
    // applies it just as Return would.
    label.setEditable (true, true, false);
    label.setText (spec.labelText, juce::dontSendNotification);
    addAndMakeVisible (label);

    installValueLabelCallbacks (spec, slider, label);
    // Made last, after the range and the callbacks are in place.
    attachment = std::make_unique<SliderAttachment> (valueTreeState, spec.parameterId, slider);
}

void OrvanePlateAudioProcessorEditor::installValueLabelCallbacks (const ControlSpec& spec, juce::Slider& slider,
                                                                  juce::Label& label)
{
    const juce::String suffix (spec.suffix);
    const juce::String labelText (spec.labelText);
    auto* sliderPtr = &slider;
    auto* labelPtr = &label;

    // Only a press on the slider shows the value, so host automation or the attachment's own
    // updates leave the name in place.
    slider.onValueChange = [suffix, sliderPtr, labelPtr] {
        if (sliderPtr->isMouseButtonDown())
            labelPtr->setText (valueText (*sliderPtr, suffix, valueTextDecimals), juce::dontSendNotification);
    };

    // Ending a drag undoes what onValueChange wrote.
    slider.onDragEnd = [labelText, labelPtr] { labelPtr->setText (labelText, juce::dontSendNotification); };

    // Shared by the two editor callbacks: onEditorShow records the text the field opened with, and
    // onEditorHide compares the closing text with it.
    auto openedEntryText = std::make_shared<juce::String>();

    label.onEditorShow = [suffix, labelPtr, sliderPtr, openedEntryText] {
        if (auto* textEditor = labelPtr->getCurrentTextEditor())
        {
            *openedEntryText = valueText (*sliderPtr, suffix, valueTextDecimals);
            textEditor->setText (*openedEntryText, false);
            // Selecting all lets typing replace the shown value at once.
            textEditor->selectAll();
        }
    };

    // spec is captured by reference, so the ControlSpec passed in must outlive the label.
    label.onEditorHide = [this, &spec, sliderPtr, labelPtr, openedEntryText] {
        applyTypedValue (spec, *sliderPtr, *labelPtr, *openedEntryText);
    };
}

// A field closed on the text it opened with was only read, and Escape leaves the label's name,
// which holds no digit: neither changes the value, so looking or cancelling never rounds it.
void OrvanePlateAudioProcessorEditor::applyTypedValue (const ControlSpec& spec, juce::Slider& slider, juce::Label& label,
                                                       const juce::String& openedEntryText)
{
    const auto closingText = label.getText();
    const auto entry = closingText.retainCharacters (typedEntryCharacters);

    // Example: with a range of 0 to 100, a field opened at 42.00 and closed on 250% gives entry
    // 250, which is clamped to 100.
    if (closingText != openedEntryText && entry.containsAnyOf (digits))
    {
        // Clamped while still a double: a huge entry would not fit a float.
        const auto value = (float) juce::jlimit (spec.min, spec.max, entry.getDoubleValue());

        if (auto* parameter = valueTreeState.getParameter (spec.parameterId))
        {
            // The gesture brackets one host-visible change, so the host records a single edit.
            parameter->beginChangeGesture();
            parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
            parameter->endChangeGesture();
        }

        // Shows the applied value at once without firing onValueChange.
        slider.setValue ((double) value, juce::dontSendNotification);
    }

    // Runs on every close, applied or not, so the label always returns to its name.
    restoreLabelNameLater (label, spec.labelText);
}

void OrvanePlateAudioProcessorEditor::setupAlgorithmBox()
{
    juce::StringArray algorithmNames;
    for (const auto* name : algorithmNameTable)
        algorithmNames.add (name);

    // ComboBox ids start at 1 because 0 means no selection, so the name at index i gets id i + 1.
    algorithmBox.addItemList (algorithmNames, 1);
    algorithmBox.setJustificationType (juce::Justification::centred);
    // A placeholder choice; the attachment made below replaces it with the parameter's value.
    algorithmBox.setSelectedId (1, juce::dontSendNotification);
    algorithmBox.setLookAndFeel (&whiteComboLaf);
    addAndMakeVisible (algorithmBox);
    algorithmAttachment = std::make_unique<juce::AudioProcessorValueTreeState::ComboBoxAttachment> (
        valueTreeState, ParamID::verbAlgo, algorithmBox);
}

void OrvanePlateAudioProcessorEditor::setupPageNavigation()
{
    addAndMakeVisible (pageNav);
    pageNav.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    // Kept above the sliders and labels so that clicks on the picture's link reach it.
    pageNav.setAlwaysOnTop (true);

    auto* pageParameter = valueTreeState.getParameter (ParamID::pageNum);
    jassert (pageParameter != nullptr);

    // The callback runs setPage whenever the page parameter changes, whether from a click here or
    // from the host.
    pageAttachment = std::make_unique<juce::ParameterAttachment> (
        *pageParameter, [this] (float newValue) { pageParameterChanged (newValue); }, nullptr);

    // The opening page comes from the parameter, so a reopened editor shows the page that was
    // left.
    currentPage = (int) pageParameter->getValue();
    setPage (currentPage);

    // The click handler is set last, once the page and the button bounds are in place.
    pageNav.onClick = [this, pageParameter] { pageNavClicked (*pageParameter); };
}

void OrvanePlateAudioProcessorEditor::setPage (int page)
{
    currentPage = page;
    // placePageButton reads currentPage, so currentPage is set first.
    placePageButton();
    updatePageVisibility();
    background = pagePicture (page);
    repaint();
}

void OrvanePlateAudioProcessorEditor::updatePageVisibility()
{
    const auto showFront = currentPage == 0;
    // Every entry, the algorithm box included, is visible only on its own page.
    for (const auto& entry : layoutTable)
        componentFor (entry).setVisible ((entry.page == Page::front) == showFront);
}

void OrvanePlateAudioProcessorEditor::placePageButton()
{
    const auto& bounds = currentPage == 0 ? frontPageButtonBounds : advancedPageButtonBounds;
    pageNav.setBounds (bounds.x, bounds.y, bounds.width, bounds.height);
}

// The toggle comes from the parameter, not from the page on show; the page follows through
// the attachment, already while the value is being set.
void OrvanePlateAudioProcessorEditor::pageNavClicked (juce::RangedAudioParameter& pageParameter)
{
    // XOR with 1 flips 0 to 1 and 1 to 0: a value of 1.0 rounds to 1 and gives page 0.
    const auto newPage = (int) std::lround (pageParameter.getValue()) ^ 1;

    pageParameter.beginChangeGesture();
    pageParameter.setValueNotifyingHost (pageParameter.convertTo0to1 ((float) newPage));
    pageParameter.endChangeGesture();
}

void OrvanePlateAudioProcessorEditor::pageParameterChanged (float newValue)
{
    setPage ((int) newValue);
}

void OrvanePlateAudioProcessorEditor::setBoundsScaled (juce::Component& component, float x, float y, float width,
                                                       float height)
{
    component.setBounds (scaleToEditor (x), scaleToEditor (y), scaleToEditor (width), scaleToEditor (height));
}

OrvanePlateAudioProcessorEditor::ControlMembers OrvanePlateAudioProcessorEditor::membersFor (const juce::String& parameterId)
{
    using Editor = OrvanePlateAudioProcessorEditor;

    struct MemberPointers
    {
        const char* parameterId;
        juce::Slider Editor::*slider;
        juce::Label Editor::*label;
        std::unique_ptr<SliderAttachment> Editor::*attachment;
    };

    // Maps each id to pointers to its slider, label and attachment members. Being static
    // constexpr, it is built once for all editors.
    static constexpr MemberPointers members[] = {
        { ParamID::focusStrength, &Editor::focusStrengthSlider, &Editor::focusStrengthLabel, &Editor::focusStrengthAttachment },
        { ParamID::focusRecovery, &Editor::focusRecoverySlider, &Editor::focusRecoveryLabel, &Editor::focusRecoveryAttachment },
        { ParamID::preDelay,      &Editor::preDelaySlider,      &Editor::preDelayLabel,      &Editor::preDelayAttachment },
        { ParamID::decay,         &Editor::decaySlider,         &Editor::decayLabel,         &Editor::decayAttachment },
        { ParamID::diffusion,     &Editor::diffusionSlider,     &Editor::diffusionLabel,     &Editor::diffusionAttachment },
        { ParamID::colorAir,      &Editor::colorAirSlider,      &Editor::colorAirLabel,      &Editor::colorAirAttachment },
        { ParamID::colorWarmth,   &Editor::colorWarmthSlider,   &Editor::colorWarmthLabel,   &Editor::colorWarmthAttachment },
        { ParamID::roomSize,      &Editor::roomSizeSlider,      &Editor::roomSizeLabel,      &Editor::roomSizeAttachment },
        { ParamID::width,         &Editor::widthSlider,         &Editor::widthLabel,         &Editor::widthAttachment },
        { ParamID::dampingHiFreq, &Editor::dampingHiFreqSlider, &Editor::dampingHiFreqLabel, &Editor::dampingHiFreqAttachment },
        { ParamID::dampingHiMult, &Editor::dampingHiMultSlider, &Editor::dampingHiMultLabel, &Editor::dampingHiMultAttachment },
        { ParamID::dampingLoFreq, &Editor::dampingLoFreqSlider, &Editor::dampingLoFreqLabel, &Editor::dampingLoFreqAttachment },
        { ParamID::dampingLoMult, &Editor::dampingLoMultSlider, &Editor::dampingLoMultLabel, &Editor::dampingLoMultAttachment },
        { ParamID::modRate,       &Editor::modRateSlider,       &Editor::modRateLabel,       &Editor::modRateAttachment },
        { ParamID::modDepth,      &Editor::modDepthSlider,      &Editor::modDepthLabel,      &Editor::modDepthAttachment },
        { ParamID::eqHiCut,       &Editor::eqHiCutSlider,       &Editor::eqHiCutLabel,       &Editor::eqHiCutAttachment },
        { ParamID::eqLoCut,       &Editor::eqLoCutSlider,       &Editor::eqLoCutLabel,       &Editor::eqLoCutAttachment },
        { ParamID::inputGain,     &Editor::inputGainSlider,     &Editor::inputGainLabel,     &Editor::inputGainAttachment },
        { ParamID::mix,           &Editor::mixSlider,           &Editor::mixLabel,           &Editor::mixAttachment },
        { ParamID::outputGain,    &Editor::outputGainSlider,    &Editor::outputGainLabel,    &Editor::outputGainAttachment },
    };

    // Linear search over the 20 entries, comparing the String with each id's text.
    for (const auto& member : members)
        if (parameterId == member.parameterId)
            return { this->*member.slider, this->*member.label, this->*member.attachment };

    // An unknown id stops a debug build; otherwise it gets the first entry's members, so callers
    // always receive valid references.
    jassertfalse;
    return { this->*members[0].slider, this->*members[0].label, this->*members[0].attachment };
}

juce::Component& OrvanePlateAudioProcessorEditor::componentFor (const LayoutEntry& entry)
{
    switch (entry.part)
    {
        case LayoutPart::slider: return membersFor (entry.parameterId).slider;
        case LayoutPart::label: return membersFor (entry.parameterId).label;
        case LayoutPart::algorithmBox: break;
    }

    return algorithmBox;
}
