/*
 * Checks the brush lookup tables entry by entry against expected values written out as text.
 * TableNumbers turns each text into one flat run of integers, whatever the separators, and the
 * tests then index that run by row and column. Tables held by BrushMap are read straight after
 * default construction, so the constructor alone has to have filled them. A deliberate change to a
 * table must be made here in the same position, since order matters as much as content.
 */
#include "landwright/editor/mapdata/brush_map_tables.h"

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "landwright/editor/mapdata/brush_map.h"
#include "landwright/editor/mapdata/tests/table_text.h"

namespace {

TEST(BrushTables, TransitionsParentAndMargins) {
  // Rows: painted code 0-6; columns: the old code 0-6.
  const auto base = TableNumbers(R"(
    0 | 0 | 0 | 0 | 0 | 0 | 0
    0 | 1 | 0 | 0 | 0 | 0 | 1
    4 | 4 | 2 | 4 | 4 | 4 | 4
    0 | 0 | 0 | 3 | 0 | 0 | 0
    0 | 0 | 4 | 0 | 4 | 0 | 0
    0 | 0 | 0 | 0 | 0 | 5 | 0
    1 | 1 | 1 | 1 | 1 | 1 | 6)");
  // Same layout as base. On the diagonal, where painted and old code agree, both tables give that
  // code itself; painting 2 over 4 gives base 4 but cover 2.
  const auto cover = TableNumbers(R"(
    0 | 1 | 4 | 3 | 4 | 5 | 1
    1 | 1 | 4 | 3 | 4 | 5 | 6
    4 | 4 | 2 | 4 | 2 | 4 | 4
    3 | 1 | 4 | 3 | 4 | 5 | 1
    4 | 1 | 2 | 3 | 4 | 5 | 1
    5 | 1 | 4 | 3 | 4 | 5 | 1
    1 | 6 | 1 | 1 | 1 | 1 | 6)");
  // ASSERT ends the test on a miscounted text, before the loops below could index past its end.
  ASSERT_EQ(base.size(), 49u);
  ASSERT_EQ(cover.size(), 49u);
  BrushMap map;
  // The tables are 12 x 12 but only codes 0-6 are in use; the remaining rows and columns must hold
  // 0.
  for (int c = 0; c < 12; ++c)
    for (int o = 0; o < 12; ++o) {
      const bool used = c < 7 && o < 7;
      EXPECT_EQ(map.m_baseTable[c][o], used ? base[c * 7 + o] : 0) << c << "," << o;
      EXPECT_EQ(map.m_coverTable[c][o], used ? cover[c * 7 + o] : 0) << c << "," << o;
    }
  // The five entries without an initialiser are 0, so the loop over 12 also requires codes 7-11 to
  // have parent 0.
  const int32_t parent[12] = {0, 0, 4, 0, 0, 0, 1};
  // Entries i and 7 - i are opposite steps, such as 1 (1,-1) and 6 (-1,1), so reordering one side
  // breaks the pairing.
  const int32_t offsets[8][2] = {{0, -2}, {1, -1}, {2, 0}, {1, 1}, {-1, -1}, {-2, 0}, {-1, 1}, {0, 2}};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(map.m_parent[i], parent[i]) << i;
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(map.m_offsets[i][0], offsets[i][0]);
    EXPECT_EQ(map.m_offsets[i][1], offsets[i][1]);
  }
  const int32_t margin[7] = {2, 3, 4, 3, 3, 0, 4};
  for (int i = 0; i < 7; ++i) EXPECT_EQ(kBrushMargin[i], margin[i]);
}

TEST(BrushTables, DiamondRings) {
  BrushMap map;
  // Pins the order as well as the content: the centre, the ring of eight clockwise from (0,-2),
  // then the start of the next ring.
  const std::pair<int, int> first[] = {{0, 0},  {0, -2},  {1, -1}, {2, 0},  {1, 1},  {0, 2},  {-1, 1},
                                       {-2, 0}, {-1, -1}, {0, -4}, {1, -3}, {2, -2}, {3, -1}, {4, 0}};
  for (size_t i = 0; i < std::size(first); ++i) {
    EXPECT_EQ(gBrushDiamond[i].dx, first[i].first) << i;
    EXPECT_EQ(gBrushDiamond[i].dy, first[i].second) << i;
  }
  // A brush of size d covers (d - 2)^2 distinct points, the diamond of
  // lattice distance (d - 3) / 2 (|dx| + |dy| / 2 counted in rings).
  for (int d = 3; d <= 19; d += 2) {
    // A smaller brush is a prefix of a larger one: size 5 takes the first 9 entries, the centre
    // and its first ring, and size 19 takes 289.
    const int n = (d - 2) * (d - 2);
    std::set<std::pair<int, int>> seen;
    for (int i = 0; i < n; ++i) {
      const BrushStep o = gBrushDiamond[i];
      seen.insert({o.dx, o.dy});
      // An odd dy is halved upwards. For d = 5 the limit is 2: (1,-1) gives 1 + 0 + 1 = 2 and
      // (0,-2) gives 0 + 1 + 0 = 1.
      EXPECT_LE(std::abs(o.dx) + std::abs(o.dy) / 2 + std::abs(o.dy) % 2, (d - 3) / 2 * 2) << d << " " << i;
      // Steps keep the parity of x + y; a negative odd sum leaves -1, which fails here too.
      EXPECT_EQ((o.dx + o.dy) % 2, 0) << i;
    }
    // The set drops duplicates, so a full count proves that no point repeats within the prefix.
    EXPECT_EQ(static_cast<int>(seen.size()), n) << d;
  }
}

TEST(BrushTables, ConfigurationByMask) {
  // Each text row holds 32 masks, so mask 90 is row 2, column 26, and gives 29. Results stay
  // within 0-47, the row range of the middle and corner tables.
  const auto rows = TableNumbers(R"(
    0 1 2 2 1 1 2 2 3 3 17 17 3 3 10 10 4 4 11 18 4 4 11 18 31 31 9 16 31 31 32 30
    1 1 2 2 1 1 2 2 3 3 17 17 3 3 10 10 4 4 11 18 4 4 11 18 31 31 9 16 31 31 32 30
    5 5 24 24 5 5 24 24 12 12 19 19 12 12 44 44 26 26 27 33 26 26 27 33 34 34 29 36 34 34 6 41
    5 5 24 24 5 5 24 24 12 12 19 19 12 12 44 44 13 13 20 7 13 13 20 7 14 14 21 28 14 14 35 8
    1 1 2 2 1 1 2 2 3 3 17 17 3 3 10 10 4 4 11 18 4 4 11 18 31 31 9 16 31 31 32 30
    1 1 2 2 1 1 2 2 3 3 17 17 3 3 10 10 4 4 11 18 4 4 11 18 31 31 9 16 31 31 32 30
    5 5 24 24 5 5 24 24 15 15 23 23 15 15 37 37 26 26 27 33 26 26 27 33 22 22 40 25 22 22 45 42
    5 5 24 24 5 5 24 24 15 15 23 23 15 15 37 37 13 13 20 7 13 13 20 7 43 43 46 38 43 43 39 47)");
  ASSERT_EQ(rows.size(), 256u);
  for (int m = 0; m < 256; ++m) EXPECT_EQ(kBrushConfiguration[m], rows[m]) << m;
}

TEST(BrushTables, MiddleAndCornerValues) {
  const auto middle = TableNumbers(
      "0:0,0 1:1,1 2:1,2 3:1,3 4:2,1 5:3,1 6:12,10 7:4,6 8:4,4 9:2,12 10:1,10 11:2,2 12:3,3 13:10,1 14:10,3 "
      "15:5,5 16:6,8 17:1,12 18:6,6 19:3,12 20:10,2 21:10,12 22:9,5 23:5,9 24:3,2 25:11,11 26:12,1 27:12,2 "
      "28:4,8 29:12,12 30:6,4 31:2,3 32:2,10 33:8,6 34:12,3 35:10,10 36:8,8 37:5,7 38:13,11 39:7,7 40:9,9 "
      "41:8,4 42:11,13 43:7,5 44:3,10 45:9,7 46:7,9 47:14,14");
  const auto corner = TableNumbers(
      "0:0,0/0,0 1:1,1/1,1 2:1,3/1,1 3:1,1/1,3 4:3,1/1,1 5:1,1/3,1 6:3,2/3,2 7:5,4/2,1 8:5,5/2,2 9:3,3/1,3 "
      "10:1,2/1,2 11:3,3/1,1 12:1,1/3,3 13:2,1/2,1 14:2,1/2,3 15:1,1/4,4 16:4,4/1,3 17:1,3/1,3 18:4,4/1,1 "
      "19:1,3/3,3 20:2,3/2,1 21:2,3/2,3 22:3,1/4,4 23:1,3/4,4 24:1,3/3,1 25:4,4/4,4 26:3,1/3,1 27:3,3/3,1 "
      "28:5,4/2,3 29:3,3/3,3 30:4,5/1,2 31:3,1/1,3 32:3,2/1,2 33:4,4/3,1 34:3,1/3,3 35:2,2/2,2 36:4,4/3,3 "
      "37:1,2/4,5 38:5,4/5,4 39:2,2/5,5 40:3,3/4,4 41:4,5/3,2 42:4,5/4,5 43:2,1/5,4 44:1,2/3,2 45:3,2/4,5 "
      "46:2,3/5,4 47:6,6/6,6");
  ASSERT_EQ(middle.size(), 48u * 3);
  ASSERT_EQ(corner.size(), 48u * 5);
  for (int k = 0; k < 48; ++k) {
    // Each group starts with its own row number, which exposes a missing or misplaced group before
    // its values mislead.
    EXPECT_EQ(middle[3 * k], k);
    EXPECT_EQ(kBrushMiddleValue[k][0], middle[3 * k + 1]) << k;
    EXPECT_EQ(kBrushMiddleValue[k][1], middle[3 * k + 2]) << k;
    EXPECT_EQ(corner[5 * k], k);
    // Group 7:5,4/2,1 becomes [7][0] = {5,4} and [7][1] = {2,1}.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(kBrushCornerValue[k][i / 2][i % 2], corner[5 * k + 1 + i]) << k;
  }
}

TEST(BrushTables, PieceTableListedEntriesAndZeroElsewhere) {
  // Each group is (a,b,c) followed by the piece. The index ranges match the values tested above:
  // 0-6 as in the corners, 0-14 as in the middles.
  const auto entries = TableNumbers(
      "(0,0,1) 10; (0,1,0) 5; (0,1,1) 7; (0,3,3) 16; (0,5,2) 22; (1,0,0) 9; (1,0,1) 11; (1,1,0) 6; (1,1,1) 8; "
      "(1,1,6) 6; (1,3,3) 17; (1,3,6) 17; (1,4,4) 36; (1,4,6) 36; (1,5,2) 23; (1,5,6) 23; (1,12,3) 42; "
      "(1,13,1) 50; (1,13,5) 54; (1,13,6) 49; (1,14,1) 11; (1,14,5) 38; (1,14,6) 9; (2,6,0) 20; (2,6,1) 21; "
      "(2,6,2) 44; (2,6,3) 43; (2,6,5) 37; (2,6,6) 20; (2,8,3) 1; (2,8,6) 1; (2,11,2) 13; (2,11,6) 13; "
      "(3,2,0) 18; (3,2,1) 19; (3,2,5) 52; (3,2,6) 18; (3,5,2) 41; (3,9,2) 12; (3,9,6) 12; (3,12,1) 40; "
      "(3,12,3) 4; (4,1,4) 45; (4,7,1) 34; (4,7,5) 3; (4,7,6) 30; (4,10,4) 2; (4,10,6) 2; (5,1,5) 33; "
      "(5,1,6) 39; (5,3,3) 51; (5,3,6) 51; (5,4,4) 14; (5,4,6) 14; (5,5,2) 35; (5,5,6) 35; (5,13,1) 53; "
      "(5,13,5) 15; (5,13,6) 24; (5,14,1) 47; (5,14,5) 29; (5,14,6) 28; (6,1,1) 7; (6,1,5) 46; (6,1,6) 5; "
      "(6,3,3) 16; (6,3,6) 16; (6,4,4) 31; (6,4,6) 31; (6,5,2) 22; (6,5,6) 22; (6,13,1) 48; (6,13,5) 26; "
      "(6,13,6) 32; (6,14,1) 10; (6,14,5) 27; (6,14,6) 25");
  ASSERT_EQ(entries.size() % 4, 0u);
  // Starts all zero, so a combination that is not listed must yield piece 0.
  int32_t expected[7][15][7] = {};
  for (size_t i = 0; i < entries.size(); i += 4) expected[entries[i]][entries[i + 1]][entries[i + 2]] = entries[i + 3];
  for (int a = 0; a < 7; ++a)
    for (int b = 0; b < 15; ++b)
      for (int c = 0; c < 7; ++c) EXPECT_EQ(BrushPieceOf(a, b, c), expected[a][b][c]) << a << "," << b << "," << c;
  // The first values past the end of the first and second index must give 0 instead of reading
  // outside the table.
  EXPECT_EQ(BrushPieceOf(7, 0, 0), 0);
  EXPECT_EQ(BrushPieceOf(0, 15, 0), 0);
}

TEST(BrushTables, ResolvedCellPatterns) {
  const auto even = TableNumbers("0 1 1 1 1 0 / 1 1 1 1 1 1 / 0 1 1 1 1 0 / 0 0 0 0 0 0");
  const auto odd = TableNumbers("0 0 1 1 0 0 / 1 1 1 1 1 1 / 1 1 1 1 1 1 / 0 0 1 1 0 0");
  // Pattern 0 is the even text and pattern 1 the odd one, each 4 rows of 6 cells; i = 6 is row 1,
  // column 0, which is set in both.
  for (int i = 0; i < 24; ++i) {
    EXPECT_EQ(kBrushResolvedCells[0][i / 6][i % 6], even[i]) << i;
    EXPECT_EQ(kBrushResolvedCells[1][i / 6][i % 6], odd[i]) << i;
  }
}

}  // namespace
