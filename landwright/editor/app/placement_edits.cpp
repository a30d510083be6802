/*
 * Reads and writes amounts in the map's object words and in the map object pool. A berry amount
 * shares its cell's word with other bits, so writes replace only the amount and stage fields.
 * Cells off the map and invalid object offsets are ignored or give a fallback value.
 */
#include "landwright/editor/app/placement_edits.h"

#include <algorithm>

#include "landwright/editor/app/map_placing.h"
#include "world/map/map_layers.h"
#include "world/map_objects/map_object_pool.h"

namespace {

constexpr uint32_t kStageMask = 3;

// Clears both fields before filling them, so no old bits survive. Amount 5 is stored as 5 << 12 =
// 0x5000, with its stage in the low two bits. The amount is not limited here; callers do that
// first.
uint32_t WithAmount(uint32_t word, int32_t amount) {
  const auto a = static_cast<uint32_t>(amount);
  return (word & ~(OBJECT_AMOUNT_MASK | kStageMask)) | (a << 12 & OBJECT_AMOUNT_MASK) |
         static_cast<uint32_t>(BerryStage(amount));
}

}  // namespace

int32_t BerryLeftCell(int32_t cx, int32_t cy) {
  if (!CellOnMap(cx, cy)) return cx;
  return gMapObjects[MapCellIndex(cx, cy)] & OBJECT_BERRY_RIGHT ? cx - 1 : cx;
}

int32_t BerryAmountAt(int32_t cx, int32_t cy) {
  if (!CellOnMap(cx, cy)) return 0;
  return static_cast<int32_t>((gMapObjects[MapCellIndex(cx, cy)] & OBJECT_AMOUNT_MASK) >> 12);
}

int32_t BerryAmountLimited(int64_t amount) {
  return static_cast<int32_t>(std::clamp<int64_t>(amount, kBerryAmountMin, kBerryAmountMax));
}

void BerrySetAmount(int32_t cx, int32_t cy, int32_t amount) {
  if (!CellOnMap(cx, cy)) return;
  uint32_t& word = gMapObjects[MapCellIndex(cx, cy)];
  word = WithAmount(word, amount);
}

void BerrySetAllAmounts(int32_t amount) {
  for (int32_t i = 0; i < MAP_LAYER_WORDS; ++i) {
    uint32_t& word = gMapObjects[i];
    // Right-hand cells are skipped because the amount belongs to the left cell.
    if (ObjectKind(word) == OBJECT_KIND_RESOURCE && !(word & OBJECT_BERRY_RIGHT)) word = WithAmount(word, amount);
  }
}

int32_t ItemAmountOf(uint32_t object) {
  if (!MapObjectOffsetValid(object)) return kItemAmountMin;
  return std::clamp(MapObjectAt(object).amount, kItemAmountMin, kItemAmountMax);
}

void ItemSetAmount(uint32_t object, int64_t amount) {
  if (!MapObjectOffsetValid(object)) return;
  MapObject& o = MapObjectAt(object);
  o.amount = static_cast<int32_t>(std::clamp<int64_t>(amount, kItemAmountMin, kItemAmountMax));
  // Each comparison adds 0 or 1 to the item number: 1,200 gives 1 + 1 + 1 + 0 = 3.
  o.item = 1 + (o.amount >= 500) + (o.amount >= 1000) + (o.amount >= 2500);
}
