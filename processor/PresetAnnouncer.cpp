#include "processor/PresetAnnouncer.h"

namespace
{
// Soon enough for a host's controls to follow at once, rare enough to cost nothing.
constexpr int checksPerSecond = 30;
} // namespace

thread_local const PresetAnnouncer* PresetAnnouncer::restoringOnThisThread = nullptr;

PresetAnnouncer::PresetAnnouncer (juce::AudioProcessorParameter& choice,
                                  std::vector<juce::AudioProcessorParameter*> parameters)
    : presetChoice (choice),
      presetParameters (std::move (parameters))
{
    presetChoice.addListener (this);
    startTimerHz (checksPerSecond);
}

PresetAnnouncer::~PresetAnnouncer()
{
    stopTimer();
    presetChoice.removeListener (this);
}

void PresetAnnouncer::presetApplied() noexcept
{
    // The editor's gesture opens and closes on the message thread around its change.
    if (restoringOnThisThread != this && ! editorGestureOpen.load (std::memory_order_acquire))
        announcementPending.store (true, std::memory_order_release);
}

void PresetAnnouncer::announcePending()
{
    // Cleared before sending, so a preset applied meanwhile is announced next time.
    if (! announcementPending.exchange (false, std::memory_order_acq_rel))
        return;

    // The values are unchanged, so only the host and the controls hear of them;
    // the processor's own listeners ignore a value they already hold.
    for (auto* parameter : presetParameters)
        parameter->sendValueChangedMessageToListeners (parameter->getValue());
}

void PresetAnnouncer::timerCallback()
{
    announcePending();
}

void PresetAnnouncer::parameterGestureChanged (int, bool gestureIsStarting)
{
    editorGestureOpen.store (gestureIsStarting, std::memory_order_release);
}

PresetAnnouncer::RestoreScope::RestoreScope (const PresetAnnouncer& announcer) noexcept
    : previous (restoringOnThisThread)
{
    restoringOnThisThread = &announcer;
}

PresetAnnouncer::RestoreScope::~RestoreScope()
{
    restoringOnThisThread = previous;
}
