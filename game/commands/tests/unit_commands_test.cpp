// Orders, switched abilities, marks and names of one unit of the sender.
#include <gtest/gtest.h>

#include <cstring>

#include "game/commands/tests/command_fixture.h"
#include "game/commands/commands_install.h"
#include "game/render/render_calls.h"
#include "game/session/unit_names.h"
#include "world/services/game_hooks.h"
#include "world/orders/order_requests.h"
#include "world/types/weapon_tables.h"

namespace commands_test {
namespace {

// The unit starts idle with two moves waiting, so the queue count tells the outcomes apart: 3
// after an append, 0 after a replacement and 2 when nothing was given.
class UnitCommandTest : public CommandWorld {
 protected:
  void SetUp() override {
    CommandWorld::SetUp();
    unit_ = Make(0, kWorker);
    UnitRecord& u = UnitAt(unit_);
    u.queue[0] = {REQUEST_MOVE | ORDER_FROM_COMMAND, 0, 1, 1};
    u.queue[1] = {REQUEST_MOVE | ORDER_FROM_COMMAND, 0, 2, 2};
    u.queueCount = 2;
    u.status = STATUS_IDLE;
  }
  uint32_t unit_ = 0;
};

TEST_F(UnitCommandTest, ShiftAppendsAndAPlainOrderReplacesThePendingRequestAndEmptiesTheQueue) {
  struct Case {
    const char* name;
    uint32_t code, a1, a3;
    uint32_t word;  // of the request given
  };
  const Case cases[] = {
      {"unit order", CMD_UNIT_ORDER, REQUEST_MOVE, 0, REQUEST_MOVE | ORDER_FROM_COMMAND},
      {"ability order", CMD_ABILITY_ORDER, 7, 0, 7 | ORDER_CAST | ORDER_FROM_COMMAND},
      {"switch request with the queue bit", CMD_UNIT_ORDER, 18, 0, 18 | ORDER_FROM_COMMAND},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Called again by hand, since gtest runs it once per test and each case needs the two waiting
    // moves back.
    SetUp();
    Exec(0, c.code, c.a1 | COMMAND_QUEUED, unit_, c.a3, 40, 50);
    const UnitRecord& u = UnitAt(unit_);
    ASSERT_EQ(u.queueCount, 3u);
    // The stored word has lost the queue bit and gained the mark of a command. An ability order
    // also gains ORDER_CAST.
    EXPECT_EQ(u.queue[2].code, c.word);
    EXPECT_EQ(u.queue[2].x, 40);
    EXPECT_EQ(u.pending.code, 0u);
    if (c.a1 == 18) continue;  // unqueued, 18 is the switch
    Exec(0, c.code, c.a1, unit_, c.a3, 60, 70);
    // The plain order drops all three entries, the one just appended included, and takes the
    // pending place instead.
    EXPECT_EQ(u.queueCount, 0u);
    EXPECT_EQ(u.pending.code, c.word);
    EXPECT_EQ(u.pending.y, 70);
    EXPECT_EQ(u.status & STATUS_IDLE, 0u);
  }
}

TEST_F(UnitCommandTest, TheItemSlotOrderAsksForATargetOnlyWhenTheItemNeedsOne) {
  // Slot 3 holds nothing: the item use is refused and no order follows.
  Exec(0, CMD_ITEM_SLOT_ORDER, 3, unit_, 0, 5, 6);
  EXPECT_EQ(UnitAt(unit_).pending.code, 0u);
  EXPECT_EQ(UnitAt(unit_).queueCount, 2u);
  for (uint32_t slot : {0u, 7u}) {
    Exec(0, CMD_ITEM_SLOT_ORDER, slot, unit_, 0, 5, 6);
    // A plain order would have cut the queue from 2 to 0, so an unchanged count shows that none
    // was given.
    EXPECT_EQ(UnitAt(unit_).queueCount, 2u) << slot;
  }
}

TEST_F(UnitCommandTest, RequestsEveryMachineWouldDropAreNotGiven) {
  Exec(0, CMD_UNIT_ORDER, 42, unit_, 0, 1, 1);          // no such request
  Exec(0, CMD_ABILITY_ORDER, 46, unit_, 0, 1, 1);       // no such magic
  Exec(0, CMD_UNIT_ORDER, REQUEST_ATTACK, unit_, 7, 1, 1);  // a target that is no unit
  // The three refused orders share one unit. If one got through, it would leave a pending request
  // and an empty queue for these two checks to find.
  EXPECT_EQ(UnitAt(unit_).pending.code, 0u);
  EXPECT_EQ(UnitAt(unit_).queueCount, 2u);
}

TEST_F(UnitCommandTest, SwitchedAbilitiesPayFromTheCounterAndSwitchOff) {
  constexpr int32_t kKind = 32;  // request 18
  // Despite its name, this cost is taken from progress: 25 - 10 = 15.
  gMagicTable[kKind].hpCost = 10;
  UnitRecord& u = UnitAt(unit_);
  // Bit 18 is what lets the unit take request 18. Clearing the mask further down makes the same
  // command do nothing.
  u.abilities = 1u << 18;
  u.progress = 25;
  u.hp = 100;
  Exec(0, CMD_UNIT_ORDER, 18, unit_, 0);
  EXPECT_EQ(UnitAt(unit_).status & 0x4000, 0x4000u);
  EXPECT_EQ(UnitAt(unit_).progress, 15);
  // A 1 in argument 3 switches the ability off. This costs nothing, as progress is still 15 at the
  // end.
  Exec(0, CMD_UNIT_ORDER, 18, unit_, 1);
  EXPECT_EQ(UnitAt(unit_).status & 0x4000, 0u);
  // A unit that may not take the request: nothing.
  UnitAt(unit_).abilities = 0;
  Exec(0, CMD_UNIT_ORDER, 18, unit_, 0);
  EXPECT_EQ(UnitAt(unit_).status & 0x4000, 0u);
  EXPECT_EQ(UnitAt(unit_).progress, 15);
}

TEST_F(UnitCommandTest, TheIdleHoldHoldsAndGivesRequest33Pending) {
  // The queue bit and the 5 have no effect here: the hold request still goes to pending, without
  // the 5, and the two waiting moves are dropped.
  Exec(0, CMD_IDLE_HOLD, COMMAND_QUEUED | 5, unit_, 0, 8, 9);
  const UnitRecord& u = UnitAt(unit_);
  EXPECT_NE(u.life & LIFE_HOLD_POSITION, 0u);
  EXPECT_EQ(u.pending.code, REQUEST_HOLD_POSITION | ORDER_FROM_COMMAND);
  EXPECT_EQ(u.queueCount, 0u);
}

TEST_F(UnitCommandTest, MarksBitsAndSecondTargetsChangeTheirFieldsOnly) {
  Exec(0, CMD_SET_OPTION_BIT, 5, unit_);
  EXPECT_EQ(UnitAt(unit_).toggles, 1u << 5);
  // Argument 3 chooses between setting the bit (0) and clearing it (1).
  Exec(0, CMD_SET_OPTION_BIT, 5, unit_, 1);
  // Sent while the toggles are 0, so a shift that wrapped 32 round to bit 0 would show up as 1.
  Exec(0, CMD_SET_OPTION_BIT, 32, unit_);  // no such bit
  EXPECT_EQ(UnitAt(unit_).toggles, 0u);
  Exec(0, CMD_MARK_UNIT, 0, unit_);
  EXPECT_EQ(UnitAt(unit_).state, 0x10000001u);
  EXPECT_EQ(UnitAt(unit_).carry, 1);
  Exec(0, CMD_SET_SECOND_TARGET, 0, unit_, unit_, 300, 400);
  EXPECT_EQ(UnitAt(unit_).rallyUnit, unit_);
  EXPECT_EQ(UnitAt(unit_).wayX, 300);
  // A bad unit offset drops the whole command, position included, so wayX stays 300 and does not
  // become 1.
  Exec(0, CMD_SET_SECOND_TARGET, 0, unit_, 5, 1, 1);  // not a unit offset
  EXPECT_EQ(UnitAt(unit_).wayX, 300);
  Exec(0, CMD_SET_VARIANT_FLAG, 0, unit_, 0x80000000);
  EXPECT_EQ(UnitAt(unit_).orderFlags, 0x80000000u);
  // Sent while the flag is set: a value that is neither the flag bit nor 0 must not clear it
  // either.
  Exec(0, CMD_SET_VARIANT_FLAG, 0, unit_, 0x40000000);  // not the flag bit
  EXPECT_EQ(UnitAt(unit_).orderFlags, 0x80000000u);
  Exec(0, CMD_SET_VARIANT_FLAG, 0, unit_, 0);
  EXPECT_EQ(UnitAt(unit_).orderFlags, 0u);
}

// Arguments 2-5 of a rename carrying `name` (at most 16 bytes).
void Rename(uint32_t sender, uint32_t unit, const char* name) {
  // Zeroed first, so a short name is padded with zeros and an empty one sends four zero words. A
  // name of 16 bytes fills them all and leaves no terminator.
  uint32_t words[4] = {};
  std::memcpy(words, name, std::min<size_t>(std::strlen(name), 16));
  // The unit goes in argument 1 here, not in argument 2 as in the other unit commands, because the
  // name needs the remaining four.
  CommandWorld::Exec(sender, CMD_RENAME, unit, words[0], words[1], words[2], words[3]);
}

TEST_F(UnitCommandTest, EqualNamesShareAnEntryAndAnEmptyNameFreesIt) {
  const uint32_t second = Make(0, kWorker);
  Rename(0, unit_, "Ironfang");
  Rename(0, second, "Ironfang");
  const int32_t index = UnitAt(unit_).nameIndex;
  // Index 0 means no name, both in the unit record and as the result of a failed search.
  ASSERT_NE(index, 0);
  EXPECT_EQ(UnitAt(second).nameIndex, index);
  Rename(0, unit_, "");
  EXPECT_EQ(UnitAt(unit_).nameIndex, 0);
  EXPECT_EQ(UnitNameFind("Ironfang"), index);  // still carried by the second
  Rename(0, second, "");
  // The entry lasts as long as some unit carries it, so it goes with the second release and not
  // with the first.
  EXPECT_EQ(UnitNameFind("Ironfang"), 0);
}

TEST_F(UnitCommandTest, ANameOfSixteenBytesEndsThere) {
  Rename(0, unit_, "ABCDEFGHIJKLMNOP");
  const int32_t index = UnitAt(unit_).nameIndex;
  ASSERT_NE(index, 0);
  // The command carried no terminator, so the table must have ended the string itself. Without
  // that, the comparison would run on into the bytes behind it.
  EXPECT_EQ(std::string(gMapHeaderBlock.unitNames[index]), "ABCDEFGHIJKLMNOP");
  // A rename keeps one entry per name: the old one is freed.
  Rename(0, unit_, "Ash");
  EXPECT_EQ(UnitNameFind("ABCDEFGHIJKLMNOP"), 0);
  Rename(1, unit_, "Thief");  // not the sender's unit
  EXPECT_EQ(UnitNameFind("Thief"), 0);
}

TEST_F(UnitCommandTest, TheInstalledHooksAreThePauseStateAndTheNameTable) {
  CommandsInstall();
  // ASSERT, because the lines below call through these pointers and an empty one would crash the
  // test program.
  ASSERT_TRUE(gRenderFrameCalls.paused && gRenderFrameCalls.pauseBegin);
  EXPECT_FALSE(gRenderFrameCalls.paused());
  gPaused = 1;
  EXPECT_TRUE(gRenderFrameCalls.paused());
  const int32_t index = gWorldGameHooks.unitNameAdd("Stonejaw");
  EXPECT_EQ(UnitNameFind("Stonejaw"), index);
  // Nobody else carries this name, so a single release by index frees the entry.
  gWorldGameHooks.unitNameRelease(index);
  EXPECT_EQ(UnitNameFind("Stonejaw"), 0);
  // The hooks are globals and outlive the fixture, so they are emptied here to keep later tests
  // from calling them.
  RenderFrameCallsReset();
  gWorldGameHooks.unitNameAdd = nullptr;
  gWorldGameHooks.unitNameRelease = nullptr;
}

}  // namespace
}  // namespace commands_test
