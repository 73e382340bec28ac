#pragma once

#include "processor/stages/AirStage.h"
#include "processor/stages/CutFilter.h"

#include "tests/support/FilterPoles.h"

// The coefficients the stages' filters run with, whose poles tests check.
struct StageTestAccess
{
    static bool runsInDoublePrecision (const CutFilter& filter) { return filter.precise; }

    // The set every channel filter of the cut shares, in the precision it runs in.
    static FilterPoles::Denominator denominator (const CutFilter& filter)
    {
        return filter.precise ? denominatorOf (*filter.preciseCoefficients) : denominatorOf (*filter.sharedCoefficients);
    }

    static FilterPoles::Denominator denominator (const AirStage& air, int channel)
    {
        return denominatorOf (*air.filters[(size_t) channel].coefficients);
    }

private:
    // JUCE keeps a second-order set normalised as b0, b1, b2, a1, a2.
    template <typename Sample>
    static FilterPoles::Denominator denominatorOf (const juce::dsp::IIR::Coefficients<Sample>& set)
    {
        return { (long double) set.coefficients[3], (long double) set.coefficients[4] };
    }
};
