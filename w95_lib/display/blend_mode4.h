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

#include <cstdint>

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

// The AVX-512 form works in the 16-bit lanes of the pixels. A level below
// L - 1 comes only from a destination level d below L - s (d >= L - s > 0
// gives L - 1), and then d L / (L - s) truncated is d x M / 2^c truncated
// for M = the quotient 2^c L / (L - s) rounded up, whenever d (L - s) < 2^c:
// M overshoots by less than 1, d times that stays below the least distance
// 1 / (L - s) of an inexact quotient from the next whole number. c = 10
// serves every L - s up to 32, c = 12 those above (L = 64 only), each with
// an M that fits 16 bits; the product is taken as the high half of
// (d << (16 - c)) x M.
template <int Bits>
struct Multipliers {
  alignas(64) uint16_t of[64] = {};
  constexpr Multipliers() {
    for (int s = 0; s < (1 << Bits); ++s) {
      const uint32_t v = (1u << Bits) - static_cast<uint32_t>(s);
      const uint32_t c = v > 32 ? 12 : 10;
      const uint32_t m = ((1u << (c + Bits)) + v - 1) / v;
      of[s] = static_cast<uint16_t>(m > 0xFFFF ? 0xFFFF : m);  // only L - s = 1, where d is 0
    }
  }
};
template <int Bits>
inline constexpr Multipliers<Bits> kMultipliers{};

// The levels of 32 pixels at once, in 16-bit lanes.
template <int Bits>
[[gnu::target("avx512f,avx512bw")]] inline __m512i Level32(__m512i d, __m512i s) {
  const uint16_t* m = kMultipliers<Bits>.of;
  const __m512i top = _mm512_set1_epi16((1 << Bits) - 1);
  const __m512i v = _mm512_sub_epi16(_mm512_set1_epi16(1 << Bits), s);
  __m512i multiplier, scaled;
  if constexpr (Bits == 5) {
    multiplier = _mm512_permutexvar_epi16(s, _mm512_load_si512(m));
    scaled = _mm512_slli_epi16(d, 6);
  } else {
    multiplier = _mm512_permutex2var_epi16(_mm512_load_si512(m), s, _mm512_load_si512(m + 32));
    scaled = _mm512_mask_slli_epi16(_mm512_slli_epi16(d, 4), _mm512_test_epi16_mask(s, _mm512_set1_epi16(32)), d, 6);
  }
  const __m512i q = _mm512_mask_mov_epi16(_mm512_mulhi_epu16(scaled, multiplier), _mm512_cmpge_epu16_mask(d, v), top);
  return _mm512_max_epu16(q, s);
}

}  // namespace blend_mode4

// The same for 32 pixels in the word lanes of AVX-512 registers.
template <bool Is555>
[[gnu::target("avx512f,avx512bw")]] inline __m512i BlendMode4Pixels32(__m512i source, __m512i dest) {
  constexpr int kRedShift = Is555 ? 10 : 11, kGreenBits = Is555 ? 5 : 6;
  const __m512i five = _mm512_set1_epi16(31), green = _mm512_set1_epi16((1 << kGreenBits) - 1);
  const __m512i r = blend_mode4::Level32<5>(_mm512_and_si512(_mm512_srli_epi16(dest, kRedShift), five),
                                            _mm512_and_si512(_mm512_srli_epi16(source, kRedShift), five));
  const __m512i g = blend_mode4::Level32<kGreenBits>(_mm512_and_si512(_mm512_srli_epi16(dest, 5), green),
                                                     _mm512_and_si512(_mm512_srli_epi16(source, 5), green));
  const __m512i b = blend_mode4::Level32<5>(_mm512_and_si512(dest, five), _mm512_and_si512(source, five));
  return _mm512_or_si512(_mm512_or_si512(_mm512_slli_epi16(r, kRedShift), _mm512_slli_epi16(g, 5)), b);
}
