// The fixed tables of the terrain brush: how a painted terrain changes the
// base and cover of its neighbours, the lattice's eight directions, the
// diamond of points a brush covers, and how the masks of nearby points
// choose a cell's transition piece.
#pragma once

#include <array>
#include <cstdint>

// Terrain codes 0-6: soil, sand, grass, dirty soil, dry grass, tall grass,
// water.
inline constexpr int32_t BRUSH_TERRAIN_CODES = 7;
inline constexpr int32_t BRUSH_TERRAIN_TALL_GRASS = 5;
inline constexpr int32_t BRUSH_TERRAIN_WATER = 6;

struct BrushStep {
  int32_t dx;
  int32_t dy;
};

// Directions 0-7 of the lattice, clockwise from straight up, then the lower
// left ones.
inline constexpr BrushStep kBrushDirections[8] = {{0, -2}, {1, -1},  {2, 0},  {1, 1},
                                                    {-1, -1}, {-2, 0}, {-1, 1}, {0, 2}};

// The terrain a code falls back to when its point stops being uniform.
inline constexpr int32_t kBrushParent[BRUSH_TERRAIN_CODES] = {0, 0, 4, 0, 0, 0, 1};

// [painted code][old base code] and [painted code][old cover code].
inline constexpr int32_t kBrushBaseTransition[7][7] = {
    {0, 0, 0, 0, 0, 0, 0}, {0, 1, 0, 0, 0, 0, 1}, {4, 4, 2, 4, 4, 4, 4}, {0, 0, 0, 3, 0, 0, 0},
    {0, 0, 4, 0, 4, 0, 0}, {0, 0, 0, 0, 0, 5, 0}, {1, 1, 1, 1, 1, 1, 6}};
inline constexpr int32_t kBrushCoverTransition[7][7] = {
    {0, 1, 4, 3, 4, 5, 1}, {1, 1, 4, 3, 4, 5, 6}, {4, 4, 2, 4, 2, 4, 4}, {3, 1, 4, 3, 4, 5, 1},
    {4, 1, 2, 3, 4, 5, 1}, {5, 1, 4, 3, 4, 5, 1}, {1, 6, 1, 1, 1, 1, 6}};

// How far past the brush a painted code reaches, for the check that the
// ground under the brush is high enough.
inline constexpr int32_t kBrushMargin[BRUSH_TERRAIN_CODES] = {2, 3, 4, 3, 3, 0, 4};

// The diamond of lattice offsets: the centre, then rings 1 to 8 of 8r points
// each, every ring starting straight above the centre and going clockwise.
// A brush of size d covers the first (d - 2)^2 entries.
inline constexpr int32_t BRUSH_DIAMOND_SIZE = 289;
constexpr std::array<BrushStep, BRUSH_DIAMOND_SIZE> BuildBrushDiamond() {
  std::array<BrushStep, BRUSH_DIAMOND_SIZE> out{};
  int32_t n = 1;
  for (int32_t r = 1; r <= 8; ++r) {
    int32_t dx = 0, dy = -2 * r;
    for (int32_t k = 0; k < 8 * r; ++k) {
      out[n++] = {dx, dy};
      dx += (k >= 2 * r && k < 6 * r) ? -1 : 1;
      dy += k < 4 * r ? 1 : -1;
    }
  }
  return out;
}

// The configuration (0-47) of a point by its neighbour mask.
extern const uint8_t kBrushConfiguration[256];
// The middle value of an even point's two cells (left, right) and the corner
// values of an odd point's four cells ([upper, lower][left, right]).
extern const uint8_t kBrushMiddleValue[48][2];
extern const uint8_t kBrushCornerValue[48][2][2];

// The transition piece of a cell by its [top][middle][bottom] values.
inline constexpr int32_t BRUSH_PIECE_TOP = 7, BRUSH_PIECE_MIDDLE = 15, BRUSH_PIECE_BOTTOM = 7;
int32_t BrushPieceOf(int32_t top, int32_t middle, int32_t bottom);

// Which window cells the resolution writes, [odd centre][row][column].
extern const uint8_t kBrushResolvedCells[2][4][6];
