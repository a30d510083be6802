// Resource objects in the object layer: the search for a resource cell near
// a point and the harvest that depletes one.
#pragma once

#include <array>
#include <cstdint>

#include "world/map/map_layers.h"

// Object words of a resource: depletion stage 0-3 (its picture), the amount
// left, and the mark of a cell a gatherer has reserved.
inline constexpr uint32_t OBJECT_STAGE_MASK = 3;
inline constexpr int OBJECT_AMOUNT_SHIFT = 12;
inline constexpr uint32_t OBJECT_AMOUNT_MASK = 0xFFFFu << OBJECT_AMOUNT_SHIFT;
inline constexpr uint32_t OBJECT_RESERVED = 1u << 28;
inline constexpr int32_t ObjectAmount(uint32_t cell) { return static_cast<int32_t>((cell >> OBJECT_AMOUNT_SHIFT) & 0xFFFF); }

// The 121 cells around a cell in rings of growing distance 0-5, each ring's
// cells in row order (top row first, left to right).
inline constexpr int RESOURCE_SEARCH_CELLS = 121;
struct CellOffset {
  int8_t dx, dy;
};
constexpr std::array<CellOffset, RESOURCE_SEARCH_CELLS> MakeResourceSearchRing() {
  std::array<CellOffset, RESOURCE_SEARCH_CELLS> ring{};
  int n = 0;
  for (int r = 0; r <= 5; ++r)
    for (int dy = -r; dy <= r; ++dy)
      for (int dx = -r; dx <= r; ++dx)
        if (dx == r || dx == -r || dy == r || dy == -r) ring[n++] = {static_cast<int8_t>(dx), static_cast<int8_t>(dy)};
  return ring;
}
inline constexpr std::array<CellOffset, RESOURCE_SEARCH_CELLS> kResourceSearchRing = MakeResourceSearchRing();

// The origin of the first ring cell around p's cell that lies on the map and
// holds a resource object; false when none does.
bool FindResourceCell(MapPoint p, MapPoint* found);
// The same, for the left (or only) cell of a resource no gatherer holds.
bool FindFreeResourceCell(MapPoint p, MapPoint* found);

// Takes up to `wanted` from the resource on `cell` (cell index) and returns
// what it took. Enough left: the amount falls and the stage follows it (0 from
// 1,500 left, 1 from 1,000, 2 from 500, else 3). Too little: the object is
// gone, with the right-hand cell of a two-cell object.
int32_t TakeFromResourceCell(uint32_t cell, int32_t wanted);
