/*
 * Turns the vector between two points into a facing by table lookup. The signs are taken off, a
 * long vector is halved until it fits the table, and the mirror tables then turn the answer into
 * the right quadrant. The shared tables start as zeros, so they must be loaded before the first
 * lookup.
 */
#include "world/services/direction_tables.h"

#include <cstring>
#include <memory>

#include "w95_lib/members/content_members.h"
#include "w95_lib/archive/archive_reader.h"

uint8_t gDirectionTable16[DIRECTION_TABLE_HEIGHT][DIRECTION_TABLE_WIDTH];
uint8_t gDirectionTable8[DIRECTION_TABLE_HEIGHT][DIRECTION_TABLE_WIDTH];

namespace {

// Swaps down for up, (8 - f) mod 16: facing 6 becomes 2.
constexpr uint8_t kMirror16Vertical[16] = {8, 7, 6, 5, 4, 3, 2, 1, 0, 15, 14, 13, 12, 11, 10, 9};
// Swaps right for left, (16 - f) mod 16: facing 6 becomes 10.
constexpr uint8_t kMirror16Horizontal[16] = {0, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
// Filled in only for the quadrant's own facings 2-4, so it must be applied before the vertical
// mirror, which also takes the 5 and 6 it yields.
constexpr uint8_t kMirror8Horizontal[8] = {0, 0, 6, 5, 4, 0, 0, 0};
constexpr uint8_t kMirror8Vertical[8] = {0, 0, 2, 1, 0, 7, 6, 0};

// tan() of the angles halfway between facings, scaled by 10^9: 11.25, 33.75,
// 56.25 and 78.75 degrees for sixteen facings, 22.5 and 67.5 for eight.
constexpr int64_t kScale = 1000000000;
constexpr int64_t kBounds16[] = {198912367, 668178638, 1496605763, 5027339492};
constexpr int64_t kBounds8[] = {414213562, 2414213562};

// The number of half-way angles that the angle of (dx, dy) below the
// horizontal lies beyond.
template <size_t N>
uint8_t StepsBeyond(int64_t dx, int64_t dy, const int64_t (&bounds)[N]) {
  uint8_t steps = 0;
  // Multiplying out avoids a division by a dx of 0. For (10, 10) the first two of the
  // sixteen-facing bounds are passed, which gives 2 steps and facing 6.
  for (int64_t b : bounds) steps += dy * kScale > dx * b;
  return steps;
}

bool LoadTable(uint32_t member, uint8_t (&table)[DIRECTION_TABLE_HEIGHT][DIRECTION_TABLE_WIDTH], uint8_t limit) {
  std::unique_ptr<uint8_t[]> bytes = ArchiveLoadEntryAlloc(content::kDirectionArchive, member, 0);
  if (!bytes || gArchiveReader.Entry().unpackedSize != DIRECTION_TABLE_BYTES) return false;
  // The values later index the mirror tables, so one too large rejects the table before anything
  // is copied.
  for (uint32_t i = 0; i < DIRECTION_TABLE_BYTES; ++i)
    if (bytes[i] >= limit) return false;
  std::memcpy(table, bytes.get(), DIRECTION_TABLE_BYTES);
  return true;
}

// Both are halved together to keep the angle: (500, 100) ends as (125, 25). Neither may be
// negative, or it would pass the test and index before the table.
void Halve(int32_t& dx, int32_t& dy) {
  while (dx >= DIRECTION_TABLE_WIDTH || dy >= DIRECTION_TABLE_HEIGHT) {
    dx >>= 1;
    dy >>= 1;
  }
}

// |v| of a difference of map positions; the most negative value has no
// magnitude and stands for the largest one.
int32_t Magnitude(int32_t v) { return v >= 0 ? v : v == INT32_MIN ? INT32_MAX : -v; }

}  // namespace

void DirectionTablesBuild(uint8_t (&table16)[DIRECTION_TABLE_HEIGHT][DIRECTION_TABLE_WIDTH],
                          uint8_t (&table8)[DIRECTION_TABLE_HEIGHT][DIRECTION_TABLE_WIDTH]) {
  for (int dy = 0; dy < DIRECTION_TABLE_HEIGHT; ++dy)
    for (int dx = 0; dx < DIRECTION_TABLE_WIDTH; ++dx) {
      table16[dy][dx] = static_cast<uint8_t>(4 + StepsBeyond(dx, dy, kBounds16));
      table8[dy][dx] = static_cast<uint8_t>(2 + StepsBeyond(dx, dy, kBounds8));
    }
}

bool LoadDirectionTables() {
  // Both load here first, so a failure of the second leaves the shared pair matching.
  static uint8_t table16[DIRECTION_TABLE_HEIGHT][DIRECTION_TABLE_WIDTH];
  static uint8_t table8[DIRECTION_TABLE_HEIGHT][DIRECTION_TABLE_WIDTH];
  if (!LoadTable(content::kDirection16Member, table16, 16) || !LoadTable(content::kDirection8Member, table8, 8))
    return false;
  std::memcpy(gDirectionTable16, table16, sizeof table16);
  std::memcpy(gDirectionTable8, table8, sizeof table8);
  return true;
}

int32_t VectorToFacing16(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  // Here dy counts upward, the reverse of VectorToFacing.
  int32_t dx = x2 - x1, dy = y1 - y2;
  const bool up = dy > 0, left = dx < 0;
  dy = Magnitude(dy);
  dx = Magnitude(dx);
  Halve(dx, dy);
  uint8_t f = gDirectionTable16[dy][dx];
  if (up) f = kMirror16Vertical[f];
  if (left) f = kMirror16Horizontal[f];
  return f + 1;
}

// From (0, 0) to (-10, -10) a built table gives 3, the left mirror 5 and the upper one 7, so the
// result is 8.
int32_t VectorToFacing(int32_t x1, int32_t y1, int32_t x2, int32_t y2) {
  int32_t dx = x2 - x1, dy = y2 - y1;
  const bool left = dx < 0, up = dy < 0;
  dx = Magnitude(dx);
  dy = Magnitude(dy);
  Halve(dx, dy);
  uint8_t f = gDirectionTable8[dy][dx];
  if (left) f = kMirror8Horizontal[f];
  if (up) f = kMirror8Vertical[f];
  return f + 1;
}
