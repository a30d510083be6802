#include <gtest/gtest.h>

#include "world/combat/tests/combat_world.h"

namespace {

class UnderAttackAlertTest : public CombatWorld {
 protected:
  void SetUp() override {
    CombatWorld::SetUp();
    gAnnounced = gVoices = 0;
    gPlayerSlots.tribes[0] = 2;
    gWorldGameHooks.announceMessageLine = [](int32_t line) {
      EXPECT_EQ(line, 99);
      ++gAnnounced;
    };
    gWorldGameHooks.requestPairSound = [](int32_t n) {
      EXPECT_EQ(n, 2);  // the local player's tribe
      ++gVoices;
    };
  }
  static inline int gAnnounced = 0, gVoices = 0;
};

TEST_F(UnderAttackAlertTest, OneAlertInTenSecondsAndOnlyForTheLocalPlayer) {
  const uint32_t enemy = Fighter(kWalker, 100, 100, 1), own = Fighter(kWalker, 2000, 100, 0),
                 other = Fighter(kWalker, 300, 300, 2);
  struct Event {
    uint32_t now;
    uint32_t attacker, victim;
    int alerts;  // announcements so far
  };
  const Event events[] = {
      {500, enemy, other, 0},      // not the local player's unit
      {500, own, own, 0},          // hit by its own side
      {500, enemy, own, 1},        // the first alert waits for nothing
      {10499, enemy, own, 1},      // within 10,000 ms
      {10500, enemy, own, 1},      // the wait is over but a ping lies on the spot
  };
  for (const Event& e : events) {
    SCOPED_TRACE(testing::Message() << "at " << e.now);
    gTimerNow.store(e.now);
    UnderAttackAlert(e.attacker, e.victim);
    EXPECT_EQ(gAnnounced, e.alerts);
    EXPECT_EQ(gVoices, e.alerts);
  }
  EXPECT_EQ(ActivePings(), 1);
}

TEST_F(UnderAttackAlertTest, ARefusedPingStillMovesThePointAndRestartsTheWait) {
  const uint32_t enemy = Fighter(kWalker, 100, 100, 1), a = Fighter(kWalker, 200, 200, 0),
                 b = Fighter(kWalker, 600, 200, 0), far = Fighter(kWalker, 900, 900, 0);
  gTimerNow.store(1000);
  UnderAttackAlert(enemy, a);
  EXPECT_EQ(gAnnounced, 1);
  gTimerNow.store(11000);
  UnderAttackAlert(enemy, b);  // 400 pixels from the first ping: refused
  EXPECT_EQ(gAnnounced, 1);
  EXPECT_EQ(gLastAlertPoint.x, 600);
  EXPECT_EQ(gLastAlertPoint.y, 200);
  gTimerNow.store(20999);
  UnderAttackAlert(enemy, far);  // the wait restarted at 11000
  EXPECT_EQ(gAnnounced, 1);
  EXPECT_EQ(gLastAlertPoint.x, 600);
  gTimerNow.store(21000);
  UnderAttackAlert(enemy, far);
  EXPECT_EQ(gAnnounced, 2);
  EXPECT_EQ(gLastAlertPoint.x, 900);
}

TEST_F(UnderAttackAlertTest, TheWaitHoldsAcrossTheClocksWrap) {
  const uint32_t enemy = Fighter(kWalker, 100, 100, 1), a = Fighter(kWalker, 200, 200, 0),
                 b = Fighter(kWalker, 900, 900, 0);
  gTimerNow.store(0xFFFFF000u);
  UnderAttackAlert(enemy, a);
  gTimerNow.store(0x00001000u);  // 8,192 ms later
  UnderAttackAlert(enemy, b);
  EXPECT_EQ(gAnnounced, 1);
  gTimerNow.store(0x00001000u + 1808);  // 10,000 ms later
  UnderAttackAlert(enemy, b);
  EXPECT_EQ(gAnnounced, 2);
}

}  // namespace
