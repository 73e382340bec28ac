#pragma once

#include <cstddef>

// The hyperbolic tangent of the saturation curve, four samples at a time.
// "Exact": every float input gives the very bits of the C library's tanhf on
// our build platform (glibc's float tanh and expm1, the classic fdlibm
// routines), so a faster curve leaves every rendered file unchanged. The
// vector path is SSE2 only, which every x86-64 processor has; elsewhere the
// same steps run one sample at a time.
class FastExactTanh
{
public:
    // One sample, by the library's steps in the library's order. The vector
    // path computes each lane as this does; it is also its reference in tests.
    static float compute (float x) noexcept;

    // Replaces each of count samples by its tanh.
    static void applyInPlace (float* samples, size_t count) noexcept;
};
