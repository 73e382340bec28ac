#pragma once

#include <cstdint>

namespace fv3
{

/** One side of a reflection set: tap delays in seconds and their gains. */
struct reflection_list
{
    const float* delays;
    const float* gains;
    int32_t count;
};

/** A built-in reflection set: its number and its left and right tap lists. */
struct reflection_preset
{
    int32_t number;
    reflection_list left;
    reflection_list right;
};

/** The built-in reflection set with this number, or null when there is none. */
const reflection_preset* findReflectionPreset (int32_t number) noexcept;

} // namespace fv3
