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

// Whether this CPU runs the AVX2 code below (asked once).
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
