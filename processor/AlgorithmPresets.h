#pragma once

#include "processor/ParameterTable.h"

#include <array>
#include <cstddef>

// One algorithm's preset: the 18 parameters it sets and the plate tank's
// internal tuning that only a preset changes.
struct AlgorithmPreset
{
    float roomSize;       // 0..1
    float width;          // 0..1
    float decay;          // s
    float diffusion;      // 0..1
    float preDelay;       // ms
    float modDepth;       // 0..1
    float modRate;        // Hz
    float dampingHiMult;
    float dampingLoMult;
    float dampingLoFreq;  // Hz
    float dampingHiFreq;  // Hz
    float inHiCut;        // Hz
    float inLoCut;        // Hz
    float eqHiCut;        // Hz
    float eqLoCut;        // Hz
    float earlySend;
    float earlyLvl;
    float lateLvl;
    float wander;
    float inDamp;
    float tankDamp;
    float outDamp;
    float dcCut;          // Hz
    float spinDiff;       // Hz
    float spinLim;        // Hz
};

// Indexed by the "verbAlgo" choice index.
extern const std::array<AlgorithmPreset, numAlgorithms> algorithmPresets;
