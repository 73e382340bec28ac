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
    { -50.4234, -79.9715, -91.3306, -110.7411, -145.0696, -52.3519, -79.0467, -91.2081, -110.8067, -144.8661 }, // Classic Plate S
    { -50.6997, -59.1894, -85.7376, -100.3200, -123.0232, -52.6997, -61.2805, -85.7319, -100.1231, -122.9915 }, // Classic Plate M
    { -51.0579, -56.1151, -84.0713, -95.3118, -113.1246, -53.1932, -58.5776, -83.9846, -95.3281, -113.0633 }, // Classic Plate L
    { -46.2866, -80.2321, -91.4545, -109.9935, -142.5618, -47.9160, -79.2703, -91.3592, -110.0385, -142.4981 }, // Bright Plate S
    { -46.2521, -54.6109, -85.9993, -99.9235, -121.3921, -48.2003, -56.9104, -85.9877, -99.7803, -121.3399 }, // Bright Plate M
    { -46.8578, -51.8730, -84.3265, -94.9402, -111.4178, -48.9521, -54.3538, -84.2312, -94.9713, -111.4173 }, // Bright Plate L
    { -64.4073, -82.5258, -90.9686, -108.1455, -138.9773, -66.4114, -82.1298, -91.0614, -107.9919, -138.6945 }, // Dark Plate S
    { -65.0372, -72.7658, -86.3854, -98.7186, -118.7975, -67.1141, -73.7555, -86.3860, -98.6361, -118.6520 }, // Dark Plate M
    { -65.6828, -69.6917, -84.9971, -94.2072, -109.8215, -67.6380, -72.0180, -84.9724, -94.1789, -109.7219 }, // Dark Plate L
    { -54.7702, -80.5445, -89.9589, -107.3094, -136.2226, -56.9261, -79.7798, -89.7872, -106.9639, -135.8804 }, // Vintage Plate S
    { -55.6530, -61.8337, -85.2305, -97.7307, -117.1941, -57.7265, -63.7070, -85.2684, -97.5165, -117.1065 }, // Vintage Plate M
    { -57.1388, -58.0543, -83.8691, -93.6897, -109.1629, -59.4142, -60.1153, -83.8054, -93.6619, -109.0247 }, // Vintage Plate L
    { -48.4843, -80.2357, -92.3415, -112.7378, -149.3641, -50.6833, -79.8044, -92.4698, -112.5942, -148.9294 }, // Modern Plate S
    { -48.8802, -59.8287, -86.4575, -101.2456, -124.7846, -50.9913, -62.0059, -86.1653, -101.2656, -124.6326 }, // Modern Plate M
    { -49.5869, -54.7734, -84.5977, -96.0838, -114.1179, -51.6602, -57.1459, -84.6151, -96.0942, -114.0989 }, // Modern Plate L
    { -51.7195, -82.3287, -93.8618, -117.2272, -158.8794, -53.4565, -81.9971, -93.9200, -117.2795, -158.0036 }, // Drum Plate S
    { -51.7086, -79.3312, -88.0868, -104.3843, -131.6017, -53.7487, -78.4761, -87.4176, -104.4138, -131.1221 }, // Drum Plate M
    { -52.2710, -59.9881, -85.4660, -98.1554, -119.1298, -54.3180, -62.5161, -85.4508, -98.2906, -119.1737 }, // Drum Plate L
    { -54.5559, -80.6321, -91.5600, -110.9187, -145.3923, -56.7109, -80.2267, -91.6816, -110.7771, -145.0170 }, // Vocal Plate S
    { -55.4524, -63.5546, -86.1091, -100.6642, -123.2420, -57.5084, -64.5687, -86.1346, -100.6581, -123.2118 }, // Vocal Plate M
    { -57.0501, -58.1720, -84.2427, -95.1156, -112.0966, -59.0744, -60.4313, -84.2317, -95.1188, -112.0407 }, // Vocal Plate L
    { -50.0781, -81.8372, -92.7862, -114.7680, -153.5293, -52.4664, -80.0164, -92.9043, -114.5254, -152.9809 }, // Guitar Plate S
    { -50.5131, -59.9711, -87.0217, -103.2865, -129.1282, -52.5426, -62.3548, -86.9079, -103.3168, -129.1240 }, // Guitar Plate M
    { -50.9508, -56.1535, -84.5937, -97.5952, -117.9417, -53.0279, -58.0188, -85.1490, -97.6046, -117.8258 }, // Guitar Plate L
    { -65.5079, -85.3743, -95.7677, -119.9277, -163.6404, -67.8628, -85.0408, -95.7964, -119.8309, -163.2793 }, // Lo-Fi Plate S
    { -65.9119, -76.5341, -91.0187, -107.8561, -137.9812, -67.9757, -77.9177, -90.6918, -107.6829, -137.7484 }, // Lo-Fi Plate M
    { -66.6571, -71.7848, -87.9815, -101.6008, -125.4378, -68.7341, -73.6938, -88.0071, -101.3069, -125.2084 }, // Lo-Fi Plate L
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
