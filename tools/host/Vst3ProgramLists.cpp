/*
 * Reaches the VST3 IComponent through JUCE's extensions visitor, asks it for IUnitInfo, and
 * gathers the names of every program in every readable list, in list order. For a non-VST3
 * instance the visitor never sets the pointer, so the result is empty.
 */
#include "Vst3ProgramLists.h"

#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

namespace
{
Steinberg::Vst::IComponent* findComponent (const juce::AudioPluginInstance& plugin)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    };

    Visitor visitor;
    plugin.getExtensions (visitor);
    return visitor.component;
}

// String128 holds null-terminated UTF-16, read here in place.
juce::String toString (const Steinberg::Vst::String128 text)
{
    return juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (text)));
}

void addProgramNames (Steinberg::Vst::IUnitInfo& units, juce::StringArray& names)
{
    for (Steinberg::int32 list = 0; list < units.getProgramListCount(); ++list)
    {
        Steinberg::Vst::ProgramListInfo info {};

        // A list whose info cannot be read is skipped whole and adds no names.
        if (units.getProgramListInfo (list, info) != Steinberg::kResultOk)
            continue;

        for (Steinberg::int32 program = 0; program < info.programCount; ++program)
        {
            Steinberg::Vst::String128 name {};
            // A name that cannot be read still adds an empty entry, keeping one entry per declared
            // program.
            names.add (units.getProgramName (info.id, program, name) == Steinberg::kResultOk ? toString (name) : juce::String());
        }
    }
}
} // namespace

juce::StringArray readVst3ProgramNames (const juce::AudioPluginInstance& plugin)
{
    juce::StringArray names;
    auto* component = findComponent (plugin);
    Steinberg::Vst::IUnitInfo* units = nullptr;

    if (component != nullptr && component->queryInterface (Steinberg::Vst::IUnitInfo::iid, (void**) &units) == Steinberg::kResultOk
        && units != nullptr)
    {
        addProgramNames (*units, names);
        // The reference that queryInterface handed back is released once the names are read.
        units->release();
    }

    return names;
}
