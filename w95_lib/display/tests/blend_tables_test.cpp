/*
 * Checks the blend tables against hand-worked corner values, against identities that hold over
 * whole level ranges, and against the vector code that works out mode 4 without them. A table is
 * indexed by mode, destination level and source level, and its entry is already shifted to its
 * channel's place, so a full pixel is the OR of three lookups. Most tests build a private
 * BlendTables; the last one fills the shared gBlendTables through gDisplayState and resets that
 * state before and after.
 */
#include <gtest/gtest.h>

#include <memory>
#include <set>

#include "w95_lib/display/blend_mode4.h"
#include "w95_lib/display/blend_tables.h"
#include "w95_lib/display/display_state.h"

namespace {

enum class Channel { Red, Green, Blue };

uint16_t Entry(const BlendTables& t, Channel c, int mode, int d, int s) {
  switch (c) {
    case Channel::Red:
      return t.red[mode][d][s];
    case Channel::Green:
      return t.green[mode][d][s];
    case Channel::Blue:
      return t.blue[mode][d][s];
  }
  // Reached only by a value outside the enum; it gives the function a result on that path too.
  return 0;
}

TEST(BlendTables, ValuesOfEveryModeAtTheirCorners) {
  // `want` is the entry as stored, shifted into its channel: blue stays as it is, green moves up
  // 5, red 11 or 10.
  struct Case {
    bool is555;
    Channel channel;
    int mode, d, s;
    uint16_t want;
  };
  // L is the number of levels, 32 or 64, and results round down. Mode 1 with d 10 and s 16 gives
  // 10 x 32 / 16 = 20; d 1 and s 31 gives 32, capped at 31. Mode 5 with d 4 and s 8 dodges the
  // lighter level, 8 x 32 / 24 = 10. Mode 6 with d 31 and s 16 gives 31 x 16 / 32 = 15.
  const Case cases[] = {
      // 1: colour dodge, d L / (L - s) capped at L - 1.
      {false, Channel::Blue, 1, 10, 0, 10},
      {false, Channel::Blue, 1, 10, 16, 20},
      {false, Channel::Blue, 1, 1, 31, 31},
      {false, Channel::Green, 1, 1, 63, 63 << 5},
      {false, Channel::Green, 1, 20, 32, 40 << 5},
      {true, Channel::Green, 1, 10, 16, 20 << 5},
      {false, Channel::Red, 1, 10, 16, 20 << 11},
      {true, Channel::Red, 1, 10, 16, 20 << 10},
      // 2 and 3: lighten.
      {false, Channel::Blue, 2, 3, 9, 9},
      {false, Channel::Blue, 3, 9, 3, 9},
      {false, Channel::Green, 2, 40, 50, 50 << 5},
      // 4: max(s, dodge).
      {false, Channel::Blue, 4, 0, 7, 7},
      {false, Channel::Blue, 4, 10, 16, 20},
      // 5: dodge of the lighter.
      {false, Channel::Blue, 5, 4, 16, 31},
      {false, Channel::Blue, 5, 4, 8, 10},
      // 6: burn, d (L - s) / L.
      {false, Channel::Blue, 6, 31, 16, 15},
      {false, Channel::Green, 6, 63, 32, 31 << 5},
      {false, Channel::Blue, 6, 31, 0, 31},
      // 7: difference.
      {false, Channel::Blue, 7, 5, 12, 7},
      {false, Channel::Blue, 7, 12, 5, 7},
  };
  auto tables = std::make_unique<BlendTables>();
  for (const Case& c : cases) {
    BlendTablesBuild(*tables, c.is555, c.is555 ? 10 : 11, 5);
    EXPECT_EQ(Entry(*tables, c.channel, c.mode, c.d, c.s), c.want)
        << "mode " << c.mode << " d " << c.d << " s " << c.s << " channel " << static_cast<int>(c.channel);
  }
}

TEST(BlendTables, DifferenceOfAColourWithItselfIsBlackAndLightenWithBlackKeepsIt) {
  auto tables = std::make_unique<BlendTables>();
  for (bool is555 : {false, true}) {
    BlendTablesBuild(*tables, is555, is555 ? 10 : 11, 5);
    const int greenLevels = is555 ? 32 : 64;
    for (int v = 0; v < 32; ++v) {
      EXPECT_EQ(tables->red[7][v][v], 0);
      EXPECT_EQ(tables->blue[7][v][v], 0);
      EXPECT_EQ(tables->red[2][v][0], v << (is555 ? 10 : 11));
      EXPECT_EQ(tables->blue[2][v][0], v);
    }
    // Green needs a loop of its own: it has 64 levels in 5-6-5, where red and blue have 32.
    for (int v = 0; v < greenLevels; ++v) {
      EXPECT_EQ(tables->green[7][v][v], 0);
      EXPECT_EQ(tables->green[2][v][0], v << 5);
    }
  }
}

// Both builds go into the same object. The 5-6-5 build fills 64 x 64 green entries and the 5-5-5
// build has only 32 levels a side, so it must also zero the entries beyond them.
TEST(BlendTables, A555BuildLeavesNoTraceOfAnEarlier565One) {
  auto tables = std::make_unique<BlendTables>();
  BlendTablesBuild(*tables, false, 11, 5);
  BlendTablesBuild(*tables, true, 10, 5);
  for (int mode = 1; mode <= 7; ++mode) {
    for (int d = 0; d < 64; ++d) {
      for (int s = 0; s < 64; ++s) {
        if (d >= 32 || s >= 32) {
          ASSERT_EQ(tables->green[mode][d][s], 0) << mode << " " << d << " " << s;
        }
      }
    }
  }
}

// Every destination and source level pair of each channel, eight pixels a
// call (and 32 where the CPU has AVX-512), in both layouts: the worked-out
// mode 4 equals its tables.
template <bool Is555>
[[gnu::target("avx512f,avx512bw")]] void Mode4Of32(const uint16_t* source, const uint16_t* dest, uint16_t* out) {
  _mm512_storeu_si512(out, BlendMode4Pixels32<Is555>(_mm512_loadu_si512(source), _mm512_loadu_si512(dest)));
}

template <bool Is555>
void ExpectMode4MatchesItsTables() {
  // Mode4Of32 is compiled for AVX-512 whatever the rest of the file uses, so it may run only when
  // the CPU reports both features. Without them got32 is never written, and the comparison below
  // is skipped as well.
  const bool wide = __builtin_cpu_supports("avx512f") && __builtin_cpu_supports("avx512bw");
  auto t = std::make_unique<BlendTables>();
  const int redShift = Is555 ? 10 : 11, greenLevels = Is555 ? 32 : 64;
  BlendTablesBuild(*t, Is555, redShift, 5);
  for (int d = 0; d < greenLevels; ++d)
    for (int s0 = 0; s0 < greenLevels; s0 += 8) {
      alignas(16) uint16_t source[8], dest[8], got[8];
      for (int k = 0; k < 8; ++k) {
        // Green walks its level pairs directly, while red and blue are scrambled from the same
        // counters. The factors 5 and 7 are odd, so over 32 steps they reach each of the 32 levels
        // once, and no red or blue pair is missed. With d 3 and s 9 (k 1), r is 9, b is 66 % 32 =
        // 2, dr is 16 and db is 3.
        const int s = s0 + k, r = s % 32, b = (s * 7 + d) % 32, dr = (d * 5 + k) % 32, db = d % 32;
        source[k] = static_cast<uint16_t>(r << redShift | s << 5 | b);
        dest[k] = static_cast<uint16_t>(dr << redShift | d << 5 | db);
      }
      _mm_store_si128(reinterpret_cast<__m128i*>(got),
                      BlendMode4Pixels8<Is555>(_mm_load_si128(reinterpret_cast<const __m128i*>(source)),
                                               _mm_load_si128(reinterpret_cast<const __m128i*>(dest))));
      // The AVX-512 form, the eight pixels in each quarter of its 32.
      alignas(64) uint16_t source32[32], dest32[32], got32[32];
      for (int k = 0; k < 32; ++k) source32[k] = source[k % 8], dest32[k] = dest[k % 8];
      if (wide) Mode4Of32<Is555>(source32, dest32, got32);
      for (int k = 0; k < 8; ++k) {
        const int s = s0 + k, r = s % 32, b = (s * 7 + d) % 32, dr = (d * 5 + k) % 32, db = d % 32;
        // The levels are worked out again with the formulas that filled the pixels; the two places
        // must stay the same.
        const uint16_t want = static_cast<uint16_t>(t->red[4][dr][r] | t->green[4][d][s] | t->blue[4][db][b]);
        ASSERT_EQ(got[k], want) << "d " << d << " s " << s;
        for (int q = 0; wide && q < 4; ++q) ASSERT_EQ(got32[8 * q + k], want) << "AVX-512, d " << d << " s " << s;
      }
    }
}

TEST(BlendTables, WorkedOutMode4EqualsItsTablesInBothLayouts) {
  if (!CpuHasAvx2()) GTEST_SKIP() << "no AVX2 on this CPU";
  ExpectMode4MatchesItsTables<false>();
  ExpectMode4MatchesItsTables<true>();
}

TEST(BlendTables, TheProcessTablesTakeTheShiftsOfTheDisplayState) {
  // As a program that draws into its own 5-5-5 buffer sets them.
  DisplayStateReset();
  gDisplayState.redMask = 0x7C00;
  gDisplayState.greenMask = 0x03E0;
  gDisplayState.blueMask = 0x001F;
  gDisplayState.redShift = 10;
  gDisplayState.greenShift = 5;
  gDisplayState.is555 = 1;
  DisplayBuildBlendTables(1);
  EXPECT_EQ(gBlendTables.red[2][31][0], 31 << 10);
  EXPECT_EQ(gBlendTables.green[2][31][0], 31 << 5);
  // Level 40 does not exist in 5-5-5, so its entry must be 0 although lightening with black would
  // otherwise keep it.
  EXPECT_EQ(gBlendTables.green[2][40][0], 0);
  DisplayStateReset();
}

}  // namespace
