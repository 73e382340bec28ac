/*
 * Creates the processor with createPluginFilter and writes one PNG per editor page into the folder
 * named by the only argument, relative to the working directory. Wrong argument counts and any
 * std::exception end with status 1.
 */
#include "EditorSnapshotter.h"

#include <iostream>

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::cerr << "Usage: orvane_snapshot DIR  (writes a PNG of each editor page into DIR)\n";
        return 1;
    }

    // Set up before the try so the GUI runtime and message manager outlive the processor and
    // editor.
    const juce::ScopedJuceInitialiser_GUI juceRuntime;

    try
    {
        const std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
        const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]);

        for (const auto& file : EditorSnapshotter (*processor).writePages (folder))
            std::cout << "Wrote " << file.getFullPathName() << "\n";

        return 0;
    }
    catch (const std::exception& error)
    {
        std::cerr << "orvane_snapshot: " << error.what() << "\n";
        return 1;
    }
}
