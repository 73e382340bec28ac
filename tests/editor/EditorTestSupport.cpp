/*
 * Sets up JUCE's GUI once for the whole test program and implements the helpers the editor tests
 * share. These are running the message loop, comparing colours, counting one parameter's host
 * notifications, and the EditorTest fixture. The fixture opens and closes the editor as a host
 * does and finds controls by child name, each label being the child right after its slider. The
 * finders throw std::runtime_error when a control is missing, so the test fails instead of using a
 * null reference.
 */
#include "tests/editor/EditorTestSupport.h"

namespace
{
// One GUI set-up for the whole test program, torn down after the last test.
class JuceGuiEnvironment : public ::testing::Environment
{
public:
    void SetUp() override
    {
        // Marks the program as an application, so JUCE installs its own X error handlers; otherwise
        // Xlib's default handler ends the program on the first error from a bare X server.
        juce::JUCEApplicationBase::createInstance = [] () -> juce::JUCEApplicationBase* { return nullptr; };
        // The initialiser lives until TearDown, after the last test.
        gui = std::make_unique<juce::ScopedJuceInitialiser_GUI>();
    }
    void TearDown() override { gui.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> gui;
};

// Registering during static initialisation puts the environment in place before any test runs.
// GoogleTest takes ownership of the object.
const auto* const juceGuiEnvironment = ::testing::AddGlobalTestEnvironment (new JuceGuiEnvironment);

// Returns the index of the first child with the given name, or -1 when there is none.
int indexOfChild (juce::Component& parent, const juce::String& name)
{
    for (int i = 0; i < parent.getNumChildComponents(); ++i)
        if (parent.getChildComponent (i)->getName() == name)
            return i;

    return -1;
}
} // namespace

void runMessageLoop (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

bool isNear (juce::Colour actual, juce::Colour expected, int tolerance)
{
    // Compares only red, green and blue; alpha is ignored. With tolerance 8, channels of 200 and
    // 208 match but 200 and 209 do not.
    return std::abs ((int) actual.getRed() - (int) expected.getRed()) <= tolerance
        && std::abs ((int) actual.getGreen() - (int) expected.getGreen()) <= tolerance
        && std::abs ((int) actual.getBlue() - (int) expected.getBlue()) <= tolerance;
}

HostView::HostView (juce::AudioProcessorParameter& parameterToWatch)
    : parameter (parameterToWatch)
{
    // Listening starts here and stops in the destructor, so a HostView must not outlive the
    // parameter it watches.
    parameter.addListener (this);
}

HostView::~HostView()
{
    parameter.removeListener (this);
}

void HostView::parameterValueChanged (int, float)
{
    ++valueChanges;
}

void HostView::parameterGestureChanged (int, bool gestureIsStarting)
{
    // Each notification adds one to either the start count or the end count.
    ++(gestureIsStarting ? gestureStarts : gestureEnds);
}

void EditorTest::openEditor()
{
    editor.reset (processor.createEditorIfNeeded());
    // On failure this assertion returns only from openEditor. The finders used later then throw
    // because editor is null.
    ASSERT_NE (editor, nullptr);
}

// As a host's plug-in wrapper does: tell the processor before the editor goes.
void EditorTest::closeEditor()
{
    if (editor != nullptr)
        processor.editorBeingDeleted (editor.get());
    editor.reset();
}

void EditorTest::TearDown()
{
    // Closing here gives every test the host's tear-down order, even a test that never closed the
    // editor itself.
    closeEditor();
}

juce::RangedAudioParameter& EditorTest::parameter (const juce::String& id)
{
    auto* found = processor.valueTreeState.getParameter (id);
    if (found == nullptr)
        throw std::runtime_error ("no parameter " + id.toStdString());
    return *found;
}

juce::Slider& EditorTest::slider (const juce::String& id)
{
    const auto index = indexOfChild (*editor, id);
    auto* found = index >= 0 ? dynamic_cast<juce::Slider*> (editor->getChildComponent (index)) : nullptr;
    if (found == nullptr)
        throw std::runtime_error ("no slider " + id.toStdString());
    return *found;
}

juce::Label& EditorTest::label (const juce::String& id)
{
    const auto index = indexOfChild (*editor, id);
    // Takes the label to be the child added right after its slider, at index + 1.
    auto* found = index >= 0 ? dynamic_cast<juce::Label*> (editor->getChildComponent (index + 1)) : nullptr;
    if (found == nullptr)
        throw std::runtime_error ("no label after slider " + id.toStdString());
    return *found;
}

juce::ComboBox& EditorTest::algorithmBox()
{
    // Returns the first combo box among the editor's children, in child order.
    for (auto* child : editor->getChildren())
        if (auto* box = dynamic_cast<juce::ComboBox*> (child))
            return *box;

    throw std::runtime_error ("no combo box");
}

juce::Button& EditorTest::pageNav()
{
    auto* found = dynamic_cast<juce::Button*> (editor->getChildComponent (indexOfChild (*editor, "pageNav")));
    if (found == nullptr)
        throw std::runtime_error ("no pageNav");
    return *found;
}
