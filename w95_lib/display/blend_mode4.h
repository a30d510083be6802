// Blit mode 4 worked out instead of looked up, eight pixels at a time with
// AVX2: per channel max(s, min(d L / (L - s), L - 1)), the very values
// BlendTablesBuild writes into the mode-4 tables (a test compares every
// entry of both layouts). Three table reads a pixel cost about twice as much
// as this, so drawers whose tables are the formula tables of their layout
// (BlendModeTables::formula) use it on CPUs that have AVX2.
//
// The quotient is taken in single precision: numerators stay below 4,096 and
// divisors at or below 64, so a correctly rounded quotient lies at least
// 1/64 away from the next whole number whenever the exact one is not whole,
// and truncating it gives the exact floor.
#pragma once

#include <immintrin.h>

#include <cmath>

// Whether this CPU runs the AVX2 code below (asked once); the AVX-512 form
// at the end is for callers that have chosen their AVX-512 path.
inline bool CpuHasAvx2() {
  static const bool has = __builtin_cpu_supports("avx2");
  return has;
}

namespace blend_mode4 {

// The level of each lane for channels of 2^Bits levels: the quotient
// d L / (L - s), at most L - 1, at least s.
template <int Bits>
[[gnu::target("avx2")]] inline __m256i Level(__m256i d, __m256i s) {
  const __m256 n = _mm256_cvtepi32_ps(_mm256_slli_epi32(d, Bits));
  const __m256 v = _mm256_cvtepi32_ps(_mm256_sub_epi32(_mm256_set1_epi32(1 << Bits), s));
  const __m256i q = _mm256_cvttps_epi32(_mm256_div_ps(n, v));
  return _mm256_max_epi32(_mm256_min_epi32(q, _mm256_set1_epi32((1 << Bits) - 1)), s);
}

}  // namespace blend_mode4

// Eight source pixels mixed into eight destination pixels by mode 4, in the
// 5-5-5 (red at bit 10, 32 green levels) or the 5-6-5 layout.
template <bool Is555>
[[gnu::target("avx2")]] inline __m128i BlendMode4Pixels8(__m128i source, __m128i dest) {
  constexpr int kRedShift = Is555 ? 10 : 11, kGreenBits = Is555 ? 5 : 6;
  const __m256i s = _mm256_cvtepu16_epi32(source), d = _mm256_cvtepu16_epi32(dest);
  const __m256i five = _mm256_set1_epi32(31), green = _mm256_set1_epi32((1 << kGreenBits) - 1);
  const __m256i r = blend_mode4::Level<5>(_mm256_and_si256(_mm256_srli_epi32(d, kRedShift), five),
                                          _mm256_and_si256(_mm256_srli_epi32(s, kRedShift), five));
  const __m256i g = blend_mode4::Level<kGreenBits>(_mm256_and_si256(_mm256_srli_epi32(d, 5), green),
                                                   _mm256_and_si256(_mm256_srli_epi32(s, 5), green));
  const __m256i b = blend_mode4::Level<5>(_mm256_and_si256(d, five), _mm256_and_si256(s, five));
  const __m256i out =
      _mm256_or_si256(_mm256_or_si256(_mm256_slli_epi32(r, kRedShift), _mm256_slli_epi32(g, 5)), b);
  return _mm_packus_epi32(_mm256_castsi256_si128(out), _mm256_extracti128_si256(out, 1));
}

namespace blend_mode4 {

// 1 / (L - s) for each source level s of L = 2^Bits levels, rounded up to
// the next float where not exact: then n x it, for whole n below 4,096,
// truncates to exactly n / (L - s) truncated (the product's error stays far
// below the least distance 1 / (L - s) of an inexact quotient from the next
// whole number, and an exact quotient is never undershot).
template <int Bits>
struct Reciprocals {
  alignas(64) float of[1 << Bits];
  Reciprocals() {
    for (int s = 0; s < (1 << Bits); ++s) {
      const int v = (1 << Bits) - s;
      float r = 1.0f / static_cast<float>(v);
      if (static_cast<double>(r) * v < 1.0) r = std::nextafter(r, 2.0f);
      of[s] = r;
    }
  }
};
template <int Bits>
inline const Reciprocals<Bits> kReciprocals{};

// Level<Bits> over sixteen 32-bit lanes (AVX-512), the quotient taken as a
// product with the source level's reciprocal.
template <int Bits>
[[gnu::target("avx512f")]] inline __m512i Level16(__m512i d, __m512i s) {
  const float* r = kReciprocals<Bits>.of;
  __m512 inverse = _mm512_permutex2var_ps(_mm512_load_ps(r), s, _mm512_load_ps(r + 16));
  if constexpr (Bits == 6) {
    const __m512 upper = _mm512_permutex2var_ps(_mm512_load_ps(r + 32), s, _mm512_load_ps(r + 48));
    inverse = _mm512_mask_blend_ps(_mm512_test_epi32_mask(s, _mm512_set1_epi32(32)), inverse, upper);
  }
  const __m512 n = _mm512_cvtepi32_ps(_mm512_slli_epi32(d, Bits));
  const __m512i q = _mm512_cvttps_epi32(_mm512_mul_ps(n, inverse));
  return _mm512_max_epi32(_mm512_min_epi32(q, _mm512_set1_epi32((1 << Bits) - 1)), s);
}
// Sixteen pixels, widened to 32-bit lanes.
template <bool Is555>
[[gnu::target("avx512f")]] inline __m512i Pixels16(__m512i s, __m512i d) {
  constexpr int kRedShift = Is555 ? 10 : 11, kGreenBits = Is555 ? 5 : 6;
  const __m512i five = _mm512_set1_epi32(31), green = _mm512_set1_epi32((1 << kGreenBits) - 1);
  const __m512i r = Level16<5>(_mm512_and_si512(_mm512_srli_epi32(d, kRedShift), five),
                               _mm512_and_si512(_mm512_srli_epi32(s, kRedShift), five));
  const __m512i g = Level16<kGreenBits>(_mm512_and_si512(_mm512_srli_epi32(d, 5), green),
                                        _mm512_and_si512(_mm512_srli_epi32(s, 5), green));
  const __m512i b = Level16<5>(_mm512_and_si512(d, five), _mm512_and_si512(s, five));
  return _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi32(r, kRedShift), _mm512_slli_epi32(g, 5)), b);
}

}  // namespace blend_mode4

// The same for 32 pixels in the word lanes of AVX-512 registers.
template <bool Is555>
[[gnu::target("avx512f,avx512bw")]] inline __m512i BlendMode4Pixels32(__m512i source, __m512i dest) {
  const __m512i lo = blend_mode4::Pixels16<Is555>(_mm512_cvtepu16_epi32(_mm512_castsi512_si256(source)),
                                                  _mm512_cvtepu16_epi32(_mm512_castsi512_si256(dest)));
  const __m512i hi = blend_mode4::Pixels16<Is555>(_mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(source, 1)),
                                                  _mm512_cvtepu16_epi32(_mm512_extracti64x4_epi64(dest, 1)));
  return _mm512_inserti64x4(_mm512_castsi256_si512(_mm512_cvtepi32_epi16(lo)), _mm512_cvtepi32_epi16(hi), 1);
}
