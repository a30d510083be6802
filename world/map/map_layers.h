// The map's four layers of 32-bit cell words, 256 x 256 each, row-major (cell
// (x, y) at word y x 256 + x) whatever the map's size, stored whole as map
// members: terrain ("MAP1"), brushes ("MAP2"), objects ("MAP3") and the
// objects as the local player last saw them ("FOGMAP3").
#pragma once

#include <cstdint>

inline constexpr int MAP_MAX_CELLS = 256;
inline constexpr int MAP_LAYER_WORDS = MAP_MAX_CELLS * MAP_MAX_CELLS;
inline constexpr int MAP_LAYER_BYTES = MAP_LAYER_WORDS * 4;  // 262,144
inline constexpr int MAP_CELL_PIXELS = 32;

extern uint32_t gMapTerrain[MAP_LAYER_WORDS];      // layer 1
extern uint32_t gMapBrushes[MAP_LAYER_WORDS];      // layer 2
extern uint32_t gMapObjects[MAP_LAYER_WORDS];      // layer 3
extern uint32_t gMapSeenObjects[MAP_LAYER_WORDS];  // layer 0

// A point of the map in pixels.
struct MapPoint {
  int32_t x;
  int32_t y;
};

inline constexpr int MapCellIndex(int x, int y) { return y * MAP_MAX_CELLS + x; }

// Terrain words: three pairs of 3-bit terrain codes (a pair is plain when its
// codes agree), a transition shape and variant, a height and three flags.
inline constexpr uint32_t TERRAIN_GROUND_PASSABLE = 1u << 29;
inline constexpr uint32_t TERRAIN_WATER_PASSABLE = 1u << 30;
inline constexpr uint32_t TERRAIN_BUILDABLE = 1u << 31;
inline constexpr int TERRAIN_CODE_WATER = 6;

inline constexpr int TerrainCode(uint32_t cell, int i) { return (cell >> (3 * i)) & 7; }  // i 0-5
inline constexpr int TerrainShape(uint32_t cell) { return (cell >> 18) & 63; }
inline constexpr int TerrainVariantBits(uint32_t cell) { return (cell >> 24) & 3; }
inline constexpr int TerrainHeight(uint32_t cell) { return (cell >> 26) & 7; }
inline constexpr bool TerrainIsPlain(uint32_t cell) {
  return TerrainCode(cell, 0) == TerrainCode(cell, 1) && TerrainCode(cell, 2) == TerrainCode(cell, 3) &&
         TerrainCode(cell, 4) == TerrainCode(cell, 5);
}

// Object words: the object number within its group, its kind (0 none,
// 1 a resource, 3 a decoration), the right-cell mark of a two-cell object and
// the animation toggle.
inline constexpr uint32_t OBJECT_RIGHT_CELL = 1u << 11;
inline constexpr uint32_t OBJECT_ANIMATION_TOGGLE = 1u << 29;
inline constexpr int OBJECT_KIND_RESOURCE = 1;
inline constexpr int OBJECT_KIND_DECORATION = 3;
inline constexpr int ObjectNumber(uint32_t cell) { return cell & 0xFF; }
inline constexpr int ObjectKind(uint32_t cell) { return (cell >> 8) & 7; }

// Every layer cleared (a new map, tests).
void MapLayersClear();
