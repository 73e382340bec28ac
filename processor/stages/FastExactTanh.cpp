#include "processor/stages/FastExactTanh.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__) || defined(_M_X64)
 #include <emmintrin.h>
 #define ORVANE_TANH_SSE2 1
#endif

// tanh (x) = sign (x) * (1 - 2 / (expm1 (2|x|) + 2)) from |x| = 1 up, and
// -expm1 (-2|x|) / (expm1 (-2|x|) + 2) below, where that form keeps precision.
// expm1 (u) reduces u = k ln2 + r, takes a rational approximation on r and
// puts 2^k back. Every rounding step below is the library's, in its order:
// thresholds are compared on bit patterns, as the library does, and
// reordering, fusing or "simplifying" any operation changes some results.
namespace
{
// Thresholds on |x| or |u| as bit patterns.
constexpr std::uint32_t tanhTinyBits = 0x24000000; // 2^-55: tanh (x) = x (1 + x)
constexpr std::uint32_t tanhOneBits = 0x3f800000; // 1: switches between the two forms
constexpr std::uint32_t tanhSaturatedBits = 0x41b00000; // 22: tanh rounds to +-1
constexpr std::uint32_t infinityBits = 0x7f800000;
constexpr std::uint32_t expm1TinyBits = 0x33000000; // 2^-25: expm1 (u) = u
constexpr std::uint32_t expm1HalfLn2Bits = 0x3eb17218; // up to ln2 / 2, k = 0
constexpr std::uint32_t expm1ThreeHalvesLn2Bits = 0x3f851592; // up to 1.5 ln2, k = +-1

constexpr float ln2Hi = 6.9313812256e-01f; // the upper bits of ln2, so k ln2Hi is exact
constexpr float ln2Lo = 9.0580006145e-06f;
constexpr float invLn2 = 1.4426950216e+00f;
constexpr float q1 = -3.3333335072e-02f;
constexpr float q2 = 1.5873016091e-03f;
constexpr float q3 = -7.9365076090e-05f;
constexpr float q4 = 4.0082177293e-06f;
constexpr float q5 = -2.0109921195e-07f;

// The library puts 2^k back in three ways: with 1 - 2^-k as one constant up to
// k = 22, with 2^-k and 1 added apart up to 56, and with the 1 taken off after scaling beyond.
constexpr int lastExactOneMinusTwoToMinusK = 22;
constexpr int lastSplitK = 56;

std::uint32_t bitsOf (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof bits);
    return bits;
}

float floatOf (std::uint32_t bits) noexcept
{
    float x;
    std::memcpy (&x, &bits, sizeof x);
    return x;
}

// Multiplies by 2^k by adding k to the exponent field, as the library does.
float timesTwoToThe (float y, int k) noexcept
{
    return floatOf (bitsOf (y) + ((std::uint32_t) k << 23));
}

// expm1 for what tanh hands it: -2 < u <= -2^-54 or 2 <= u < 44. The
// library's branches for overflow and for the -1 limit are never reached, and
// a positive u is never small enough for k = 1.
float expm1ForTanh (float u) noexcept
{
    const auto magnitude = bitsOf (u) & 0x7fffffff;
    auto x = u;
    auto c = 0.0f;
    auto k = 0;

    if (magnitude > expm1HalfLn2Bits)
    {
        float hi, lo;

        if (magnitude < expm1ThreeHalvesLn2Bits)
        {
            k = -1;
            hi = u + ln2Hi;
            lo = -ln2Lo;
        }
        else
        {
            k = (int) (invLn2 * u + (u < 0.0f ? -0.5f : 0.5f));
            const auto kf = (float) k;
            hi = u - kf * ln2Hi;
            lo = kf * ln2Lo;
        }

        x = hi - lo;
        c = (hi - x) - lo;
    }
    else if (magnitude < expm1TinyBits)
    {
        return u;
    }

    const auto hfx = 0.5f * x;
    const auto hxs = x * hfx;
    const auto r1 = 1.0f + hxs * (q1 + hxs * (q2 + hxs * (q3 + hxs * (q4 + hxs * q5))));
    const auto t = 3.0f - r1 * hfx;
    auto e = hxs * ((r1 - t) / (6.0f - x * t));

    if (k == 0)
        return x - (x * e - hxs);

    e = x * (e - c) - c;
    e -= hxs;

    if (k == -1)
        return 0.5f * (x - e) - 0.5f;

    if (k <= -2 || k > lastSplitK)
        return timesTwoToThe (1.0f - (e - x), k) - 1.0f;

    if (k <= lastExactOneMinusTwoToMinusK)
        return timesTwoToThe (floatOf (tanhOneBits - (0x1000000u >> k)) - (e - x), k);

    return timesTwoToThe ((x - (e + floatOf ((std::uint32_t) (0x7f - k) << 23))) + 1.0f, k);
}

#ifdef ORVANE_TANH_SSE2
// The same steps on four lanes: each lane computes every form and keeps the
// one its k calls for. Where this leaves the scalar steps it still gives their
// bits for every input (all 2^32 checked by orvane_tanh_check): |x| is clamped
// at 9.01, where tanh has rounded to 1, and one form then serves every k > 0;
// k comes from rounding u / ln2 alone; the form for k = 0 already gives u for
// a tiny u, and the main formula gives x (1 + x) for a tiny x; 1 - 2^-k comes
// from an exact subtraction. Audio mostly stays below 1, where a group of four
// needs only the forms for u < 0: such groups take a shorter way.
namespace Lanes
{
constexpr std::uint32_t tanhRoundsToOneBits = 0x41102cb4; // 9.01

__m128 floats (float x) noexcept { return _mm_set1_ps (x); }
__m128i ints (std::uint32_t x) noexcept { return _mm_set1_epi32 ((int) x); }

// mask ? a : b, on a comparison's all-ones or all-zeros lanes.
__m128 select (__m128 mask, __m128 a, __m128 b) noexcept
{
    return _mm_or_ps (_mm_and_ps (mask, a), _mm_andnot_ps (mask, b));
}

__m128 intMask (__m128i mask) noexcept { return _mm_castsi128_ps (mask); }

__m128i magnitudeOf (__m128 x) noexcept { return _mm_and_si128 (_mm_castps_si128 (x), ints (0x7fffffff)); }

__m128 timesTwoToThe (__m128 y, __m128i k) noexcept
{
    return _mm_castsi128_ps (_mm_add_epi32 (_mm_castps_si128 (y), _mm_slli_epi32 (k, 23)));
}

// For -2 < u < 0, and 2 <= u <= 2 * 9.01 where anyPositive: -3 <= k <= 26.
template <bool anyPositive>
__m128 expm1ForTanh (__m128 u) noexcept
{
    const auto half = anyPositive ? _mm_or_ps (floats (0.5f), _mm_and_ps (u, floats (-0.0f))) : floats (-0.5f);
    const auto k = _mm_cvttps_epi32 (_mm_add_ps (_mm_mul_ps (floats (invLn2), u), half));
    const auto kf = _mm_cvtepi32_ps (k);
    const auto hi = _mm_sub_ps (u, _mm_mul_ps (kf, floats (ln2Hi)));
    const auto lo = _mm_mul_ps (kf, floats (ln2Lo));
    const auto x = _mm_sub_ps (hi, lo);
    const auto c = _mm_sub_ps (_mm_sub_ps (hi, x), lo);

    const auto hfx = _mm_mul_ps (floats (0.5f), x);
    const auto hxs = _mm_mul_ps (x, hfx);
    auto r1 = _mm_add_ps (floats (q4), _mm_mul_ps (hxs, floats (q5)));
    r1 = _mm_add_ps (floats (q3), _mm_mul_ps (hxs, r1));
    r1 = _mm_add_ps (floats (q2), _mm_mul_ps (hxs, r1));
    r1 = _mm_add_ps (floats (q1), _mm_mul_ps (hxs, r1));
    r1 = _mm_add_ps (floats (1.0f), _mm_mul_ps (hxs, r1));
    const auto t = _mm_sub_ps (floats (3.0f), _mm_mul_ps (r1, hfx));
    auto e = _mm_mul_ps (hxs, _mm_div_ps (_mm_sub_ps (r1, t), _mm_sub_ps (floats (6.0f), _mm_mul_ps (x, t))));
    const auto forZero = _mm_sub_ps (x, _mm_sub_ps (_mm_mul_ps (x, e), hxs));

    e = _mm_sub_ps (_mm_sub_ps (_mm_mul_ps (x, _mm_sub_ps (e, c)), c), hxs);
    const auto eMinusX = _mm_sub_ps (e, x);
    const auto forMinusOne = _mm_sub_ps (_mm_mul_ps (floats (0.5f), _mm_sub_ps (x, e)), floats (0.5f));
    auto result = _mm_sub_ps (timesTwoToThe (_mm_sub_ps (floats (1.0f), eMinusX), k), floats (1.0f));

    if constexpr (anyPositive)
    {
        const auto twoToMinusK = _mm_castsi128_ps (_mm_slli_epi32 (_mm_sub_epi32 (ints (0x7f), k), 23));
        const auto forPositiveK = timesTwoToThe (_mm_sub_ps (_mm_sub_ps (floats (1.0f), twoToMinusK), eMinusX), k);
        result = select (intMask (_mm_cmpgt_epi32 (k, _mm_setzero_si128())), forPositiveK, result);
    }

    result = select (intMask (_mm_cmpeq_epi32 (k, ints (0xffffffff))), forMinusOne, result);
    return select (intMask (_mm_cmpeq_epi32 (k, _mm_setzero_si128())), forZero, result);
}

// Whether every lane holds |x| < 1: then tanh is -t / (t + 2), t = expm1 (-2|x|).
bool allBelowOne (__m128i magnitude) noexcept
{
    return _mm_movemask_ps (intMask (_mm_cmplt_epi32 (magnitude, ints (tanhOneBits)))) == 0xf;
}

__m128 tanhBelowOne (__m128 x, __m128i magnitude) noexcept
{
    const auto t = expm1ForTanh<false> (_mm_mul_ps (floats (-2.0f), _mm_castsi128_ps (magnitude)));
    const auto z = _mm_div_ps (_mm_xor_ps (t, floats (-0.0f)), _mm_add_ps (t, floats (2.0f)));
    return _mm_xor_ps (z, _mm_and_ps (x, floats (-0.0f)));
}

__m128 tanhOfAny (__m128 x, __m128i magnitude) noexcept
{
    const auto a = _mm_min_ps (_mm_castsi128_ps (magnitude), _mm_castsi128_ps (ints (tanhRoundsToOneBits)));
    const auto fromOne = _mm_cmpge_ps (a, floats (1.0f));

    const auto t = expm1ForTanh<true> (_mm_xor_ps (_mm_add_ps (a, a), _mm_andnot_ps (fromOne, floats (-0.0f))));
    const auto quotient = _mm_div_ps (select (fromOne, floats (2.0f), _mm_xor_ps (t, floats (-0.0f))), _mm_add_ps (t, floats (2.0f)));
    const auto z = _mm_xor_ps (select (fromOne, _mm_sub_ps (floats (1.0f), quotient), quotient), _mm_and_ps (x, floats (-0.0f)));
    return select (_mm_cmpunord_ps (x, x), _mm_add_ps (x, x), z);
}

__m128 tanh (__m128 x) noexcept
{
    const auto magnitude = magnitudeOf (x);
    return allBelowOne (magnitude) ? tanhBelowOne (x, magnitude) : tanhOfAny (x, magnitude);
}
} // namespace Lanes
#endif
} // namespace

float FastExactTanh::compute (float x) noexcept
{
    const auto bits = bitsOf (x);
    const auto magnitude = bits & 0x7fffffff;
    const auto negative = (bits >> 31) != 0;

    if (magnitude >= infinityBits)
        return negative ? 1.0f / x - 1.0f : 1.0f / x + 1.0f;

    if (magnitude >= tanhSaturatedBits)
        return negative ? -1.0f : 1.0f; // the library's 1 - 1e-30 rounds to 1

    if (magnitude < tanhTinyBits)
        return x * (1.0f + x); // +-0 too: the library returns x itself, which this equals

    float z;

    if (magnitude >= tanhOneBits)
    {
        const auto t = expm1ForTanh (2.0f * std::fabs (x));
        z = 1.0f - 2.0f / (t + 2.0f);
    }
    else
    {
        const auto t = expm1ForTanh (-2.0f * std::fabs (x));
        z = -t / (t + 2.0f);
    }

    return negative ? -z : z;
}

void FastExactTanh::applyInPlace (float* samples, size_t count) noexcept
{
    size_t i = 0;

#ifdef ORVANE_TANH_SSE2
    for (; i + 4 <= count; i += 4)
        _mm_storeu_ps (samples + i, Lanes::tanh (_mm_loadu_ps (samples + i)));
#endif

    for (; i < count; ++i)
        samples[i] = compute (samples[i]);
}
