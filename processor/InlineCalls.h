#pragma once

// Marks a function whose calls the compiler should all inline (GCC and Clang):
// the per-sample calls into JUCE's filters then cost no call each. Other
// compilers ignore the mark.
#if defined(__GNUC__) || defined(__clang__)
 #define ORVANE_INLINE_CALLS __attribute__ ((flatten))
#else
 #define ORVANE_INLINE_CALLS
#endif
