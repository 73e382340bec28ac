/*
 * writePages finds the choice parameter whose ID is pageNum, creates the editor, and for each
 * choice sets the parameter, runs the message loop so the editor can switch, then renders the
 * editor's bounds into a PNG named after that choice. Failures throw std::runtime_error. Running
 * the dispatch loop needs a live message manager.
 */
#include "EditorSnapshotter.h"

#include "processor/ParameterIDs.h"

namespace
{
// Long enough for the editor's asynchronous page switch to run.
constexpr int settleMilliseconds = 100;
} // namespace

EditorSnapshotter::EditorSnapshotter (juce::AudioProcessor& processorToDraw) : processor (processorToDraw) {}

juce::Array<juce::File> EditorSnapshotter::writePages (const juce::File& folder)
{
    if (! folder.createDirectory())
        throw std::runtime_error (("cannot create " + folder.getFullPathName()).toStdString());

    auto& page = pageParameter();
    // The unique_ptr deletes the editor whether writePages returns or throws.
    const std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());

    if (editor == nullptr)
        throw std::runtime_error ("the plug-in has no editor");

    editor->setVisible (true);
    juce::Array<juce::File> written;

    for (int index = 0; index < page.choices.size(); ++index)
    {
        showPage (page, index);
        // Choices that give the same legal file name write to the same file, which then appears
        // twice in the returned list.
        const auto file = folder.getChildFile (juce::File::createLegalFileName (page.choices[index]) + ".png");
        writePng (editor->createComponentSnapshot (editor->getLocalBounds()), file);
        written.add (file);
    }

    return written;
}

juce::AudioParameterChoice& EditorSnapshotter::pageParameter() const
{
    // Returns the first choice parameter with that ID; a parameter of another type with the same
    // ID is passed over.
    for (auto* parameter : processor.getParameters())
        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
            if (choice->getParameterID() == ParamID::pageNum)
                return *choice;

    throw std::runtime_error ("the plug-in has no page parameter");
}

void EditorSnapshotter::showPage (juce::AudioParameterChoice& page, int index)
{
    // The change is wrapped in a gesture and then the message loop runs for settleMilliseconds, so
    // the editor's asynchronous page switch is done before the snapshot.
    page.beginChangeGesture();
    page = index;
    page.endChangeGesture();
    juce::MessageManager::getInstance()->runDispatchLoopUntil (settleMilliseconds);
}

void EditorSnapshotter::writePng (const juce::Image& image, const juce::File& file)
{
    juce::MemoryOutputStream png;

    // A failure to encode and a failure to write give the same error.
    if (! juce::PNGImageFormat().writeImageToStream (image, png) || ! file.replaceWithData (png.getData(), png.getDataSize()))
        throw std::runtime_error (("cannot write " + file.getFullPathName()).toStdString());
}
