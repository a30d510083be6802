#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "world/combat/attack_step.h"
#include "world/movement/tests/walk_world.h"
#include "world/movement/unit_move.h"
#include "world/orders/order_requests.h"
#include "world/states/combat_states.h"
#include "world/states/everyday_states.h"
#include "world/tick/unit_tick.h"

namespace {

std::vector<int32_t> gAnnounced;
int gNoticeSounds = 0;

// Close-combat fighters on open ground that every player sees: a club that
// hits every class for the full difference of attack and defence, a swing of
// four frames that hits on frames 1 and 3, a cooldown of five ticks.
class CombatStatesTest : public WalkWorld {
 protected:
  static constexpr int32_t kClub = 1;
  static constexpr int32_t kSwing = 4, kCooldown = 5;

  void SetUp() override {
    WalkWorld::SetUp();
    for (uint32_t p = 0; p < 8; ++p) {
      gPlayerSlots.visionMask[p] = 1u << p;
      gPlayerSlots.allianceMask[p] = 1u << p;
    }
    gPlayerSlots.userPlayer = 0;
    for (uint32_t& w : gFogGrid3) w = FOG_SEEING;
    WeaponRecord& club = gWeaponTable[kClub];
    club.kind = 0;
    club.targetMask = 0x1F;
    for (int i = 0; i < 8; ++i) club.advantageDamage[i] = 100;
    UnitTypeRecord& t = gUnitTypes[kWalker];
    t.groundWeapon = t.airWeapon = kClub;
    t.detection = 200;
    t.aniLength[2] = kSwing;
    for (int i = 0; i < 8; ++i) t.attackPoints[i] = -1;
    t.attackPoints[0] = 1;
    t.attackPoints[1] = 3;
    t.attackDelay = kCooldown;
    gAnnounced.clear();
    gNoticeSounds = 0;
    gWorldGameHooks.announceMessageLine = [](int32_t line) { gAnnounced.push_back(line); };
    gWorldGameHooks.requestNoticeSound = [] { ++gNoticeSounds; };
  }

  // A fighter with attack 10 and 100 hit points; its enemies are other owners.
  static uint32_t Fighter(int32_t x, int32_t y, uint32_t owner, uint32_t state = STATE_IDLE) {
    const uint32_t unit = Spawn(kWalker, x, y, state, owner);
    UnitRecord& u = UnitAt(unit);
    u.abilities |= ABILITY_ATTACKS;
    u.op = 10;
    u.hp = u.maxHp = 100;
    return unit;
  }
  // A unit that only stands there (state 0) and never fights back.
  static uint32_t Dummy(int32_t x, int32_t y, uint32_t owner = 1) {
    const uint32_t unit = Fighter(x, y, owner, 0);
    UnitAt(unit).abilities &= ~ABILITY_ATTACKS;
    return unit;
  }
  static void Aim(uint32_t unit, uint32_t target) {
    UnitRecord& u = UnitAt(unit);
    u.target = u.orderTarget = target;
    u.targetX = UnitAt(target).x;
    u.targetY = UnitAt(target).y;
  }
  static uint32_t Code(uint32_t unit) { return UnitAt(unit).state & STATE_CODE_MASK; }
  static bool Chasing(uint32_t unit) { return (UnitAt(unit).status & STATUS_CHASING) != 0; }
  static bool Swinging(uint32_t unit) { return (UnitAt(unit).status & STATUS_BUSY) != 0; }
  // Steps the unit's handler until it leaves `state` or `limit` ticks pass.
  static void RunWhile(uint32_t unit, uint32_t state, int limit = 400) {
    for (int i = 0; i < limit && Code(unit) == state; ++i) Tick(unit);
  }
  static void Tick(uint32_t unit) {
    UnitListsRebuild();
    UnitTick(unit);
  }
  // Ticks the attacker while it stays in `state`; the target dies as its own
  // tick would make it once it is killed.
  static void FightWhile(uint32_t unit, uint32_t target, uint32_t state) {
    for (int i = 0; i < 40 && Code(unit) == state; ++i) {
      Tick(unit);
      if (UnitAt(target).state & STATE_KILL_REQUEST) UnitAt(target).life |= LIFE_DEAD;
    }
  }
};

TEST_F(CombatStatesTest, OneSwingStartsPlaysHitsOnItsHitFramesThenCoolsDown) {
  const uint32_t a = Fighter(300, 300, 0, STATE_ATTACK), t = Dummy(320, 300);
  Aim(a, t);
  UnitListsRebuild();
  std::vector<int32_t> outcomes, hp;
  for (int tick = 0; tick < 11; ++tick) {
    UnitRecord& u = UnitAt(a);
    if (u.busyTicks != 0 && --u.busyTicks == 0) u.status &= ~STATUS_BUSY;  // the unit tick's countdown
    outcomes.push_back(UnitAttackStep(a));
    hp.push_back(UnitAt(t).hp);
  }
  EXPECT_EQ(outcomes, (std::vector<int32_t>{2, 3, 3, 3, 1, 4, 4, 4, 4, 2, 3}));
  EXPECT_EQ(hp, (std::vector<int32_t>{100, 100, 90, 90, 80, 80, 80, 80, 80, 80, 80}));

  // The attack state carries the same swing through the unit tick, and keeps
  // its target while it is the one to prefer.
  SetUp();
  const uint32_t b = Fighter(300, 300, 0, STATE_ATTACK), v = Dummy(320, 300);
  Aim(b, v);
  std::vector<int32_t> hpByTick;
  for (int tick = 0; tick < 11; ++tick) {
    Tick(b);
    hpByTick.push_back(UnitAt(v).hp);
    EXPECT_EQ(Code(b), STATE_ATTACK);
    EXPECT_EQ(UnitAt(b).target, v);
  }
  EXPECT_EQ(hpByTick, hp);
}

TEST_F(CombatStatesTest, AnIdleFighterTakesUpTheAttackAndSwingsInTheSameTick) {
  const uint32_t a = Fighter(300, 300, 0), t = Dummy(320, 300);
  UnitListsRebuild();
  StateIdle(a);
  EXPECT_EQ(Code(a), STATE_ATTACK);
  EXPECT_EQ(UnitAt(a).target, t);
  EXPECT_TRUE(Swinging(a));
}

TEST_F(CombatStatesTest, TheAttackOutcomeTableEntryByEntry) {
  struct Case {
    const char* what;
    int32_t outcome;
    bool hold;
    int32_t targetX;  // where the target stands: 320 in reach, 420 out of reach
    bool targetDead;
    uint32_t state;   // afterwards
    bool moving;
  };
  const Case cases[] = {
      {"0 out of reach: chase", 0, false, 420, false, STATE_CHASE, true},
      {"0 out of reach, holding position: give up", 0, true, 420, false, STATE_IDLE, false},
      {"2 swing started: nothing", 2, false, 320, false, STATE_ATTACK, false},
      {"3 swinging: nothing", 3, false, 320, false, STATE_ATTACK, false},
      {"4 cooling, in reach: nothing", 4, false, 320, false, STATE_ATTACK, false},
      {"4 cooling, out of reach: chase", 4, false, 420, false, STATE_CHASE, true},
      {"4 cooling, out of reach, holding position: give up", 4, true, 420, false, STATE_IDLE, false},
      {"4 cooling, target dead: give up", 4, false, 320, true, STATE_IDLE, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetUp();
    const uint32_t a = Fighter(300, 300, 0, STATE_ATTACK), t = Dummy(c.targetX, 300);
    Aim(a, t);
    UnitAt(a).targetX = 0;  // the outcome handler aims anew where it moves
    if (c.hold) UnitAt(a).life |= LIFE_HOLD_POSITION;
    if (c.targetDead) UnitAt(t).life |= LIFE_DEAD;
    UnitListsRebuild();
    UnitRecord before;
    std::memcpy(&before, &UnitAt(a), sizeof before);
    const uint64_t draws = Draws();
    AttackOutcomeTable[c.outcome](a);
    EXPECT_EQ(Code(a), c.state);
    EXPECT_EQ(UnitAt(a).moveMode == 2, c.moving);
    if (c.state == STATE_CHASE) {
      EXPECT_EQ(UnitAt(a).target, t);
      EXPECT_EQ(UnitAt(a).targetX, c.targetX);
      EXPECT_EQ(Draws(), draws) << "the chase state is stored before the walk starts";
    }
    if (c.state == STATE_ATTACK) {
      EXPECT_EQ(std::memcmp(&before, &UnitAt(a), sizeof before), 0);
    }
  }
}

TEST_F(CombatStatesTest, AfterEverySwingTheAttackerTurnsToThePreferredTarget) {
  gUnitTypes[kFlier] = gUnitTypes[kWalker];
  gUnitTypes[kWalker].counterPriority = 5;
  gUnitTypes[kFlier].counterPriority = 1;
  const uint32_t a = Fighter(300, 300, 0, STATE_ATTACK), t = Dummy(320, 300);
  const uint32_t preferred = Spawn(kFlier, 420, 300, 0, 2);  // out of reach
  Aim(a, t);
  // Swinging, the old target is kept; once the swing ends it is dropped
  // though it still lives.
  for (int tick = 0; tick < kSwing; ++tick) {
    Tick(a);
    EXPECT_EQ(UnitAt(a).target, t);
  }
  Tick(a);
  EXPECT_EQ(UnitAt(a).target, preferred);
  EXPECT_EQ(UnitAt(a).targetX, 420);
  EXPECT_EQ(UnitAt(t).hp, 80);
  // Cooling down with the new target out of reach: the chase begins.
  Tick(a);
  EXPECT_EQ(Code(a), STATE_CHASE);
}

TEST_F(CombatStatesTest, AFighterHoldingPositionNeverChasesAnAttackerBeyondItsReach) {
  const uint32_t a = Fighter(300, 300, 0, STATE_ATTACK), t = Dummy(420, 300);
  Aim(a, t);
  UnitAt(a).life |= LIFE_HOLD_POSITION;
  // Ready to swing: the target is lost, chosen again, and not walked to.
  for (int tick = 0; tick < 10; ++tick) Tick(a);
  EXPECT_EQ(Code(a), STATE_ATTACK);
  EXPECT_EQ(UnitAt(a).x, 300);
  // While the weapon cools down, the target out of reach ends the order.
  UnitAt(a).busyTicks = 3;
  Tick(a);
  EXPECT_EQ(Code(a), STATE_IDLE);
  EXPECT_EQ(UnitAt(a).x, 300);
  // A target beyond the search range: nothing to choose, the order ends.
  UnitAt(a).state = STATE_ATTACK;
  UnitAt(a).busyTicks = 0;
  UnitPlaceAt(t, 800, 300);
  Tick(a);
  EXPECT_EQ(Code(a), STATE_IDLE);
}

TEST_F(CombatStatesTest, TheChase) {
  // In reach: the attack starts at once.
  const uint32_t a = Fighter(300, 300, 0, STATE_CHASE), t = Dummy(320, 300);
  Aim(a, t);
  UnitListsRebuild();
  StateChase(a);
  EXPECT_EQ(Code(a), STATE_ATTACK);
  EXPECT_TRUE(Swinging(a));

}

TEST_F(CombatStatesTest, AChaseThatCannotGetCloserEnds) {
  // The target stands inside a ring of blocked cells: the walk ends two cells
  // away, out of reach, and the re-planned point is the one already reached.
  const uint32_t a = Fighter(300, 336, 0, STATE_CHASE), t = Dummy(15 * 32 + 16, 10 * 32 + 16);
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (dx != 0 || dy != 0) Block(15 + dx, 10 + dy);
  Aim(a, t);
  int chasing = 0;
  for (int tick = 0; tick < 400 && Code(a) == STATE_CHASE; ++tick) {
    Tick(a);
    chasing += Chasing(a);
  }
  EXPECT_EQ(Code(a), STATE_IDLE);
  EXPECT_GT(chasing, 0);
  EXPECT_GT(UnitAt(a).x, 400);
}

TEST_F(CombatStatesTest, TheChaseSwitchesToAPreferredOrEquallyGoodTarget) {
  gUnitTypes[kFlier] = gUnitTypes[kWalker];
  gUnitTypes[kFlier].counterPriority = 1;
  gUnitTypes[kWalker].counterPriority = 3;
  const uint32_t a = Fighter(300, 300, 0, STATE_CHASE), t = Dummy(600, 300);
  const uint32_t near = Spawn(kFlier, 450, 300, 0, 2);
  Aim(a, t);
  UnitListsRebuild();
  StateChase(a);
  EXPECT_EQ(Code(a), STATE_CHASE);
  EXPECT_EQ(UnitAt(a).target, near);
  EXPECT_EQ(UnitAt(a).targetX, 450);
  EXPECT_TRUE(Chasing(a));
  // A preferred target in reach is attacked at once.
  UnitPlaceAt(near, 316, 300);
  UnitAt(a).state = STATE_CHASE;
  Aim(a, t);
  UnitListsRebuild();
  StateChase(a);
  EXPECT_EQ(Code(a), STATE_ATTACK);
  EXPECT_EQ(UnitAt(a).target, near);
}

TEST_F(CombatStatesTest, AnOrderedAttack) {
  // In reach: the swing starts in the tick of the order.
  uint32_t a = Fighter(300, 300, 0, STATE_ATTACK_ORDER), t = Dummy(320, 300);
  Aim(a, t);
  UnitListsRebuild();
  StateAttackOrder(a);
  EXPECT_EQ(Code(a), STATE_ATTACK_ORDERED);
  EXPECT_TRUE(Swinging(a));

  // Out of reach: the walk starts while the state is still 28, so it draws
  // its walk timer, then the chase runs.
  UnitPlaceAt(t, 500, 300);
  UnitAt(a).state = STATE_ATTACK_ORDER;
  UnitAt(a).status = 0;
  Aim(a, t);
  UnitListsRebuild();
  uint64_t draws = Draws();
  StateAttackOrder(a);
  EXPECT_EQ(Code(a), STATE_ATTACK_ORDERED_CHASE);
  EXPECT_TRUE(Chasing(a));
  EXPECT_EQ(Draws(), draws + 1);
  // The ordered target is kept even with a better one in reach.
  gUnitTypes[kFlier] = gUnitTypes[kWalker];
  gUnitTypes[kFlier].counterPriority = -1;
  Spawn(kFlier, UnitAt(a).x + 16, 300, 0, 2);
  RunWhile(a, STATE_ATTACK_ORDERED_CHASE);
  EXPECT_EQ(Code(a), STATE_ATTACK_ORDERED);
  EXPECT_EQ(UnitAt(a).target, t);
  EXPECT_FALSE(Chasing(a));

  // Its target gone, the attacker records its home point and ends.
  UnitAt(t).life |= LIFE_DEAD;
  UnitAt(a).status &= ~STATUS_BUSY;
  Tick(a);
  EXPECT_EQ(Code(a), STATE_IDLE);
  EXPECT_EQ(UnitAt(a).homeX, UnitAt(a).x);
}

TEST_F(CombatStatesTest, AnOrderedTargetThatCannotBeAttackedIsRefusedAloudOnlyToTheLocalPlayer) {
  for (uint32_t owner : {0u, 3u}) {
    SCOPED_TRACE(owner);
    gAnnounced.clear();
    gNoticeSounds = 0;
    const uint32_t a = Fighter(300, 300, owner, STATE_ATTACK_ORDER), t = Dummy(320, 300, 1);
    Aim(a, t);
    gFogGrid3[MapCellIndex(320 >> 5, 300 >> 5)] = 0;  // hidden by the fog
    StateAttackOrder(a);
    EXPECT_EQ(Code(a), STATE_IDLE);
    EXPECT_EQ(gAnnounced, owner == 0 ? std::vector<int32_t>{115} : std::vector<int32_t>{});
    EXPECT_EQ(gNoticeSounds, owner == 0 ? 1 : 0);
    for (uint32_t& w : gFogGrid3) w = FOG_SEEING;
  }
  // Ordering a unit to attack itself ends at adoption.
  const uint32_t self = Fighter(200, 200, 0);
  UnitIssueOrder05(self, self, 200, 200, false);
  UnitTick(self);
  EXPECT_EQ(Code(self), STATE_IDLE);
}

TEST_F(CombatStatesTest, AnAttackMoveWithNothingOnTheWayRecordsItsHomeAndEnds) {
  const uint32_t a = Fighter(100, 100, 0, STATE_ATTACK_ORDER);
  UnitRecord& u = UnitAt(a);
  u.target = u.orderTarget = 0;
  u.targetX = u.orderX = 400;
  u.targetY = u.orderY = 100;
  UnitListsRebuild();
  StateAttackOrder(a);
  EXPECT_EQ(Code(a), STATE_ATTACK_MOVE_WALK);
  EXPECT_TRUE(u.status & STATUS_IDLE);
  EXPECT_TRUE(Chasing(a));
  RunWhile(a, STATE_ATTACK_MOVE_WALK);
  EXPECT_EQ(Code(a), STATE_IDLE);
  EXPECT_NEAR(u.x, 400, 31);
  EXPECT_EQ(u.homeX, u.x);
  EXPECT_EQ(u.homeY, u.y);
}

TEST_F(CombatStatesTest, AnAttackMoveFightsWhatItMeetsAndWalksOnAfterwards) {
  const uint32_t a = Fighter(100, 100, 0, STATE_ATTACK_ORDER);
  UnitRecord& u = UnitAt(a);
  u.target = u.orderTarget = 0;
  u.targetX = u.orderX = 600;
  u.targetY = u.orderY = 100;
  const uint32_t t = Dummy(250, 100);
  UnitAt(t).hp = 15;
  UnitListsRebuild();
  // Seen on the way out of reach: the walk becomes a chase at once, and the
  // chase state is stored before its walk starts (no draw for it).
  uint64_t draws = Draws();
  StateAttackOrder(a);
  EXPECT_EQ(Code(a), STATE_ATTACK_MOVE_CHASE);
  EXPECT_EQ(u.target, t);
  EXPECT_TRUE(Chasing(a));
  EXPECT_EQ(Draws(), draws + 1) << "only the first walk, started in state 28, draws";
  RunWhile(a, STATE_ATTACK_MOVE_CHASE);
  EXPECT_EQ(Code(a), STATE_ATTACK_MOVE_FIGHT);
  EXPECT_FALSE(Chasing(a));
  // Two hits kill it; with nobody left the walk to the order point goes on.
  FightWhile(a, t, STATE_ATTACK_MOVE_FIGHT);
  EXPECT_EQ(Code(a), STATE_ATTACK_MOVE_WALK);
  EXPECT_EQ(u.target, 0u);
  EXPECT_EQ(u.targetX, 600);
  EXPECT_TRUE(Chasing(a));
}

TEST_F(CombatStatesTest, APatrolWithItsPointWhereItStandsEnds) {
  const uint32_t a = Fighter(100, 100, 0, STATE_PATROL_START);
  UnitAt(a).orderX = 100;
  UnitAt(a).orderY = 100;
  StatePatrolStart(a);
  EXPECT_EQ(Code(a), STATE_IDLE);
}

TEST_F(CombatStatesTest, APatrolTurnsAtBothEndsAndNeverEnds) {
  const uint32_t a = Spawn(kWalker, 100, 100, STATE_PATROL_START);  // cannot attack: no scan
  UnitRecord& u = UnitAt(a);
  u.orderX = 400;
  u.orderY = 100;
  UnitListsRebuild();
  const uint64_t draws = Draws();
  StatePatrolStart(a);
  EXPECT_EQ(Code(a), STATE_PATROL_OUT);
  EXPECT_EQ(u.workX, 100);
  EXPECT_EQ(u.targetX, 400);
  EXPECT_EQ(Draws(), draws + 1);  // started from state 53
  std::vector<uint32_t> legs;
  for (int tick = 0; tick < 1000 && legs.size() < 4; ++tick) {
    const uint32_t before = Code(a);
    Tick(a);
    if (Code(a) != before) legs.push_back(Code(a));
  }
  EXPECT_EQ(legs, (std::vector<uint32_t>{STATE_PATROL_BACK, STATE_PATROL_OUT, STATE_PATROL_BACK, STATE_PATROL_OUT}));
  EXPECT_EQ(Draws(), draws + 1) << "turning walks keep their walk timer";
}

TEST_F(CombatStatesTest, APatrolFightsWhatItMeetsAndGoesBackToItsLeg) {
  const uint32_t a = Fighter(100, 100, 0, STATE_PATROL_OUT);
  UnitRecord& u = UnitAt(a);
  u.workX = 100;
  u.workY = 100;
  u.orderX = u.targetX = 500;
  u.orderY = u.targetY = 100;
  const uint32_t t = Dummy(116, 100);
  UnitAt(t).hp = 15;
  UnitListsRebuild();
  StatePatrolOut(a);
  EXPECT_EQ(Code(a), STATE_PATROL_FIGHT_OUT);
  EXPECT_EQ(u.target, t);
  EXPECT_TRUE(Swinging(a));
  FightWhile(a, t, STATE_PATROL_FIGHT_OUT);
  EXPECT_EQ(Code(a), STATE_PATROL_OUT);
  EXPECT_EQ(u.target, 0u);
  EXPECT_EQ(u.targetX, 500);
  EXPECT_TRUE(Chasing(a));

  // The same on the way back: it walks on to the work point.
  u.state = STATE_PATROL_FIGHT_BACK;
  u.target = t;
  u.status &= ~STATUS_BUSY;
  StatePatrolFightBack(a);
  EXPECT_EQ(Code(a), STATE_PATROL_BACK);
  EXPECT_EQ(u.targetX, 100);
}

}  // namespace
