// The Map page's values and their block: terrain set, map size, title,
// description and author mark; and the three buttons that reset, at once,
// the players' alliances and the placed units' abilities and magic.
#pragma once

#include <cstdint>
#include <string>

#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"

inline constexpr int MAP_SIZE_CHOICES = 6;
inline constexpr int32_t kMapSizes[MAP_SIZE_CHOICES] = {64, 96, 128, 176, 208, 256};
inline constexpr int MAP_TERRAIN_CHOICES = 6;
inline constexpr int MAP_MARK_CHOICES = 6;

// Radio indexes are -1 while no button is chosen.
struct MapPageFields {
  int32_t terrain = -1;
  int32_t size = -1;
  std::string title;
  std::string description;
  int32_t authorMark = -1;
};

// A width that is none of the six sizes leaves `size` as it was; a mark
// outside 0-5 shows no choice.
void MapPageLoadFromBlock(const MapPropertiesBlock& block, MapPageFields& fields);
// Radio groups showing no choice keep the stored value; the texts fill their
// fields, a text as long as its field without a terminator.
void MapPageSaveToBlock(const MapPageFields& fields, MapPropertiesBlock& block);

// Every one of the 20 slots allied with and seeing only itself.
void MapResetAlliances(PlayerSetupBlock& players);
// The live units, then the dying ones: the saved ability bits take their
// type's default, and so do the current ones unless the unit is transformed.
void MapResetUnitAbilities();
// The same two lists: the usable magic takes the type's default.
void MapResetUnitMagic();
