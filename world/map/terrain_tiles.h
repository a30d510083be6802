// Which tile of the loaded tile set a cell draws. A tile set is a row of
// 32 x 32 tiles numbered as follows (tile = base + offset):
//
//   0 .. 1199     textures of terrain codes 0-5, 200 each, code c at c x 200
//   1200 .. 2399  water (code 6): six animation frames of 200 textures
//   2400 ..       brush tiles            2800 ..  composite-cell tiles
//   3000 ..       transition masks       3400 ..  brush blend masks
//
// The highest number any cell word can reach is 3468, so a tile set of fewer
// than 3,469 tiles is refused at load. Codes a cell word can hold but the
// tables do not define draw as a fallback, whatever a map file says: a
// transition shape of 56-63 or a variant of 2-3 as 0, a brush code of 51-62
// (and 63 outside entry 1) as no brush, a composite cell with entry 3 above 1
// or entry 4 above 40 as no composite. The layers themselves are never
// rewritten for it.
#pragma once

#include <cstdint>

inline constexpr int32_t TILE_SIDE = 32;
inline constexpr int32_t TILE_PIXELS = TILE_SIDE * TILE_SIDE;
inline constexpr int32_t TILE_BYTES = TILE_PIXELS * 2;  // 16-bit pixels
inline constexpr int32_t TILE_TEXTURES_PER_CODE = 200;
inline constexpr int32_t TILE_WATER_BASE = 1200;
inline constexpr int32_t TILE_BRUSH_BASE = 2400;
inline constexpr int32_t TILE_COMPOSITE_BASE = 2800;
inline constexpr int32_t TILE_TRANSITION_BASE = 3000;
inline constexpr int32_t TILE_BLEND_BASE = 3400;
inline constexpr int32_t TILESET_MIN_TILES = 3469;
inline constexpr int32_t TERRAIN_WATER_FRAMES = 6;

// Brush entries of a brush-layer word, numbered 1-4 (bits 0-7 .. 24-31):
// a 6-bit code and a 2-bit mark. Code 63 in entry 1 makes a composite cell,
// whose tiles entries 3 and 4 choose.
inline constexpr int BRUSH_CODE_COMPOSITE = 63;
inline constexpr int BrushEntryCode(uint32_t word, int entry) { return (word >> (8 * (entry - 1))) & 63; }
inline constexpr int BrushEntryMark(uint32_t word, int entry) { return (word >> (8 * (entry - 1) + 6)) & 3; }

// The water frame (0-5) the renderer sets at the start of every frame, from
// TerrainPhaseOfTick; terrain code 6 draws it.
extern int32_t gTerrainPhase;

// Entry (tick / 4) mod 10 of 0, 1, 2, 3, 4, 5, 4, 3, 2, 1: the water frame
// runs up and back, one step every 4 ticks.
int32_t TerrainPhaseOfTick(uint32_t tick);

// The first texture tile of terrain code 0-7: code x 200, water (6) at
// 1200 + gTerrainPhase x 200 (a phase outside 0-5 shows frame 0).
int32_t TerrainTileBase(int code);
// Which of a code's 200 textures cell (x, y) shows: (y mod 10) x 20 + (x mod 20).
int32_t TerrainVariant(int x, int y);
// The mask tile of transition cell (x, y).
int32_t TransitionMaskTile(int x, int y);
// The tile of brush entry 1-4 of cell (x, y), and the mask it is blended
// through, or -1 for none. Entry 1 of a composite cell gives the composite
// tile and its blend mask.
int32_t BrushTile(int x, int y, int entry);
int32_t BrushBlendTile(int x, int y, int entry);

// The offset tables behind those, by code; -1 where a code has none.
// Brush code 1-50 with mark 0-3 (code 0: offset 0).
int32_t BrushOffset(int code, int mark);
// Blend mask offset of a brush code.
int32_t BrushBlendOffset(int code);
// Whether a brush code's magenta pixels show terrain code 5.
bool BrushShowsTerrain(int code);
// Transition shape 0-63, variant 0-3 (fallbacks applied), on an even or odd
// cell column.
int32_t TransitionMaskOffset(int shape, int variant, bool evenColumn);
// Composite tile and blend mask offsets of entry 3's code e and entry 4's code k.
int32_t CompositeOffset(int e, int k);
int32_t CompositeBlendOffset(int e, int k);
