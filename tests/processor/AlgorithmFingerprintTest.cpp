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
    { -50.4234, -79.9713, -91.3303, -110.7405, -145.0687, -52.3519, -79.0466, -91.2077, -110.8062, -144.8652 }, // Classic Plate S
    { -50.6997, -59.1894, -85.7373, -100.3195, -123.0224, -52.6997, -61.2805, -85.7316, -100.1226, -122.9906 }, // Classic Plate M
    { -51.0579, -56.1151, -84.0711, -95.3113, -113.1239, -53.1932, -58.5776, -83.9844, -95.3276, -113.0626 }, // Classic Plate L
    { -46.2865, -80.2324, -91.4556, -109.9963, -142.5663, -47.9160, -79.2705, -91.3604, -110.0413, -142.5027 }, // Bright Plate S
    { -46.2521, -54.6109, -86.0000, -99.9257, -121.3961, -48.2003, -56.9104, -85.9883, -99.7825, -121.3438 }, // Bright Plate M
    { -46.8578, -51.8730, -84.3271, -94.9420, -111.4213, -48.9521, -54.3538, -84.2318, -94.9731, -111.4207 }, // Bright Plate L
    { -64.4073, -82.5259, -90.9688, -108.1460, -138.9780, -66.4114, -82.1299, -91.0617, -107.9924, -138.6953 }, // Dark Plate S
    { -65.0372, -72.7658, -86.3856, -98.7190, -118.7981, -67.1141, -73.7555, -86.3862, -98.6366, -118.6527 }, // Dark Plate M
    { -65.6828, -69.6918, -84.9973, -94.2076, -109.8220, -67.6380, -72.0180, -84.9725, -94.1792, -109.7225 }, // Dark Plate L
    { -54.7702, -80.5442, -89.9578, -107.3075, -136.2199, -56.9261, -79.7795, -89.7861, -106.9620, -135.8778 }, // Vintage Plate S
    { -55.6530, -61.8338, -85.2297, -97.7290, -117.1916, -57.7265, -63.7070, -85.2675, -97.5147, -117.1040 }, // Vintage Plate M
    { -57.1388, -58.0543, -83.8684, -93.6882, -109.1606, -59.4143, -60.1154, -83.8046, -93.6604, -109.0224 }, // Vintage Plate L
    { -48.4842, -80.2357, -92.3415, -112.7380, -149.3642, -50.6833, -79.8043, -92.4698, -112.5945, -148.9295 }, // Modern Plate S
    { -48.8802, -59.8287, -86.4575, -101.2458, -124.7848, -50.9913, -62.0059, -86.1653, -101.2658, -124.6329 }, // Modern Plate M
    { -49.5869, -54.7734, -84.5977, -96.0839, -114.1182, -51.6602, -57.1459, -84.6150, -96.0943, -114.0991 }, // Modern Plate L
    { -51.7195, -82.3289, -93.8622, -117.2279, -158.8806, -53.4565, -81.9973, -93.9204, -117.2801, -158.0046 }, // Drum Plate S
    { -51.7086, -79.3313, -88.0871, -104.3849, -131.6027, -53.7487, -78.4762, -87.4179, -104.4144, -131.1229 }, // Drum Plate M
    { -52.2710, -59.9881, -85.4662, -98.1558, -119.1306, -54.3180, -62.5161, -85.4511, -98.2910, -119.1744 }, // Drum Plate L
    { -54.5559, -80.6319, -91.5596, -110.9178, -145.3910, -56.7109, -80.2265, -91.6812, -110.7763, -145.0158 }, // Vocal Plate S
    { -55.4524, -63.5546, -86.1087, -100.6636, -123.2410, -57.5084, -64.5687, -86.1343, -100.6575, -123.2109 }, // Vocal Plate M
    { -57.0501, -58.1720, -84.2424, -95.1150, -112.0957, -59.0743, -60.4313, -84.2314, -95.1182, -112.0399 }, // Vocal Plate L
    { -50.0781, -81.8370, -92.7855, -114.7668, -153.5277, -52.4664, -80.0162, -92.9037, -114.5242, -152.9793 }, // Guitar Plate S
    { -50.5131, -59.9711, -87.0213, -103.2855, -129.1268, -52.5426, -62.3548, -86.9075, -103.3158, -129.1226 }, // Guitar Plate M
    { -50.9508, -56.1535, -84.5933, -97.5943, -117.9404, -53.0279, -58.0188, -85.1487, -97.6037, -117.8244 }, // Guitar Plate L
    { -65.5080, -85.3738, -95.7668, -119.9261, -163.6380, -67.8628, -85.0404, -95.7955, -119.8293, -163.2771 }, // Lo-Fi Plate S
    { -65.9119, -76.5340, -91.0180, -107.8547, -137.9791, -67.9757, -77.9176, -90.6911, -107.6815, -137.7463 }, // Lo-Fi Plate M
    { -66.6571, -71.7848, -87.9810, -101.5996, -125.4359, -68.7341, -73.6938, -88.0066, -101.3057, -125.2066 }, // Lo-Fi Plate L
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
