/*
 * Carries the map properties between their block and the page, and resets alliances, unit
 * abilities and unit magic in the world state. Loading turns stored values into radio indexes, and
 * saving writes back only indexes within range. The unit resets share one list walk, which checks
 * each link before using it and hands the visitor a unit together with its type record.
 */
#include "landwright/scenario/pages/map_page_fields.h"

#include "platform/records/packed.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

void MapPageLoadFromBlock(const MapPropertiesBlock& b, MapPageFields& f) {
  f.terrain = static_cast<int32_t>(b.tileSet) < MAP_TERRAIN_CHOICES ? static_cast<int32_t>(b.tileSet) : -1;
  // Only the width is compared; the height plays no part in the choice.
  for (int k = 0; k < MAP_SIZE_CHOICES; ++k)
    if (b.width == kMapSizes[k]) f.size = k;
  f.title = std::string(plat::FieldText(b.title));
  f.description = std::string(plat::FieldText(b.description));
  // Compared unsigned before the cast, so a huge mark cannot turn into a negative index.
  f.authorMark = b.mapMark < static_cast<uint32_t>(MAP_MARK_CHOICES) ? static_cast<int32_t>(b.mapMark) : -1;
}

void MapPageSaveToBlock(const MapPageFields& f, MapPropertiesBlock& b) {
  if (f.terrain >= 0 && f.terrain < MAP_TERRAIN_CHOICES) b.tileSet = static_cast<uint32_t>(f.terrain);
  // Every choice is a square map: index 3 sets both sides to 176.
  if (f.size >= 0 && f.size < MAP_SIZE_CHOICES) b.width = b.height = kMapSizes[f.size];
  plat::SetFieldText(b.title, f.title, false);
  plat::SetFieldText(b.description, f.description, false);
  if (f.authorMark >= 0 && f.authorMark < MAP_MARK_CHOICES) b.mapMark = static_cast<uint32_t>(f.authorMark);
}

void MapResetAlliances(PlayerSetupBlock& p) {
  // Slot 3 gets mask 8 in both arrays.
  for (int i = 0; i < PLAYER_SETUP_SLOTS; ++i) p.allianceMask[i] = p.visionMask[i] = 1u << i;
}

namespace {

// Walks a unit list from its head; a link outside the pool, or a list longer
// than the pool (a loop), ends the walk.
template <class Visit>
void WalkUnitList(uint32_t head, Visit visit) {
  uint32_t unit = head;
  for (uint32_t seen = 0; unit != 0 && seen < UNIT_POOL_SLOTS; ++seen) {
    // Links are byte offsets into the pool, so a valid one is a multiple of the record size; 0
    // ends the list.
    if (unit % UNIT_RECORD_SIZE != 0 || unit / UNIT_RECORD_SIZE >= UNIT_POOL_SLOTS) return;
    UnitRecord& u = UnitAt(unit);
    // A unit with an unknown type is passed over, but the walk goes on through its link.
    if (u.type < static_cast<uint32_t>(UNIT_TYPE_COUNT)) visit(u, gUnitTypes[u.type]);
    unit = u.next;
  }
}

template <class Visit>
void WalkPlacedUnits(Visit visit) {
  WalkUnitList(gMapHeaderBlock.unitLive, visit);
  WalkUnitList(gMapHeaderBlock.unitDying, visit);
}

}  // namespace

void MapResetUnitAbilities() {
  WalkPlacedUnits([](UnitRecord& u, const UnitTypeRecord& t) {
    u.stateSave = t.commandFlags;
    // A transformed unit keeps its current abilities; only its saved ones are reset above.
    if ((u.life & LIFE_TRANSFORMED) == 0) u.abilities = t.commandFlags;
  });
}

void MapResetUnitMagic() {
  WalkPlacedUnits([](UnitRecord& u, const UnitTypeRecord& t) { u.magics = t.magicFlags; });
}
