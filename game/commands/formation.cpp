/*
 * Collects a group's move records in one static list, rewrites their points in place and sends
 * them. The calls run FormationBegin, one FormationAdd per unit, then FormationSend; with a single
 * list, only one group can be gathered at a time. Each entry's unit is looked up again when the
 * points are spread, so its offset must still be valid then.
 */
#include "game/commands/formation.h"

#include <algorithm>
#include <array>

#include "game/commands/command_send.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

namespace {

struct Entry {
  uint32_t word, a1, a2, a3, a4, a5;
};
std::array<Entry, UNIT_POOL_SLOTS> gEntries;
uint32_t gCount = 0;

// A unit's box as the formation measures it: its position plus the type's
// box offset, grown by 2 on each side's size.
struct Box {
  uint32_t x, y, w, h;
};
Box BoxOf(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  // A type number outside the table is measured as type 0.
  const UnitTypeRecord& t = gUnitTypes[u.type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? u.type : 0];
  return {static_cast<uint32_t>(u.x + t.collisionRect[0]), static_cast<uint32_t>(u.y + t.collisionRect[1]),
          static_cast<uint32_t>(t.collisionRect[2] + 2), static_cast<uint32_t>(t.collisionRect[3] + 2)};
}

// The integer square root rounded to the nearest integer.
uint32_t RoundedSquareRoot(uint32_t v) {
  // Tries bits from 15 down, so no trial square exceeds 32 bits. For 7 the root is 2 and the rest
  // 3 is more than 2, giving 3; for 6 the rest is 2, so it stays 2.
  uint32_t r = 0;
  for (uint32_t bit = 1u << 15; bit != 0; bit >>= 1)
    if ((r | bit) * (r | bit) <= v) r |= bit;
  // (r + 1/2)^2 = r^2 + r + 1/4, so v rounds up from r^2 + r + 1.
  return v - r * r > r ? r + 1 : r;
}

void Spread() {
  if (gCount == 0) return;
  uint32_t left = 0xFFFFFFFF, top = 0xFFFFFFFF, right = 0, bottom = 0, area = 0;
  for (uint32_t i = 0; i < gCount; ++i) {
    const Box b = BoxOf(gEntries[i].a2);
    area += b.w * b.h;
    left = std::min(left, b.x);
    top = std::min(top, b.y);
    right = std::max(right, b.x + b.w);
    bottom = std::max(bottom, b.y + b.h);
  }
  const uint32_t width = right - left, height = bottom - top;
  const uint32_t boxArea = width * height;
  if (area >= boxArea) return;
  // The first entry's point stands for the whole group's.
  const uint32_t tx = gEntries[0].a4, ty = gEntries[0].a5;
  const bool inside = tx >= left && tx <= right && ty >= top && ty <= bottom;
  if (inside || area < boxArea / 4) {
    const int32_t half = static_cast<int32_t>(RoundedSquareRoot(area) / 2);
    const int32_t ox = static_cast<int32_t>(tx) - half, oy = static_cast<int32_t>(ty) - half, edge = ox + 2 * half;
    int32_t cx = ox, cy = oy, rowHeight = 0;
    for (uint32_t i = 0; i < gCount; ++i) {
      Entry& e = gEntries[i];
      const Box b = BoxOf(e.a2);
      e.a4 = static_cast<uint32_t>(cx);
      e.a5 = static_cast<uint32_t>(cy);
      cx += static_cast<int32_t>(b.w);
      rowHeight = std::max(rowHeight, static_cast<int32_t>(b.h));
      // The test follows the placing, so a row can run past the edge. Nine boxes of 10 by 10 about
      // x 100 have area 900, root 30 and half 15: units stand at 85, 95, 105 and 115, then 125
      // exceeds the edge of 115 and a new row starts.
      if (cx > edge) {
        cx = ox;
        cy += rowHeight;
        rowHeight = 0;
      }
    }
    return;
  }
  const int32_t centreX = static_cast<int32_t>(left + width / 2), centreY = static_cast<int32_t>(top + height / 2);
  for (uint32_t i = 0; i < gCount; ++i) {
    Entry& e = gEntries[i];
    const UnitRecord& u = UnitAt(e.a2);
    // A unit 30 left of the centre goes 30 left of its point; the unsigned sum wraps to the right
    // result for negative offsets.
    e.a4 += static_cast<uint32_t>(u.x - centreX);
    e.a5 += static_cast<uint32_t>(u.y - centreY);
  }
}

}  // namespace

void FormationBegin() { gCount = 0; }

void FormationAdd(uint32_t word, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5) {
  // Entries beyond the list's capacity are dropped.
  if (gCount < gEntries.size()) gEntries[gCount++] = {word, a1, a2, a3, a4, a5};
}

void FormationSend() {
  Spread();
  for (uint32_t i = 0; i < gCount; ++i) {
    const Entry& e = gEntries[i];
    SendCommandQueued(e.word, e.a1, e.a2, e.a3, e.a4, e.a5);
  }
  gCount = 0;
}

uint32_t FormationSize() { return gCount; }
