#pragma once

#include "processor/stages/AirStage.h"
#include "processor/stages/CutFilter.h"

#include "tests/support/FilterPoles.h"

// The coefficients the stages' filters run with, whose poles tests check.
struct StageTestAccess
{
    // The poles of the set every channel section of the cut shares: the
    // eigenvalues of the map that takes the integrators' state from one sample
    // to the next, [[1 - c gk, -c], [2g - gc gk, 1 - gc]], whose
    // characteristic polynomial is z^2 - trace z + determinant.
    static FilterPoles::Denominator denominator (const CutFilter& filter)
    {
        const auto& set = filter.coefficients;
        const auto gk = (long double) set.gk.get (0);
        const auto c = (long double) set.c.get (0);
        const auto twoG = (long double) set.twoG.get (0);
        const auto gc = (long double) set.gc.get (0);
        const auto trace = 2.0L - c * gk - gc;
        const auto determinant = (1.0L - c * gk) * (1.0L - gc) + c * (twoG - gc * gk);
        return { -trace, determinant };
    }

    static FilterPoles::Denominator denominator (const AirStage& air, int group)
    {
        // JUCE keeps a second-order set normalised as b0, b1, b2, a1, a2.
        const auto& set = *air.filters[(size_t) group].coefficients;
        return { (long double) set.coefficients[3], (long double) set.coefficients[4] };
    }
};
