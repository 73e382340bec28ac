#pragma once

#include "processor/stages/CutFilter.h"

// The smoothed second-order low-pass: it cuts the highs.
class HiCutFilter : public CutFilter
{
public:
    HiCutFilter();
};
