#pragma once

#include "processor/stages/CutFilter.h"

// The smoothed second-order high-pass: it cuts the lows.
class LoCutFilter : public CutFilter
{
public:
    LoCutFilter();
};
