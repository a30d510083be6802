// Seeded edit scripts must give the same map bit for bit on every run and
// every build: the variants come only from the editor's own seeded generator.
#include "landwright/editor/mapdata/tests/brush_script.h"

#include <gtest/gtest.h>

#include <vector>

#include "landwright/editor/mapdata/tests/brush_fixture.h"

namespace {

// Bytes come from bits 16 to 23 of the generator state, as the low bits of such a generator repeat
// after very few steps. Unsigned wraparound keeps the sequence equal on every build.
std::vector<uint8_t> Script(uint32_t seed, size_t steps) {
  std::vector<uint8_t> bytes(steps * 4);
  for (uint8_t& b : bytes) {
    seed = seed * 1103515245u + 12345u;
    b = static_cast<uint8_t>(seed >> 16);
  }
  return bytes;
}

struct Outcome {
  uint64_t terrain, brushes;
  bool operator==(const Outcome&) const = default;
};

// A new BrushWorld with the same seed starts each run, and the hashes are taken while it is still
// alive.
Outcome RunScript(int cells, uint32_t seed, size_t steps) {
  BrushWorld world(cells, 2, seed);
  const std::vector<uint8_t> script = Script(seed, steps);
  RunBrushScript(world.brush, world.hill, script.data(), script.size());
  return {LayerHash(gMapTerrain), LayerHash(gMapBrushes)};
}

TEST(BrushScripts, SameMapOnEveryRunAndBuild) {
  const struct {
    int cells;
    uint32_t seed;
    size_t steps;
    Outcome expected;
  } cases[] = {
      {64, 7, 200, {7151032883631253559u, 3421400831853875146u}},
      {256, 11, 120, {18445957594728048273u, 17702318700927305253u}},
  };
  // Comparing two runs exposes state carried over from the first; the stored hashes expose
  // differences between builds, which two runs of one build would share.
  for (const auto& c : cases) {
    const Outcome first = RunScript(c.cells, c.seed, c.steps);
    const Outcome second = RunScript(c.cells, c.seed, c.steps);
    EXPECT_TRUE(first == second) << c.cells;
    EXPECT_EQ(first.terrain, c.expected.terrain) << c.cells;
    EXPECT_EQ(first.brushes, c.expected.brushes) << c.cells;
  }
}

}  // namespace
