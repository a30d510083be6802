/*
 * Finds resource cells near a point and takes amounts from them, working directly on the object
 * layer. Both searches walk the same ring table from the centre outwards and differ only in the
 * test a resource word must pass.
 */
#include "world/map/resource_cells.h"

#include "world/map/cell_passable.h"
#include "world/state/map_properties_block.h"

namespace {

// Bits 28 and up, the reserved mark among them, outlive the removal of the object.
constexpr uint32_t kObjectBitsOfResource = (1u << 28) - 1;  // bits 0-27

template <class Accept>
bool Search(MapPoint p, MapPoint* found, Accept accept) {
  // The shift rounds down, so pixel -1 gives cell -1, not cell 0.
  const int32_t cx = p.x >> 5, cy = p.y >> 5;
  for (const CellOffset& o : kResourceSearchRing) {
    const int32_t x = cx + o.dx, y = cy + o.dy;
    if (!MapInBounds(x, y)) continue;
    const uint32_t word = gMapObjects[MapCellIndex(x, y)];
    if (ObjectKind(word) == OBJECT_KIND_RESOURCE && accept(word)) {
      *found = {x * MAP_CELL_PIXELS, y * MAP_CELL_PIXELS};
      return true;
    }
  }
  return false;
}

}  // namespace

bool FindResourceCell(MapPoint p, MapPoint* found) {
  return Search(p, found, [](uint32_t) { return true; });
}

bool FindFreeResourceCell(MapPoint p, MapPoint* found) {
  return Search(p, found, [](uint32_t word) { return !(word & (OBJECT_RIGHT_CELL | OBJECT_RESERVED)); });
}

int32_t TakeFromResourceCell(uint32_t cell, int32_t wanted) {
  if (cell >= static_cast<uint32_t>(MAP_LAYER_WORDS)) return 0;
  if (wanted < 0) wanted = 0;
  uint32_t& word = gMapObjects[cell];
  const int32_t amount = ObjectAmount(word);
  // Taking exactly what is left keeps the object, with amount 0 and stage 3; the next take of 1 or
  // more removes it and returns 0.
  if (amount >= wanted) {
    const int32_t left = amount - wanted;
    const uint32_t stage = left >= 1500 ? 0 : left >= 1000 ? 1 : left >= 500 ? 2 : 3;
    word = (word & ~(OBJECT_AMOUNT_MASK | OBJECT_STAGE_MASK)) | (static_cast<uint32_t>(left) << OBJECT_AMOUNT_SHIFT) |
           stage;
    return wanted;
  }
  word &= ~kObjectBitsOfResource;
  // The right-hand cell goes with it only when it lies on the map and is
  // marked as this object's second cell.
  const int32_t x = static_cast<int32_t>(cell % MAP_MAX_CELLS);
  if (x + 1 < gMapProperties.width && (gMapObjects[cell + 1] & OBJECT_RIGHT_CELL))
    gMapObjects[cell + 1] &= ~kObjectBitsOfResource;
  return amount;
}
