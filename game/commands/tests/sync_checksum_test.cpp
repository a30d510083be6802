// The synchronisation sums, worked by hand.
#include <gtest/gtest.h>

#include "game/commands/sync_checksum.h"
#include "game/commands/tests/command_fixture.h"
#include "world/effects/effect_pool.h"
#include "world/effects/effect_pool_file.h"
#include "world/random/game_random.h"
#include "world/state/shared_checksum.h"

namespace commands_test {
namespace {

// A fresh effect pool and a fixed seed let the tests write their expected sums as plain numbers:
// the first effect lands in slot 1, and the seed adds 0x1234 = 4660.
class SyncChecksumTest : public CommandWorld {
 protected:
  void SetUp() override {
    CommandWorld::SetUp();
    EffectPoolFresh();
    gMapHeaderBlock.gameRandom.seed = 0x1234;
  }
  // Returns the record's offset, which is itself part of the unit sum. Direction and position are
  // overwritten after Make, so its own values for them don't reach the sums.
  static uint32_t Unit(uint32_t direction, int32_t x, int32_t y) {
    const uint32_t u = Make(0, kWorker);
    UnitAt(u).direction = direction;
    UnitAt(u).x = x;
    UnitAt(u).y = y;
    return u;
  }
  static uint32_t Effect(int32_t x, int32_t y) {
    uint32_t e = 0;
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and can't be
    // used in a function that returns one.
    EXPECT_TRUE(EffectAlloc(e));
    EffectAt(e).x = x;
    EffectAt(e).y = y;
    return e;
  }
};

TEST_F(SyncChecksumTest, AnEmptyWorldSumsToTheSeed) {
  const SyncSums s = SyncSumsCompute();
  EXPECT_EQ(s.checksum, 0x1234u);
  EXPECT_EQ(s.units, 0u);
  EXPECT_EQ(s.positions, 0u);
  EXPECT_EQ(s.effects, 0u);
}

TEST_F(SyncChecksumTest, UnitsAndEffectsSumAsWorkedByHand) {
  Unit(3, 100, 200);  // slot 1: offset 464
  Unit(0xFFFFFFFF, 7, 9);  // slot 2: offset 928; the facing word wraps the sum
  Effect(10, 20);  // slot 1: offset 168
  Effect(1, 2);    // slot 2: offset 336
  const SyncSums s = SyncSumsCompute();
  // The first unit gives 468. The second gives 0xFFFFFFFF + 929, which wraps to 928 in 32 bits,
  // and 468 + 928 = 1396.
  EXPECT_EQ(s.units, 3u + 464 + 1 + 0xFFFFFFFFu + 928 + 1);  // = 1396
  EXPECT_EQ(s.units, 1396u);
  // The coordinates of both units: 100 + 200 + 7 + 9.
  EXPECT_EQ(s.positions, 316u);
  EXPECT_EQ(s.effects, 10u + 20 + 168 + 1 + 2 + 336);
  // 316 + 1396 + 4660 = 6372. The effect sum, 537, is not part of it and travels as a value of its
  // own.
  EXPECT_EQ(s.checksum, 316u + 1396 + 0x1234);
}

// The slots kept between sums follow every list move and a pool read whole.
TEST_F(SyncChecksumTest, TheEffectSumFollowsTheActiveList) {
  const uint32_t a = Effect(10, 20);  // offset 168
  EXPECT_EQ(SyncSumsCompute().effects, 10u + 20 + 168);
  const std::string saved = EffectPoolWrite();
  // The two list heads are handed to the read separately from the pool bytes, so they must be
  // taken at the same moment, before the next effect moves them.
  const uint32_t savedActive = EffectActiveHead(), savedFree = EffectFreeHead();
  Effect(1, 2);  // offset 336
  EXPECT_EQ(SyncSumsCompute().effects, 10u + 20 + 168 + 1 + 2 + 336);
  EffectFree(a);
  EXPECT_EQ(SyncSumsCompute().effects, 1u + 2 + 336);
  ASSERT_TRUE(EffectPoolRead({reinterpret_cast<const uint8_t*>(saved.data()), saved.size()}, savedActive, savedFree));
  EXPECT_EQ(SyncSumsCompute().effects, 10u + 20 + 168);
}

// One step in x, from 10 to 11, raises the effect sum by 1. The main checksum stays the same, so a
// difference in effects shows in the fifth argument alone.
TEST_F(SyncChecksumTest, AMovedEffectChangesArgumentFiveOnly) {
  Unit(1, 50, 50);
  const uint32_t e = Effect(10, 20);
  const SyncSums before = SyncSumsCompute();
  EffectAt(e).x = 11;
  const SyncSums after = SyncSumsCompute();
  EXPECT_EQ(after.checksum, before.checksum);
  EXPECT_EQ(after.units, before.units);
  EXPECT_EQ(after.positions, before.positions);
  EXPECT_EQ(after.effects, before.effects + 1);
}

TEST_F(SyncChecksumTest, TheSameUnitsInOtherRecordsDiffer) {
  Unit(2, 40, 60);
  const SyncSums first = SyncSumsCompute();
  EmptyWorld(64, 64);
  // Set again after the world is emptied, so that both checksums start from the same seed and
  // differ through the record offset alone.
  gMapHeaderBlock.gameRandom.seed = 0x1234;
  // Holds slot 1 while the unit is made, then goes. The unit sum becomes 2 + 928 + 1 = 931 instead
  // of 467, while the positions stay at 100.
  const uint32_t first464 = UnitAlloc();
  Unit(2, 40, 60);  // the same unit in slot 2
  UnitFreeLive(first464);
  const SyncSums second = SyncSumsCompute();
  EXPECT_EQ(second.positions, first.positions);
  EXPECT_NE(second.checksum, first.checksum);
}

TEST_F(SyncChecksumTest, OneMoreDrawDiffers) {
  Unit(1, 5, 5);
  const SyncSums before = SyncSumsCompute();
  // A draw moves the shared seed, which is a term of the checksum, so machines that have drawn a
  // different number of times disagree.
  GameRandom(100);
  EXPECT_NE(SyncSumsCompute().checksum, before.checksum);
}

TEST_F(SyncChecksumTest, ItReadsSharedStateOnly) {
  // The header words it reads are shared ones of the field table.
  const uint32_t read[] = {offsetof(MapHeaderBlock, tick), offsetof(MapHeaderBlock, gameRandom.seed),
                           offsetof(MapHeaderBlock, unitLive), offsetof(MapHeaderBlock, effectActive)};
  // A word passes when a shared field holds all four of its bytes. If no field covers it, the flag
  // stays false and the check fails.
  for (uint32_t at : read) {
    bool shared = false;
    for (const StateField& f : HeaderBlockFields())
      if (at >= f.offset && at + 4 <= f.offset + f.size) shared = f.share == StateShare::kShared;
    EXPECT_TRUE(shared) << "header byte " << at;
  }
  // The unit words one machine writes for itself move nothing.
  const uint32_t u = Unit(4, 30, 30);
  const SyncSums before = SyncSumsCompute();
  UnitAt(u).selection = 0x83;
  UnitAt(u).flashTimer = 0x88;
  gMapHeaderBlock.frameCount += 5;
  gMapHeaderBlock.viewX += 32;
  gMapHeaderBlock.primarySelected = u;
  // Unlike GameRandom, a local draw must leave the shared seed alone, or the checksum would move.
  LocalRandom(9);
  const SyncSums after = SyncSumsCompute();
  EXPECT_EQ(after.checksum, before.checksum);
  EXPECT_EQ(after.units, before.units);
}

TEST_F(SyncChecksumTest, TheRecordCarriesTickAndSums) {
  Unit(1, 5, 6);
  gMapHeaderBlock.tick = 77;
  gHumanCount = 1;
  SyncChecksum();
  ASSERT_EQ(log_.stored.size(), 1u);
  const CommandRecord& r = log_.stored[0];
  const SyncSums s = SyncSumsCompute();
  EXPECT_EQ(r.player, 0);
  EXPECT_EQ(r.code, CMD_SYNC);
  EXPECT_EQ(r.args[0], 77u);
  EXPECT_EQ(r.args[1], s.checksum);
  EXPECT_EQ(r.args[2], s.units);
  EXPECT_EQ(r.args[3], s.positions);
  EXPECT_EQ(r.args[4], s.effects);
  // Executed, it goes to the transport's compare.
  CurrentCommand = &r;
  ExecuteCommand();
  // The record belongs to the fixture's log, so the global pointer must not outlive this test.
  CurrentCommand = nullptr;
  EXPECT_EQ(gCommandTransportCounts.syncCommand, 1u);
}

}  // namespace
}  // namespace commands_test
