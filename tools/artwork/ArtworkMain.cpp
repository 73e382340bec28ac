/*
 * A command-line tool that renders the two skin pictures with ArtworkPainter. It uses the typeface
 * loaded from the font file in the given assets folder, writes the pictures there as PNG files and
 * prints their paths. It exits with 2 on wrong usage and 1 when the font cannot be read or a
 * picture cannot be written.
 */
#include "tools/artwork/ArtworkPainter.h"

#include <iostream>

// Writes "Orvane Plate Skin Page 1.png" (Front) and "... Page 2.png" (Advanced) into the given
// assets folder, drawn with the DM Sans font found there.
namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    // juce::FileOutputStream appends to an existing file. Without the delete, a new picture would
    // be written after the old bytes.
    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "usage: orvane_artwork <assets folder>\n";
        return 2;
    }

    // A relative argument resolves against the working directory; an absolute one is used as it
    // is.
    const juce::File assets (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
    juce::MemoryBlock fontData;
    if (! assets.getChildFile ("DMSans-Regular.ttf").loadFileAsData (fontData))
    {
        std::cerr << "cannot read DMSans-Regular.ttf in " << assets.getFullPathName() << "\n";
        return 1;
    }

    const ArtworkPainter painter (juce::Typeface::createSystemTypefaceFor (fontData.getData(), fontData.getSize()));

    const auto front = assets.getChildFile ("Orvane Plate Skin Page 1.png");
    const auto advanced = assets.getChildFile ("Orvane Plate Skin Page 2.png");
    // The || stops at the first failure, so the advanced page is not written when the front page
    // fails.
    if (! writePng (painter.paintFrontPage(), front) || ! writePng (painter.paintAdvancedPage(), advanced))
    {
        std::cerr << "cannot write the pictures into " << assets.getFullPathName() << "\n";
        return 1;
    }

    std::cout << front.getFullPathName() << "\n" << advanced.getFullPathName() << "\n";
    return 0;
}
