#include "processor/stages/LoCutFilter.h"

namespace
{
std::array<float, 6> makeLoCut (double sampleRate, float frequency, float q)
{
    return juce::dsp::IIR::ArrayCoefficients<float>::makeHighPass (sampleRate, frequency, q);
}
} // namespace

LoCutFilter::LoCutFilter()
    : CutFilter (makeLoCut)
{
}
