#include "processor/stages/LoCutFilter.h"

namespace
{
template <typename Sample>
std::array<Sample, 6> makeLoCut (double sampleRate, Sample frequency, Sample q)
{
    return juce::dsp::IIR::ArrayCoefficients<Sample>::makeHighPass (sampleRate, frequency, q);
}
} // namespace

LoCutFilter::LoCutFilter()
    : CutFilter ({ makeLoCut<float>, makeLoCut<double> })
{
}
