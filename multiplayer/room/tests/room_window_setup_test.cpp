/*
 * Checks the start block built from a room's records, the rule that decides whether a room may
 * start, the countdown's steps and the request sent about a started game. No room window is
 * opened: the records are filled by hand and passed straight in. Random results are compared with
 * a second generator in the test, so the order of the draws is held fixed as well as their values.
 */
#include "multiplayer/room/room_window_setup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <utility>

namespace {

// The run-time library's generator, written out on its own.
struct Lcg {
  uint64_t s;
  uint32_t Rand() {
    // The state stays below 2^32, so its product with 214013 stays below 2^50 and cannot overflow
    // the 64-bit field before the remainder is taken.
    s = (s * 214013 + 2531011) % 4294967296ull;
    return static_cast<uint32_t>(s / 65536 % 32768);
  }
};

// Slots the list leaves out are open, and all slots start in group 0; a test that needs a second
// group sets slotGroup itself.
RoomInfo Room(uint32_t count, std::initializer_list<uint32_t> states) {
  RoomInfo r{};
  r.slotCount = count;
  r.groupCount = 1;
  uint32_t s = 0;
  for (uint32_t st : states) r.slotState[s++] = st;
  for (; s < 8; ++s) r.slotState[s] = ROOM_SLOT_OPEN;
  return r;
}

TEST(BuildRoomSetup, SeededDrawsInOrderAgainstAnIndependentGenerator) {
  RoomInfo info = Room(4, {0, 3, 1, 0});
  MapInfo map{};
  map.gameType = 1;
  map.head.playerCount = 4;
  RoomSetupChoices c;
  c.startResources = 2;
  c.speedBar = 5;
  // -1 leaves the tribe to a draw; slot 3 alone has a choice, which must come through unchanged.
  for (int32_t& t : c.tribe) t = -1;
  c.tribe[3] = 1;
  RoomSettings out{};
  std::snprintf(out.mapPath, sizeof out.mapPath, "Maps\\octagon.qvk");
  BuildRoomSetup(out, info, map, c, 1765000000u);

  // The four position swaps take the first four draws, then slots 0 and 1 draw their tribes. One
  // draw more or fewer in between would shift both tribes.
  Lcg g{1765000000u};
  uint32_t pos[8] = {0, 1, 2, 3, 4, 5, 6, 7};
  for (uint32_t i = 0; i < 4; ++i) std::swap(pos[i], pos[g.Rand() % 4]);
  for (uint32_t i = 0; i < 8; ++i) EXPECT_EQ(out.startPosition[i], pos[i]) << i;
  const uint8_t tribe0 = static_cast<uint8_t>(g.Rand() % 4), tribe1 = static_cast<uint8_t>(g.Rand() % 4);
  EXPECT_EQ(out.tribe[0], tribe0);
  EXPECT_EQ(out.tribe[1], tribe1);
  EXPECT_EQ(out.tribe[2], 0);
  EXPECT_EQ(out.tribe[3], 1);
  const uint8_t kinds[8] = {0, 1, 20, 0, 20, 20, 20, 20};
  EXPECT_EQ(std::memcmp(out.slotKind, kinds, 8), 0);
  // The speed is 15 less the bar's value: 15 - 5 = 10.
  EXPECT_EQ(out.gameSpeed, 10u);
  EXPECT_EQ(out.startResources, 2u);
  EXPECT_EQ(out.messageType, 29u);
  EXPECT_STREQ(out.mapPath, "Maps\\octagon.qvk");
}

// The slots are all in group 0, so the halves follow slot numbers: 0 to 2 take slot 0's tribe 1,
// and 3 to 5 take slot 3's tribe 0. Relay entry 3 becomes interval 4.
TEST(BuildRoomSetup, TypeEightHalvesPlayTheirFirstHumansTribe) {
  RoomInfo info = Room(6, {0, 0, 0, 0, 0, 0});
  MapInfo map{};
  map.gameType = 8;
  map.head.playerCount = 6;
  RoomSetupChoices c;
  const int32_t chosen[8] = {1, 2, 3, 0, 2, 1, -1, -1};
  std::memcpy(c.tribe, chosen, sizeof chosen);
  c.relayEntry = 3;
  RoomSettings out{};
  BuildRoomSetup(out, info, map, c, 7);
  const uint8_t tribes[6] = {1, 1, 1, 0, 0, 0};
  EXPECT_EQ(std::memcmp(out.tribe, tribes, 6), 0);
  EXPECT_EQ(out.relayInterval, 4u);
}

// Slots 0 and 7 hold the same state, but slot 7 is in group 1, and in type 6 its player becomes an
// observer.
TEST(BuildRoomSetup, ObserversOfTheSecondGroupAndTheOnlyTribeOfASlot) {
  RoomInfo info = Room(8, {0, 3, 1, 1, 1, 1, 1, 0});
  info.slotGroup[7] = 1;
  MapInfo map{};
  map.gameType = 6;
  map.head.playerCount = 2;
  RoomSetupChoices c;
  for (int32_t& t : c.tribe) t = 2;
  RoomSettings out{};
  BuildRoomSetup(out, info, map, c, 1);
  EXPECT_EQ(out.slotKind[0], ROOM_KIND_HUMAN);
  EXPECT_EQ(out.slotKind[7], ROOM_KIND_OBSERVER);
  EXPECT_EQ(out.tribe[1], 2);
}

TEST(RoomStartRule, EachTypesRule) {
  struct Case {
    uint32_t type;
    RoomInfo info;
    bool met;
  };
  RoomInfo halves = Room(4, {0, 1, 3, 1});
  halves.groupCount = 2;
  halves.slotGroup[2] = halves.slotGroup[3] = 1;
  RoomInfo halfEmpty = halves;
  // This leaves group 1 without a player or computer, which type 0 does not accept.
  halfEmpty.slotState[2] = ROOM_SLOT_CLOSED;
  RoomInfo computersOnly = Room(8, {3, 3, 1, 1, 1, 1, 1, 0});
  computersOnly.slotGroup[7] = 1;
  RoomInfo withHuman = computersOnly;
  withHuman.slotState[1] = ROOM_SLOT_PLAYER;
  const Case cases[] = {
      {0, halves, true},          {0, halfEmpty, false},         {1, Room(3, {0, 1, 1}), false},
      {1, Room(3, {0, 1, 3}), true}, {5, Room(3, {1, 1, 1}), true}, {6, computersOnly, false},
      {6, withHuman, true},
  };
  for (const Case& c : cases) EXPECT_EQ(RoomStartRuleMet(c.info, c.type), c.met) << c.type;
}

TEST(RoomCountdown, SixToZeroPrimingAtTwo) {
  RoomCountdown c;
  EXPECT_FALSE(c.Running());
  c.Start();
  EXPECT_EQ(c.Left(), 6);
  using S = RoomCountdown::Step;
  const std::pair<int32_t, S> steps[] = {{5, S::kTick}, {4, S::kTick}, {3, S::kTick}, {2, S::kPrime}, {1, S::kTick}};
  for (const auto& [left, step] : steps) {
    EXPECT_EQ(c.Tick(), step);
    EXPECT_EQ(c.Left(), left);
    EXPECT_EQ(c.CancelAllowed(), left > 2);
  }
  // The start is reported once: the sixth tick gives kStart and stops the countdown, and later
  // ticks give kNone.
  EXPECT_EQ(c.Tick(), S::kStart);
  EXPECT_FALSE(c.Running());
  EXPECT_EQ(c.Tick(), S::kNone);
}

TEST(RoomGameStartedRequest, TribesOfTheSlotsBelowTheCount) {
  RoomSettings s{};
  const uint8_t tribes[8] = {3, 1, 2, 0, 3, 3, 3, 3};
  std::memcpy(s.tribe, tribes, 8);
  const std::string q = RoomGameStartedRequest(s, 3);
  // 13 bytes come before eight 32-bit tribes: 13 + 32 = 45. Slots from the count on are sent as 0,
  // whatever the settings hold.
  ASSERT_EQ(q.size(), 45u);
  uint32_t words[8];
  std::memcpy(words, q.data() + 13, sizeof words);
  const uint32_t expected[8] = {3, 1, 2, 0, 0, 0, 0, 0};
  EXPECT_EQ(std::memcmp(words, expected, sizeof words), 0);
  EXPECT_EQ(static_cast<uint8_t>(q[4]), 40);
}

}  // namespace
