// The ground of a sample map: a terrain code for every cell from patches of
// value noise, water in the lake, the river and the ponds, open grass around
// every start, then transition cells where codes meet.
//
// Where two codes meet, the cell of the lower-ranked code becomes a
// transition cell: its three terrain pairs hold (its own code, the
// neighbour's), and its transition shape is the one whose mask, as the
// loaded tile set draws it, weighs the neighbour's code most towards that
// neighbour. The mask tile a cell draws depends on its column's parity, so
// the shape is chosen for even and odd columns apart.
#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <stdexcept>
#include <vector>

#include "content/builder/map_layout.h"
#include "world/map/map_layers.h"
#include "world/map/terrain_tiles.h"
#include "world/map/tileset.h"
#include "world/terrain_edit/brush_cells.h"

namespace content {
namespace {
constexpr int kCells = kSampleMapCells;
}  // namespace

uint32_t MapHash(int32_t x, int32_t y, uint32_t salt) {
  uint32_t h = static_cast<uint32_t>(x) * 0x8DA6B343u ^ static_cast<uint32_t>(y) * 0xD8163841u ^ salt * 0xCB1AB31Fu;
  h ^= h >> 15;
  h *= 0x2C1B3C6Du;
  h ^= h >> 12;
  h *= 0x297A2D39u;
  return h ^ (h >> 15);
}

int32_t TowardMiddle(int32_t from) { return from < kCells / 2 - 20 ? 1 : from > kCells / 2 + 20 ? -1 : 0; }

CellPoint StartAreaCentre(CellPoint start) { return {start.x + 2, start.y + 1}; }

CellPoint PondCentre(CellPoint start) {
  const CellPoint c = StartAreaCentre(start);
  const int dx = TowardMiddle(c.x), dy = TowardMiddle(c.y);
  const int reach = dx != 0 && dy != 0 ? 7 : 9;
  return {c.x + reach * dx, c.y + reach * dy};
}

namespace {

// The terrain codes as the tile set draws them (the editor's names: soil,
// sand, grass, ...).
constexpr int kEarth = 0, kSand = 1, kGrass = 2, kStony = 3, kRock = 4, kDarkGrass = 5;
constexpr int kWater = TERRAIN_CODE_WATER;

// Which side of a border becomes the transition cell: the lower rank.
constexpr int kRank[7] = {/*earth*/ 1, /*sand*/ 2, /*grass*/ 6, /*stony*/ 3, /*rock*/ 4, /*dark grass*/ 5, /*water*/ 0};

// The eight directions, clockwise from up.
constexpr int kDir[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};

// Value noise: a lattice of hashed values every `step` cells, blended
// bilinearly; 0-255.
int Noise(int x, int y, uint32_t salt, int step) {
  const int gx = x / step, gy = y / step, fx = x % step, fy = y % step;
  const auto v = [&](int i, int j) { return static_cast<int>(MapHash(gx + i, gy + j, salt) & 255); };
  const int sum = v(0, 0) * (step - fx) * (step - fy) + v(1, 0) * fx * (step - fy) + v(0, 1) * (step - fx) * fy +
                  v(1, 1) * fx * fy;
  return sum / (step * step);
}

int PatchCode(int x, int y, uint32_t seed) {
  const int rough = Noise(x, y, seed + 2, 16);
  if (rough > 196) return kRock;
  if (rough > 180) return kStony;
  const int n = (2 * Noise(x, y, seed, 32) + Noise(x, y, seed + 1, 8)) / 3;
  if (n < 92) return kEarth;
  if (n < 150) return kGrass;
  if (n < 178) return kDarkGrass;
  return kSand;
}

int Dist2(int x, int y, int cx, int cy) { return (x - cx) * (x - cx) + (y - cy) * (y - cy); }

// A wobble of -4 .. 3 cells that makes round shores uneven.
int Wobble(int x, int y, uint32_t seed) { return (Noise(x, y, seed + 3, 8) - 128) / 32; }


bool InStartArea(const MapLayout& layout, int x, int y) {
  for (const CellPoint& s : layout.starts) {
    const CellPoint c = StartAreaCentre(s);
    if (Dist2(x, y, c.x, c.y) <= kStartAreaRadius * kStartAreaRadius) return true;
  }
  return false;
}


bool IsWater(const MapLayout& layout, int x, int y) {
  const uint32_t seed = layout.seed;
  const int r = layout.lakeRadius + Wobble(x, y, seed);
  if (layout.lakeRadius > 0 && Dist2(x, y, kCells / 2, kCells / 2) <= r * r) return true;
  if (layout.river) {
    const int centre = kCells / 2 + (Noise(y, 0, seed + 4, 32) - 128) / 8;
    const bool ford = (y >= 60 && y <= 66) || (y >= 188 && y <= 194);
    if (!ford && std::abs(x - centre) <= 3) return true;
  }
  if (layout.ponds) {
    for (const CellPoint& s : layout.starts) {
      const CellPoint p = PondCentre(s);
      if (Dist2(x, y, p.x, p.y) <= 9) return true;
    }
  }
  return false;
}

// The (shape, variant) a transition cell towards direction d takes, on even
// and odd columns, chosen from the mask tiles as they are drawn: the masks
// whose weight grows most along d, the most even-handed of them first.
struct ShapeChoice {
  int shape = 0;
  int variant = 0;
};

// A mask pixel's weight by the pair it selects: green, then red, then blue.
int MaskWeight(uint16_t p) {
  if ((p >> 5 & 63) != 0) return (p >> 5 & 63) >> 1;
  if ((p >> 11) != 0) return p >> 11;
  return p & 31;
}

std::array<std::array<ShapeChoice, 2>, 8> ChooseShapes() {
  constexpr int kShapes = 55;  // shape 55 draws mask 0 whatever the variant
  std::array<std::array<ShapeChoice, 2>, 8> chosen{};
  for (int parity = 0; parity < 2; ++parity) {
    for (int d = 0; d < 8; ++d) {
      int64_t best = std::numeric_limits<int64_t>::min();
      for (int shape = 0; shape < kShapes; ++shape) {
        for (int variant = 0; variant < 2; ++variant) {
          const uint16_t* mask = TilesetTile(TILE_TRANSITION_BASE + TransitionMaskOffset(shape, variant, parity == 0));
          if (mask == nullptr) throw std::runtime_error("the tile set has no transition masks");
          int64_t gx = 0, gy = 0, sum = 0;
          for (int y = 0; y < TILE_SIDE; ++y)
            for (int x = 0; x < TILE_SIDE; ++x) {
              const int q = MaskWeight(mask[y * TILE_SIDE + x]);
              gx += q * (2 * x - 31);
              gy += q * (2 * y - 31);
              sum += q;
            }
          // Straight directions weigh 10, diagonals 7 (about 10 / sqrt 2).
          const int64_t along = (gx * kDir[d][0] + gy * kDir[d][1]) * (kDir[d][0] != 0 && kDir[d][1] != 0 ? 7 : 10);
          const int64_t uneven = std::abs(sum - 16 * TILE_PIXELS);
          const int64_t score = along * 4 - uneven * 10;
          if (score > best) {
            best = score;
            chosen[d][parity] = {shape, variant};
          }
        }
      }
    }
  }
  return chosen;
}

uint32_t Pairs(int low, int high) {
  const uint32_t l = static_cast<uint32_t>(low), h = static_cast<uint32_t>(high);
  return l | h << 3 | l << 6 | h << 9 | l << 12 | h << 15;
}

}  // namespace

void DrawMapGround(const MapLayout& layout) {
  std::vector<int> codes(kCells * kCells);
  for (int y = 0; y < kCells; ++y) {
    for (int x = 0; x < kCells; ++x) {
      int code = PatchCode(x, y, layout.seed);
      if (IsWater(layout, x, y)) code = kWater;
      else if (InStartArea(layout, x, y)) code = kGrass;
      codes[y * kCells + x] = code;
    }
  }
  const auto shapes = ChooseShapes();
  for (int y = 0; y < kCells; ++y) {
    for (int x = 0; x < kCells; ++x) {
      const int own = codes[y * kCells + x];
      // The neighbour code of the highest rank above this cell's, and the
      // sum of the straight directions in which it lies; a code met only
      // across a corner takes that corner.
      int high = -1, sx = 0, sy = 0, corner = -1;
      for (int d = 0; d < 8; ++d) {
        const int nx = x + kDir[d][0], ny = y + kDir[d][1];
        if (nx < 0 || ny < 0 || nx >= kCells || ny >= kCells) continue;
        const int other = codes[ny * kCells + nx];
        if (kRank[other] <= kRank[own]) continue;
        if (high < 0 || kRank[other] > kRank[high]) {
          high = other;
          sx = sy = 0;
          corner = -1;
        }
        if (other != high) continue;
        if (d % 2 == 0) sx += kDir[d][0], sy += kDir[d][1];
        else if (corner < 0) corner = d;
      }
      uint32_t& cell = gMapTerrain[MapCellIndex(x, y)];
      if (high < 0) {
        cell = Pairs(own, own);
      } else {
        int dir = corner, best = std::numeric_limits<int>::min();
        if (sx != 0 || sy != 0) {
          for (int d = 0; d < 8; ++d) {
            const int along = (sx * kDir[d][0] + sy * kDir[d][1]) * (d % 2 != 0 ? 7 : 10);
            if (along > best) best = along, dir = d;
          }
        } else if (dir < 0) {
          // Straight neighbours on opposite sides: the first of them.
          for (int d = 0; d < 8 && dir < 0; d += 2) {
            const int nx = x + kDir[d][0], ny = y + kDir[d][1];
            if (nx >= 0 && ny >= 0 && nx < kCells && ny < kCells && codes[ny * kCells + nx] == high) dir = d;
          }
        }
        const ShapeChoice c = shapes[dir][x % 2 == 0 ? 0 : 1];
        cell = Pairs(own, high) | static_cast<uint32_t>(c.shape) << 18 | static_cast<uint32_t>(c.variant) << 24;
      }
      // Water anywhere in the cell makes it water for units; the rest is
      // open land that can be built on.
      const bool water = CellHasWater(x, y);
      MapSetGroundPassable(x, y, !water);
      MapSetWaterPassable(x, y, water);
      MapSetBuildable(x, y, !water);
      MapSetHeight(x, y, 0);
    }
  }
}

}  // namespace content
