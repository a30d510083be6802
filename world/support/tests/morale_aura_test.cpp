/*
 * Runs UpdateMoraleAura on small hand-placed worlds and on random crowds, and checks the
 * LIFE_MORALE bits and sound requests it leaves. The fixture fills the type table and hooks the
 * sound request; each test then spawns units, edits their records and calls the pass. The last
 * test has no hand-worked answers: it lets MoraleAuraByWalk mark the same units first and compares
 * the two results.
 */
#include <gtest/gtest.h>

#include <vector>

#include "world/movement/tests/walk_world.h"
#include "world/random/game_random.h"
#include "world/support/morale_aura.h"
#include "world/support/support_abilities.h"
#include "world/support/tests/morale_reference.h"

namespace {

// Filled by the hook that SetUp installs and emptied there as well, because a global outlives the
// fixture object of one test.
std::vector<int32_t> gSounds;

// Owners 0 and 1 are allies, 2 an enemy. Morale units have a range of 100;
// walkers are raised by morale.
class MoraleAuraTest : public WalkWorld {
 protected:
  static constexpr uint32_t kLeader = 4, kDeaf = 5;

  void SetUp() override {
    WalkWorld::SetUp();
    gPlayerSlots.allianceMask[0] = 0b011;
    gPlayerSlots.allianceMask[1] = 0b011;
    gPlayerSlots.allianceMask[2] = 0b100;
    gUnitTypes[kLeader].abilityFlags = INNATE_MORALE;
    gUnitTypes[kLeader].detection = 100;
    gUnitTypes[kLeader].targetFlags = TARGET_RAISED_BY_MORALE;
    gUnitTypes[kWalker].targetFlags = TARGET_RAISED_BY_MORALE;
    // The sound number is the kind's first sound plus this offset: 40 + 2 gives the 42 the first
    // test expects.
    gMagicTable[MAGIC_MORALE].launchSound = 2;
    gMagicFirstSound[MAGIC_MORALE] = 40;
    gSounds.clear();
    // The request has to name unit 0, whichever unit radiates or is raised.
    gWorldGameHooks.requestUnitSound = [](int32_t sound, uint32_t unit) {
      EXPECT_EQ(unit, 0u);
      gSounds.push_back(sound);
    };
  }

  static bool Raised(uint32_t unit) { return (UnitAt(unit).life & LIFE_MORALE) != 0; }
};

TEST_F(MoraleAuraTest, AlliesInRangeAndTheLeaderItselfAreRaisedEvery32Ticks) {
  const uint32_t leader = Spawn(kLeader, 1000, 1000);
  const uint32_t ally = Spawn(kWalker, 1100, 1000, STATE_IDLE, 1);  // at the range
  const uint32_t diagonal = Spawn(kWalker, 1080, 1080);              // 80 + 20
  const uint32_t beyond = Spawn(kWalker, 1000, 1101);
  const uint32_t enemy = Spawn(kWalker, 1010, 1000, STATE_IDLE, 2);
  const uint32_t deaf = Spawn(kDeaf, 1010, 1000);
  const uint32_t away = Spawn(kWalker, 1010, 1000);
  UnitAt(away).life |= LIFE_OUT_OF_WORLD;
  // At distance 101 it is one past the range, so the bit set here must be cleared by the pass, not
  // just left unset.
  UnitAt(beyond).life |= LIFE_MORALE;  // from the last pass
  // 64 is a multiple of 32, so the pass is due; at 65 it is not, and 96 is the next one.
  gMapHeaderBlock.tick = 64;
  UpdateMoraleAura();
  EXPECT_TRUE(Raised(leader));
  EXPECT_TRUE(Raised(ally));
  EXPECT_TRUE(Raised(diagonal));
  EXPECT_FALSE(Raised(beyond));
  EXPECT_FALSE(Raised(enemy));
  EXPECT_FALSE(Raised(deaf));
  EXPECT_FALSE(Raised(away));
  // Three units were raised, yet the pass asks for one sound.
  EXPECT_EQ(gSounds, (std::vector<int32_t>{42}));

  UnitAt(leader).x = 5000;  // it walks away: nothing changes until tick 96
  gMapHeaderBlock.tick = 65;
  UpdateMoraleAura();
  EXPECT_TRUE(Raised(ally));
  gMapHeaderBlock.tick = 96;
  UpdateMoraleAura();
  EXPECT_FALSE(Raised(ally));
  EXPECT_TRUE(Raised(leader));
}

TEST_F(MoraleAuraTest, SummonedAndRemovedLeadersRadiateNothing) {
  const uint32_t summoned = Spawn(kLeader, 1000, 1000);
  UnitAt(summoned).life |= LIFE_SUMMONED;
  const uint32_t removed = Spawn(kLeader, 2000, 1000);
  UnitAt(removed).life |= LIFE_OUT_OF_WORLD;
  // Each walker stands 10 pixels from one leader and about 1000 from the other, so a raised walker
  // would tell which leader radiated.
  const uint32_t near1 = Spawn(kWalker, 1010, 1000), near2 = Spawn(kWalker, 2010, 1000);
  UpdateMoraleAura();
  EXPECT_FALSE(Raised(summoned));
  EXPECT_FALSE(Raised(near1));
  EXPECT_FALSE(Raised(near2));
  EXPECT_TRUE(gSounds.empty());
}

TEST_F(MoraleAuraTest, NoSoundWithoutOne) {
  gMagicTable[MAGIC_MORALE].launchSound = -1;
  // A leader is among its own receivers, so no second unit is needed here.
  Spawn(kLeader, 1000, 1000);
  UpdateMoraleAura();
  EXPECT_TRUE(gSounds.empty());
}

// The grid gives the same bits as every leader walking the whole list, for
// crowds with edges, far-off positions, huge ranges and odd owners.
TEST_F(MoraleAuraTest, TheGridGivesTheBitsOfTheWalk) {
  gPlayerSlots.allianceMask[3] = 0xFFFFFFFF;
  // These units now radiate too, but SetUp gives them no TARGET_RAISED_BY_MORALE, so senders and
  // receivers are not the same set.
  gUnitTypes[kDeaf].abilityFlags = INNATE_MORALE;
  for (int round = 0; round < 6; ++round) {
    UnitPoolFresh();
    // Rounds 0 to 3 use 64, 104, 144 and 184. Round 4 takes the largest int32_t, and -1 in round 5
    // shuts out even the leader itself at distance 0.
    gUnitTypes[kLeader].detection = round == 4 ? 0x7FFFFFFF : round == 5 ? -1 : 64 + 40 * round;
    gUnitTypes[kDeaf].detection = 300;
    for (int i = 0; i < 600; ++i) {
      const uint32_t type = GameRandom(5) == 0 ? kLeader : GameRandom(9) == 0 ? kDeaf : kWalker;
      int32_t x = static_cast<int32_t>(GameRandom(8300)) - 50, y = static_cast<int32_t>(GameRandom(8300)) - 50;
      if (GameRandom(50) == 0) x = static_cast<int32_t>(GameRandom(0xFFFFFFFF));
      if (GameRandom(50) == 0) y = -0x7FFFFFFF;
      const uint32_t owner = GameRandom(40) == 0 ? 33 : GameRandom(4);
      const uint32_t u = Spawn(type, x, y, STATE_IDLE, owner);
      if (GameRandom(10) == 0) UnitAt(u).life |= LIFE_OUT_OF_WORLD;
      if (GameRandom(10) == 0) UnitAt(u).life |= LIFE_SUMMONED;
    }
    std::vector<uint32_t> expected;
    // The reference writes its bits into the live units, so they are copied out before
    // UpdateMoraleAura works on the same records.
    const bool any = MoraleAuraByWalk();
    for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) expected.push_back(UnitAt(u).life);
    gSounds.clear();
    UpdateMoraleAura();
    std::vector<uint32_t> got;
    for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) got.push_back(UnitAt(u).life);
    EXPECT_EQ(got, expected) << "round " << round;
    EXPECT_EQ(gSounds.size(), any ? 1u : 0u);
  }
}

}  // namespace
