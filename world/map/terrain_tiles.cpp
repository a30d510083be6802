/*
 * Turns the packed words of the terrain and brush layers into tile numbers by table lookup. The
 * cell functions check the coordinates, read the cell's word, split it into codes and hand these
 * to the offset functions, then add the base of the tile range concerned. The offset functions
 * know nothing of the map and catch codes outside their tables, so no word can index past one.
 * Water also depends on gTerrainPhase, which must be set before a frame's tiles are asked for.
 */
#include "world/map/terrain_tiles.h"

#include "world/map/map_layers.h"

int32_t gTerrainPhase = 0;

namespace {

// Brush codes 1-50: the tile offset of mark 0; marks 1-3 add 10, 200, 210.
constexpr int16_t kBrushBase[51] = {
    0,                                                       // code 0
    23,  24,  25,  26,  42,  43,  44,  45,  46,  47,         // 1-10
    61,  62,  63,  64,  65,  66,  67,  68,  81,  82,         // 11-20
    83,  84,  85,  86,  87,  88,  101, 102, 103, 104,        // 21-30
    105, 106, 107, 108, 121, 122, 123, 124, 125, 126,        // 31-40
    127, 128, 143, 144, 145, 146, 161, 162, 181, 182,        // 41-50
};
// The largest sum, 182 + 210 = 392, stays below the 400 tiles between the brush and composite
// bases; a base above 189 would run into the composite tiles.
constexpr int16_t kBrushMarkStep[4] = {0, 10, 200, 210};

// Transition shapes 0-54 (shape 55 uses tile offset 0 whatever its variant).
constexpr int16_t kTransitionBase[55] = {
    133, 21,  24,  27,  30,  33,  53,  73,  93,  36,  56,  76,  61,  64,  67,  70,  101, 121, 104,
    124, 107, 127, 110, 130, 181, 164, 184, 167, 170, 173, 193, 196, 187, 190, 116, 156, 158, 118,
    78,  58,  198, 38,  0,   3,   6,   9,   12,  15,  18,  40,  43,  161, 46,  49,  80,
};
constexpr int kTransitionFlatShape = 55;

// Composite cells: [e x 41 + k].
constexpr int16_t kCompositeTile[82] = {
    // e = 0
    0, 21, 22, 41, 42, 43, 44, 61, 62, 63, 64, 65, 66, 81, 82, 83, 84, 85, 86, 101, 102, 103, 104, 105, 106, 121,
    122, 123, 124, 125, 126, 141, 142, 143, 144, 145, 146, 163, 164, 165, 166,
    // e = 1
    0, 31, 32, 49, 50, 51, 52, 67, 68, 69, 70, 71, 72, 87, 88, 89, 90, 91, 92, 107, 108, 109, 110, 111, 112, 127,
    128, 129, 130, 131, 132, 147, 148, 149, 150, 151, 152, 167, 168, 169, 170,
};
constexpr int16_t kCompositeBlend[82] = {
    // e = 0: k 0-12, 13-14, 15-18, 19-20, 21-24, 25-26, 27-30, 31-40
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 45, 46, -1, -1, -1, -1, 65, 21, -1, -1, -1, -1, 45, 46, -1,
    -1, -1, -1, 65, 66, 45, 46, 47, 48, 65, 66, 67, 68,
    // e = 1: k 0-16, 17-18, 19-22, 23-24, 25-28, 29-30, 31-40
    -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, 47, 48, -1, -1, -1, -1, 22, 68, -1, -1, -1,
    -1, 47, 48, 45, 46, 47, 48, 67, 68, 65, 66, 67, 68,
};
constexpr int kCompositeE = 2;
constexpr int kCompositeK = 41;

constexpr int kWaterFrameList[10] = {0, 1, 2, 3, 4, 5, 4, 3, 2, 1};

// Tests the layers' full size, not the current map's width and height, so a cell beyond the map's
// edge but inside the arrays is still read.
bool InLayer(int x, int y) { return x >= 0 && x < MAP_MAX_CELLS && y >= 0 && y < MAP_MAX_CELLS; }

}  // namespace

int32_t TerrainPhaseOfTick(uint32_t tick) { return kWaterFrameList[(tick / 4) % 10]; }

int32_t TerrainTileBase(int code) {
  if (code == TERRAIN_CODE_WATER) {
    const int32_t phase = gTerrainPhase >= 0 && gTerrainPhase < TERRAIN_WATER_FRAMES ? gTerrainPhase : 0;
    return TILE_WATER_BASE + phase * TILE_TEXTURES_PER_CODE;
  }
  // Code 7 has no range of its own: 7 x 200 = 1400 is where water frame 1 starts, whatever the
  // phase.
  return (code & 7) * TILE_TEXTURES_PER_CODE;
}

int32_t TerrainVariant(int x, int y) { return (y % 10) * 20 + (x % 20); }

int32_t BrushOffset(int code, int mark) {
  if (code < 0 || code > 50 || mark < 0 || mark > 3) return -1;
  // Code 0 answers 0 and not -1, so BrushTile gives tile 2400 for an empty entry; a caller has to
  // test the code itself to draw nothing.
  if (code == 0) return 0;
  return kBrushBase[code] + kBrushMarkStep[mark];
}

int32_t BrushBlendOffset(int code) {
  if (code == 27 || code == 28) return code - 4;
  if (code == 33 || code == 34) return code - 4;
  if (code >= 35 && code <= 42) return code + 8;
  if (code >= 43 && code <= 46) return code + 22;
  return -1;
}

bool BrushShowsTerrain(int code) {
  return (code >= 6 && code <= 9) || (code >= 13 && code <= 16) || (code >= 47 && code <= 50);
}

int32_t TransitionMaskOffset(int shape, int variant, bool evenColumn) {
  if (shape < 0 || shape > kTransitionFlatShape) shape = 0;
  if (variant < 0 || variant > 1) variant = 0;
  if (shape == kTransitionFlatShape) return 0;
  // Variants lie 200 apart, and even columns take the tile after the odd ones': shape 9, variant 1
  // on an even column gives 36 + 200 + 1 = 237. The highest, 198 + 200 + 1 = 399, is the last tile
  // before the blend masks.
  return kTransitionBase[shape] + 200 * variant + (evenColumn ? 1 : 0);
}

int32_t CompositeOffset(int e, int k) {
  if (e < 0 || e >= kCompositeE || k < 0 || k >= kCompositeK) return -1;
  return kCompositeTile[e * kCompositeK + k];
}

int32_t CompositeBlendOffset(int e, int k) {
  if (e < 0 || e >= kCompositeE || k < 0 || k >= kCompositeK) return -1;
  return kCompositeBlend[e * kCompositeK + k];
}

int32_t TransitionMaskTile(int x, int y) {
  if (!InLayer(x, y)) return TILE_TRANSITION_BASE;
  const uint32_t cell = gMapTerrain[MapCellIndex(x, y)];
  return TILE_TRANSITION_BASE + TransitionMaskOffset(TerrainShape(cell), TerrainVariantBits(cell), x % 2 == 0);
}

int32_t BrushTile(int x, int y, int entry) {
  if (!InLayer(x, y) || entry < 1 || entry > 4) return -1;
  const uint32_t word = gMapBrushes[MapCellIndex(x, y)];
  const int code = BrushEntryCode(word, entry);
  // Only entry 1 is tested for the composite code. Asked for entry 3 or 4 of a composite cell,
  // this still reads its code as an ordinary brush.
  if (entry == 1 && code == BRUSH_CODE_COMPOSITE) {
    const int32_t offset = CompositeOffset(BrushEntryCode(word, 3), BrushEntryCode(word, 4));
    return offset < 0 ? -1 : TILE_COMPOSITE_BASE + offset;
  }
  const int32_t offset = BrushOffset(code, BrushEntryMark(word, entry));
  return offset < 0 ? -1 : TILE_BRUSH_BASE + offset;
}

int32_t BrushBlendTile(int x, int y, int entry) {
  if (!InLayer(x, y) || entry < 1 || entry > 4) return -1;
  const uint32_t word = gMapBrushes[MapCellIndex(x, y)];
  const int code = BrushEntryCode(word, entry);
  int32_t offset;
  if (entry == 1 && code == BRUSH_CODE_COMPOSITE) {
    offset = CompositeBlendOffset(BrushEntryCode(word, 3), BrushEntryCode(word, 4));
  } else {
    // The mark plays no part: a brush's four tiles share one mask.
    offset = BrushBlendOffset(code);
  }
  return offset < 0 ? -1 : TILE_BLEND_BASE + offset;
}
