// The map's properties ("P_MAP" of maps and saved games, 368 bytes): title,
// description, tile set, size in cells and the map mark.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

inline constexpr int MAP_TITLE_SIZE = 32;
inline constexpr int MAP_DESCRIPTION_SIZE = 320;

struct FEN_PACKED MapPropertiesBlock {
  char title[MAP_TITLE_SIZE];              // NUL-terminated
  char description[MAP_DESCRIPTION_SIZE];  // NUL-terminated
  uint32_t tileSet;                        // tile set number, 0-5
  int32_t width;                           // cells, 1-256
  int32_t height;                          // cells, 1-256
  uint32_t mapMark;
};
FEN_RECORD_SIZE(MapPropertiesBlock, 368);
FEN_RECORD_OFFSET(MapPropertiesBlock, description, 32);
FEN_RECORD_OFFSET(MapPropertiesBlock, tileSet, 0x160);
FEN_RECORD_OFFSET(MapPropertiesBlock, width, 0x164);
FEN_RECORD_OFFSET(MapPropertiesBlock, height, 0x168);
FEN_RECORD_OFFSET(MapPropertiesBlock, mapMark, 0x16C);

// The properties of the map in play.
extern MapPropertiesBlock gMapProperties;
