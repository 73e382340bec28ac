#include "processor/stages/HiCutFilter.h"

namespace
{
template <typename Sample>
std::array<Sample, 6> makeHiCut (double sampleRate, Sample frequency, Sample q)
{
    return juce::dsp::IIR::ArrayCoefficients<Sample>::makeLowPass (sampleRate, frequency, q);
}
} // namespace

HiCutFilter::HiCutFilter()
    : CutFilter ({ makeHiCut<float>, makeHiCut<double> })
{
}
