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
    { -17.5294, -25.3419, -29.7041, -43.1383, -72.7629, -22.0294, -25.3110, -29.5669, -43.3573, -72.3017 }, // Classic Plate S
    { -17.7089, -25.1523, -27.0356, -34.9902, -52.5878, -22.6564, -25.5882, -27.0591, -34.6485, -52.1033 }, // Classic Plate M
    { -17.8184, -25.6994, -26.2312, -31.2600, -43.8098, -22.8791, -25.7252, -26.2348, -31.0901, -43.6578 }, // Classic Plate L
    { -17.6731, -25.7416, -29.6534, -42.3305, -70.0459, -22.1706, -25.6731, -29.5177, -42.4186, -69.7122 }, // Bright Plate S
    { -17.8426, -25.5392, -27.1436, -34.4152, -50.7850, -22.7547, -25.9995, -27.1494, -34.1226, -50.2751 }, // Bright Plate M
    { -17.9547, -26.0452, -26.3525, -30.6971, -42.0085, -22.9798, -26.1049, -26.3586, -30.5545, -41.8339 }, // Bright Plate L
    { -18.2214, -24.7230, -28.5509, -40.3108, -66.5620, -22.5926, -24.7368, -28.4243, -40.3723, -65.9146 }, // Dark Plate S
    { -18.5258, -25.1307, -26.0224, -32.7449, -48.1571, -23.5617, -25.0243, -25.9130, -32.5183, -47.6112 }, // Dark Plate M
    { -18.6460, -25.4299, -25.6430, -29.6505, -40.4784, -23.9830, -25.4286, -25.5579, -29.6178, -40.2004 }, // Dark Plate L
    { -18.1189, -25.3909, -28.5721, -39.8829, -64.4152, -22.8733, -25.1861, -28.4780, -39.5146, -64.0187 }, // Vintage Plate S
    { -18.3279, -25.2216, -26.3851, -32.4301, -46.5827, -23.5983, -25.3040, -26.0617, -31.9043, -46.2769 }, // Vintage Plate M
    { -18.4960, -25.2006, -25.8151, -29.6685, -39.8676, -24.0719, -25.7194, -25.7760, -29.4680, -39.7474 }, // Vintage Plate L
    { -17.5441, -25.6456, -30.6418, -44.8679, -76.8170, -22.0874, -24.9223, -30.1405, -44.6443, -76.0994 }, // Modern Plate S
    { -17.7840, -25.8112, -27.4830, -35.5137, -53.9906, -22.6000, -25.8049, -27.3118, -35.4243, -53.3129 }, // Modern Plate M
    { -17.8578, -25.7089, -26.5299, -31.7146, -44.7146, -22.9556, -25.9247, -26.7557, -31.9897, -44.7799 }, // Modern Plate L
    { -17.5977, -25.5978, -31.6255, -48.7789, -85.3782, -21.9046, -25.5139, -31.8306, -48.8581, -85.1584 }, // Drum Plate S
    { -17.7888, -25.4720, -28.0325, -37.8608, -59.8836, -22.6420, -25.4441, -27.6304, -37.8353, -59.4872 }, // Drum Plate M
    { -17.9742, -25.2402, -27.0382, -33.4997, -49.2622, -22.9265, -25.6443, -27.0369, -33.6445, -49.1864 }, // Drum Plate L
    { -17.7814, -24.9983, -29.4332, -42.9210, -72.4771, -22.3671, -24.9120, -29.4995, -43.0259, -72.2138 }, // Vocal Plate S
    { -18.0752, -25.0191, -26.8839, -34.7600, -52.7809, -23.1624, -25.3013, -26.8509, -34.7373, -52.2222 }, // Vocal Plate M
    { -18.2575, -25.1730, -25.9620, -30.5751, -42.6646, -23.4153, -25.6236, -25.9746, -30.7584, -42.4831 }, // Vocal Plate L
    { -17.4757, -25.4512, -30.6261, -46.5620, -80.4965, -21.9396, -25.2865, -30.9455, -46.5069, -80.2448 }, // Guitar Plate S
    { -17.7032, -24.9929, -27.5746, -37.1144, -58.1582, -22.5083, -25.1461, -27.5520, -37.0886, -57.6641 }, // Guitar Plate M
    { -17.9014, -25.4689, -26.6774, -33.1584, -48.2970, -22.8663, -25.5007, -26.8643, -33.2442, -48.3729 }, // Guitar Plate L
    { -18.8256, -25.7969, -32.4982, -51.3544, -91.2638, -23.2716, -25.7140, -32.6469, -51.0811, -90.0804 }, // Lo-Fi Plate S
    { -19.1746, -25.6005, -29.4111, -41.0809, -67.2119, -24.4564, -25.5509, -29.1322, -40.6727, -66.2664 }, // Lo-Fi Plate M
    { -19.3443, -26.0168, -28.0611, -36.5180, -55.5027, -25.1811, -26.1627, -27.8075, -36.1432, -55.0801 }, // Lo-Fi Plate L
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
