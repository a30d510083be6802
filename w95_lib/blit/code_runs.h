// What makes the run-length drawers fast, for every drawer of run-length
// rows to build on: runs of pixel codes found sixteen bytes at a time, and
// 32 codes looked up at once in a colour table held in registers on CPUs
// with AVX-512 BW (the choice of that path made once for the process).
#pragma once

#include <immintrin.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>

// The target of the drawers' AVX-512 code.
#define FEN_BLIT_AVX512 "avx512f,avx512bw,avx512vl"

// The end of the run of pixel codes (non-zero bytes) at `p`: the first 0 code
// (kStopAtOne: the first 0 or 1 code) or the row's `end`. Sixteen bytes are
// tested at a time wherever the sprite's data (ending at `dataEnd`) holds
// them, past the row if need be.
template <bool kStopAtOne = false>
inline const uint8_t* PixelRunEnd(const uint8_t* p, const uint8_t* end, const uint8_t* dataEnd) {
  const __m128i zero = _mm_setzero_si128(), one = _mm_set1_epi8(1);
  for (; dataEnd - p >= 16; p += 16) {
    const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
    // A byte at most 1 is its own minimum with 1.
    const __m128i stop = kStopAtOne ? _mm_cmpeq_epi8(_mm_min_epu8(v, one), v) : _mm_cmpeq_epi8(v, zero);
    const int stops = _mm_movemask_epi8(stop);
    if (stops != 0) return std::min(p + __builtin_ctz(static_cast<unsigned>(stops)), end);
    if (end - p <= 16) return end;
  }
  while (p < end && *p > (kStopAtOne ? 1 : 0)) ++p;
  return p;
}

// Whether the drawers use their AVX-512 code: the CPU has AVX-512 F, BW and
// VL, unless BlitAllowAvx512 (sprite_blitters.h) turned it off.
bool BlitAvx512InUse();

// The 256 colours of a table in eight registers: 32 codes are looked up with
// word permutes (each picks from 64 entries by the code's low six bits; bits
// 6 and 7 choose among the four results) instead of 32 loads.
struct ColourRegisters {
  __m512i t[8];

  [[gnu::target(FEN_BLIT_AVX512)]] void Load(const uint16_t* colours) {
    for (int k = 0; k < 8; ++k) t[k] = _mm512_loadu_si512(colours + 32 * k);
  }
  // The colours of the codes 0-255 in the 32 word lanes of `codes`.
  [[gnu::target(FEN_BLIT_AVX512)]] __m512i Lookup(__m512i codes) const {
    const __mmask32 b6 = _mm512_test_epi16_mask(codes, _mm512_set1_epi16(64));
    const __mmask32 b7 = _mm512_test_epi16_mask(codes, _mm512_set1_epi16(128));
    const __m512i q0 = _mm512_mask_blend_epi16(b6, _mm512_permutex2var_epi16(t[0], codes, t[1]),
                                               _mm512_permutex2var_epi16(t[2], codes, t[3]));
    const __m512i q1 = _mm512_mask_blend_epi16(b6, _mm512_permutex2var_epi16(t[4], codes, t[5]),
                                               _mm512_permutex2var_epi16(t[6], codes, t[7]));
    return _mm512_mask_blend_epi16(b7, q0, q1);
  }
};

// The lanes 0 .. n - 1 of 32 (all of them for n >= 32).
inline __mmask32 FirstLanes32(size_t n) { return n >= 32 ? ~__mmask32{0} : (__mmask32{1} << n) - 1; }

// Up to 32 codes (the lanes of `keep`) as word lanes, 0 in the others.
[[gnu::target(FEN_BLIT_AVX512)]] inline __m512i LoadCodes32(const uint8_t* p, __mmask32 keep) {
  return _mm512_cvtepu8_epi16(_mm256_maskz_loadu_epi8(keep, p));
}

// The runs of pixel codes of one validated row (codes from p to end, the
// sprite's data ending at dataEnd) that land in sprite columns from .. to - 1:
// run(codes, n, column) for each, the run cut to those columns (Cut false:
// the caller knows every column lands there). A row's leading transparent
// run is passed over before any run is looked for. kSplitOnes: runs of code
// 1 and runs of the other codes are told apart, as run(codes, n, column,
// ones).
template <bool Cut = true, bool kSplitOnes = false, class Run>
inline void ForEachCodeRun(const uint8_t* p, const uint8_t* end, const uint8_t* dataEnd, int64_t from, int64_t to,
                           Run run) {
  const auto emit = [&](const uint8_t* codes, int64_t n, int64_t column, bool ones) {
    if constexpr (Cut) {
      const int64_t lo = std::max(column, from), hi = std::min(column + n, to);
      if (lo >= hi) return;
      codes += lo - column;
      n = hi - lo;
      column = lo;
    } else if (n == 0) {
      return;
    }
    if constexpr (kSplitOnes) run(codes, static_cast<size_t>(n), column, ones);
    else run(codes, static_cast<size_t>(n), column);
  };
  int64_t column = 0;
  if (p < end && *p == 0) {
    column = p[1];
    p += 2;
  }
  while (p < end && (!Cut || column < to)) {
    const uint8_t* const codes = p;
    p = PixelRunEnd<kSplitOnes>(p, end, dataEnd);
    emit(codes, p - codes, column, false);
    column += p - codes;
    if (kSplitOnes && p < end && *p == 1) {
      const uint8_t* const ones = p;
      while (p < end && *p == 1) ++p;
      emit(ones, p - ones, column, true);
      column += p - ones;
    } else if (p < end) {  // a transparent run
      column += p[1];
      p += 2;
    }
  }
}
