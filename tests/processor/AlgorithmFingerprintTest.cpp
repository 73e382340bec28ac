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
    { -34.0620, -32.2919, -36.6292, -49.9071, -78.8851, -33.4178, -32.0272, -36.5560, -49.9663, -78.7200 }, // Classic Plate S
    { -36.3391, -32.2842, -33.6045, -41.4374, -58.6067, -34.4482, -32.0851, -33.6491, -41.2584, -58.5203 }, // Classic Plate M
    { -37.3457, -32.5671, -32.9564, -37.8223, -50.1594, -35.5881, -32.3698, -32.9099, -37.8012, -50.1217 }, // Classic Plate L
    { -34.1362, -32.6829, -36.5733, -49.0697, -76.1202, -33.2833, -32.3771, -36.4877, -49.0298, -76.1071 }, // Bright Plate S
    { -36.1392, -32.6806, -33.7157, -40.8477, -56.8135, -34.2570, -32.4627, -33.7338, -40.7070, -56.7030 }, // Bright Plate M
    { -37.0701, -32.9337, -33.0650, -37.2385, -48.3170, -35.3028, -32.6918, -33.0059, -37.2261, -48.2726 }, // Bright Plate L
    { -34.8152, -31.7470, -35.3713, -47.0336, -72.7706, -34.3929, -31.5352, -35.4372, -47.0576, -72.4142 }, // Dark Plate S
    { -37.0359, -31.9724, -32.5602, -39.2388, -54.3649, -36.3707, -31.8178, -32.6504, -39.1830, -54.0919 }, // Dark Plate M
    { -38.5066, -32.3152, -32.1328, -36.0757, -46.7279, -37.4091, -32.2199, -32.0917, -36.1523, -46.6182 }, // Dark Plate L
    { -34.4519, -32.3260, -35.4881, -46.4075, -70.4914, -34.1441, -32.0214, -35.3461, -46.2304, -70.4338 }, // Vintage Plate S
    { -36.6499, -32.2640, -32.8424, -38.9090, -52.8432, -35.3318, -32.2015, -32.9617, -38.6856, -52.7004 }, // Vintage Plate M
    { -38.5731, -32.4673, -32.4429, -36.0988, -46.1055, -37.2637, -32.1117, -32.4281, -36.0629, -46.0751 }, // Vintage Plate L
    { -34.0814, -32.4399, -37.3744, -51.7002, -83.0060, -33.0633, -32.2331, -37.4642, -51.5759, -82.4826 }, // Modern Plate S
    { -35.9366, -32.3685, -34.0375, -42.1229, -60.1733, -34.6691, -32.4092, -33.9369, -42.0441, -59.9480 }, // Modern Plate M
    { -37.1557, -32.5158, -33.2435, -38.2979, -50.9037, -35.5286, -32.3115, -33.2145, -38.3192, -50.8853 }, // Modern Plate L
    { -33.5316, -32.8661, -38.6809, -55.5566, -91.9761, -32.8995, -32.6403, -38.7711, -55.5618, -91.4168 }, // Drum Plate S
    { -34.9868, -32.4202, -34.9635, -44.6330, -66.3966, -34.4157, -32.1580, -34.5599, -44.7127, -66.0852 }, // Drum Plate M
    { -37.2000, -32.3279, -33.7411, -40.0908, -55.7222, -35.8216, -32.2393, -33.7487, -40.1963, -55.5320 }, // Drum Plate L
    { -34.3224, -32.0524, -36.5092, -49.8259, -79.0150, -33.5284, -31.8524, -36.5970, -49.7525, -78.5379 }, // Vocal Plate S
    { -36.3702, -32.0521, -33.3674, -41.2474, -58.7315, -35.1462, -31.9156, -33.4438, -41.1949, -58.4322 }, // Vocal Plate M
    { -38.0756, -32.2265, -32.5464, -37.0885, -48.8852, -37.8118, -31.9834, -32.4958, -37.1750, -48.7023 }, // Vocal Plate L
    { -33.0355, -32.6485, -37.7466, -53.3296, -86.8910, -32.8946, -31.9613, -37.7779, -53.0357, -86.6027 }, // Guitar Plate S
    { -36.0089, -31.9885, -34.3240, -43.8653, -64.4217, -34.4637, -31.9280, -34.2999, -43.8748, -64.3535 }, // Guitar Plate M
    { -37.1601, -32.2897, -33.2571, -39.7098, -54.6256, -35.3864, -31.9427, -33.6198, -39.6870, -54.4991 }, // Guitar Plate L
    { -34.1282, -33.1144, -39.6353, -58.1892, -97.5312, -33.9025, -33.0513, -39.8722, -57.9105, -96.7974 }, // Lo-Fi Plate S
    { -35.7550, -32.7054, -36.4468, -47.7431, -73.2959, -35.5059, -32.5571, -36.1041, -47.5886, -72.8500 }, // Lo-Fi Plate M
    { -37.7787, -32.8951, -34.6150, -43.1895, -61.8149, -36.7881, -32.7204, -34.7347, -42.9066, -61.5390 }, // Lo-Fi Plate L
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
