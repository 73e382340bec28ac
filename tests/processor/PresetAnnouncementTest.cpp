#include "ProcessorTestSupport.h"

#include "processor/ParameterIDs.h"

#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <thread>

using namespace ProcessorTestSupport;

namespace
{
const char* const presetParameterIds[] = {
    ParamID::preDelay,      ParamID::decay,         ParamID::roomSize,      ParamID::width,
    ParamID::diffusion,     ParamID::modRate,       ParamID::modDepth,      ParamID::dampingHiMult,
    ParamID::dampingLoMult, ParamID::dampingLoFreq, ParamID::dampingHiFreq, ParamID::earlySend,
    ParamID::earlyLvl,      ParamID::lateLvl,       ParamID::inHiCut,       ParamID::inLoCut,
    ParamID::eqHiCut,       ParamID::eqLoCut,
};

// Stands in for JUCE 7's VST3 and LV2 wrappers: it passes the plug-in's notifications on to the host's
// view, except those made on a thread while that thread delivers one of the host's own changes.
class WrapperStandIn : public juce::AudioProcessorListener
{
public:
    explicit WrapperStandIn (OrvanePlateAudioProcessor& p) : processor (p)
    {
        for (auto* parameter : processor.getParameters())
            hostView[(size_t) parameter->getParameterIndex()] = parameter->getValue();
        processor.addListener (this);
    }

    ~WrapperStandIn() override { processor.removeListener (this); }

    // As the wrappers deliver automation and the host's own controls: inside the host's callback.
    void deliverHostChange (const char* id, float plainValue)
    {
        const juce::ScopedValueSetter<bool> delivering (deliveringHostChange, true);
        setPlainValue (processor, id, plainValue);
    }

    float heldByHost (const char* id) const { return hostView[indexOf (id)]; }
    int notificationsOf (const char* id) const { return notifications[indexOf (id)]; }

private:
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float value) override
    {
        if (deliveringHostChange)
            return;

        hostView[(size_t) index] = value;
        ++notifications[(size_t) index];
    }

    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    size_t indexOf (const char* id) const { return (size_t) parameter (processor, id).getParameterIndex(); }

    OrvanePlateAudioProcessor& processor;
    std::array<std::atomic<float>, numParameters> hostView {};
    std::array<std::atomic<int>, numParameters> notifications {};

    static thread_local bool deliveringHostChange;
};

thread_local bool WrapperStandIn::deliveringHostChange = false;

class PresetAnnouncementTest : public ::testing::Test
{
protected:
    // Runs the message loop until a probe timer slower than the announcer's checks has fired twice, so
    // every faster timer has had its turn since the call, however late the timer thread started.
    static void letTimersRun()
    {
        struct Probe : juce::Timer
        {
            void timerCallback() override { ++ticks; }
            int ticks = 0;
        };

        Probe probe;
        probe.startTimer (100);

        for (int slice = 0; slice < 1000 && probe.ticks < 2; ++slice)
            juce::MessageManager::getInstance()->runDispatchLoopUntil (10);
    }

    // Every preset parameter as the plug-in holds it, in the host's normalised terms.
    void expectHostHoldsThePluginsValues (const WrapperStandIn& wrapper, OrvanePlateAudioProcessor& processor)
    {
        for (const auto* id : presetParameterIds)
            EXPECT_EQ (wrapper.heldByHost (id), parameter (processor, id).getValue()) << id;
    }
};

using PresetAnnouncementConcurrencyTest = PresetAnnouncementTest;
} // namespace

TEST_F (PresetAnnouncementTest, APresetTheHostChoosesOnItsAudioThreadReachesTheHostFromTheMessageThreadOnce)
{
    auto processor = makePrepared();
    WrapperStandIn wrapper (*processor);

    std::thread audio ([&] { wrapper.deliverHostChange (ParamID::verbAlgo, 5.0f); });
    audio.join();

    ASSERT_FLOAT_EQ (plainValue (*processor, ParamID::decay), 3.8f);
    EXPECT_EQ (wrapper.notificationsOf (ParamID::decay), 0) << "the wrapper should drop it at first";

    letTimersRun();

    expectHostHoldsThePluginsValues (wrapper, *processor);
    for (const auto* id : presetParameterIds)
        EXPECT_EQ (wrapper.notificationsOf (id), 1) << id;
}

// What the editor's algorithm box does: one complete gesture on the message thread.
TEST_F (PresetAnnouncementTest, APresetChosenInTheEditorNotifiesTheHostOncePerParameter)
{
    auto processor = makePrepared();
    WrapperStandIn wrapper (*processor);
    auto& algorithm = parameter (*processor, ParamID::verbAlgo);

    algorithm.beginChangeGesture();
    algorithm.setValueNotifyingHost (algorithm.convertTo0to1 (8.0f));
    algorithm.endChangeGesture();
    letTimersRun();

    expectHostHoldsThePluginsValues (wrapper, *processor);
    for (const auto* id : presetParameterIds)
        EXPECT_EQ (wrapper.notificationsOf (id), 1) << id;
}

// Every format reads the restored values itself; announcing them again would mark a session changed
// the moment it opens.
TEST_F (PresetAnnouncementTest, ARestoreThatChangesTheAlgorithmAnnouncesNothingAfterwards)
{
    auto processor = makePrepared();
    OrvanePlateAudioProcessor saved;
    setPlainValue (saved, ParamID::verbAlgo, 20.0f);
    const auto state = saveState (saved);

    WrapperStandIn wrapper (*processor);
    processor->setStateInformation (state.getData(), (int) state.getSize());
    ASSERT_FLOAT_EQ (plainValue (*processor, ParamID::verbAlgo), 20.0f);

    std::array<int, std::size (presetParameterIds)> afterRestore {};
    for (size_t i = 0; i < afterRestore.size(); ++i)
        afterRestore[i] = wrapper.notificationsOf (presetParameterIds[i]);

    letTimersRun();

    for (size_t i = 0; i < afterRestore.size(); ++i)
        EXPECT_EQ (wrapper.notificationsOf (presetParameterIds[i]), afterRestore[i]) << presetParameterIds[i];
}

// The audio thread keeps choosing algorithms as automation would while the message thread announces.
TEST_F (PresetAnnouncementConcurrencyTest, TheHostEndsWithThePluginsValuesWhileTheAudioThreadKeepsChoosingPresets)
{
    auto processor = makePrepared (48000.0, 256);
    WrapperStandIn wrapper (*processor);
    std::atomic<bool> audioRunning { true };

    std::thread audio ([&]
    {
        juce::Random random (17);
        juce::MidiBuffer midi;
        auto block = stereoNoise (256);

        for (int round = 0; round < 400; ++round)
        {
            if (round % 4 == 0)
                wrapper.deliverHostChange (ParamID::verbAlgo, (float) random.nextInt (numAlgorithms));
            processor->processBlock (block, midi);
            std::this_thread::yield();
        }

        audioRunning = false;
    });

    while (audioRunning)
        juce::MessageManager::getInstance()->runDispatchLoopUntil (5);

    audio.join();
    letTimersRun();

    expectHostHoldsThePluginsValues (wrapper, *processor);
}
