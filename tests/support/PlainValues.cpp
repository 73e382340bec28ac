/*
 * Maps parameter IDs to host indices and converts between plain and normalised values. It does
 * this through the parameter table and the plug-in's parameter list. Host indices follow a fixed
 * order: the algorithm first, then the sound parameters, then the page number, then the internal
 * parameters. A loaded plug-in exposes only bare parameters, so plain values are converted from
 * the table's linear ranges. The in-process processor's ranged parameters use their own
 * conversion.
 */
#include "PlainValues.h"

#include "processor/ParameterTable.h"

#include <cmath>
#include <cstring>

namespace
{
// With N sound parameters, they take indices 1..N, the page number takes N + 1, and internal
// parameters start at N + 2.
constexpr int firstSoundParameterIndex = 1;
constexpr int pageNumIndex = firstSoundParameterIndex + static_cast<int> (soundParameters.size());
constexpr int firstInternalParameterIndex = pageNumIndex + 1;

// Only the sound and internal tables hold float specs, so the algorithm and page number IDs return
// nullptr here.
const FloatParameterSpec* findFloatSpec (const char* parameterID)
{
    for (const auto& spec : soundParameters)
        if (std::strcmp (spec.id, parameterID) == 0)
            return &spec;
    for (const auto& spec : internalParameters)
        if (std::strcmp (spec.id, parameterID) == 0)
            return &spec;
    return nullptr;
}
} // namespace

namespace PlainValues
{
// The algorithm and page number are checked first because they sit outside the two tables this
// loop scans.
int hostIndexOf (const char* parameterID)
{
    if (std::strcmp (parameterID, ParamID::verbAlgo) == 0)
        return 0;
    if (std::strcmp (parameterID, ParamID::pageNum) == 0)
        return pageNumIndex;

    for (size_t i = 0; i < soundParameters.size(); ++i)
        if (std::strcmp (soundParameters[i].id, parameterID) == 0)
            return firstSoundParameterIndex + static_cast<int> (i);
    for (size_t i = 0; i < internalParameters.size(); ++i)
        if (std::strcmp (internalParameters[i].id, parameterID) == 0)
            return firstInternalParameterIndex + static_cast<int> (i);
    return -1;
}

// The processor's own parameters know their ranges; a loaded plug-in's are known from the table,
// whose float ranges are all linear.
void setPlainValue (juce::AudioProcessor& plugin, const char* parameterID, float value)
{
    // An unknown ID yields -1; juce::Array's operator[] returns nullptr for an out-of-range index,
    // so the call does nothing.
    auto* parameter = plugin.getParameters()[hostIndexOf (parameterID)];
    if (parameter == nullptr)
        return;

    // A ranged parameter converts with its own range, including any skew. Otherwise the table's
    // linear range is used. Example: a range of -24..24 and a value of 12 give (12 + 24) / 48 =
    // 0.75.
    if (const auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (parameter))
        parameter->setValueNotifyingHost (ranged->convertTo0to1 (value));
    else if (const auto* spec = findFloatSpec (parameterID))
        parameter->setValueNotifyingHost ((value - spec->start) / (spec->end - spec->start));
}

float plainValue (const juce::AudioProcessor& plugin, const char* parameterID)
{
    const auto* spec = findFloatSpec (parameterID);
    const auto* parameter = plugin.getParameters()[hostIndexOf (parameterID)];
    if (spec == nullptr || parameter == nullptr)
        return 0.0f;

    // Example with a range of -24..24: normalised 0.75 gives -24 + 0.75 × 48 = 12; normalised 1.3
    // is clamped to 1 and gives 24.
    const auto normalised = parameter->getValue();
    if (std::isnan (normalised))
        return spec->defaultValue;
    return spec->start + juce::jlimit (0.0f, 1.0f, normalised) * (spec->end - spec->start);
}
} // namespace PlainValues
