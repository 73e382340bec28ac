/*
 * Turns text into a number only when all of it, once trimmed, is one finite number.
 */
#include "NumberText.h"

#include <cmath>
#include <cstdlib>

std::optional<double> parseNumberText (const juce::String& text)
{
    const auto raw = text.trim().toStdString();
    char* end = nullptr;
    const auto value = std::strtod (raw.c_str(), &end);

    // So "2.5s", "inf" and "nan" are refused, while " 2.5 " gives 2.5.
    if (raw.empty() || end != raw.c_str() + raw.size() || ! std::isfinite (value))
        return std::nullopt;

    return value;
}
