#include "processor/stages/HiCutFilter.h"

namespace
{
std::array<float, 6> makeHiCut (double sampleRate, float frequency, float q)
{
    return juce::dsp::IIR::ArrayCoefficients<float>::makeLowPass (sampleRate, frequency, q);
}
} // namespace

HiCutFilter::HiCutFilter()
    : CutFilter (makeHiCut)
{
}
