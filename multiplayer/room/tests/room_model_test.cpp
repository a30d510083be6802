// The room on several machines in one process: the join checks in their
// order, seats, the full state, group moves, removals, the start block, who
// may send what, and the chat lines.
#include <gtest/gtest.h>

#include <string>

#include "multiplayer/room/tests/room_state_compare.h"
#include "multiplayer/room/tests/room_test_net.h"
#include "multiplayer/room/tests/room_test_room.h"
#include "multiplayer/skin/menu_text_table.h"

namespace room_test {
namespace {

constexpr uint32_t kHost = 100;
constexpr uint32_t kVersion = 0x03020001;  // 1.2.3

PlayerRecord Player(const char* name, uint32_t mode) {
  PlayerRecord r{};
  std::memcpy(r.magic, ROOM_MAGIC, 4);
  r.version = kVersion;
  r.netMode = mode;
  std::strncpy(r.name, name, sizeof r.name);
  r.rankA = r.rankB = -1;
  return r;
}

std::string ChatName(const std::vector<uint8_t>& line) {
  return std::string(reinterpret_cast<const char*>(line.data() + 8), line[7]);
}

class RoomTest : public testing::Test {
 protected:
  void SetUp() override {
    std::string text;
    for (int i = 0; i < 100; ++i) {
      switch (i) {
        case 26: text += "no map check"; break;
        case 30: text += "host gone"; break;
        case 45: text += "no slot"; break;
        case 47: text += "not now"; break;
        case 49: text += "version %d.%d.%d, host %d.%d.%d %n"; break;
        case 51: text += "wrong password"; break;
        case 73: text += "%s joins"; break;
        case 74: text += "%s was removed"; break;
        case 75: text += "you were removed"; break;
        default: text += "t" + std::to_string(i);
      }
      text += "\n";
    }
    ASSERT_TRUE(gMenuTextTable.LoadText(text));
  }
  void TearDown() override { gMenuTextTable.Free(); }

  // A host in slot 0 of `slots` slots (the rest open), two groups split in
  // halves, with `password`.
  Machine& Host(Net& net, uint32_t slots = 4, const char* password = "") {
    net.hostId = kHost;
    Machine& h = net.Add(kHost);
    h.room.OpenAsHost(net.mode, kHost, kVersion, Player("Host", net.mode), RoomTestInfo(slots, password),
                      RoomTestMap(slots));
    return h;
  }
  // A joiner that asks to join and, when let in, asks for its seat.
  Machine& Join(Net& net, uint32_t id, const char* name, const char* password = "", uint32_t version = kVersion) {
    Machine& j = net.Add(id);
    PlayerRecord me = Player(name, net.mode);
    me.version = version;
    j.room.OpenAsJoiner(net.mode, id, kHost, version, me);
    j.room.SendJoinRequest(kHost, name, password);
    net.Pump();
    if (!j.room.left && j.room.info.slotCount != 0) {
      j.room.SendSeatRequest();
      net.Pump();
    }
    return j;
  }
  static std::vector<uint32_t> ResultCodes(const Net& net, uint32_t to) {
    std::vector<uint32_t> codes;
    for (const Sent& s : net.log)
      if (s.to == to && s.Type() == ROOM_MSG_JOIN_RESULT) codes.push_back(s.Field(16));
    return codes;
  }
};

TEST_F(RoomTest, JoinRequestsAreCheckedInOrder) {
  struct Case {
    const char* what;
    bool countdown;
    char magic0;
    uint32_t version, mode;
    const char* roomPassword;
    const char* password;
    uint32_t openSlots;
    uint32_t code;  // 0: let in
  };
  const Case cases[] = {
      {"countdown with slots open", true, 'V', kVersion, 1, "", "", 3, ROOM_JOIN_NOT_NOW},
      {"wrong magic", false, 'X', 7, 1, "", "", 3, ROOM_JOIN_MAGIC},
      {"other version", false, 'V', 7, 2, "", "", 3, ROOM_JOIN_VERSION},
      {"other mode", false, 'V', kVersion, 2, "pw", "", 3, ROOM_JOIN_MODE},
      {"wrong password", false, 'V', kVersion, 1, "secret", "secreT", 0, ROOM_JOIN_PASSWORD},
      {"no open slot", false, 'V', kVersion, 1, "", "any", 0, ROOM_JOIN_NO_SLOT},
      {"right password, bytes after the tenth", false, 'V', kVersion, 1, "0123456789", "0123456789abc", 3, 0},
      {"no password takes any", false, 'V', kVersion, 1, "", "whatever", 3, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Net net(1);
    Machine& h = Host(net, 4, c.roomPassword);
    h.room.countdown = c.countdown;
    for (uint32_t s = 1 + c.openSlots; s < 4; ++s) h.room.SetState(s, ROOM_SLOT_CLOSED);
    RoomJoinRequest r{};
    r.header = {ROOM_KIND_MESSAGE, ROOM_MSG_JOIN_REQUEST, sizeof r};
    std::memcpy(r.magic, ROOM_MAGIC, 4);
    r.magic[0] = c.magic0;
    r.version = c.version;
    r.netMode = c.mode;
    std::memcpy(r.password, c.password, std::min<size_t>(std::strlen(c.password), sizeof r.password));
    h.room.Dispatch(7, {reinterpret_cast<const uint8_t*>(&r), sizeof r});
    if (c.code != 0) {
      ASSERT_EQ(net.log.size(), 1u);
      EXPECT_EQ(net.log[0].Type(), ROOM_MSG_JOIN_RESULT);
      EXPECT_EQ(net.log[0].to, 7u);
      EXPECT_EQ(net.log[0].Field(16), c.code);
      EXPECT_EQ(net.log[0].Field(12), c.code == ROOM_JOIN_VERSION ? kVersion : 0u);
    } else {
      // Let in: the map, a record per slot, then the description naming the
      // first open slot, its password never sent on.
      ASSERT_EQ(net.log.size(), 6u);
      EXPECT_EQ(net.log[0].Type(), ROOM_MSG_MAP_INFO);
      for (int i = 1; i <= 4; ++i) EXPECT_EQ(net.log[i].Type(), ROOM_MSG_SLOT_RECORD);
      const auto room = plat::LoadRecordAt<RoomInfo>(net.log[5].bytes.data());
      EXPECT_EQ(room.messageType, ROOM_MSG_ROOM_INFO);
      EXPECT_EQ(room.messageLength, 406u);
      EXPECT_EQ(room.receiverSlot, 1u);
      EXPECT_EQ(room.password[0], 0);
    }
  }
}

TEST_F(RoomTest, OnTheLocalNetworkTheSessionHasProvenThePassword) {
  Net lan(3);
  Host(lan, 2, "secret");
  Machine& j = Join(lan, 101, "Ann", "secret");
  EXPECT_TRUE(j.room.seated);
  Net tcp(1);
  Host(tcp, 2, "secret");
  Machine& k = Join(tcp, 101, "Ann", "");
  EXPECT_FALSE(k.room.seated);
  EXPECT_EQ(ResultCodes(tcp, 101), std::vector<uint32_t>{ROOM_JOIN_PASSWORD});
  EXPECT_EQ(k.view.boxes, std::vector<std::string>{"wrong password"});
  EXPECT_EQ(k.view.leaves, 0);  // stays after a wrong password
}

TEST_F(RoomTest, JoinersAreSeatedAndEveryMachineSeesTheSameRoom) {
  for (const uint32_t mode : {1u, 3u}) {
    SCOPED_TRACE(mode);
    Net net(mode);
    Machine& h = Host(net);
    Machine& a = Join(net, 101, "Ann");
    Machine& b = Join(net, 102, "Bob");
    Machine& c = Join(net, 103, "Cid");
    EXPECT_EQ(a.room.ownSlot, 1u);
    EXPECT_EQ(b.room.ownSlot, 2u);
    EXPECT_EQ(c.room.ownSlot, 3u);
    for (Machine* m : {&h, &a, &b, &c}) {
      for (uint32_t s = 0; s < 4; ++s) {
        EXPECT_EQ(m->room.info.slotState[s], ROOM_SLOT_PLAYER) << "machine " << m->carrier.id << " slot " << s;
        const char* names[] = {"Host", "Ann", "Bob", "Cid"};
        EXPECT_STREQ(m->room.players[s].record.name, names[s]);
      }
    }
    // The host knows each joiner by its connection.
    EXPECT_EQ(h.room.players[2].record.connectionId, 102u);
    // A joiner knows of no download but its own (none shows beside the host
    // or the others); the host waits for each joiner to tell its map is there.
    for (Machine* m : {&a, &b, &c})
      for (uint32_t s = 0; s < 4; ++s) EXPECT_EQ(m->room.progress[s], 100u) << "machine " << m->carrier.id << " slot " << s;
    EXPECT_EQ(h.room.progress[0], 100u);
    EXPECT_EQ(h.room.progress[2], 0u);
    // Each joiner announced itself on its own chat and to the host.
    ASSERT_FALSE(b.view.chat.empty());
    EXPECT_EQ(ChatName(b.view.chat[0]), "Bob joins");
    EXPECT_EQ(ChatName(h.view.chat.back()), "Cid joins");
    // On TCP the joiner reports its addresses; on the local network its record.
    const uint32_t expected = RoomModeTcp(mode) ? ROOM_MSG_ADDRESSES : ROOM_MSG_PLAYER;
    bool reported = false;
    for (const Sent& s : net.log) reported |= s.from == 101 && s.Type() == expected;
    EXPECT_TRUE(reported);
  }
}

TEST_F(RoomTest, SeatRequestsForATakenSlotGetTheNextOneOrNone) {
  Net net(1);
  Machine& h = Host(net, 3);
  // Three joiners let in for slot 1 before any asked for its seat.
  Machine& a = net.Add(101);
  Machine& b = net.Add(102);
  Machine& c = net.Add(103);
  for (Machine* m : {&a, &b, &c}) {
    m->room.OpenAsJoiner(1, m->carrier.id, kHost, kVersion, Player("P", 1));
    m->room.SendJoinRequest(kHost, "P", "");
    net.Pump();
    EXPECT_EQ(m->room.ownSlot, 1u);
  }
  // A connection that never passed the join checks is not seated.
  Machine& d = net.Add(104);
  d.room.OpenAsJoiner(1, 104, kHost, kVersion, Player("D", 1));
  d.room.ownSlot = 1;
  d.room.SendSeatRequest();
  net.Pump();
  EXPECT_TRUE(ResultCodes(net, 104).empty());
  EXPECT_EQ(h.room.info.slotState[1], ROOM_SLOT_OPEN);

  a.room.SendSeatRequest();
  b.room.SendSeatRequest();
  net.Pump();
  EXPECT_EQ(a.room.ownSlot, 1u);
  EXPECT_EQ(b.room.ownSlot, 2u);
  EXPECT_EQ(b.view.lostExpected, 1);  // its expected slot's boxes turn disabled
  // The third gets code 3; the second's repeated request changes nothing.
  c.room.SendSeatRequest();
  b.room.SendSeatRequest();
  net.Pump();
  EXPECT_EQ(ResultCodes(net, 103), std::vector<uint32_t>{ROOM_JOIN_NO_SLOT});
  EXPECT_EQ(ResultCodes(net, 102).size(), 1u);
  EXPECT_EQ(h.room.players[2].record.connectionId, 102u);
}

// A joiner passes the join checks (the password among them) and its
// connection ends; a hostile client then gets a connection with the same id
// (a reused socket handle) and asks for a seat, or acts as the seated
// player. Whether the room saw the close or the connection layer closed it
// by itself (an idle or failed connection), the newcomer holds nothing.
TEST_F(RoomTest, WhatAConnectionWasGrantedEndsWithIt) {
  for (const bool seatedFirst : {false, true}) {
    for (const bool roomSawClose : {false, true}) {
      SCOPED_TRACE(testing::Message() << "seated " << seatedFirst << ", close seen " << roomSawClose);
      Net net(1);
      Machine& h = Host(net, 4, "secret");
      uint64_t connection = 1;
      h.carrier.numbers = [&](uint32_t) { return connection; };
      Machine& j = net.Add(101);
      j.room.OpenAsJoiner(1, 101, kHost, kVersion, Player("Jo", 1));
      j.room.SendJoinRequest(kHost, "Jo", "secret");
      net.Pump();
      ASSERT_EQ(j.room.ownSlot, 1u);
      if (seatedFirst) {
        j.room.SendSeatRequest();
        net.Pump();
        ASSERT_EQ(h.room.players[1].record.connectionId, 101u);
        h.room.players[1].record.connectionId = 0;  // the room freed the slot as it does on a close
        h.room.info.slotState[1] = ROOM_SLOT_OPEN;
      }
      if (roomSawClose) h.room.ConnectionGone(101);
      ++connection;  // the same id, another connection
      net.log.clear();
      j.room.SendSeatRequest();
      net.Pump();
      EXPECT_TRUE(ResultCodes(net, 101).empty());
      EXPECT_EQ(h.room.info.slotState[1], ROOM_SLOT_OPEN);
      for (uint32_t s = 0; s < 4; ++s) EXPECT_NE(h.room.players[s].record.connectionId, 101u);
    }
  }
}

TEST_F(RoomTest, OnTheLocalNetworkAJoinerWaitingForItsSeatSeesWhoTookTheSlotItExpected) {
  Net net(3);
  Machine& h = Host(net, 3);
  Machine& a = net.Add(101);
  Machine& b = net.Add(102);
  for (Machine* m : {&a, &b}) {
    m->room.OpenAsJoiner(3, m->carrier.id, kHost, kVersion, Player(m == &a ? "A" : "B", 3));
    m->room.SendJoinRequest(kHost, "", "");
    net.Pump();
  }
  a.room.SendSeatRequest();
  net.Pump();  // A is seated in slot 1 and tells everyone, B among them
  b.room.SendSeatRequest();
  net.Pump();
  EXPECT_EQ(b.room.ownSlot, 2u);
  EXPECT_STREQ(b.room.players[1].record.name, "A");
  EXPECT_EQ(b.room.players[1].record.connectionId, 101u);
  EXPECT_STREQ(a.room.players[2].record.name, "B");
  // A seated joiner's request repeated (its record announced to all, the
  // host among them) changes nothing and is not answered again.
  b.room.SendSeatRequest();
  net.Pump();
  EXPECT_EQ(ResultCodes(net, 102), std::vector<uint32_t>{ROOM_JOIN_ACCEPTED});
  EXPECT_EQ(h.room.players[2].record.connectionId, 102u);
  EXPECT_EQ(h.room.FirstOpen(), -1);
}

TEST_F(RoomTest, GroupMovesSearchAfterTheSlotThenFromTheFirst) {
  struct Case {
    uint32_t slot, group;
    std::vector<uint32_t> open;
    int32_t to;  // -1: nothing happens
  };
  const Case cases[] = {
      {1, 1, {2, 3}, 2},    // the next open slot of the group
      {3, 0, {0, 1}, 0},    // wraps to the first
      {2, 1, {3}, 3},
      {0, 1, {}, -1},       // no open slot in the group
  };
  for (const Case& c : cases) {
    Net net(1);
    Machine& h = Host(net, 4);
    for (uint32_t s = 0; s < 4; ++s) {
      const bool open = std::find(c.open.begin(), c.open.end(), s) != c.open.end();
      h.room.info.slotState[s] = open ? ROOM_SLOT_OPEN : ROOM_SLOT_COMPUTER;
      h.room.progress[s] = s * 10;
    }
    h.room.ownSlot = c.slot;
    h.room.GroupMove(c.slot, c.group);
    if (c.to < 0) {
      EXPECT_TRUE(net.log.empty());
      EXPECT_EQ(h.room.ownSlot, c.slot);
      continue;
    }
    ASSERT_EQ(net.log.size(), 1u);
    EXPECT_EQ(net.log[0].Type(), ROOM_MSG_EXCHANGE);
    EXPECT_EQ(net.log[0].Field(12), c.slot);
    EXPECT_EQ(net.log[0].Field(16), static_cast<uint32_t>(c.to));
    EXPECT_EQ(h.room.ownSlot, static_cast<uint32_t>(c.to));
    EXPECT_EQ(h.room.progress[c.to], c.slot * 10);
    EXPECT_EQ(h.room.info.slotState[c.slot], ROOM_SLOT_OPEN);
  }
}

TEST_F(RoomTest, RemovalsAndTheStartBlock) {
  Net net(3);
  Machine& h = Host(net, 3);
  Machine& a = Join(net, 101, "Ann");
  Machine& b = Join(net, 102, "Bob");
  // The host removes Ann: Bob shows the line, Ann leaves with its text.
  h.room.RemovePlayer(1);
  h.room.SetState(1, ROOM_SLOT_OPEN);
  h.room.SendValue(ROOM_MSG_REMOVE, 1);
  net.Pump();
  EXPECT_EQ(a.view.boxes, std::vector<std::string>{"you were removed"});
  EXPECT_EQ(a.view.leaves, 1);
  EXPECT_EQ(ChatName(b.view.chat.back()), "Ann was removed");
  EXPECT_EQ(b.room.info.slotState[1], ROOM_SLOT_OPEN);

  // The start block: a seated player keeps its own map path and its own
  // screen size when the host left it free; one not seated leaves with 5.
  Machine& late = net.Add(103);
  late.room.OpenAsJoiner(3, 103, kHost, kVersion, Player("Late", 3));
  std::strcpy(b.room.settings.mapPath, "own path");
  RoomSettings s{};
  std::strcpy(s.mapPath, "host path");
  s.screenSize = -1;
  s.gameType = 5;
  h.room.SendSettings(s);
  net.Pump();
  EXPECT_STREQ(b.room.settings.mapPath, "own path");
  EXPECT_EQ(b.room.settings.screenSize, 1);
  EXPECT_EQ(b.room.settings.gameType, 5u);
  EXPECT_EQ(b.view.countdowns, 1);
  EXPECT_EQ(b.view.avatars.size(), 8u);
  EXPECT_EQ(late.view.boxes, std::vector<std::string>{"not now"});
  EXPECT_EQ(late.view.leaves, 1);

  // On the local network the host leaving ends the room for a joiner.
  h.room.SendValue(ROOM_MSG_REMOVE, 0);
  net.Pump();
  EXPECT_EQ(b.view.boxes.back(), "host gone");
  EXPECT_TRUE(b.room.left);
}

// The start block starts the countdown once: a second one changes nothing
// until the countdown is cancelled. A seated joiner's record that reaches the
// host after the start (the local network's announcement to all) is no seat
// request to refuse: the joiner stays.
TEST_F(RoomTest, TheStartBlockStartsOnceAndALateRecordOfASeatedJoinerIsNoRefusal) {
  for (const uint32_t mode : {1u, 3u}) {
    SCOPED_TRACE(mode);
    Net net(mode);
    Machine& h = Host(net, 2);
    Machine& a = Join(net, 101, "Ann");
    ASSERT_TRUE(a.room.seated);
    RoomSettings s{};
    s.gameType = 5;
    h.room.SendSettings(s);
    net.Pump();
    s.gameType = 6;
    h.room.SendSettings(s);
    net.Pump();
    EXPECT_EQ(a.view.countdowns, 1);
    EXPECT_EQ(a.room.settings.gameType, 5u);
    a.room.SendSeatRequest();
    net.Pump();
    EXPECT_TRUE(ResultCodes(net, 101).size() == 1 && ResultCodes(net, 101)[0] == ROOM_JOIN_ACCEPTED);
    EXPECT_FALSE(a.room.left);
    EXPECT_EQ(a.view.leaves, 0);

    // Cancelled, the next start block counts again.
    a.room.SendValue(ROOM_MSG_CANCEL, a.room.ownSlot);
    net.Pump();
    EXPECT_FALSE(a.room.countdown);
    h.room.SendSettings(s);
    net.Pump();
    EXPECT_EQ(a.view.countdowns, 2);
    EXPECT_EQ(a.room.settings.gameType, 6u);
  }
}

// A seated joiner that asks (13) gets, from the host alone, every slot in
// order (a player's record as 12, else 1, 2 or 3) each with its tribe, then
// the start-resource, value and speed entries; after it the joiner holds the
// host's room, whatever it had missed.
TEST_F(RoomTest, TheFullStateAnswersTheAskerInSlotOrderAndLeavesItHoldingTheHostsRoom) {
  for (const uint32_t mode : {1u, 3u}) {
    SCOPED_TRACE(mode);
    Net net(mode);
    Machine& h = Host(net, 5);
    Machine& a = Join(net, 101, "Ann");
    Machine& b = Join(net, 102, "Bob");
    // Changes on the host that Ann never heard of.
    h.room.SetState(3, ROOM_SLOT_CLOSED);
    h.room.SetState(4, ROOM_SLOT_COMPUTER);
    for (uint32_t s = 0; s < 5; ++s) h.room.info.tribe[s] = (s + 1) % 5;
    h.room.info.startResources = 2;
    h.room.info.relayChoice = 7;
    h.room.info.speedBar = 11;
    // And what Ann wrongly holds: Bob's slot open, a gone player in slot 3.
    a.room.info.slotState[2] = ROOM_SLOT_OPEN;
    a.room.players[2].record = PlayerRecord{};
    a.room.players[3].record = Player("Gone", mode);
    a.room.players[3].record.connectionId = 77;
    a.room.info.slotState[3] = ROOM_SLOT_PLAYER;
    ASSERT_NE(RoomStateDifference(h.room, a.room, false), "");

    net.log.clear();
    a.room.SendValue(ROOM_MSG_FULL_STATE_ASK, 0, kHost);
    net.Pump();
    std::vector<std::pair<uint32_t, uint32_t>> answer;  // type, first field
    for (const Sent& s : net.log) {
      if (s.from != kHost) continue;
      EXPECT_EQ(s.to, 101u);
      answer.push_back({s.Type(), s.Field(12)});
    }
    const std::vector<std::pair<uint32_t, uint32_t>> expected = {
        {12, 0}, {19, 0}, {12, 1}, {19, 1}, {12, 2}, {19, 2}, {2, 3}, {19, 3}, {3, 4}, {19, 4},
        {4, 2},  {43, 7}, {8, 11}};
    EXPECT_EQ(answer, expected);
    EXPECT_EQ(RoomStateDifference(h.room, a.room, RoomModeDirectPlay(mode)), "");
    EXPECT_EQ(ChatName(a.view.chat.back()), "Gone was removed");
    // On the local network Bob's record keeps Bob's id: Ann still takes
    // his chat, which comes from him, not through the host.
    if (RoomModeDirectPlay(mode)) {
      const auto line = *ChatLineBuild(0xC8C800, "Bob> ", 0xC8C8C8, "still here");
      b.room.SendRaw(0, 1, line.data(), static_cast<uint32_t>(line.size()));
      net.Pump();
      EXPECT_EQ(a.view.chat.back(), line);
    }
    EXPECT_FALSE(a.room.left);
  }
}

TEST_F(RoomTest, TheFullStateGoesOnlyToASeatedAskerAndMalformedAnswersChangeNothing) {
  Net net(3);
  Machine& h = Host(net, 5);
  Machine& a = Join(net, 101, "Ann");
  Join(net, 102, "Bob");
  const RoomState before = a.room;
  struct Case {
    const char* what;
    uint32_t from, to, type, total, a, b;
  };
  const Case cases[] = {
      {"a stranger asks", 55, kHost, ROOM_MSG_FULL_STATE_ASK, 16, 0, 0},
      {"a short ask", 101, kHost, ROOM_MSG_FULL_STATE_ASK, 12, 0, 0},
      {"an ask reaching a joiner", 102, 101, ROOM_MSG_FULL_STATE_ASK, 16, 0, 0},
      {"a slot state from a joiner", 102, 101, ROOM_MSG_SLOT_CLOSED, 16, 3, 0},
      {"the host's slot's record from a joiner", 102, 0, ROOM_MSG_PLAYER, 430, 0, 0},
      {"a start-resource entry from a joiner", 102, 0, ROOM_MSG_START_RESOURCES, 16, 3, 0},
      {"a record beyond the slots", kHost, 101, ROOM_MSG_PLAYER, 430, 9, 0},
      {"a short record", kHost, 101, ROOM_MSG_PLAYER, 429, 3, 0},
      {"a state beyond the count", kHost, 101, ROOM_MSG_SLOT_OPEN, 16, 6, 0},
      {"no such tribe", kHost, 101, ROOM_MSG_TRIBE, 20, 1, 7},
      {"a short speed", kHost, 101, ROOM_MSG_SPEED, 14, 9, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    RoomPlayerMessage m{};  // the largest form; the total cuts it
    m.header = {ROOM_KIND_MESSAGE, c.type, c.total};
    m.slot = c.a;
    std::memcpy(reinterpret_cast<uint8_t*>(&m) + 16, &c.b, 4);
    std::strcpy(m.record.name, "Mallory");
    m.record.connectionId = c.from;
    net.log.clear();
    net.queue.push_back({c.from, c.to, std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&m),
                                                          reinterpret_cast<uint8_t*>(&m) + c.total)});
    net.Pump();
    EXPECT_TRUE(net.log.empty());
    EXPECT_EQ(RoomStateDifference(before, a.room, true), "");
    EXPECT_EQ(RoomStateDifference(before, h.room, true), "");
  }
}

TEST_F(RoomTest, AnotherVersionNamesBothVersionsAndConversionsBeyondTheArgumentsStay) {
  Net net(1);
  Host(net, 2);
  Machine& j = Join(net, 101, "Old", "", 0x01000002);  // 2.0.1
  ASSERT_EQ(j.view.boxes.size(), 1u);
  EXPECT_EQ(j.view.boxes[0], "version 2.0.1, host 1.2.3 %n");
  EXPECT_EQ(j.view.leaves, 1);
  EXPECT_EQ(j.carrier.closes, 1);
}

TEST_F(RoomTest, OnlyTheHostAndASlotsOwnPlayerChangeTheRoom) {
  Net net(3);
  Machine& h = Host(net, 4);
  Machine& a = Join(net, 101, "Ann");
  Machine& b = Join(net, 102, "Bob");
  const RoomInfo before = a.room.info;
  const auto send = [&](Machine& from, auto message, uint32_t size = sizeof(decltype(message))) {
    message.header.kind = ROOM_KIND_MESSAGE;
    message.header.total = size;
    net.queue.push_back({from.carrier.id, 0, std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&message),
                                                                   reinterpret_cast<uint8_t*>(&message) + size)});
    net.Pump();
  };
  send(b, RoomValueMessage{{0, ROOM_MSG_SLOT_CLOSED, 0}, 1});           // host-only, from a joiner
  send(b, RoomPairMessage{{0, ROOM_MSG_TRIBE, 0}, 1, 2});               // Ann's tribe, from Bob
  send(b, RoomPairMessage{{0, ROOM_MSG_EXCHANGE, 0}, 1, 3});            // host-only
  send(b, RoomValueMessage{{0, ROOM_MSG_REMOVE, 0}, 1});                // Ann's removal, from Bob
  send(b, RoomPairMessage{{0, ROOM_MSG_TRIBE, 0}, 9, 1});               // outside the count
  const uint32_t progress = a.room.progress[1];
  send(h, RoomPairMessage{{0, ROOM_MSG_MAP_PROGRESS, 0}, 1, 101});      // no percentage
  send(h, RoomValueMessage{{0, ROOM_MSG_SLOT_CLOSED, 0}, 3}, 14);       // short
  send(h, RoomValueMessage{{0, 15, 0}, 1});                             // a kick no one sends
  RoomAvatarMessage avatar{};
  avatar.header.type = ROOM_MSG_AVATAR;
  avatar.slot = 8;
  send(h, avatar);
  EXPECT_EQ(std::memcmp(&a.room.info, &before, sizeof before), 0);
  EXPECT_EQ(a.room.players[1].record.connectionId, 101u);
  EXPECT_TRUE(a.view.tribes.empty());
  EXPECT_TRUE(a.view.avatars.empty());
  EXPECT_EQ(a.room.progress[1], progress);
  // The same from the slot's own player and from the host are taken.
  send(a, RoomPairMessage{{0, ROOM_MSG_TRIBE, 0}, 1, 2});
  EXPECT_EQ(b.room.info.tribe[1], 2u);
  send(h, RoomValueMessage{{0, ROOM_MSG_SLOT_CLOSED, 0}, 3});
  EXPECT_EQ(a.room.info.slotState[3], ROOM_SLOT_CLOSED);
  send(h, RoomPairMessage{{0, ROOM_MSG_MAP_PROGRESS, 0}, 1, 40});
  EXPECT_EQ(a.room.progress[1], 40u);
}

TEST_F(RoomTest, ChatLinesAreFramedByTheirLengthsAndRelayedByTheHostOnTcp) {
  const auto line = ChatLineBuild(0xC8C800, "Ann> ", 0xC8C8C8, "hello");
  ASSERT_TRUE(line);
  EXPECT_EQ(line->size(), 12u + 6 + 6);
  EXPECT_TRUE(ChatLineWellFormed(*line));
  EXPECT_FALSE(ChatLineBuild(0, "", 0, ""));
  const auto announce = ChatLineAnnouncement(0xFAFA, "Ann joins");
  EXPECT_EQ(announce.size(), 12u + 9);
  EXPECT_TRUE(ChatLineWellFormed(announce));
  auto longer = *line;
  longer.push_back(0);
  EXPECT_FALSE(ChatLineWellFormed(longer));
  auto lying = *line;
  lying[7] = 200;
  EXPECT_FALSE(ChatLineWellFormed(lying));

  Net net(1);
  Machine& h = Host(net, 3);
  Machine& a = Join(net, 101, "Ann");
  Machine& b = Join(net, 102, "Bob");
  const size_t before = b.view.chat.size();
  a.room.SendRaw(0, 1, line->data(), static_cast<uint32_t>(line->size()));
  a.room.SendRaw(0, 1, lying.data(), static_cast<uint32_t>(lying.size()));
  net.Pump();
  ASSERT_EQ(b.view.chat.size(), before + 1);
  EXPECT_EQ(b.view.chat.back(), *line);
  EXPECT_EQ(h.view.chat.back(), *line);
  // A stranger's line is dropped.
  net.queue.push_back({55, 0, *line});
  net.Pump();
  EXPECT_EQ(b.view.chat.size(), before + 1);
}

}  // namespace
}  // namespace room_test
