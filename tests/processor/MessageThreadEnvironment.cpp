#include <JuceHeader.h>

#include <gtest/gtest.h>

#include <memory>

namespace
{
// JUCE's message thread, set up before the first test as a host sets it up before it loads a plug-in.
// A timer thread that JUCE creates while no message thread exists never starts, so without this the
// timers of every processor (its value-tree state's, its preset announcer's) would stay silent in any
// test that runs the message loop after another test made a processor.
class MessageThreadEnvironment : public ::testing::Environment
{
public:
    void SetUp() override { juceRuntime = std::make_unique<juce::ScopedJuceInitialiser_GUI>(); }
    void TearDown() override { juceRuntime.reset(); }

private:
    std::unique_ptr<juce::ScopedJuceInitialiser_GUI> juceRuntime;
};

[[maybe_unused]] auto* const environment = ::testing::AddGlobalTestEnvironment (new MessageThreadEnvironment);
} // namespace
