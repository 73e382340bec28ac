#pragma once

#include "processor/ParameterTable.h"

#include <array>
#include <stdexcept>
#include <string_view>

// The 20 parameter controls in set-up order. Each label text and range comes from the
// parameter table, so a control always names and bounds its parameter as the host sees it;
// the step and the suffix the value label shows after the number belong to the editor.
enum class ControlStyle
{
    knob,
    largeKnob,
    linear
};

struct ControlSpec
{
    const char* parameterId;
    const char* labelText;
    double min;
    double max;
    double step;
    const char* suffix;
    ControlStyle style;
};

inline constexpr int valueTextDecimals = 2;

namespace ControlTableRows
{
// Evaluated while compiling: an ID missing from the parameter table stops the build.
constexpr const FloatParameterSpec& soundParameter (std::string_view parameterId)
{
    for (const auto& parameter : soundParameters)
        if (parameterId == parameter.id)
            return parameter;

    throw std::logic_error ("no sound parameter with this ID");
}

constexpr ControlSpec control (const char* parameterId, double step, const char* suffix, ControlStyle style)
{
    const auto& parameter = soundParameter (parameterId);
    return { parameterId, parameter.name, parameter.start, parameter.end, step, suffix, style };
}
} // namespace ControlTableRows

inline constexpr std::array<ControlSpec, 20> controlTable { {
    ControlTableRows::control (ParamID::focusStrength, 0.01, " %",  ControlStyle::knob),
    ControlTableRows::control (ParamID::focusRecovery, 1.0,  " ms", ControlStyle::knob),
    ControlTableRows::control (ParamID::preDelay,      0.1,  " ms", ControlStyle::knob),
    ControlTableRows::control (ParamID::decay,         0.01, " s",  ControlStyle::largeKnob),
    ControlTableRows::control (ParamID::diffusion,     0.01, " %",  ControlStyle::knob),
    ControlTableRows::control (ParamID::colorAir,      0.01, " %",  ControlStyle::knob),
    ControlTableRows::control (ParamID::colorWarmth,   0.01, " %",  ControlStyle::knob),
    ControlTableRows::control (ParamID::roomSize,      0.1,  " %",  ControlStyle::knob),
    ControlTableRows::control (ParamID::width,         0.1,  " %",  ControlStyle::knob),
    ControlTableRows::control (ParamID::dampingHiFreq, 1.0,  " Hz", ControlStyle::knob),
    ControlTableRows::control (ParamID::dampingHiMult, 0.01, " x",  ControlStyle::knob),
    ControlTableRows::control (ParamID::dampingLoFreq, 1.0,  " Hz", ControlStyle::knob),
    ControlTableRows::control (ParamID::dampingLoMult, 0.01, " x",  ControlStyle::knob),
    ControlTableRows::control (ParamID::modRate,       0.01, " Hz", ControlStyle::knob),
    ControlTableRows::control (ParamID::modDepth,      0.01, " %",  ControlStyle::knob),
    ControlTableRows::control (ParamID::eqHiCut,       1.0,  " Hz", ControlStyle::knob),
    ControlTableRows::control (ParamID::eqLoCut,       1.0,  " Hz", ControlStyle::knob),
    ControlTableRows::control (ParamID::inputGain,     0.01, " dB", ControlStyle::linear),
    ControlTableRows::control (ParamID::mix,           0.01, " %",  ControlStyle::linear),
    ControlTableRows::control (ParamID::outputGain,    0.01, " dB", ControlStyle::linear),
} };
