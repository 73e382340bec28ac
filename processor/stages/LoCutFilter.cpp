/*
 * Builds the low cut as a CutFilter with the high-pass response.
 */
#include "processor/stages/LoCutFilter.h"

LoCutFilter::LoCutFilter()
    : CutFilter (Response::highPass)
{
}
