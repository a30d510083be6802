/*
 * Puts requests straight into a unit's pending slot, calls UnitAdoptRequest once per simulated
 * tick and checks the record that comes back. A request ends in one of three ways: adopted into
 * the order and working fields with a new state, kept pending for a later tick, or cleared with
 * the running order untouched. The tests cover the conditions that decide this and their order,
 * the forced bit that passes over them, the validity check that comes before them, and the entry
 * state of each request kind. A start that cannot be carried out ends the order, which pulls the
 * next queued request into the pending slot. Tests that loop over cases call SetUp again so that
 * one case does not colour the next.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "world/orders/order_requests.h"
#include "world/orders/tests/order_test_units.h"

namespace {

// Bit 3 of the life word; the issuer of hold position sets it and the start of a stop or follow
// request clears it.
constexpr uint32_t kLifeHoldPosition = 1u << 3;
// Bit 10 of the abilities word. Without it an unload request is dropped unless the unit is inside
// another.
constexpr uint32_t kAbilityTransport = 1u << 10;

// Gives each test two units of type 0 at different points, so that a position taken from the
// target (300, 400) cannot be confused with the request's own point (10, 20 by default).
class OrderAdoptionTest : public OrderWorld {
 protected:
  // Also called from inside the looping tests. It assigns unit and other again, so a UnitRecord
  // reference has to be fetched after the call, not carried over from before it.
  void SetUp() override {
    OrderWorld::SetUp();
    unit = Spawn(0, 100, 200);
    other = Spawn(0, 300, 400);
  }

  // Writes the slot directly, without the issuing functions and their checks, so a test can use
  // flag bits the issuers do not take as arguments. It overwrites whatever was pending.
  void Request(uint32_t code, uint32_t target = 0, int32_t x = 10, int32_t y = 20) {
    UnitAt(unit).pending = OrderSlot{code, target, x, y};
  }

  uint32_t unit = 0, other = 0;
};

// Adoption is also what counts a hold down: two calls take holdTicks from 2 to 1 to 0, and the
// call that reaches 0 clears the hold flag in the state word as well.
TEST_F(OrderAdoptionTest, HoldCountsDownThenReleasesTheStatusEffects) {
  UnitRecord& r = UnitAt(unit);
  UnitHold(unit, 2);
  // Set after UnitHold so that the bits are present while the hold runs. Bits 5, 6 and 17 also
  // make adoption refuse a request, so a unit whose hold has ended can take orders again; bit 4 is
  // the control that must survive.
  r.life = (1u << 5) | (1u << 6) | (1u << 17) | (1u << 4);
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.holdTicks, 1u);
  EXPECT_EQ(r.state, STATE_IDLE | STATE_HOLD_RUNS);
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.holdTicks, 0u);
  EXPECT_EQ(r.state, STATE_IDLE);
  EXPECT_EQ(r.life, 1u << 4) << "only bits 5, 6 and 17 are released";
}

// Each case sets the unit up, gives it a request and says whether it is
// adopted now, refused (kept for the next tick) or dropped.
enum class Outcome { Adopted, Refused, Dropped };

// The setup runs before the request is written, so it may change any field except pending, which
// the loop overwrites.
struct TestCase {
  std::string name;
  std::function<void(UnitRecord&)> setup;
  OrderSlot request;
  Outcome outcome;
};

// The number that opens a case name is the rank of the condition it exercises. Rank matters where
// two conditions fit the same unit: an unload for a unit inside without the transport ability is
// adopted under 8, before 9 can refuse it, while the same unit with the ability gets past 8 and is
// refused by 9.
TEST_F(OrderAdoptionTest, AdoptionConditionsInTheirOrder) {
  // Replaces the whole state word, so the flags above the state number are cleared unless the case
  // names them.
  const auto state = [](uint32_t s) { return [s](UnitRecord& r) { r.state = s; }; };
  // Leaves exactly one life bit set, which shows that each listed bit refuses on its own.
  const auto life = [](uint32_t bit) { return [bit](UnitRecord& r) { r.life = 1u << bit; }; };
  // Takes away only the transport bit and keeps the other abilities, so that a drop can be put
  // down to that bit.
  const auto noTransport = [](uint32_t s) {
    return [s](UnitRecord& r) {
      r.state = s;
      r.abilities &= ~kAbilityTransport;
    };
  };
  // A y of -1 marks a cancel or a letting go, and it counts only with the matching kind: a move
  // with y -1 is still refused while merging. For casts the low part of the code is compared, so
  // 0x2000000B reads as 11, the number of a merge, 0x20000006 as 6, a build, and 0x20000024 as 36,
  // an unload. 0x20000023 is 35, which matches no exception and is refused inside.
  const std::vector<TestCase> cases = {
      {"idle unit", state(STATE_IDLE), {REQUEST_MOVE, 0, 10, 20}, Outcome::Adopted},
      {"1 dormant", [](UnitRecord& r) { r.dormant = 1; }, {REQUEST_MOVE, 0, 10, 20}, Outcome::Refused},
      {"2 kill request", state(STATE_IDLE | STATE_KILL_REQUEST), {REQUEST_MOVE, 0, 10, 20}, Outcome::Refused},
      {"2 hold runs", state(STATE_IDLE | STATE_HOLD_RUNS), {REQUEST_MOVE, 0, 10, 20}, Outcome::Refused},
      {"3 busy", [](UnitRecord& r) { r.status = 1u << 4; }, {REQUEST_MOVE, 0, 10, 20}, Outcome::Refused},
      {"4 life bit 1", life(1), {REQUEST_MOVE, 0, 10, 20}, Outcome::Refused},
      {"4 life bit 5", life(5), {REQUEST_MOVE, 0, 10, 20}, Outcome::Refused},
      {"4 life bit 6", life(6), {REQUEST_MOVE, 0, 10, 20}, Outcome::Refused},
      {"4 life bit 17", life(17), {REQUEST_MOVE, 0, 10, 20}, Outcome::Refused},
      {"4 life bit 27", life(27), {REQUEST_MOVE, 0, 10, 20}, Outcome::Refused},
      {"other life bits", life(3), {REQUEST_MOVE, 0, 10, 20}, Outcome::Adopted},
      {"5 transforming", state(STATE_TRANSFORM), {REQUEST_STOP, 0, 0, 0}, Outcome::Refused},
      {"5 transforming back", state(STATE_TRANSFORM_BACK), {REQUEST_MERGE, 0, 0, -1}, Outcome::Refused},
      {"6 merging: the cancel", state(STATE_MERGING), {REQUEST_MERGE, 0, 0, -1}, Outcome::Adopted},
      {"6 merging: another merge", state(STATE_MERGING), {REQUEST_MERGE, 0, 0, 0}, Outcome::Refused},
      {"6 merging: a move", state(STATE_MERGING), {REQUEST_MOVE, 0, 0, -1}, Outcome::Refused},
      // A cast compares by its magic kind as a request does by its kind.
      {"6 merging: a cast of magic kind 11, y -1", state(STATE_MERGING), {0x2000000B, 0, 0, -1}, Outcome::Adopted},
      {"6 merging: a cast of magic kind 11", state(STATE_MERGING), {0x2000000B, 0, 0, 0}, Outcome::Refused},
      {"7 remote build: a cast of magic kind 6, y -1", state(STATE_REMOTE_BUILD), {0x20000006, 0, 0, -1},
       Outcome::Adopted},
      {"7 remote build: letting go", state(STATE_REMOTE_BUILD), {REQUEST_BUILD, 0, 0, -1}, Outcome::Adopted},
      {"7 remote build: another site", state(STATE_REMOTE_BUILD), {REQUEST_BUILD, 2, 0, 0}, Outcome::Refused},
      {"7 remote build: a merge cancel", state(STATE_REMOTE_BUILD), {REQUEST_MERGE, 0, 0, -1}, Outcome::Refused},
      {"8 unload without transport, inside", noTransport(STATE_INSIDE), {REQUEST_UNLOAD, 0, 1, 2}, Outcome::Adopted},
      {"8 unload without transport, outside", noTransport(STATE_MOVE_WALK), {REQUEST_UNLOAD, 0, 1, 2}, Outcome::Dropped},
      {"8 unload with transport", state(STATE_IDLE), {REQUEST_UNLOAD, 0, 1, 2}, Outcome::Adopted},
      {"9 inside, transport unloading", state(STATE_INSIDE), {REQUEST_UNLOAD, 0, 1, 2}, Outcome::Refused},
      {"9 inside, other requests", state(STATE_INSIDE), {REQUEST_MOVE, 0, 1, 2}, Outcome::Refused},
      {"8 inside, a cast of magic kind 36", noTransport(STATE_INSIDE), {0x20000024, 0, 1, 2}, Outcome::Adopted},
      {"8 a cast of magic kind 36 outside", noTransport(STATE_IDLE), {0x20000024, 0, 1, 2}, Outcome::Dropped},
      {"9 inside, a cast of another kind", noTransport(STATE_INSIDE), {0x20000023, 0, 1, 2}, Outcome::Refused},
      // The order of the conditions: an earlier refusal keeps the unload.
      {"dormant before the drop",
       [](UnitRecord& r) {
         // Both the first condition and the drop in condition 8 fit this unit. If the drop were
         // tested first, the request would be lost instead of waiting.
         r.dormant = 1;
         r.abilities = 0;
       },
       {REQUEST_UNLOAD, 0, 1, 2},
       Outcome::Refused},
      {"transforming before the drop", noTransport(STATE_TRANSFORM), {REQUEST_UNLOAD, 0, 1, 2}, Outcome::Refused},
      {"merging before the drop", noTransport(STATE_MERGING), {REQUEST_UNLOAD, 0, 1, 2}, Outcome::Refused},
  };
  for (const TestCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A new start for each case, because an adopted request leaves a changed state and changed
    // order fields behind.
    SetUp();
    UnitRecord& r = UnitAt(unit);
    c.setup(r);
    r.pending = c.request;
    // A marker that no case requests. Only adoption writes orderCode, so the marker tells a
    // dropped request from an adopted one, both of which empty the pending slot.
    r.orderCode = 0xDEAD;
    // Read after the setup and before the call, since the setup is what chooses the state that a
    // refusal or a drop must leave alone.
    const uint32_t stateBefore = r.state;
    UnitAdoptRequest(unit);
    switch (c.outcome) {
      case Outcome::Adopted:
        EXPECT_EQ(r.pending.code, 0u);
        // The codes can be compared whole because no case sets the command bit, which adoption
        // would strip.
        EXPECT_EQ(r.orderCode, c.request.code);
        break;
      case Outcome::Refused:
        // The whole slot is compared: a request that waits must keep its target and point too, or
        // it would later be carried out at the wrong place.
        EXPECT_EQ(r.pending, c.request);
        EXPECT_EQ(r.orderCode, 0xDEADu);
        EXPECT_EQ(r.state, stateBefore);
        break;
      case Outcome::Dropped:
        // The empty slot is the only difference from a refusal; the order that was running goes
        // on.
        EXPECT_EQ(r.pending.code, 0u);
        EXPECT_EQ(r.orderCode, 0xDEADu);
        EXPECT_EQ(r.state, stateBefore);
        break;
    }
  }
}

// A refusal has no time limit: sixteen calls leave the request as it was, and the first call after
// the change adopts it.
TEST_F(OrderAdoptionTest, TransformingKeepsTheRequestTickAfterTick) {
  UnitRecord& r = UnitAt(unit);
  for (uint32_t s : {STATE_TRANSFORM, STATE_TRANSFORM_BACK}) {
    r.state = s;
    Request(REQUEST_MOVE);
    for (int tick = 0; tick < 16; ++tick) UnitAdoptRequest(unit);
    EXPECT_EQ(r.pending, (OrderSlot{REQUEST_MOVE, 0, 10, 20}));
    // Stands for the end of the change; the state handlers are not run here.
    r.state = STATE_IDLE;
    UnitAdoptRequest(unit);
    EXPECT_EQ(r.state, STATE_MOVE_START) << "adopted once the change is over";
  }
}

// Takes one unit for each kind of block and shows that the forced bit gets a request past all of
// them in a single call.
TEST_F(OrderAdoptionTest, ForcedRequestsAreAdoptedWhileBusyHeldOrDormant) {
  const std::vector<std::pair<std::string, std::function<void(UnitRecord&)>>> blocks = {
      {"busy", [](UnitRecord& r) { r.status |= 1u << 4; }},
      {"held", [](UnitRecord& r) {
         // Added to the idle state with |=, so the exact comparison of the state below also proves
         // that adoption removes the hold flag.
         r.state |= STATE_HOLD_RUNS;
         r.holdTicks = 5;
       }},
      {"dormant", [](UnitRecord& r) { r.dormant = 1; }},
      {"transforming", [](UnitRecord& r) { r.state = STATE_TRANSFORM; }},
      {"inside", [](UnitRecord& r) { r.state = STATE_INSIDE; }},
  };
  for (const auto& [name, block] : blocks) {
    SCOPED_TRACE(name);
    SetUp();
    UnitRecord& r = UnitAt(unit);
    block(r);
    // Carries both flag bits so that one check shows their different fates in orderCode.
    Request(ORDER_FORCED | ORDER_FROM_COMMAND | REQUEST_MOVE);
    UnitAdoptRequest(unit);
    EXPECT_EQ(r.pending.code, 0u);
    EXPECT_EQ(r.orderCode, ORDER_FORCED | REQUEST_MOVE) << "bit 24 goes, bit 28 stays";
    EXPECT_EQ(r.state, STATE_MOVE_START);
  }
}

// Unlike the hold flag, the kill flag outlives a forced adoption. The start replaces the state
// number and keeps that flag, so an order cannot cancel a kill that has been asked for.
TEST_F(OrderAdoptionTest, AForcedRequestLeavesAKillRequestStanding) {
  UnitRecord& r = UnitAt(unit);
  UnitKill(unit);
  Request(ORDER_FORCED | REQUEST_STOP, 0, 0, 0);  // a forced stop is a request
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.state, STATE_IDLE | STATE_KILL_REQUEST);
  Request(ORDER_FORCED | REQUEST_MOVE);
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.state, STATE_MOVE_START | STATE_KILL_REQUEST);
}

// Uses a negative x to show that coordinates keep their sign. The order fields record what was
// asked, and the working fields start as a copy that the start of some kinds then changes.
TEST_F(OrderAdoptionTest, AdoptionCopiesTheRequestIntoOrderAndWorkingFields) {
  UnitRecord& r = UnitAt(unit);
  // Bit 0 is a control: only bit 5 may go when a request is adopted.
  r.status = (1u << 5) | 1u;
  Request(ORDER_FROM_COMMAND | REQUEST_FOLLOW, other, -3, 77);
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.orderCode, REQUEST_FOLLOW);
  EXPECT_EQ(r.orderTarget, other);
  EXPECT_EQ(r.target, other);
  EXPECT_EQ(r.orderX, -3);
  EXPECT_EQ(r.targetX, -3);
  EXPECT_EQ(r.orderY, 77);
  EXPECT_EQ(r.targetY, 77);
  EXPECT_EQ(r.status, 1u) << "the idle status bit goes";
  EXPECT_EQ(r.pending.code, 0u);
}

// A plain stop is all zeros, and code 0 means an empty slot. Issued as pending it wipes the
// waiting move, adoption then finds nothing to do, and the walk goes on. A stop that really ends
// the walk needs a flag bit in its code.
TEST_F(OrderAdoptionTest, StopPendingOnlyCancelsTheRequest) {
  UnitRecord& r = UnitAt(unit);
  r.state = STATE_MOVE_WALK;
  r.orderCode = REQUEST_MOVE;
  UnitOrderMove(unit, 500, 500, false);
  UnitOrderStop(unit, false);
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.state, STATE_MOVE_WALK);
  EXPECT_EQ(r.orderCode, REQUEST_MOVE);
  EXPECT_EQ(r.pending.code, 0u);
}

// The four states are those that conditions 5, 6, 7 and 9 refuse under the normal rules; the
// unload after the loop covers condition 8.
TEST_F(OrderAdoptionTest, EditorRulesStopAfterTheFourthCondition) {
  gAdoptionRules = AdoptionRules::Editor;
  UnitRecord& r = UnitAt(unit);
  for (uint32_t s : {STATE_TRANSFORM, STATE_MERGING, STATE_REMOTE_BUILD, STATE_INSIDE}) {
    r.state = s;
    Request(REQUEST_MOVE);
    UnitAdoptRequest(unit);
    EXPECT_EQ(r.state, STATE_MOVE_START) << "from state " << s;
  }
  // With no abilities at all the unload would be dropped under the normal rules, as the unit is
  // not inside anything.
  r.abilities = 0;
  Request(REQUEST_UNLOAD);
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.state, STATE_UNLOAD) << "no unload is dropped";

  // Bit 4 of the status word is condition 3, which comes before the cut and so still holds.
  r.status = 1u << 4;
  Request(REQUEST_MOVE);
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.pending.code, uint32_t(REQUEST_MOVE)) << "busy still refuses";
}

// The entry state of every request kind, as the state table lists them.
// A stop is written with the command bit (code 0 is no request).
TEST_F(OrderAdoptionTest, EveryKindStartsInItsEntryState) {
  // A request kind, the unit type that receives it and the state number expected after adoption.
  struct Entry {
    uint32_t kind, type, state;
  };
  // Type 16 has entries of its own for three kinds: 3 starts in 125 instead of 16, 6 in 90 instead
  // of 35 and 7 in 83 instead of 40. Some kinds share a start: 0 and 33 both go to 1, 5 and 13
  // both to 28. The states are plain numbers on purpose, since they are stored in maps and saved
  // games and must not move with a constant.
  const Entry entries[] = {
      {0, 0, 1},          {33, 0, 1},          {1, 0, 8},         {2, 0, 12},    {3, 0, 16},
      {3, 16, 125},       {4, 0, 20},          {5, 0, 28},        {13, 0, 28},   {6, 0, 35},
      {6, 16, 90},        {7, 0, 40},          {7, 16, 83},       {9, 0, 53},    {10, 0, 60},
      {11, 0, 95},        {16, 0, 80},         {17, 0, 110},      {22, 0, 135},  {23, 0, 77},
      {27, 0, 111},       {34, 0, 130},        {35, 0, 115},      {36, 0, 65},   {ORDER_CAST | 3, 0, 100},
  };
  std::vector<bool> seen(REQUEST_KIND_COUNT);
  for (const Entry& e : entries) {
    SCOPED_TRACE(testing::Message() << "kind 0x" << std::hex << e.kind << " type " << std::dec << e.type);
    SetUp();
    // A transform request on a type whose disguiseUnit is 0 ends the order, so kind 17 would never
    // reach state 110 without this.
    gUnitTypes[0].disguiseUnit = 21;
    UnitRecord& r = UnitAt(unit);
    r.type = e.type;
    // No entry expects this state, so a start that did nothing would be noticed.
    r.state = STATE_WANDER;
    // These kinds hold a number in the target field, not a unit. The value 3 lies inside the range
    // of all four, while a unit's index could be refused as too large.
    const bool value = e.kind == REQUEST_BUILD || e.kind == REQUEST_TRAIN || e.kind == REQUEST_RESEARCH ||
                       e.kind == REQUEST_MAKE_ITEM;
    Request(ORDER_FROM_COMMAND | e.kind, value ? 3 : other, 10, 20);
    UnitAdoptRequest(unit);
    EXPECT_EQ(r.state, e.state);
    // A cast code has a high bit set and would index far past the vector.
    if ((e.kind & ORDER_CAST) == 0) seen[e.kind] = true;
  }
  // The kinds the table starts nothing for: adopted, the state goes on.
  for (uint32_t kind = 0; kind < REQUEST_KIND_COUNT; ++kind) {
    if (seen[kind]) continue;
    SCOPED_TRACE(kind);
    SetUp();
    UnitRecord& r = UnitAt(unit);
    r.state = STATE_WANDER;
    // Kinds 18 to 21 get the small number 1 as their target; the rest get a unit.
    Request(ORDER_FROM_COMMAND | kind, kind >= 18 && kind <= 21 ? 1 : other, 10, 20);
    UnitAdoptRequest(unit);
    EXPECT_EQ(r.pending.code, 0u);
    EXPECT_EQ(r.orderCode, kind);
    EXPECT_EQ(r.state, STATE_WANDER);
  }
}

// One record is carried through the whole test, so each block sets the fields it depends on before
// its request.
TEST_F(OrderAdoptionTest, StartsThatDependOnAbilitiesAndTargets) {
  UnitRecord& r = UnitAt(unit);
  // Requests the unit cannot carry out end the order at once.
  gUnitTypes[0].disguiseUnit = 0;
  // Each row takes away one precondition: ability bit 11 for merge, the type's disguiseUnit for
  // transform (the abilities are all present) and ability bit 27 for transforming back.
  const struct {
    uint32_t kind, abilities;
  } refusals[] = {{REQUEST_MERGE, ~(1u << 11)}, {REQUEST_TRANSFORM, 0xFFFFFFFF}, {REQUEST_TRANSFORM_BACK, ~(1u << 27)}};
  for (const auto& c : refusals) {
    r.state = STATE_WANDER;
    r.abilities = c.abilities;
    Request(c.kind, other);
    UnitAdoptRequest(unit);
    EXPECT_EQ(r.state, STATE_IDLE) << c.kind;
    EXPECT_EQ(r.orderCode, 0u) << c.kind;
  }
  // The other half of the transform condition: the type now has a form to change into, but ability
  // bit 17 is missing. Both are needed.
  gUnitTypes[0].disguiseUnit = 5;
  r.state = STATE_WANDER;
  r.abilities = ~(1u << 17);
  Request(REQUEST_TRANSFORM);
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.state, STATE_IDLE) << "a transform type without the ability";

  r.abilities = 0xFFFFFFFF;
  r.life = 1u << 18;
  r.stateTimer = 9;
  Request(REQUEST_MERGE, other);
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.state, STATE_MERGE_START);
  EXPECT_EQ(r.life, 0u) << "the transformed bit goes";

  for (uint32_t kind : {REQUEST_TRANSFORM, REQUEST_TRANSFORM_BACK}) {
    r.state = STATE_IDLE;
    // A value left over from an earlier state. The transform states must begin at 0, or they would
    // start partway through.
    r.stateTimer = 9;
    Request(kind);
    UnitAdoptRequest(unit);
    EXPECT_EQ(r.stateTimer, 0u) << kind;
  }

  // Attack and attack buildings set the building-attack mode; at the unit
  // itself they end the order.
  r.state = STATE_IDLE;
  // Bit 31 is the mode and bit 0 a control. A plain attack clears the mode left by an earlier
  // order and keeps the control.
  r.orderFlags = 0x80000001;
  Request(REQUEST_ATTACK, other);
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.orderFlags, 1u);
  r.state = STATE_IDLE;
  Request(REQUEST_ATTACK_BUILDINGS, other);
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.orderFlags, 0x80000001u);
  // A unit cannot be its own target: with an empty queue the order ends and the unit goes idle,
  // whatever it was doing.
  for (uint32_t kind : {REQUEST_ATTACK, REQUEST_ATTACK_BUILDINGS}) {
    r.state = STATE_MOVE_WALK;
    Request(kind, unit);
    UnitAdoptRequest(unit);
    EXPECT_EQ(r.state, STATE_IDLE) << kind;
  }

  // Stop and follow release the hold-position bit; hold position keeps it.
  const std::pair<uint32_t, uint32_t> holdBits[] = {
      {REQUEST_STOP, 0}, {REQUEST_FOLLOW, 0}, {REQUEST_HOLD_POSITION, kLifeHoldPosition}};
  for (const auto& [kind, hold] : holdBits) {
    r.state = STATE_MOVE_WALK;
    r.life = kLifeHoldPosition;
    // The command bit is needed for the stop, whose kind is 0 and would otherwise read as an empty
    // slot.
    Request(ORDER_FROM_COMMAND | kind);
    UnitAdoptRequest(unit);
    EXPECT_EQ(r.life, hold) << kind;
  }

  // Take food: the amount wanted goes to carry.
  Request(REQUEST_TAKE, other, 60, 0);
  UnitAdoptRequest(unit);
  // The amount travels in the x field of the request, so it is no coordinate here.
  EXPECT_EQ(r.carry, 60);

  // A cast: the magic kind to the state parameter.
  Request(ORDER_CAST | 45, other, 1, 2);
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.state, STATE_CAST_START);
  // Only the magic kind is kept, without the cast bit. 45 is also the highest kind the validity
  // check accepts.
  EXPECT_EQ(r.stateParam, 45u);
}

// The item slot has two places. If the target holds a marked value, the slot is in the target; if
// it holds a unit, the slot is in x and the real position is read from that unit. With other and x
// 5, the carry becomes 5 and the working point 300, 400.
TEST_F(OrderAdoptionTest, ItemRequestsTakeTheSlotAndTheTargetPosition) {
  UnitRecord& r = UnitAt(unit);
  Request(REQUEST_ITEM, ORDER_TARGET_VALUE | 4, 10, 20);
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.carry, 4);
  EXPECT_EQ(r.target, 0u);
  EXPECT_EQ(r.orderTarget, ORDER_TARGET_VALUE | 4);

  Request(REQUEST_ITEM, other, 5, 20);
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.carry, 5);
  EXPECT_EQ(r.targetX, 300);
  EXPECT_EQ(r.targetY, 400);
  EXPECT_EQ(r.orderX, 5) << "the order point stays the request's";

  Request(REQUEST_USE_ITEM, ORDER_TARGET_VALUE | 6, 10, 20);
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.carry, 6);
  EXPECT_EQ(r.target, 0u);
  // Using an item also clears the order target, where the plain item request above keeps the
  // marked value.
  EXPECT_EQ(r.orderTarget, 0u);

  Request(REQUEST_USE_ITEM, other, 3, 20);
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.carry, 3);
  EXPECT_EQ(r.targetX, 300);
  // Here the order point is overwritten along with the working point, again unlike the plain item
  // request.
  EXPECT_EQ(r.orderX, 300);
  EXPECT_EQ(r.targetY, 400);
  EXPECT_EQ(r.orderY, 400);
}

// An attack on the unit itself fails at its start, and the patrol at the head of the queue moves
// into the pending slot. It is not adopted in the same call: the unit needs one more tick to start
// it, and the gather request stays queued.
TEST_F(OrderAdoptionTest, AStartThatEndsTheOrderHandsOnTheNextQueuedRequest) {
  UnitRecord& r = UnitAt(unit);
  UnitIssueOrder09(unit, 50, 60, true);
  UnitIssueOrder07(unit, 70, 80, true);
  Request(REQUEST_ATTACK, unit);
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.pending, (OrderSlot{REQUEST_PATROL, 0, 50, 60}));
  EXPECT_EQ(r.queueCount, 1u);
  UnitAdoptRequest(unit);
  EXPECT_EQ(r.state, STATE_PATROL_START);
}

// Most rows come in pairs on either side of a limit, such as 169 and 170 for training or 63 and 64
// for research. A build with y -1 names a unit instead of a building type, so 464 passes there and
// 3 does not.
TEST_F(OrderAdoptionTest, InvalidRequestsAreDroppedForcedOrNot) {
  // Units are named by their byte offset in the pool, so this is the last offset at which a record
  // starts.
  const uint32_t lastSlot = (UNIT_POOL_SLOTS - 1) * UNIT_RECORD_SIZE;
  const struct {
    OrderSlot request;
    bool valid;
  } cases[] = {
      {{41, 0, 0, 0}, true},
      {{42, 0, 0, 0}, false},
      {{0xFFFFFF, 0, 0, 0}, false},
      {{ORDER_CAST | 45, 0, 0, 0}, true},
      {{ORDER_CAST | 46, 0, 0, 0}, false},
      {{ORDER_CAST | 3, 0xFFFFFFFF, 0, 0}, false},
      {{REQUEST_BUILD, 73, 0, 0}, true},
      {{REQUEST_BUILD, 74, 0, 0}, false},
      {{REQUEST_BUILD, 464, 0, -1}, true},  // letting go of a building
      {{REQUEST_BUILD, 3, 0, -1}, false},
      {{REQUEST_TRAIN, 169, 0, 0}, true},
      {{REQUEST_TRAIN, 170, 0, 0}, false},
      {{REQUEST_RESEARCH, 63, 0, 0}, true},
      {{REQUEST_RESEARCH, 64, 0, 0}, false},
      {{REQUEST_MAKE_ITEM, 149, 0, 0}, true},
      {{REQUEST_MAKE_ITEM, 150, 0, 0}, false},
      {{REQUEST_ATTACK, lastSlot, 0, 0}, true},
      {{REQUEST_ATTACK, lastSlot + UNIT_RECORD_SIZE, 0, 0}, false},
      {{REQUEST_ATTACK, 465, 0, 0}, false},
      {{REQUEST_ATTACK, 0x80000000, 0, 0}, false},
      {{REQUEST_REPAIR, 1, 0, 0}, false},
      {{12, 1, 0, 0}, true},  // a kind without a start takes any value of the pool
      {{12, lastSlot + UNIT_RECORD_SIZE - 1, 0, 0}, true},
      {{12, lastSlot + UNIT_RECORD_SIZE, 0, 0}, false},
      {{12, 0x80000000, 0, 0}, false},
      {{REQUEST_ITEM, 0x80000003, 0, 0}, true},
      {{REQUEST_ITEM, 3, 0, 0}, false},
      {{REQUEST_USE_ITEM, 0xFFFFFFFF, 0, 0}, true},
      {{REQUEST_GATHER, 0x80000000, 0, 0}, true},
      {{REQUEST_GATHER, 7, 0, 0}, true},  // the targeting mode, as a click leaves it
      {{19, 1, 0, 0}, true},              // switch an ability off
      {{19, 2, 0, 0}, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.request);
    // Accepted rows are checked by this call alone; only the rejected ones go on to a unit.
    EXPECT_EQ(OrderRequestValid(c.request), c.valid);
    if (c.valid) continue;
    // The forced bit skips the waiting conditions but not validity, since a bad target or number
    // would be used as an index later.
    for (uint32_t forced : {0u, ORDER_FORCED}) {
      SetUp();
      UnitRecord& r = UnitAt(unit);
      r.status = 1u << 4;  // busy: even a request that waits is dropped at once
      r.state = STATE_WANDER;
      r.pending = c.request;
      r.pending.code |= forced;
      UnitAdoptRequest(unit);
      EXPECT_EQ(r.pending.code, 0u);
      EXPECT_EQ(r.state, STATE_WANDER);
      EXPECT_EQ(r.orderCode, 0u);
    }
  }
}

}  // namespace
