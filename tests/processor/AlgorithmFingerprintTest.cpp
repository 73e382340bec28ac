#include "ProcessorTestSupport.h"

#include "processor/ParameterIDs.h"
#include "processor/ParameterTable.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>

using namespace ProcessorTestSupport;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;

// Time windows of the impulse response, in samples at 48 kHz: early reflections, the build-up,
// and three stretches of the tail.
constexpr int windowEnds[] = { 2400, 9600, 28800, 72000, 144000 };
constexpr int numWindows = (int) std::size (windowEnds);

// Energy per window in dB, left channel then right.
using Fingerprint = std::array<double, 2 * numWindows>;

// Each algorithm's answer to a left impulse of 1 and a right one of -0.5, wet only, at 48 kHz. Any
// change to the sound or to a preset moves these; if the change is meant, the failure prints the row
// to put here.
const Fingerprint fingerprints[numAlgorithms] = {
    { -29.0537, -32.3204, -36.6399, -49.9116, -78.8903, -30.8981, -32.0564, -36.5694, -49.9792, -78.7301 }, // Classic Plate S
    { -30.0348, -31.3540, -33.6216, -41.4524, -58.6180, -31.9856, -31.8944, -33.6710, -41.2694, -58.5278 }, // Classic Plate M
    { -30.7387, -31.3634, -32.9700, -37.8280, -50.1569, -32.6757, -31.8188, -32.9203, -37.8009, -50.1149 }, // Classic Plate L
    { -28.6389, -32.7108, -36.5843, -49.0740, -76.1242, -30.5516, -32.4057, -36.5008, -49.0411, -76.1152 }, // Bright Plate S
    { -29.5264, -31.5775, -33.7329, -40.8627, -56.8240, -31.5163, -32.1938, -33.7547, -40.7181, -56.7100 }, // Bright Plate M
    { -30.1711, -31.4310, -33.0780, -37.2442, -48.3163, -32.1733, -32.0030, -33.0158, -37.2262, -48.2665 }, // Bright Plate L
    { -31.1253, -31.7678, -35.3881, -47.0415, -72.7769, -32.1790, -31.5596, -35.4513, -47.0698, -72.4194 }, // Dark Plate S
    { -32.7175, -31.5286, -32.5783, -39.2500, -54.3721, -34.1372, -31.7016, -32.6622, -39.1911, -54.0939 }, // Dark Plate M
    { -33.7803, -31.6946, -32.1559, -36.0888, -46.7372, -35.4311, -31.9096, -32.1061, -36.1574, -46.6162 }, // Dark Plate L
    { -30.1846, -32.3543, -35.4963, -46.4157, -70.4987, -31.5880, -32.0467, -35.3594, -46.2342, -70.4350 }, // Vintage Plate S
    { -31.2683, -31.5183, -32.8663, -38.9251, -52.8513, -33.0978, -31.7757, -32.9689, -38.6842, -52.7026 }, // Vintage Plate M
    { -32.7857, -30.7557, -32.4574, -36.1094, -46.1127, -34.8608, -31.5459, -32.4471, -36.0714, -46.0811 }, // Vintage Plate L
    { -29.0496, -32.4714, -37.3922, -51.7063, -83.0113, -30.7079, -32.2412, -37.4603, -51.5690, -82.4786 }, // Modern Plate S
    { -29.6913, -32.2219, -34.0552, -42.1257, -60.1756, -31.4470, -32.2424, -33.9534, -42.0516, -59.9432 }, // Modern Plate M
    { -30.2758, -31.3090, -33.2583, -38.3025, -50.9092, -32.4950, -31.7489, -33.2434, -38.3417, -50.9058 }, // Modern Plate L
    { -29.6208, -32.8831, -38.6899, -55.5592, -91.9721, -31.0809, -32.6641, -38.7872, -55.5687, -91.4182 }, // Drum Plate S
    { -29.6203, -32.4388, -34.9803, -44.6393, -66.4001, -31.7550, -32.1790, -34.5599, -44.7053, -66.0728 }, // Drum Plate M
    { -30.7397, -31.5102, -33.7604, -40.1009, -55.7268, -32.5173, -31.9360, -33.7655, -40.2073, -55.5408 }, // Drum Plate L
    { -29.6579, -32.0745, -36.5150, -49.8239, -79.0083, -31.4119, -31.8732, -36.6064, -49.7566, -78.5367 }, // Vocal Plate S
    { -30.9729, -31.2869, -33.3912, -41.2584, -58.7495, -32.8875, -31.6558, -33.4608, -41.2111, -58.4452 }, // Vocal Plate M
    { -32.5626, -30.7536, -32.5668, -37.0950, -48.8869, -33.9220, -31.2788, -32.5142, -37.1840, -48.7049 }, // Vocal Plate L
    { -28.9085, -32.6660, -37.7540, -53.3294, -86.8835, -30.8248, -31.9922, -37.7897, -53.0430, -86.6038 }, // Guitar Plate S
    { -29.9582, -31.7150, -34.3394, -43.8724, -64.4246, -31.7499, -31.8340, -34.3123, -43.8792, -64.3520 }, // Guitar Plate M
    { -31.2194, -31.2990, -33.2773, -39.7201, -54.6297, -32.7405, -31.5186, -33.6366, -39.7043, -54.5181 }, // Guitar Plate L
    { -30.8722, -33.1262, -39.6445, -58.1955, -97.5415, -31.6410, -33.0626, -39.8784, -57.9084, -96.7903 }, // Lo-Fi Plate S
    { -32.3656, -32.3506, -36.4605, -47.7549, -73.3140, -34.1840, -32.4326, -36.1227, -47.5996, -72.8644 }, // Lo-Fi Plate M
    { -33.6356, -32.2319, -34.6323, -43.1979, -61.8189, -35.4293, -32.5742, -34.7417, -42.9090, -61.5400 }, // Lo-Fi Plate L
};

Fingerprint fingerprintOf (int algorithm)
{
    OrvanePlateAudioProcessor processor;
    setPlainValue (processor, ParamID::verbAlgo, (float) algorithm);
    processor.prepareToPlay (sampleRate, blockSize);

    juce::AudioBuffer<float> impulse (2, windowEnds[numWindows - 1]);
    impulse.clear();
    impulse.setSample (0, 0, 1.0f);
    impulse.setSample (1, 0, -0.5f);
    const auto response = render (processor, impulse, blockSize);

    Fingerprint fingerprint {};
    for (int channel = 0; channel < 2; ++channel)
    {
        int start = 0;
        for (int window = 0; window < numWindows; ++window)
        {
            double sum = 0.0;
            for (int i = start; i < windowEnds[window]; ++i)
                sum += (double) response.getSample (channel, i) * response.getSample (channel, i);

            fingerprint[(size_t) (channel * numWindows + window)] = 10.0 * std::log10 (sum);
            start = windowEnds[window];
        }
    }
    return fingerprint;
}

std::string asTableRow (const Fingerprint& fingerprint, int algorithm)
{
    std::string row = "    { ";
    char number[32];
    for (const auto energyDb : fingerprint)
    {
        std::snprintf (number, sizeof (number), "%.4f, ", energyDb);
        row += number;
    }
    return row.substr (0, row.size() - 2) + " }, // " + algorithmNameTable[algorithm];
}
} // namespace

TEST (AlgorithmFingerprint, EveryAlgorithmAnswersAnImpulseWithItsStoredEnergyPerWindow)
{
    for (int algorithm = 0; algorithm < numAlgorithms; ++algorithm)
    {
        const auto actual = fingerprintOf (algorithm);
        const auto& expected = fingerprints[algorithm];
        bool matches = true;

        for (size_t i = 0; i < actual.size(); ++i)
            matches = matches && std::abs (actual[i] - expected[i]) < 2.0e-4;

        EXPECT_TRUE (matches) << algorithmNameTable[algorithm] << " sounds different; its row now reads\n"
                              << asTableRow (actual, algorithm);
    }
}
