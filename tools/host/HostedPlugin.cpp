/*
 * Loads one plug-in instance from a bundle on disk. The constructor resolves the bundle path,
 * registers JUCE's default formats, asks the matching format to describe the bundle, and creates
 * the instance from that description. A VST3 bundle is described straight from its file. For LV2,
 * the bundle's parent folder is scanned, and only URIs that the bundle's manifest names are kept.
 * Every failure ends in a HostError, from a missing bundle to a format this build lacks to a
 * failed load, so a constructed HostedPlugin never holds a null instance.
 */
#include "HostedPlugin.h"
#include "HostError.h"

namespace
{
// With no plug-in path given, this falls back to the build's default bundle for the format. A
// relative path is resolved against the working directory, while an absolute one is kept as it is
// by getChildFile.
juce::File chooseBundle (PluginFormatKind format, const juce::String& pluginPath)
{
    const juce::String builtBundle = format == PluginFormatKind::vst3 ? ORVANE_DEFAULT_VST3_PATH : ORVANE_DEFAULT_LV2_PATH;
    const auto path = pluginPath.isNotEmpty() ? pluginPath : builtBundle;

    // JUCE's LV2 host finds bundles only by absolute path.
    const auto bundle = juce::File::getCurrentWorkingDirectory().getChildFile (path);

    // The build hint is added only when the default path was used.
    if (! bundle.exists())
        throw HostError ("no plug-in at " + bundle.getFullPathName()
                         + (pluginPath.isEmpty() ? " (build it first, or pass --plugin)" : ""));
    return bundle;
}

// Formats are matched by their name string, so only a format that addDefaultFormats registered can
// be found.
juce::AudioPluginFormat& findFormat (juce::AudioPluginFormatManager& formats, const juce::String& name)
{
    for (auto* format : formats.getFormats())
        if (format->getName() == name)
            return *format;

    throw HostError ("this host was built without " + name + " support");
}

// The LV2 search also returns every plug-in installed on the system; keep the bundle's own.
bool manifestDeclares (const juce::File& bundle, const juce::String& uri)
{
    const auto manifest = bundle.getChildFile ("manifest.ttl").loadFileAsString();
    return manifest.contains ("<" + uri + ">");
}
} // namespace

HostedPlugin::HostedPlugin (PluginFormatKind formatKind, const juce::String& pluginPath, double sampleRate,
                            int blockSize)
    : format (formatKind == PluginFormatKind::vst3 ? "VST3" : "LV2"),
      bundleFile (chooseBundle (formatKind, pluginPath))
{
    // This must run before describeVst3 or describeLv2, which look their format up in this
    // manager.
    formats.addDefaultFormats();

    const auto description = formatKind == PluginFormatKind::vst3 ? describeVst3() : describeLv2();

    juce::String error;
    plugin = formats.createPluginInstance (description, sampleRate, blockSize, error);

    if (plugin == nullptr)
        throw HostError ("could not load " + bundleFile.getFullPathName() + ": " + error);
}

HostedPlugin::~HostedPlugin() = default;

juce::PluginDescription HostedPlugin::describeVst3()
{
    juce::OwnedArray<juce::PluginDescription> found;
    // When the bundle declares several types, the first description is the one used.
    findFormat (formats, "VST3").findAllTypesForFile (found, bundleFile.getFullPathName());

    if (found.isEmpty())
        throw HostError ("no VST3 plug-in in " + bundleFile.getFullPathName());

    return *found.getFirst();
}

juce::PluginDescription HostedPlugin::describeLv2()
{
    auto& lv2 = findFormat (formats, "LV2");
    // The scan covers the whole parent folder, so neighbouring bundles come back as well and are
    // filtered below.
    const juce::FileSearchPath searchPath (bundleFile.getParentDirectory().getFullPathName());

    for (const auto& uri : lv2.searchPathsForPlugins (searchPath, false, false))
    {
        // The test is a plain text search for the URI in angle brackets, the way the manifest
        // writes a full URI.
        if (! manifestDeclares (bundleFile, uri))
            continue;

        juce::OwnedArray<juce::PluginDescription> found;
        lv2.findAllTypesForFile (found, uri);

        if (! found.isEmpty())
            return *found.getFirst();
    }

    // This is reached when no URI matches the manifest, or when none of the matching ones yields a
    // description.
    throw HostError ("no LV2 plug-in in " + bundleFile.getFullPathName());
}
