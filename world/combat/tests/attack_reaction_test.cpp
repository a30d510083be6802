/*
 * Checks how a struck unit answers: strike back, chase, switch target, run away or do nothing.
 * Most tests place an attacker and a victim, set the one or two record fields that matter, call
 * UnitReactToAttack and read back the victim's state and target. The reaction table and some
 * single reactions are also called directly. Units of player 0 or 2 are usually the victims and
 * player 1 owns the attackers, so changes to the alliance masks decide who counts as a friend.
 */
#include <gtest/gtest.h>

#include <vector>

#include "world/combat/attack_reaction.h"
#include "world/combat/tests/combat_world.h"
#include "world/random/game_random.h"

namespace {

class AttackReactionTest : public CombatWorld {
 protected:
  static constexpr uint32_t kLow = 10, kMid = 11, kHigh = 12;  // counter-attack priorities 1, 2, 5

  void SetUp() override {
    CombatWorld::SetUp();
    for (uint32_t type : {kLow, kMid, kHigh}) {
      SetWalker(type, MOVE_CLASS_LAND, 3);
      gUnitTypes[type].groundWeapon = kMeleeWeapon;
    }
    // A lower number is the better priority: the tests below expect an attacker of priority 1 to
    // displace a target of priority 2, and one of priority 5 to be ignored.
    gUnitTypes[kLow].counterPriority = 1;
    gUnitTypes[kMid].counterPriority = 2;
    gUnitTypes[kHigh].counterPriority = 5;
  }
};

TEST_F(AttackReactionTest, TheReactionTableEntryByEntry) {
  std::vector<std::pair<uint32_t, AttackReaction>> expected = {
      {1, ReactStrikeBack},    {2, ReactStrikeBack},    {5, ReactStrikeBack},     {6, ReactStrikeBack},
      {3, ReactPreferTarget},  {4, ReactPreferTarget},  {32, ReactPreferTarget},  {34, ReactPreferTarget},
      {31, ReactAttackMove},   {33, ReactAttackMove},   {55, ReactPatrol},        {56, ReactPatrol},
      {57, ReactPreferInRange}, {58, ReactPreferInRange}};
  // The loop runs over the states without an entry too, so a reaction added to a state by mistake
  // fails here as well as a missing one.
  for (uint32_t state = 0; state < 140; ++state) {
    AttackReaction want = nullptr;
    for (const auto& [s, r] : expected)
      if (s == state) want = r;
    EXPECT_EQ(AttackReactionTable(state), want) << "state " << state;
  }
  // State numbers from STATE_COUNT upwards must give null, not a read past the end of the table.
  for (uint32_t state : {STATE_COUNT, 0x00FFFFFFu, 0xFFFFFFFFu}) EXPECT_EQ(AttackReactionTable(state), nullptr);
}

TEST_F(AttackReactionTest, IdleUnitsStrikeBackOrChaseUnlessHeld) {
  struct Case {
    const char* name;
    int32_t x;
    uint32_t life;
    uint32_t state;
  };
  // The victim stands at x 100, so the attacker is 10 pixels away in the first case and 200 in the
  // other two.
  for (const Case& c : {Case{"in reach: attack", 110, 0, STATE_ATTACK},
                        Case{"out of reach: chase", 300, 0, STATE_CHASE},
                        Case{"out of reach, holding position: stay", 300, LIFE_HOLD_POSITION, STATE_IDLE}}) {
    // The trace adds the case's name to a failure message, as all cases share the same checks.
    SCOPED_TRACE(c.name);
    const uint32_t a = Fighter(kWalker, c.x, 100, 1), v = Fighter(kWalker, 100, 100, 0);
    UnitAt(v).life |= c.life;
    // The bit is set beforehand so that the check below can see the reaction clear it.
    UnitAt(v).status |= STATUS_CHASING;
    UnitReactToAttack(a, v);
    EXPECT_EQ(State(v), c.state);
    if (c.state != STATE_IDLE) {
      EXPECT_EQ(UnitAt(v).target, a);
      EXPECT_EQ(UnitAt(v).targetX, c.x);
      EXPECT_FALSE(UnitAt(v).status & STATUS_CHASING);
    }
  }
}

TEST_F(AttackReactionTest, AttackersArePreferredByPriorityThenDistance) {
  struct Case {
    const char* name;
    uint32_t attackerType;
    int32_t attackerX;
    bool switches;
  };
  // The victim at 100 already fights a priority 2 unit 20 pixels away. At equal priority an
  // attacker 5 pixels away wins and one 30 away loses, while the better priority wins even from
  // 200 pixels.
  for (const Case& c : {Case{"a worse priority is ignored", kHigh, 110, false},
                        Case{"a better priority is taken", kLow, 300, true},
                        Case{"equal priority, nearer", kMid, 105, true},
                        Case{"equal priority, farther", kMid, 130, false}}) {
    SCOPED_TRACE(c.name);
    const uint32_t old = Fighter(kMid, 120, 100, 2), a = Fighter(c.attackerType, c.attackerX, 100, 1),
                   v = Fighter(kWalker, 100, 100, 0, 20);
    UnitAt(v).state = STATE_ATTACK;
    UnitAt(v).target = old;
    UnitReactToAttack(a, v);
    EXPECT_EQ(UnitAt(v).target, c.switches ? a : old);
    // Switching targets must not restart the attack: the state stays the same whether or not the
    // target changed.
    EXPECT_EQ(State(v), STATE_ATTACK);
  }
}

TEST_F(AttackReactionTest, AttackMoveAndPatrolReactions) {
  const uint32_t a = Fighter(kWalker, 110, 100, 1), far = Fighter(kWalker, 300, 100, 1);
  const uint32_t walking = Fighter(kWalker, 100, 100, 0);
  UnitAt(walking).state = STATE_ATTACK_MOVE_WALK;
  ReactAttackMove(a, walking);
  EXPECT_EQ(State(walking), STATE_ATTACK_MOVE_FIGHT);
  // This call starts from the fight state the first one left, so it also shows that a unit already
  // fighting can be sent off to chase.
  ReactAttackMove(far, walking);
  EXPECT_EQ(State(walking), STATE_ATTACK_MOVE_CHASE);
  EXPECT_EQ(UnitAt(walking).target, far);

  const uint32_t patrol = Fighter(kWalker, 100, 100, 0);
  UnitAt(patrol).state = STATE_PATROL_BACK;
  ReactPatrol(a, patrol);  // a unit that can attack is left alone
  EXPECT_EQ(State(patrol), STATE_PATROL_BACK);
  // Without the attack ability the same call now takes effect, which shows that the ability was
  // what held it back.
  UnitAt(patrol).abilities &= ~ABILITY_ATTACKS;
  UnitAt(patrol).status |= STATUS_CHASING;
  ReactPatrol(a, patrol);
  EXPECT_EQ(State(patrol), STATE_PATROL_FIGHT_BACK);
  EXPECT_EQ(UnitAt(patrol).target, a);
  EXPECT_FALSE(UnitAt(patrol).status & STATUS_CHASING);
  // The fight state remembers the leg of the patrol: going back leads to STATE_PATROL_FIGHT_BACK,
  // going out to STATE_PATROL_FIGHT_OUT, here even for an attacker 200 pixels away.
  UnitAt(patrol).state = STATE_PATROL_OUT;
  ReactPatrol(far, patrol);
  EXPECT_EQ(State(patrol), STATE_PATROL_FIGHT_OUT);

  // A patrol fight switches on equal priority only when its target is out of
  // reach.
  const uint32_t fighter = Fighter(kMid, 100, 100, 0), inReach = Fighter(kMid, 110, 100, 1),
                 outOfReach = Fighter(kMid, 400, 100, 1), attacker = Fighter(kMid, 300, 100, 1);
  // All units here share priority 2, so only the reach of the current target, 10 pixels away and
  // then 300, can decide the switch.
  UnitAt(fighter).state = STATE_PATROL_FIGHT_OUT;
  UnitAt(fighter).target = inReach;
  ReactPreferInRange(attacker, fighter);
  EXPECT_EQ(UnitAt(fighter).target, inReach);
  UnitAt(fighter).target = outOfReach;
  UnitAt(fighter).status |= STATUS_CHASING;
  ReactPreferInRange(attacker, fighter);
  EXPECT_EQ(UnitAt(fighter).target, attacker);
  EXPECT_FALSE(UnitAt(fighter).status & STATUS_CHASING);
}

TEST_F(AttackReactionTest, FlightDrawsYThenXThenTheVoice) {
  constexpr uint32_t kBeast = 13;
  SetWalker(kBeast, MOVE_CLASS_LAND, 3);
  // This kind is what makes the reaction draw a third random number, for the voice.
  gUnitTypes[kBeast].unitKind = 1;
  struct Case {
    const char* name;
    uint32_t type;
    int32_t x, y;
    uint32_t draws;
  };
  for (const Case& c : {Case{"a worker", kWalker, 500, 400, 2},
                        Case{"a beast draws for its voice", kBeast, 500, 400, 3},
                        Case{"at the map's corner", kWalker, 10, 1020, 2}}) {
    SCOPED_TRACE(c.name);
    const uint32_t a = Fighter(kWalker, 520, 400, 1), v = Spawn(c.type, c.x, c.y, STATE_IDLE, 0);
    UnitAt(v).abilities |= ABILITY_WANDERS;
    UnitAt(v).status |= STATUS_IDLE;
    const uint32_t seed = gMapHeaderBlock.gameRandom.seed, before = Draws();
    // The test draws the two offsets itself, y before x as the reaction must, and then puts seed
    // and draw count back so that the reaction meets the same numbers. Swapping the order here
    // would swap the expected offsets.
    const int32_t dy = static_cast<int32_t>(GameRandom(128)) - 64, dx = static_cast<int32_t>(GameRandom(128)) - 64;
    const int32_t wantY = std::clamp((c.y + dy) & ~31, 0, kCells * 32 - 32);
    // The mask rounds down to a multiple of 32 before the clamp keeps the goal on the map: x 10
    // with an offset of -64 gives -54, then -64, then 0.
    const int32_t wantX = std::clamp((c.x + dx) & ~31, 0, kCells * 32 - 32);
    gMapHeaderBlock.gameRandom.seed = seed;
    gMapHeaderBlock.gameRandom.draws = before;
    UnitReactToAttack(a, v);
    EXPECT_EQ(UnitAt(v).targetY, wantY);
    EXPECT_EQ(UnitAt(v).targetX, wantX);
    // A fleeing unit has a place to go but no unit to fight, so its target is 0.
    EXPECT_EQ(UnitAt(v).target, 0u);
    EXPECT_EQ(State(v), STATE_WANDER);
    EXPECT_EQ(Draws() - before, c.draws);  // the beast's voice is drawn for with sound off too
  }
}

TEST_F(AttackReactionTest, OnlyIdleUnitsThatMayMoveRun) {
  const uint32_t a = Fighter(kWalker, 520, 400, 1);
  struct Case {
    const char* name;
    uint32_t state, life, abilities;
  };
  // Each case breaks one condition for running and keeps the others, so a failure points at the
  // check that was lost.
  for (const Case& c : {Case{"busy", STATE_MOVE_WALK, 0, ABILITY_WANDERS},
                        Case{"held", STATE_IDLE, LIFE_HOLD_POSITION, ABILITY_WANDERS},
                        Case{"cannot move", STATE_IDLE, 0, 0}}) {
    SCOPED_TRACE(c.name);
    const uint32_t v = Spawn(kWalker, 500, 400, c.state, 0);
    // The abilities are assigned, not added, so that nothing from the spawn lets the last case
    // move.
    UnitAt(v).abilities = c.abilities;
    UnitAt(v).life |= c.life;
    UnitAt(v).status |= STATUS_IDLE;
    const uint32_t before = Draws();
    UnitReactToAttack(a, v);
    EXPECT_EQ(State(v), c.state);
    // An equal draw count shows that the refusal comes before the random numbers are used; drawing
    // first and refusing later would shift the sequence for everything after it.
    EXPECT_EQ(Draws(), before);
  }
}

TEST_F(AttackReactionTest, AlliesNearbyJoinWhenTheyCan) {
  gPlayerSlots.allianceMask[0] |= 1u << 3;
  gPlayerSlots.allianceMask[3] |= 1u << 0;
  gPlayerSlots.allianceMask[4] |= 1u << 0 | 1u << 1;  // allied with both sides
  const uint32_t a = Fighter(kWalker, 300, 100, 1), v = Fighter(kWalker, 100, 100, 0);
  // Half the victim's sight (160) is 80 pixels.
  const uint32_t own = Fighter(kWalker, 180, 100, 0), friendOfAll = Fighter(kWalker, 100, 140, 4),
                 swinging = Fighter(kWalker, 100, 60, 3), farAlly = Fighter(kWalker, 100, 181, 3),
                 building = Fighter(kHut, 60, 100, 3), struck = Fighter(kWalker, 140, 140, 3);
  UnitAt(swinging).status |= STATUS_BUSY;
  // For a building, 1 in this slot means it is still under construction.
  UnitAt(building).bag[0] = 1;
  UnitAt(struck).status |= STATUS_BUSY | STATUS_HIT_DELIVERED;  // its hit has landed: it may turn
  UnitReactToAttack(a, v);
  EXPECT_EQ(State(v), STATE_CHASE);
  EXPECT_EQ(State(own), STATE_CHASE);
  EXPECT_EQ(State(struck), STATE_CHASE);
  // Each of these stays idle for its own reason: allied with the attacker too, in the middle of a
  // swing, too far away, or an unfinished building.
  for (uint32_t u : {friendOfAll, swinging, farAlly, building}) EXPECT_EQ(State(u), STATE_IDLE) << u;
}

TEST_F(AttackReactionTest, WhoDoesNotReactAtAll) {
  // This makes player 1 an ally of player 0, which the first case needs; the other cases belong to
  // player 2 and stay hostile to the attacker.
  gPlayerSlots.allianceMask[0] |= 1u << 1;
  struct Case {
    const char* name;
    uint32_t owner, life, bag0, status;
  };
  for (const Case& c : {Case{"hit by an ally", 0, 0, 0, STATUS_IDLE}, Case{"dead", 2, LIFE_DEAD, 0, STATUS_IDLE},
                        Case{"frozen", 2, LIFE_EFFECT_17, 0, STATUS_IDLE},
                        Case{"not reacting by itself", 2, 0, 0, 0}}) {
    SCOPED_TRACE(c.name);
    const uint32_t a = Fighter(kWalker, 110, 100, 1), v = Spawn(kWalker, 100, 100, STATE_IDLE, c.owner);
    // With both abilities and an attacker 10 pixels away the unit could fight or run, so staying
    // idle must come from the case's own condition.
    UnitAt(v).abilities |= ABILITY_ATTACKS | ABILITY_WANDERS;
    UnitAt(v).life |= c.life;
    UnitAt(v).status = c.status;
    UnitReactToAttack(a, v);
    EXPECT_EQ(State(v), STATE_IDLE);
  }
  const uint32_t a = Fighter(kWalker, 110, 100, 1), site = Fighter(kHut, 100, 100, 2);
  UnitAt(site).bag[0] = 1;
  UnitReactToAttack(a, site);
  EXPECT_EQ(State(site), STATE_IDLE);
}

TEST_F(AttackReactionTest, AComputerPlayerHearsOfTheAttackBeforeItsUnitReacts) {
  // The hook is a plain function pointer, so its lambda cannot capture; a static variable carries
  // the state out of it.
  static uint32_t stateWhenTold;
  gPlayerSlots.types[2] = 1;
  gCombatHooks.aiReportAttack = [](uint32_t, uint32_t victim) { stateWhenTold = UnitAt(victim).state; };
  const uint32_t a = Fighter(kWalker, 110, 100, 1), v = Fighter(kWalker, 100, 100, 2);
  UnitReactToAttack(a, v);
  EXPECT_EQ(gCombatHookCalls.aiReportAttack, 1u);
  // Still idle when told, and attacking after the call: the report has to come before the reaction
  // changes the state.
  EXPECT_EQ(stateWhenTold, STATE_IDLE);
  EXPECT_EQ(State(v), STATE_ATTACK);
  const uint32_t human = Fighter(kWalker, 100, 100, 3);
  UnitReactToAttack(a, human);
  // The count stays at 1, as the second victim's owner is not set up as a computer player.
  EXPECT_EQ(gCombatHookCalls.aiReportAttack, 1u);
}

TEST_F(AttackReactionTest, TransformedUnitsAndUnitsThatCannotHitBackRun) {
  const uint32_t a = Fighter(kWalker, 110, 100, 1);
  const uint32_t transformed = Fighter(kWalker, 100, 100, 0), unarmed = Fighter(kWalker, 100, 100, 0),
                 blind = Fighter(kWalker, 100, 100, 0);
  UnitAt(transformed).life |= LIFE_TRANSFORMED;
  UnitAt(unarmed).abilities &= ~ABILITY_ATTACKS;
  UnitAt(a).status |= STATUS_CLOAK;  // cloaked and undetected: player 0 cannot see it
  UnitReactToAttack(a, blind);
  // Only the call for the blind unit meets a cloaked attacker; the other two calls need a visible
  // one to test their own conditions.
  UnitAt(a).status &= ~STATUS_CLOAK;
  UnitReactToAttack(a, transformed);
  UnitReactToAttack(a, unarmed);
  // Running away is expected in all three cases, although the attacker stands only 10 pixels off.
  for (uint32_t u : {transformed, unarmed, blind}) EXPECT_EQ(State(u), STATE_WANDER) << u;
}

}  // namespace
