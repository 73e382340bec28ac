/*
 * Builds the high cut as a CutFilter with the low-pass response.
 */
#include "processor/stages/HiCutFilter.h"

HiCutFilter::HiCutFilter()
    : CutFilter (Response::lowPass)
{
}
