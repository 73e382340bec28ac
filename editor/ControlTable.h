#pragma once

#include "processor/ParameterIDs.h"

#include <array>

// The 20 parameter controls in set-up order: each label text is the parameter's display name,
// each range the parameter's bounds; the suffix is what the value label shows after the number.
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

inline constexpr std::array<ControlSpec, 20> controlTable { {
    { ParamID::focusStrength, "Strength",    0.0,    100.0,   0.01, " %",  ControlStyle::knob },
    { ParamID::focusRecovery, "Recovery",    10.0,   1200.0,  1.0,  " ms", ControlStyle::knob },
    { ParamID::preDelay,      "PreDelay",    0.0,    250.0,   0.1,  " ms", ControlStyle::knob },
    { ParamID::decay,         "Decay",       0.1,    12.0,    0.01, " s",  ControlStyle::largeKnob },
    { ParamID::diffusion,     "Diffuse",     0.0,    100.0,   0.01, " %",  ControlStyle::knob },
    { ParamID::colorAir,      "Air",         0.0,    100.0,   0.01, " %",  ControlStyle::knob },
    { ParamID::colorWarmth,   "Warmth",      0.0,    100.0,   0.01, " %",  ControlStyle::knob },
    { ParamID::roomSize,      "Space Size",  0.0,    100.0,   0.1,  " %",  ControlStyle::knob },
    { ParamID::width,         "Space Width", 0.0,    100.0,   0.1,  " %",  ControlStyle::knob },
    { ParamID::dampingHiFreq, "Freq",        1000.0, 20000.0, 1.0,  " Hz", ControlStyle::knob },
    { ParamID::dampingHiMult, "Mult",        0.0,    1.0,     0.01, " x",  ControlStyle::knob },
    { ParamID::dampingLoFreq, "Freq",        20.0,   1000.0,  1.0,  " Hz", ControlStyle::knob },
    { ParamID::dampingLoMult, "Mult",        0.0,    1.0,     0.01, " x",  ControlStyle::knob },
    { ParamID::modRate,       "Rate",        0.02,   5.0,     0.01, " Hz", ControlStyle::knob },
    { ParamID::modDepth,      "Depth",       0.0,    100.0,   0.01, " %",  ControlStyle::knob },
    { ParamID::eqHiCut,       "HiCut",       1000.0, 20000.0, 1.0,  " Hz", ControlStyle::knob },
    { ParamID::eqLoCut,       "LoCut",       20.0,   1000.0,  1.0,  " Hz", ControlStyle::knob },
    { ParamID::inputGain,     "IN",          -24.0,  24.0,    0.01, " dB", ControlStyle::linear },
    { ParamID::mix,           "MIX",         0.0,    100.0,   0.01, " %",  ControlStyle::linear },
    { ParamID::outputGain,    "OUT",         -24.0,  24.0,    0.01, " dB", ControlStyle::linear },
} };
