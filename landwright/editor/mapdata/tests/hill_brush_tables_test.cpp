/*
 * Compares the hill and ramp tables with a second copy written out as text. TableNumbers turns
 * each text into a flat list of numbers, which the tests index by row and column or read in pairs
 * and triples. Entries that follow a simple pattern are computed in the loops instead. A
 * deliberate change to a table therefore has to be made in both places.
 */
#include "landwright/editor/mapdata/hill_brush_tables.h"

#include <gtest/gtest.h>

#include "landwright/editor/mapdata/tests/table_text.h"

namespace {

// Pieces 1 to 46 are numbered row by row, with -1 where the footprint has no cell. The
// alternatives replace the two middle columns of the first four rows, and each serves two rows: 47
// stands for both 2 and 14, 49 for both 7 and 22.
TEST(HillTables, FootprintAlternativeAndLoweringHeights) {
  const auto footprint = TableNumbers(R"(
    -1 -1 1 2 3 4 -1 -1
    -1 5 6 7 8 9 10 -1
    11 12 13 14 15 16 17 18
    19 20 21 22 23 24 25 26
    27 28 29 30 31 32 33 34
    35 36 37 38 39 40 41 42
    -1 -1 43 44 45 46 -1 -1)");
  // The loops index the list without bounds checks, so a wrong length has to end the test here.
  ASSERT_EQ(footprint.size(), 56u);
  const int alternative[4][2] = {{47, 48}, {49, 50}, {47, 48}, {49, 50}};
  for (int i = 0; i < 7; ++i)
    for (int j = 0; j < 8; ++j) {
      EXPECT_EQ(kHillFootprintPiece[i][j], footprint[i * 8 + j]) << i << "," << j;
      const bool replaced = i < 4 && (j == 3 || j == 4);
      EXPECT_EQ(kHillAlternativePiece[i][j], replaced ? alternative[i][j - 3] : footprint[i * 8 + j]) << i << "," << j;
      EXPECT_EQ(kHillLoweringHeight[i][j], (i == 1 || i == 2) && j >= 2 && j <= 5 ? 1 : 0) << i << "," << j;
    }
}

// A code's rank is its footprint row, so 19 to 26 have rank 3. An alternative takes one of its two
// rows: 47 has 2, from piece 14, and 49 has 1, from piece 7. Code 0, an empty slot, gets 99 for
// rank and step.
TEST(HillTables, RankKeepAboveAndStepPerCode) {
  auto in = [](int c, std::initializer_list<std::pair<int, int>> ranges) {
    for (auto [lo, hi] : ranges)
      if (c >= lo && c <= hi) return true;
    return false;
  };
  for (int c = 0; c < HILL_CODES; ++c) {
    int rank = 99;
    if (c >= 1 && c <= 4) rank = 0;
    if (c >= 5 && c <= 10) rank = 1;
    if (c >= 11 && c <= 18) rank = 2;
    if (c >= 19 && c <= 26) rank = 3;
    if (c >= 27 && c <= 34) rank = 4;
    if (c >= 35 && c <= 42) rank = 5;
    if (c >= 43 && c <= 46) rank = 6;
    if (c == 47 || c == 48) rank = 2;
    if (c == 49 || c == 50) rank = 1;
    EXPECT_EQ(kHillRank[c], rank) << c;
    EXPECT_EQ(kHillKeepAbove[c], in(c, {{1, 6}, {9, 12}, {17, 20}, {25, 28}, {33, 46}}) ? 1 : 0) << c;
    EXPECT_EQ(kHillStep[c], c == 0 ? 99 : in(c, {{27, 28}, {33, 46}}) ? -1 : 0) << c;
  }
}

// The first number of an entry is the first argument of HillCombination, and order matters: 1/8
// gives 8 while 8/1 keeps.
TEST(HillTables, CombinationTableEntryByEntry) {
  const auto clear = TableNumbers("6/15, 7/16, 8/13, 9/14, 13/8, 14/9, 15/6, 16/7, 47/9, 48/6, 49/16, 50/13");
  const auto keep = TableNumbers(
      "2/5, 3/10, 6/3, 6/10, 6/11, 7/4, 8/1, 9/2, 9/5, 9/18, 13/1, 13/17, 14/5, 14/18, 15/10, 15/11, 16/4, "
      "16/12, 21/11, 21/25, 22/12, 22/26, 23/17, 23/19, 24/18, 24/20, 24/30, 29/19, 29/33, 30/20, 30/34, 31/25, "
      "31/27, 32/26, 32/28, 37/27, 37/41, 37/45, 38/28, 38/42, 38/46, 39/33, 39/35, 39/43, 40/34, 40/36, 40/44, "
      "43/35, 44/36, 45/41, 46/42, 47/2, 47/5, 47/18, 48/3, 48/10, 48/11, 49/4, 50/1");
  const auto replace = TableNumbers(
      "1/8 > 8, 1/13 > 13, 2/9 > 9, 2/14 > 47, 3/6 > 6, 3/15 > 48, 4/7 > 7, 4/16 > 16, 5/2 > 2, 5/9 > 9, "
      "5/14 > 14, 7/22 > 49, 8/23 > 50, 10/3 > 3, 10/15 > 15, 11/6 > 6, 11/15 > 15, 11/21 > 21, 12/16 > 16, "
      "12/22 > 22, 14/2 > 47, 15/3 > 48, 17/23 > 23, 18/9 > 9, 18/24 > 24, 19/23 > 23, 19/29 > 29, 20/30 > 30, "
      "22/7 > 49, 23/8 > 50, 25/31 > 31, 26/32 > 32, 27/31 > 31, 27/37 > 37, 28/32 > 32, 28/38 > 38, "
      "30/24 > 24, 33/39 > 39, 34/40 > 40, 35/43 > 43, 36/44 > 44, 41/45 > 45, 42/46 > 46, 43/39 > 39, "
      "44/40 > 40, 45/37 > 37, 46/38 > 38, 47/14 > 47, 48/15 > 48, 49/7 > 49, 50/8 > 50");
  // Pairs that appear in no list stay 0, and the final loop visits every pair, so an extra entry
  // in the real table fails as well.
  int expected[HILL_CODES][HILL_CODES] = {};
  for (size_t i = 0; i < clear.size(); i += 2) expected[clear[i]][clear[i + 1]] = HILL_CLEAR;
  for (size_t i = 0; i < keep.size(); i += 2) expected[keep[i]][keep[i + 1]] = HILL_KEEP;
  // A replacement is stored as -100 less the new code: 2/14 > 47 becomes -147. Pieces 2 and 14
  // share the alternative 47, so 14/2 gives the same.
  for (size_t i = 0; i < replace.size(); i += 3) expected[replace[i]][replace[i + 1]] = -100 - replace[i + 2];
  for (int e = 0; e < HILL_CODES; ++e)
    for (int p = 0; p < HILL_CODES; ++p) EXPECT_EQ(HillCombination(e, p), expected[e][p]) << e << "/" << p;
}

// The order is compared too, not just the membership. In every raise offset dx + dy is even, which
// keeps to the points the lattice uses. The set reaches five rows down but only two up.
TEST(HillTables, NeighbourSets) {
  const auto raise = TableNumbers(
      "(0, 0), (0, -2), (1, -1), (2, 0), (1, 1), (0, 2), (-1, 1), (-2, 0), (-1, -1), (-2, 2), (-1, 3), (0, 4), "
      "(1, 3), (2, 2), (-2, 4), (-1, 5), (1, 5), (2, 4)");
  ASSERT_EQ(raise.size(), 36u);
  for (int i = 0; i < HILL_RAISE_SET; ++i) {
    EXPECT_EQ(kHillRaiseSet[i].dx, raise[2 * i]) << i;
    EXPECT_EQ(kHillRaiseSet[i].dy, raise[2 * i + 1]) << i;
  }
  const auto diamond = BuildBrushDiamond();
  for (int i = 0; i < 25; ++i) {
    EXPECT_EQ(kHillLowerSet[i].dx, diamond[i].dx) << i;
    EXPECT_EQ(kHillLowerSet[i].dy, diamond[i].dy) << i;
  }
  // Lowering looks further up than the diamond. Four of these offsets are the opposites of raise
  // offsets, such as (1, -5) and (-1, 5).
  const auto above = TableNumbers("(-2, -4), (-1, -5), (0, -6), (1, -5), (2, -4)");
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(kHillLowerSet[25 + i].dx, above[2 * i]);
    EXPECT_EQ(kHillLowerSet[25 + i].dy, above[2 * i + 1]);
  }
}

// The restored edges repeat footprint rows 2 to 6, columns 2 and 3 for kind 1 and columns 4 and 5
// for kind 2. From row to row each pair shifts by two cells, as far as one hill point lies from
// the next along the cliff.
TEST(HillTables, RampPiecesWalkableCellsAndRestoredEdges) {
  // Each row: kind 1's six columns, then kind 2's.
  const auto pieces = TableNumbers(R"(
    1 2 -1 -1 -1 -1 | -1 -1 -1 -1 1 2
    3 4 5 6 -1 -1 | -1 -1 3 4 5 6
    7 8 9 10 11 12 | 7 8 9 10 11 12
    13 14 15 16 17 18 | 13 14 15 16 17 18
    19 20 21 22 23 24 | 19 20 21 22 23 24
    25 26 27 28 29 30 | 25 26 27 28 29 30
    31 32 33 34 35 36 | 31 32 33 34 35 36
    -1 -1 37 38 39 40 | 37 38 39 40 -1 -1)");
  const auto edges = TableNumbers(R"(
    13 14 0 0 0 0 | 0 0 0 0 15 16
    21 22 13 14 0 0 | 0 0 15 16 23 24
    29 30 21 22 13 14 | 15 16 23 24 31 32
    37 38 29 30 21 22 | 23 24 31 32 39 40
    43 44 37 38 29 30 | 31 32 39 40 45 46
    0 0 43 44 37 38 | 39 40 45 46 0 0
    0 0 0 0 43 44 | 45 46 0 0 0 0
    0 0 0 0 0 0 | 0 0 0 0 0 0)");
  ASSERT_EQ(pieces.size(), 96u);
  ASSERT_EQ(edges.size(), 96u);
  // Walkable: [kind - 1] rows 2 and 3 columns 4-5 (kind 1) or 0-1 (kind 2), then
  // two columns a row moving towards the other side.
  const int walkFirst[2][8] = {{-1, -1, 4, 4, 3, 2, 1, -1}, {-1, -1, 0, 0, 1, 2, 3, -1}};
  for (int k = 0; k < 2; ++k)
    for (int i = 0; i < 8; ++i)
      for (int j = 0; j < 6; ++j) {
        // A text row has twelve numbers, six for each kind: kind 2, row 0, column 4 is number 10,
        // which is piece 1.
        EXPECT_EQ(kRampPiece[k][i][j], pieces[i * 12 + k * 6 + j]) << k << " " << i << "," << j;
        EXPECT_EQ(kRampRestoredEdge[k][i][j], edges[i * 12 + k * 6 + j]) << k << " " << i << "," << j;
        const int f = walkFirst[k][i];
        EXPECT_EQ(kRampWalkable[k][i][j], f >= 0 && (j == f || j == f + 1) ? 1 : 0) << k << " " << i << "," << j;
      }
}

}  // namespace
