// The sight marking against a plain cell-by-cell walk of the rays, over
// random worlds: maps of every size, hills and plateaus, centres on the
// edges, every radius from none to past the map, every kind of mask, and
// grids that already hold bits. Every word of the three grids and of the
// remembered object layer must come out the same.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "world/fog/fog_grids.h"
#include "world/fog/fog_of_war.h"
#include "world/map/map_layers.h"
#include "world/state/map_properties_block.h"
#include "world/testing/empty_world.h"

namespace {

// The rays as plainly as they can be told: each cell of a ray is tested for
// its height, then for its distance, then marked, and the next cell is
// tested for the map's bounds.
class ReferenceSight {
 public:
  explicit ReferenceSight(const FogSight& s)
      : s_(s), width_(std::clamp(gMapProperties.width, 0, MAP_MAX_CELLS)),
        rows_(std::clamp(gMapProperties.height, 0, MAP_MAX_CELLS)), height_(std::clamp(s.height, 0, 7)) {}

  void Run() {
    if (!Inside(s_.cellX, s_.cellY)) return;
    Straight(s_.cellX, s_.cellY, 0, -1);
    Diagonal(1, -1);
    Straight(s_.cellX, s_.cellY, 1, 0);
    Diagonal(1, 1);
    Straight(s_.cellX, s_.cellY, 0, 1);
    Diagonal(-1, 1);
    Straight(s_.cellX, s_.cellY, -1, 0);
    Diagonal(-1, -1);
  }

 private:
  bool Inside(int32_t x, int32_t y) const { return x >= 0 && y >= 0 && x < width_ && y < rows_; }

  // Whether the ray goes on past the cell.
  bool Visit(int32_t x, int32_t y) const {
    const int i = MapCellIndex(x, y);
    if (TerrainHeight(gMapTerrain[i]) > height_) return false;
    const int32_t dx = std::abs(x - s_.cellX), dy = std::abs(y - s_.cellY);
    if (std::max(dx, dy) + std::min(dx, dy) / 2 >= s_.radius) {
      gFogGrid1[i] |= s_.mask1 & FOG_EXPLORED;
      return false;
    }
    gFogGrid3[i] |= s_.mask3;
    gFogGrid1[i] |= s_.mask1;
    if (s_.mask1 & FOG_VISIBLE) {
      gMapSeenObjects[i] = gMapObjects[i];
      gFogGrid2[i] = (gFogGrid1[i] & ~FOG_DETECTION) | (gFogGrid2[i] & FOG_DETECTION);
    }
    return true;
  }

  void Straight(int32_t x, int32_t y, int32_t sx, int32_t sy) const {
    while (Visit(x, y)) {
      x += sx, y += sy;
      if (!Inside(x, y)) return;
    }
  }

  void Diagonal(int32_t sx, int32_t sy) const {
    int32_t x = s_.cellX, y = s_.cellY;
    while (Visit(x, y)) {
      const int32_t nx = x + sx, ny = y + sy;
      if (!Inside(nx, ny)) return;
      if (Inside(nx, ny + sy)) Straight(nx, ny + sy, 0, sy);
      if (Inside(nx + sx, ny)) Straight(nx + sx, ny, sx, 0);
      x = nx, y = ny;
    }
  }

  FogSight s_;
  int32_t width_, rows_, height_;
};

// The words sight passes read and write, saved and put back whole.
struct Words {
  uint32_t grids[4][MAP_LAYER_WORDS];
  static constexpr uint32_t* kLive[4] = {gFogGrid1, gFogGrid2, gFogGrid3, gMapSeenObjects};
  void Take() {
    for (int g = 0; g < 4; ++g) std::memcpy(grids[g], kLive[g], sizeof grids[g]);
  }
  void Put() const {
    for (int g = 0; g < 4; ++g) std::memcpy(kLive[g], grids[g], sizeof grids[g]);
  }
};

// The first word where the live state differs from a saved one, as
// "grid n at (x, y): ours vs reference"; empty when none does.
std::string FirstDifference(const Words& ref) {
  for (int g = 0; g < 4; ++g) {
    if (std::memcmp(Words::kLive[g], ref.grids[g], sizeof ref.grids[g]) == 0) continue;
    for (int i = 0; i < MAP_LAYER_WORDS; ++i)
      if (Words::kLive[g][i] != ref.grids[g][i])
        return testing::PrintToString(g + 1) + " at (" + testing::PrintToString(i % MAP_MAX_CELLS) + ", " +
               testing::PrintToString(i / MAP_MAX_CELLS) + "): " + testing::PrintToString(Words::kLive[g][i]) +
               " vs " + testing::PrintToString(ref.grids[g][i]);
  }
  return "";
}

class Random {
 public:
  explicit Random(uint32_t seed) : s_(seed) {}
  uint32_t Next() {
    s_ ^= s_ << 13, s_ ^= s_ >> 17, s_ ^= s_ << 5;
    return s_;
  }
  int32_t Below(int32_t n) { return static_cast<int32_t>(Next() % static_cast<uint32_t>(n)); }

 private:
  uint32_t s_;
};

// Ground at `base` with rectangles raised or lowered to other heights, some
// of them single cells.
void RandomTerrain(Random& r) {
  const uint32_t base = static_cast<uint32_t>(r.Below(8));
  for (int i = 0; i < MAP_LAYER_WORDS; ++i) gMapTerrain[i] = (r.Next() & ~(7u << 26)) | base << 26;
  for (int n = r.Below(40); n > 0; --n) {
    const int32_t x0 = r.Below(MAP_MAX_CELLS), y0 = r.Below(MAP_MAX_CELLS);
    const int32_t w = 1 + r.Below(r.Below(2) ? 3 : 30), h = 1 + r.Below(r.Below(2) ? 3 : 30);
    const uint32_t height = static_cast<uint32_t>(r.Below(8));
    for (int32_t y = y0; y < std::min(y0 + h, MAP_MAX_CELLS); ++y)
      for (int32_t x = x0; x < std::min(x0 + w, MAP_MAX_CELLS); ++x) {
        uint32_t& word = gMapTerrain[MapCellIndex(x, y)];
        word = (word & ~(7u << 26)) | height << 26;
      }
  }
}

void RandomWords(Random& r, uint32_t* words, uint32_t keep) {
  for (int i = 0; i < MAP_LAYER_WORDS; ++i) words[i] = r.Next() & keep;
}

FogSight RandomSight(Random& r) {
  const int32_t radii[] = {-3, 0, 1, 2, 3, 4, 5, 7, 8, 9, 12, 16, 31, 64, 200, 400, 100000};
  const int32_t width = std::max(gMapProperties.width, 1), rows = std::max(gMapProperties.height, 1);
  FogSight s{};
  // Mostly on the map and often near its edges; now and then off it.
  const int32_t edge = r.Below(4);
  s.cellX = edge == 0 ? r.Below(3) : edge == 1 ? width - 1 - r.Below(3) : r.Below(width + 2) - 1;
  s.cellY = r.Below(2) ? r.Below(3) * (r.Below(2) ? 1 : -1) + (r.Below(2) ? 0 : rows - 1) : r.Below(rows);
  s.radius = radii[r.Below(sizeof radii / sizeof radii[0])];
  const int32_t inside = s.cellX >= 0 && s.cellY >= 0 && s.cellX < MAP_MAX_CELLS && s.cellY < MAP_MAX_CELLS;
  // The viewer's own ground, the top, or any height, below 0 and above 7 too.
  const int32_t how = r.Below(4);
  s.height = how == 0 || !inside ? r.Below(12) - 2 : how == 1 ? 7 : TerrainHeight(gMapTerrain[MapCellIndex(s.cellX, s.cellY)]);
  const uint32_t detection = (r.Next() & 0x1FF) << FOG_DETECTION_SHIFT;
  const uint32_t masks1[] = {0, detection, detection | FOG_VISIBLE | FOG_EXPLORED, FOG_VISIBLE | FOG_EXPLORED,
                             FOG_EXPLORED, detection | FOG_EXPLORED, r.Next()};
  s.mask1 = masks1[r.Below(sizeof masks1 / sizeof masks1[0])];
  s.mask3 = r.Below(8) ? 0x10001u << r.Below(9) : r.Next();
  return s;
}

TEST(FogSightReferenceTest, EveryPassMarksTheSameWordsAsAPlainWalkOfTheRays) {
  Random r(20261215);
  const auto before = std::make_unique<Words>(), ref = std::make_unique<Words>();
  for (int world = 0; world < 40; ++world) {
    EmptyWorld(1, 1);
    const int32_t sizes[] = {1, 2, 5, 17, 64, 255, 256};
    gMapProperties.width = r.Below(3) ? sizes[r.Below(7)] : 1 + r.Below(256);
    gMapProperties.height = r.Below(3) ? sizes[r.Below(7)] : 1 + r.Below(256);
    if (world == 0) gMapProperties.width = gMapProperties.height = MAP_MAX_CELLS;
    RandomTerrain(r);
    RandomWords(r, gMapObjects, ~0u);
    RandomWords(r, gFogGrid1, r.Below(2) ? 0 : ~0u);
    RandomWords(r, gFogGrid2, r.Below(2) ? 0 : ~0u);
    RandomWords(r, gFogGrid3, r.Below(2) ? 0 : ~0u);
    RandomWords(r, gMapSeenObjects, ~0u);
    for (int pass = 0; pass < 50; ++pass) {
      const FogSight s = RandomSight(r);
      SCOPED_TRACE(testing::Message() << "world " << world << " (" << gMapProperties.width << " x "
                                      << gMapProperties.height << ") pass " << pass << ": centre " << s.cellX << ","
                                      << s.cellY << " radius " << s.radius << " height " << s.height << " masks "
                                      << s.mask1 << ", " << s.mask3);
      before->Take();
      ReferenceSight(s).Run();
      ref->Take();
      before->Put();
      FogMarkSight(s);
      ASSERT_EQ(FirstDifference(*ref), "");
    }
  }
}

}  // namespace
