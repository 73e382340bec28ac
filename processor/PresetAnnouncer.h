#pragma once

#include <JuceHeader.h>

#include <atomic>
#include <vector>

// Makes sure the host learns the values a preset gives its parameters, whichever
// thread chose the preset.
//
// A preset chosen by the host (automation, its generic controls, a control
// surface) is applied inside the host's own parameter callback, where JUCE 7's
// VST3 and LV2 wrappers drop the change notifications the plug-in makes. For such
// a preset the announcer sends the parameters' current values again from the
// message thread shortly afterwards. A preset chosen in the plug-in's editor
// arrives inside the editor's change gesture and reaches the host at once, so it
// is not announced a second time; nor is one applied by a state restore, after
// which every format reads the restored values itself.
//
// Asking is a single atomic store, so any thread may ask, the audio thread
// included; asks made before the message thread next looks merge into one
// announcement.
class PresetAnnouncer : private juce::Timer,
                        private juce::AudioProcessorParameter::Listener
{
public:
    PresetAnnouncer (juce::AudioProcessorParameter& presetChoice,
                     std::vector<juce::AudioProcessorParameter*> presetParameters);
    ~PresetAnnouncer() override;

    // Any thread: a change of the preset choice has just applied a preset.
    void presetApplied() noexcept;

    // Message thread: sends a waiting announcement now rather than at the next tick.
    void announcePending();

    // While one lives, presets applied on the thread that made it are not announced.
    class RestoreScope
    {
    public:
        explicit RestoreScope (const PresetAnnouncer& announcer) noexcept;
        ~RestoreScope();

    private:
        const PresetAnnouncer* previous;

        JUCE_DECLARE_NON_COPYABLE (RestoreScope)
    };

private:
    void timerCallback() override;
    void parameterValueChanged (int, float) override {}
    void parameterGestureChanged (int, bool gestureIsStarting) override;

    juce::AudioProcessorParameter& presetChoice;
    const std::vector<juce::AudioProcessorParameter*> presetParameters;
    std::atomic<bool> announcementPending { false };
    std::atomic<bool> editorGestureOpen { false };

    static thread_local const PresetAnnouncer* restoringOnThisThread;

    static_assert (std::atomic<bool>::is_always_lock_free, "asking must not hide a lock");

    JUCE_DECLARE_NON_COPYABLE (PresetAnnouncer)
};
