/*
 * Holds every parameter definition as compile-time data: the algorithm names, the page names, and
 * float specs for the sound and internal groups, each with a plain-unit range, a default and a
 * unit. ParameterLayout.cpp reads these arrays in order, so the order of the rows is the order of
 * the parameters.
 */
#pragma once

#include "processor/ParameterIDs.h"

#include <array>

// The float parameters as data: host order, ranges, defaults and units.
struct FloatParameterSpec
{
    // One of the ParamID constants. Ids are the unique keys, while names may repeat, as the two
    // Freq and two Mult rows show.
    const char* id;
    const char* name;
    // start, end and defaultValue are plain values; decay, for example, runs from 0.1 to 12 s with
    // a default of 1.5 s.
    float start;
    float end;
    float defaultValue;
    // Empty for values without a unit, such as the 0 to 1 levels.
    const char* unit;
};

// Sets the row count of algorithmNameTable, so more than 27 names fails to compile, and the
// verbAlgo choice gets 27 options.
inline constexpr int numAlgorithms = 27;
// The total count of parameters: 1 algorithm choice + 25 sound + 1 page choice + 7 internal = 34,
// one for each ParamID constant.
inline constexpr int numParameters = 34;

// Stored as fixed 16-byte names: at most 15 characters each.
inline constexpr char algorithmNameTable[numAlgorithms][16] = {
    "Classic Plate S", "Classic Plate M", "Classic Plate L",
    "Bright Plate S",  "Bright Plate M",  "Bright Plate L",
    "Dark Plate S",    "Dark Plate M",    "Dark Plate L",
    "Vintage Plate S", "Vintage Plate M", "Vintage Plate L",
    "Modern Plate S",  "Modern Plate M",  "Modern Plate L",
    "Drum Plate S",    "Drum Plate M",    "Drum Plate L",
    "Vocal Plate S",   "Vocal Plate M",   "Vocal Plate L",
    "Guitar Plate S",  "Guitar Plate M",  "Guitar Plate L",
    "Lo-Fi Plate S",   "Lo-Fi Plate M",   "Lo-Fi Plate L",
};

inline constexpr const char* pageNames[] = { "Front", "Advanced" };

// The size 25 is part of the type, so adding a row means raising it.
inline constexpr std::array<FloatParameterSpec, 25> soundParameters { {
    { ParamID::focusStrength, "Strength",    0.0f,    100.0f,   0.0f,     "%" },
    { ParamID::focusRecovery, "Recovery",    10.0f,   1200.0f,  150.0f,   "ms" },
    { ParamID::preDelay,      "PreDelay",    0.0f,    250.0f,   0.0f,     "ms" },
    { ParamID::decay,         "Decay",       0.1f,    12.0f,    1.5f,     "s" },
    { ParamID::diffusion,     "Diffuse",     0.0f,    100.0f,   60.0f,    "%" },
    { ParamID::colorAir,      "Air",         0.0f,    100.0f,   0.0f,     "%" },
    { ParamID::colorWarmth,   "Warmth",      0.0f,    100.0f,   0.0f,     "%" },
    { ParamID::roomSize,      "Space Size",  0.0f,    100.0f,   50.0f,    "%" },
    { ParamID::width,         "Space Width", 0.0f,    100.0f,   100.0f,   "%" },
    { ParamID::dampingHiFreq, "Freq",        1000.0f, 20000.0f, 6000.0f,  "Hz" },
    { ParamID::dampingHiMult, "Mult",        0.0f,    1.0f,     0.5f,     "" },
    { ParamID::dampingLoFreq, "Freq",        20.0f,   1000.0f,  200.0f,   "Hz" },
    { ParamID::dampingLoMult, "Mult",        0.0f,    1.0f,     0.3f,     "" },
    { ParamID::modRate,       "Rate",        0.02f,   5.0f,     0.2f,     "Hz" },
    { ParamID::modDepth,      "Depth",       0.0f,    100.0f,   40.0f,    "%" },
    { ParamID::eqHiCut,       "HiCut",       1000.0f, 20000.0f, 12000.0f, "Hz" },
    { ParamID::eqLoCut,       "LoCut",       20.0f,   1000.0f,  100.0f,   "Hz" },
    { ParamID::earlySend,     "ER Send",     0.0f,    1.0f,     0.7f,     "" },
    { ParamID::earlyLvl,      "ER Lvl",      0.0f,    1.0f,     0.7f,     "" },
    { ParamID::lateLvl,       "Late Lvl",    0.0f,    1.0f,     0.9f,     "" },
    { ParamID::inHiCut,       "In Hi-Cut",   1000.0f, 20000.0f, 20000.0f, "Hz" },
    { ParamID::inLoCut,       "In Lo-Cut",   20.0f,   1000.0f,  20.0f,    "Hz" },
    { ParamID::inputGain,     "IN",          -24.0f,  24.0f,    0.0f,     "dB" },
    { ParamID::mix,           "MIX",         0.0f,    100.0f,   100.0f,   "%" },
    { ParamID::outputGain,    "OUT",         -24.0f,  24.0f,    0.0f,     "dB" },
} };

// Named _i_0001 to _i_0007 as they stand, with empty units. Their ranges differ; dcCut, for
// example, runs from 5 to 200 with a default of 5.
inline constexpr std::array<FloatParameterSpec, 7> internalParameters { {
    { ParamID::inDamp,   "_i_0001", 0.0f, 1.0f,   1.0f,  "" },
    { ParamID::tankDamp, "_i_0002", 0.0f, 1.0f,   1.0f,  "" },
    { ParamID::outDamp,  "_i_0003", 0.0f, 1.0f,   1.0f,  "" },
    { ParamID::dcCut,    "_i_0004", 5.0f, 200.0f, 5.0f,  "" },
    { ParamID::spinDiff, "_i_0005", 0.0f, 0.5f,   0.1f,  "" },
    { ParamID::spinLim,  "_i_0006", 0.0f, 10.0f,  2.5f,  "" },
    { ParamID::wander,   "_i_0007", 0.0f, 1.0f,   0.0f,  "" },
} };
