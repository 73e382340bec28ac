#include "processor/AlgorithmPresets.h"

namespace
{
// Columns shared by the three sizes (S, M, L) of one family.
struct FamilyColumns
{
    float width, dampingHiMult, dampingLoMult, dampingLoFreq;
    float inHiCut, inLoCut, eqHiCut, eqLoCut;
    float inDamp, tankDamp, outDamp, dcCut, spinDiff, spinLim;
};

// Columns that differ from row to row.
struct SizeColumns
{
    float roomSize, decay, diffusion, preDelay, modDepth, modRate;
};

// Columns shared by every row.
constexpr float sharedDampingHiFreq = 3000.0f;
constexpr float sharedEarlySend = 1.0f;
constexpr float sharedEarlyLvl = 1.0f;
constexpr float sharedLateLvl = 1.0f;
constexpr float sharedWander = 0.05f;

constexpr int sizesPerFamily = 3;

// Classic, Bright, Dark, Vintage, Modern, Drum, Vocal, Guitar, Lo-Fi.
constexpr FamilyColumns families[numAlgorithms / sizesPerFamily] = {
    // width hiMult loMult loFreq   inHiCut   inLoCut  eqHiCut   eqLoCut  inDamp tankDamp outDamp dcCut spinDiff spinLim
    { 1.0f,  0.55f, 0.7f,  120.0f, 18000.0f, 20.0f,  15000.0f, 20.0f,  0.9f,  0.9f,  0.9f,  5.0f,  0.1f, 2.5f },
    { 1.0f,  0.85f, 0.75f, 120.0f, 20000.0f, 20.0f,  18000.0f, 20.0f,  0.95f, 0.95f, 0.95f, 5.0f,  0.1f, 2.5f },
    { 0.95f, 0.3f,  0.65f, 120.0f, 9000.0f,  60.0f,  7000.0f,  60.0f,  0.6f,  0.7f,  0.4f,  20.0f, 0.1f, 2.5f },
    { 0.9f,  0.45f, 0.55f, 120.0f, 14000.0f, 40.0f,  12000.0f, 40.0f,  0.85f, 0.8f,  0.65f, 10.0f, 0.1f, 2.5f },
    { 1.0f,  0.7f,  0.75f, 100.0f, 19000.0f, 20.0f,  16000.0f, 20.0f,  0.95f, 0.9f,  0.8f,  5.0f,  0.1f, 2.5f },
    { 1.0f,  0.6f,  0.8f,  80.0f,  16000.0f, 60.0f,  14000.0f, 60.0f,  0.8f,  0.8f,  0.75f, 5.0f,  0.3f, 3.0f },
    { 0.95f, 0.5f,  0.6f,  90.0f,  14000.0f, 20.0f,  12000.0f, 20.0f,  0.8f,  0.85f, 0.6f,  10.0f, 0.1f, 2.5f },
    { 1.0f,  0.55f, 0.65f, 100.0f, 16000.0f, 40.0f,  15000.0f, 40.0f,  0.85f, 0.85f, 0.7f,  15.0f, 0.2f, 2.5f },
    { 0.8f,  0.25f, 0.4f,  120.0f, 8000.0f,  120.0f, 6500.0f,  120.0f, 0.3f,  0.6f,  0.3f,  40.0f, 0.1f, 2.5f },
};

// One row per algorithm, in "verbAlgo" order.
constexpr SizeColumns sizes[numAlgorithms] = {
    // roomSize decay diffusion preDelay modDepth modRate
    { 0.3f,  1.4f, 0.88f, 10.0f, 0.3f,  0.15f }, // Classic Plate S
    { 0.45f, 2.4f, 0.9f,  20.0f, 0.35f, 0.18f }, // Classic Plate M
    { 0.6f,  3.4f, 0.92f, 30.0f, 0.4f,  0.2f },  // Classic Plate L
    { 0.3f,  1.5f, 0.95f, 10.0f, 0.35f, 0.18f }, // Bright Plate S
    { 0.45f, 2.6f, 0.96f, 20.0f, 0.38f, 0.2f },  // Bright Plate M
    { 0.6f,  3.8f, 0.97f, 30.0f, 0.4f,  0.22f }, // Bright Plate L
    { 0.28f, 1.6f, 0.85f, 12.0f, 0.3f,  0.15f }, // Dark Plate S
    { 0.42f, 2.8f, 0.86f, 22.0f, 0.33f, 0.18f }, // Dark Plate M
    { 0.56f, 4.0f, 0.87f, 32.0f, 0.35f, 0.2f },  // Dark Plate L
    { 0.32f, 1.7f, 0.82f, 15.0f, 0.32f, 0.17f }, // Vintage Plate S
    { 0.46f, 3.0f, 0.83f, 25.0f, 0.35f, 0.2f },  // Vintage Plate M
    { 0.6f,  4.2f, 0.84f, 35.0f, 0.38f, 0.22f }, // Vintage Plate L
    { 0.28f, 1.3f, 0.92f, 8.0f,  0.28f, 0.16f }, // Modern Plate S
    { 0.44f, 2.3f, 0.93f, 18.0f, 0.3f,  0.18f }, // Modern Plate M
    { 0.58f, 3.3f, 0.94f, 28.0f, 0.32f, 0.2f },  // Modern Plate L
    { 0.25f, 1.1f, 0.87f, 6.0f,  0.5f,  0.2f },  // Drum Plate S
    { 0.38f, 1.9f, 0.88f, 12.0f, 0.55f, 0.22f }, // Drum Plate M
    { 0.52f, 2.7f, 0.89f, 18.0f, 0.6f,  0.24f }, // Drum Plate L
    { 0.28f, 1.4f, 0.9f,  14.0f, 0.3f,  0.16f }, // Vocal Plate S
    { 0.42f, 2.4f, 0.91f, 24.0f, 0.33f, 0.18f }, // Vocal Plate M
    { 0.56f, 3.6f, 0.92f, 34.0f, 0.35f, 0.2f },  // Vocal Plate L
    { 0.26f, 1.2f, 0.88f, 10.0f, 0.3f,  0.17f }, // Guitar Plate S
    { 0.4f,  2.0f, 0.89f, 18.0f, 0.33f, 0.19f }, // Guitar Plate M
    { 0.54f, 2.8f, 0.9f,  26.0f, 0.35f, 0.21f }, // Guitar Plate L
    { 0.22f, 1.0f, 0.7f,  12.0f, 0.2f,  0.12f }, // Lo-Fi Plate S
    { 0.34f, 1.6f, 0.72f, 22.0f, 0.25f, 0.14f }, // Lo-Fi Plate M
    { 0.46f, 2.2f, 0.74f, 32.0f, 0.3f,  0.16f }, // Lo-Fi Plate L
};

constexpr AlgorithmPreset makePreset (const FamilyColumns& family, const SizeColumns& size)
{
    return { size.roomSize,       family.width,         size.decay,          size.diffusion,
             size.preDelay,       size.modDepth,        size.modRate,        family.dampingHiMult,
             family.dampingLoMult, family.dampingLoFreq, sharedDampingHiFreq, family.inHiCut,
             family.inLoCut,      family.eqHiCut,       family.eqLoCut,      sharedEarlySend,
             sharedEarlyLvl,      sharedLateLvl,        sharedWander,        family.inDamp,
             family.tankDamp,     family.outDamp,       family.dcCut,        family.spinDiff,
             family.spinLim };
}

constexpr std::array<AlgorithmPreset, numAlgorithms> makePresetTable()
{
    std::array<AlgorithmPreset, numAlgorithms> table {};
    for (int row = 0; row < numAlgorithms; ++row)
        table[(std::size_t) row] = makePreset (families[row / sizesPerFamily], sizes[row]);
    return table;
}
} // namespace

// Built at compile time, so it is ready before any processor exists.
constexpr std::array<AlgorithmPreset, numAlgorithms> algorithmPresets = makePresetTable();
