/*
 * Resolves the atomic value and the plain default in the constructor, so get is one relaxed load
 * plus a finiteness check.
 */
#include "processor/ParameterReference.h"

namespace
{
float plainDefault (juce::AudioProcessorValueTreeState& state, const char* id)
{
    auto* parameter = state.getParameter (id);
    jassert (parameter != nullptr);
    // The default is normalised, so it is converted to the plain units the raw value holds.
    return parameter->convertFrom0to1 (parameter->getDefaultValue());
}
} // namespace

ParameterReference::ParameterReference (juce::AudioProcessorValueTreeState& state, const char* id)
    : rawValue (state.getRawParameterValue (id)),
      defaultValue (plainDefault (state, id))
{
    jassert (rawValue != nullptr);
}

float ParameterReference::get() const noexcept
{
    const auto value = rawValue->load (std::memory_order_relaxed);
    return std::isfinite (value) ? value : defaultValue;
}
