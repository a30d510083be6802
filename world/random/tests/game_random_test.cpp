/*
 * Checks the arithmetic of two generators kept in one global map header block: GameRandom, which
 * adds the tick to its seed and counts its draws, and LocalRandom, which must leave the
 * synchronised state alone. Single steps are compared with worked results, then a long run pins
 * the whole chain.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "world/random/game_random.h"
#include "world/state/map_header_block.h"

namespace {

class GameRandomTest : public ::testing::Test {
 protected:
  // The block is global and outlives a test; without this reset a seed or tick set by one test
  // would reach the next.
  void SetUp() override { MapHeaderBlockNewMap(gMapHeaderBlock); }
  GameRandomState& Game() { return gMapHeaderBlock.gameRandom; }
};

TEST_F(GameRandomTest, TheMixTableIsTheWordsAtEachByteOfItsSequence) {
  // Neighbouring words overlap by three bytes: 0xA075A321 drops its low byte 21 and takes 3C at
  // the top to give 0x3CA075A3.
  const uint32_t expected[16] = {0xA075A321, 0x3CA075A3, 0x323CA075, 0x04323CA0, 0xB304323C, 0x59B30432,
                                 0x2059B304, 0x3A2059B3, 0xC43A2059, 0x45C43A20, 0xF745C43A, 0xD4F745C4,
                                 0xD3D4F745, 0x96D3D4F7, 0x9996D3D4, 0x999996D3};
  for (uint32_t k = 0; k < 16; ++k) EXPECT_EQ(RandomMixWord(k), expected[k]) << k;
}

TEST_F(GameRandomTest, BoundZeroReturnsZeroAndChangesNothingButTheStoredBound) {
  Game() = {9, 1234, 5};
  gMapHeaderBlock.localRandom = {77, 3};
  EXPECT_EQ(GameRandom(0), 0u);
  EXPECT_EQ(LocalRandom(0), 0u);
  EXPECT_EQ(Game().bound, 0u);
  EXPECT_EQ(Game().seed, 1234u);
  EXPECT_EQ(Game().draws, 5u);
  EXPECT_EQ(gMapHeaderBlock.localRandom.seed, 77u);
  EXPECT_EQ(gMapHeaderBlock.localRandom.bound, 0u);
}

TEST_F(GameRandomTest, SingleDrawsStepTheSeedAsTheRuleSays) {
  struct Case {
    uint32_t seed, tick, bound, result, newSeed;
  };
  // A draw divides seed + tick by the bound: the remainder is the result, and the new seed is
  // (seed + quotient) ^ (mix word + 1), in 32 bits. In the last case 100 + 23 = 123 gives quotient
  // 17 and remainder 4.
  const Case cases[] = {
      {0, 0, 8, 0, 0xA075A322},                          // q 0: MIX[0] + 1
      {5, 0, 1, 0, (5u + 5u) ^ 0xA075A322u},             // bound 1 still advances
      {0xFFFFFFF0, 0xF, 2, 1, 0x7FFFFFEFu ^ 0x3A2059B4u},  // q 0x7FFFFFFF: MIX[7]
      {100, 23, 7, 4, (100u + 17u) ^ 0xA075A322u},
  };
  for (const Case& c : cases) {
    Game() = {0, c.seed, 41};
    gMapHeaderBlock.tick = c.tick;
    EXPECT_EQ(GameRandom(c.bound), c.result);
    EXPECT_EQ(Game().seed, c.newSeed);
    EXPECT_EQ(Game().bound, c.bound);
    EXPECT_EQ(Game().draws, 42u);
    EXPECT_EQ(gMapHeaderBlock.tick, c.tick);  // the tick belongs to the game loop
  }
}

TEST_F(GameRandomTest, TheLocalGeneratorLeavesTheSynchronisedStateAlone) {
  Game() = {3, 0xDEAD, 10};
  // A tick that was added by mistake would show: (1 + 500) mod 8 is 5, not 1.
  gMapHeaderBlock.tick = 500;
  MapHeaderBlock before;
  std::memcpy(&before, &gMapHeaderBlock, sizeof before);
  // New-map seed 1, bound 8: q 0, r 1; the tick is not added.
  EXPECT_EQ(LocalRandom(8), 1u);
  EXPECT_EQ(gMapHeaderBlock.localRandom.seed, 1u ^ 0xA075A322u);
  EXPECT_EQ(std::memcmp(&before.gameRandom, &gMapHeaderBlock.gameRandom, sizeof before.gameRandom), 0);
  EXPECT_EQ(gMapHeaderBlock.tick, 500u);
}

// A sequence from a new map's state over advancing ticks; any change to the
// generator or its order of arithmetic changes these numbers.
TEST_F(GameRandomTest, ACommittedDrawSequence) {
  const uint32_t bounds[] = {8, 100, 2, 1000, 16, 3, 65536, 7};
  std::vector<uint32_t> drawn;
  for (uint32_t tick = 0; tick < 40; tick += 3) {
    gMapHeaderBlock.tick = tick;
    const bool odd = tick % 2 != 0;
    // Even ticks draw with the last five bounds, odd ticks with the first three; the 14 ticks
    // split evenly, so 7 x 5 + 7 x 3 = 56 draws.
    for (size_t i = odd ? 0 : 3; i < (odd ? 3u : 8u); ++i) drawn.push_back(GameRandom(bounds[i]));
  }
  const std::vector<uint32_t> expected = {
      0,   2,  0, 28778, 0, 5, 1,  1, 188, 9,  0, 64525, 6, 3, 40, 0, 426, 4, 1, 19833, 2, 7, 33, 0, 350, 9, 2, 43828,
      6,   3, 59, 0,     725, 13, 2, 63995, 5, 2, 47, 0, 6, 8, 1, 34803, 4, 5, 53, 1, 349, 2, 2, 21459, 0, 7, 55, 1};
  EXPECT_EQ(drawn, expected);
  EXPECT_EQ(Game().seed, 0xB98C8892u);
  EXPECT_EQ(Game().draws, 56u);
}

}  // namespace
