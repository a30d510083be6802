/*
 * Drives a room window through its buttons, timer and incoming messages and checks what it asks of
 * the parts around it. The fixture fills gRoomWindowCalls with calls that log into an Asked record
 * through gAsked, and Wire takes the carrier's place, keeping what was sent and which connections
 * were closed. The clock is a field of that record, so a test moves time by hand. Rooms are opened
 * from the records that Host and Joiner build on the map file SetUp writes and reads. The closing
 * test reads the window's layout from an archive and needs no room.
 */
#include "multiplayer/room/room_window.h"

#include <gtest/gtest.h>

#include <cstring>

#include "multiplayer/room/create_game_rules.h"
#include "multiplayer/room/tests/map_info_reader_fixture.h"
#include "multiplayer/skin/layout_table.h"
#include "multiplayer/skin/menu_text_table.h"
#include "world/items/item_table.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"

namespace {

// What the room asked of the parts around it, in order.
struct Asked {
  std::vector<std::string> said;  // "box:TEXT", "cancelBox:TEXT", "enable:0", "prime", ...
  std::vector<uint32_t> carrier;  // the carrier's mode, slot 0's and 1's ids, the own
  std::vector<std::string> chatLines;  // the bytes of each chat line
  std::vector<uint32_t> statsAsked;
  uint32_t now = 0;
  RoomSettings settingsAtReset{};  // the start settings when the in-game windows were reset
};
// The replaced calls capture nothing, so they reach the running test's record through this
// pointer. SetUp must set it before a room can make a call, and TearDown empties the calls again.
Asked* gAsked = nullptr;
void Say(std::string s) { gAsked->said.push_back(std::move(s)); }

// Stands in for the carrier: each send is logged and answered with the full size, so the room sees
// it as taken.
struct Wire : RoomCarrier {
  int32_t Send(uint32_t to, uint32_t, const uint8_t* data, uint32_t size) override {
    // A message starts with its kind, type and size, so word 1 is the type and words 3 and 4 are
    // the first two after the header. The zero fill makes words past the end of a short message
    // read as 0.
    uint32_t words[5] = {};
    std::memcpy(words, data, std::min<size_t>(size, sizeof words));
    sent.push_back({to, words[1], words[3], words[4]});
    return static_cast<int32_t>(size);
  }
  struct Message {
    uint32_t to, type, a, b;
  };
  void CloseConnection(uint32_t id) override { closed.push_back(id); }
  std::vector<Message> sent;
  std::vector<uint32_t> closed;
  // Looks through everything logged since the wire was made or last cleared, so a test about one
  // step has to clear sent first.
  bool Sent(uint32_t type) const {
    for (const Message& m : sent)
      if (m.type == type) return true;
    return false;
  }
};

class RoomWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string lines;
    // Text n reads "Mn", so a test can name a text by its number. The texts the room fills in also
    // need matching placeholders: a string in 23 and 79, one number in 22 and 242, two numbers in
    // 243 to 247.
    for (int n = 0; n < 300; ++n) lines += "M" + std::to_string(n) + (n == 23 || n == 79 ? " %s\n" : n == 22 || n == 242 ? " %d\n" : n >= 243 && n <= 247 ? " %d %d\n" : "\n");
    ASSERT_TRUE(gMenuTextTable.LoadText(lines));
    gAsked = &asked_;
    gRoomWindowCalls = {};
    gRoomWindowCalls.box = [](uint32_t, const std::string& t) { Say("box:" + t); };
    gRoomWindowCalls.cancelBox = [](uint32_t, const std::string& t) { Say("cancelBox:" + t); };
    gRoomWindowCalls.cancelBoxEnable = [](bool on) { Say(on ? "enable:1" : "enable:0"); };
    gRoomWindowCalls.cancelBoxEnd = [] { Say("boxEnd"); };
    gRoomWindowCalls.netWindowsPrime = [] { Say("prime"); };
    // Cleared so that settings left by an earlier test cannot pass for those of this one.
    gRoomSettings = {};
    // Copies the settings at the moment of the reset; looking at them after the test could not
    // show whether they were filled in time.
    gRoomWindowCalls.netWindowsReset = [] { gAsked->settingsAtReset = gRoomSettings; };
    gRoomWindowCalls.netCarrier = [](uint32_t mode, const uint32_t* ids, uint32_t own) {
      Say("carrier");
      gAsked->carrier = {mode, ids[0], ids[1], own};
    };
    gRoomWindowCalls.netMenuClose = [] { Say("menuClose"); };
    gRoomWindowCalls.resumeGameFromRoom = [] { Say("resume"); };
    gRoomWindowCalls.leave = [](uint32_t reason) { Say("leave:" + std::to_string(reason)); };
    gRoomWindowCalls.okCancelBox = [](uint32_t, const std::string& t) { Say("ask:" + t); };
    gRoomWindowCalls.lobbySend = [](const std::string& p) {
      // Byte 4 of a lobby request is its code. The cast keeps codes above 127 from being logged as
      // negative numbers.
      Say("lobby:" + std::to_string(static_cast<uint8_t>(p[4])));
      return true;
    };
    gRoomWindowCalls.chatListAddLine = [](std::span<const uint8_t> line) {
      Say("chat");
      gAsked->chatLines.emplace_back(line.begin(), line.end());
    };
    gRoomWindowCalls.chatSend = [](const std::string& text, const std::string& name, uint32_t, uint32_t) {
      Say("chatSend:" + name + "|" + text);
    };
    gRoomWindowCalls.statsRequest = [](uint32_t slot) {
      gAsked->statsAsked.push_back(slot);
      return true;
    };
    gRoomWindowCalls.timeMs = [] { return gAsked->now; };
    // A fixed time makes whatever the room derives from it the same on each run.
    gRoomWindowCalls.timeSeconds = [] { return 1765000000u; };
    // The map has to be on disk before ReadMapInfo, which finds it through the game folder that
    // folder_ has already set.
    dir_.Write("Maps/octagon.qvk", roomtest::MapFileBytes({}));
    MapFileInfo file;
    MapFileInfoInit(file);
    ASSERT_TRUE(ReadMapInfo(file, "Maps\\octagon.qvk", &setup_));
    file_ = file;
  }
  void TearDown() override {
    // The calls and the text table are globals that outlive the fixture, so they are emptied here
    // for the next test.
    gRoomWindowCalls = {};
    gMenuTextTable.Free();
  }

  // The type goes into the map record, the mode into the room record. Own id and host id are both
  // 100, and the host flag and own slot keep their defaults, which Joiner overrides.
  RoomWindowOpening Host(uint32_t mode, uint32_t type) {
    RoomWindowOpening o;
    o.mode = mode;
    o.map = MapInfoBuild(file_, "Maps", {type, 0, "Host", "9:00 PM"});
    o.info = RoomInfoBuild(o.map, "Room", "", mode, 10, setup_);
    std::snprintf(o.self.name, sizeof o.self.name, "Host");
    o.ownId = o.hostId = 100;
    return o;
  }
  // The same room as seen by a joiner given slot 1.
  RoomWindowOpening Joiner(uint32_t mode, uint32_t type) {
    // Starting from the host's opening leaves the host id at 100, so a test can tell messages
    // addressed to the host from those to all.
    RoomWindowOpening o = Host(mode, type);
    o.host = false;
    o.ownId = 101;
    o.ownSlot = 1;
    return o;
  }
  // A local-network host with a computer beside it that pressed Start.
  bool OpenWithComputerAndStart(RoomWindow& room) {
    RoomWindowOpening o = Host(3, 1);
    // A type 1 room does not start with a single player, so the computer is what lets StartPressed
    // go through. It must be in the record before the room opens.
    o.info.slotState[1] = ROOM_SLOT_COMPUTER;
    if (!room.Open(o)) return false;
    room.StartPressed();
    return true;
  }
  // Matches a whole line anywhere in the log, whatever its place. A line once logged keeps
  // matching, so a negative check speaks for the whole test up to that point.
  bool Said(const std::string& s) const {
    return std::find(asked_.said.begin(), asked_.said.end(), s) != asked_.said.end();
  }

  testsupport::TempGameDir dir_;
  // Initialised from dir_, so dir_ must stay declared before it; it is also destroyed first, while
  // the directory still exists.
  ScopedGameFolder folder_{dir_.path()};
  MapFileInfo file_{};
  MapInfoSetup setup_;
  Asked asked_;
  Wire wire_;
};

TEST_F(RoomWindowTest, CountdownFromSixASecondApartThenTheGameStarts) {
  gRoomSettings = {};
  RoomWindow room(wire_);
  ASSERT_TRUE(OpenWithComputerAndStart(room));
  EXPECT_TRUE(wire_.Sent(ROOM_MSG_SETTINGS));
  ASSERT_TRUE(room.Countdown().Running());
  EXPECT_EQ(asked_.said.back(), "cancelBox:M22 6");
  for (int second = 5; second >= 1; --second) {
    // The clock moves before the timer call, so each pass is one second of the countdown.
    asked_.now += 1000;
    room.OnTimer();
    EXPECT_TRUE(Said("cancelBox:M22 " + std::to_string(second))) << second;
    // The three calls come when the count reaches 2. The log keeps them, so the same check must
    // still hold at 1, hence "second <= 2".
    EXPECT_EQ(Said("enable:0"), second <= 2) << second;
    EXPECT_EQ(Said("prime"), second <= 2) << second;
    EXPECT_EQ(Said("carrier"), second <= 2) << second;
    EXPECT_FALSE(room.Started());
  }
  // The game's records go on the room's carrier, to the players it seated.
  const RoomModel& m = room.Model();
  EXPECT_EQ(asked_.carrier, (std::vector<uint32_t>{m.mode, m.players[0].record.connectionId,
                                                    m.players[1].record.connectionId, m.ownId}));
  // The recording that the reset starts keeps the settings the game starts from.
  EXPECT_EQ(std::memcmp(&asked_.settingsAtReset, &m.settings, sizeof m.settings), 0);
  // Two blocks of zeros would also compare equal; the map path shows that the settings had really
  // been filled.
  EXPECT_NE(asked_.settingsAtReset.mapPath[0], '\0');
  room.CountdownCancelPressed();  // Cancel is disabled from 2 on
  EXPECT_FALSE(wire_.Sent(ROOM_MSG_CANCEL));
  // The sixth timer call takes the count from 1 to 0 and starts the game. Closing the net menu is
  // the last thing asked, and the room is no longer open.
  room.OnTimer();
  EXPECT_TRUE(room.Started());
  EXPECT_EQ(asked_.said.back(), "menuClose");
  EXPECT_FALSE(room.Open());
  EXPECT_FALSE(Said("lobby:40"));  // only the lobby modes tell the lobby
}

TEST_F(RoomWindowTest, LocalGameStartsAtOnceWithoutABox) {
  RoomWindow room(wire_);
  ASSERT_TRUE(room.Open(Host(ROOM_MODE_LOCAL, 1)));
  room.StartPressed();
  EXPECT_TRUE(room.Started());
  EXPECT_TRUE(Said("resume"));
  // rfind from position 0 gives 0 only for a line that begins with the prefix, so this rules out a
  // countdown box with any text.
  for (const std::string& s : asked_.said) EXPECT_NE(s.rfind("cancelBox:", 0), 0u) << s;
  EXPECT_TRUE(wire_.sent.empty());
  // The start block: the local player human, the computers of the map.
  const RoomSettings& s = room.Model().settings;
  EXPECT_EQ(s.slotKind[0], ROOM_KIND_HUMAN);
  EXPECT_EQ(s.slotKind[1], ROOM_KIND_COMPUTER);
  EXPECT_EQ(s.slotKind[4], ROOM_KIND_NONE);
  EXPECT_STREQ(s.mapPath, "Maps\\octagon.qvk");
}

TEST_F(RoomWindowTest, StartRefusedWhileDownloadsRunOrTheRuleFails) {
  RoomWindow room(wire_);
  ASSERT_TRUE(room.Open(Host(3, 1)));
  // The host alone fails type 1's start rule, which is answered with text 28.
  room.StartPressed();
  EXPECT_TRUE(Said("box:M28"));  // one player only
  RoomModel& m = room.Model();
  // Jo is written straight into the model, without the messages of joining. With two players the
  // rule is met, so only the unfinished download can refuse the second press.
  m.players[2].record.connectionId = 7;
  std::snprintf(m.players[2].record.name, 32, "Jo");
  m.info.slotState[2] = ROOM_SLOT_PLAYER;
  // Progress is in percent: below 100 the map is still on its way.
  m.progress[2] = 40;
  room.StartPressed();
  // The names of those still downloading stand between texts 24 and 27.
  EXPECT_TRUE(Said("box:M24JoM27"));
  EXPECT_FALSE(wire_.Sent(ROOM_MSG_SETTINGS));
}

// The records a joiner took while joining are the room's from its opening:
// the host's row shows its name before any later message.
TEST_F(RoomWindowTest, AJoinerOpensWithTheRecordsTheHostSent) {
  RoomWindow room(wire_);
  RoomWindowOpening o = Joiner(3, 1);
  o.info.slotState[0] = ROOM_SLOT_PLAYER;
  o.players[0].connectionId = 100;
  // Differs from the "Host" in the opening's own record, so the row's text can only come from the
  // record the host sent.
  std::snprintf(o.players[0].name, sizeof o.players[0].name, "Hostie");
  ASSERT_TRUE(room.Open(o));
  EXPECT_EQ(room.Model().players[0].record.connectionId, 100u);
  ASSERT_FALSE(room.Row(0).slotEntries.empty());
  EXPECT_EQ(room.Row(0).slotEntries[0].text, "Hostie");
  EXPECT_EQ(room.Model().players[1].record.connectionId, 0u) << "the own slot is not seated before the answer";
}

TEST_F(RoomWindowTest, SlotBoxesOfALocalGame) {
  RoomWindow room(wire_);
  RoomWindowOpening o = Host(ROOM_MODE_LOCAL, 1);
  // One bit set: tribe 2 is all this slot may be. With a single entry there is nothing to choose,
  // so the tribe box is shown but disabled.
  o.info.allowedTribes[1] = 1u << 2;
  o.info.tribe[1] = 2;
  ASSERT_TRUE(room.Open(o));
  const RoomSlotRow& own = room.Row(0);
  EXPECT_FALSE(own.slotEnabled);  // the host's own box, whatever it offers
  EXPECT_TRUE(own.tribeEnabled);
  const RoomSlotRow& computer = room.Row(1);
  ASSERT_EQ(computer.slotEntries.size(), 2u);
  EXPECT_TRUE(computer.slotEnabled);
  ASSERT_EQ(computer.tribeEntries.size(), 1u);
  EXPECT_EQ(computer.tribeEntries[0].text, "M148");
  EXPECT_FALSE(computer.tribeEnabled);
  room.BuildSetup();
  EXPECT_EQ(room.Model().settings.tribe[1], 2);
  // Entry 0 of this list of two closes the slot, while the host of a TCP room closes a seated slot
  // with entry 2. The argument is a place in the row's list, not a slot state.
  room.SlotBoxChosen(1, 0);
  EXPECT_EQ(room.Model().info.slotState[1], uint32_t{ROOM_SLOT_CLOSED});
  EXPECT_FALSE(room.Row(1).tribeShown);
  // With the default geometry the first row is at 94 + 3 + 38 = 135 and the next one row height of
  // 27 lower, at 162.
  EXPECT_EQ(room.Row(0).y, 94 + 3 + 38);
  EXPECT_EQ(room.Row(1).y, 94 + 3 + 38 + 27);
}

TEST_F(RoomWindowTest, RemovingASeatedPlayerAsksFirst) {
  RoomWindow room(wire_);
  ASSERT_TRUE(room.Open(Host(1, 1)));
  RoomModel& m = room.Model();
  m.players[1].record.connectionId = 7;
  std::snprintf(m.players[1].record.name, 32, "Jo");
  m.info.slotState[1] = ROOM_SLOT_PLAYER;
  room.RowRefresh(1);
  // For a seated player the choice only raises the question; the slot changes when
  // SlotRemoveAnswered(true) follows.
  room.SlotBoxChosen(1, 2);  // closed
  EXPECT_TRUE(Said("ask:M79 Jo"));
  room.SlotRemoveAnswered(false);
  EXPECT_EQ(m.players[1].record.connectionId, 7u);
  // A refusal drops the pending choice, so the box has to be used again before a yes can count.
  room.SlotBoxChosen(1, 2);
  room.SlotRemoveAnswered(true);
  EXPECT_EQ(m.players[1].record.connectionId, 0u);
  EXPECT_EQ(m.info.slotState[1], uint32_t{ROOM_SLOT_CLOSED});
  // Guards the index size() - 2 below. The removal goes out first and the slot's new state after
  // it.
  ASSERT_GE(wire_.sent.size(), 2u);
  EXPECT_EQ(wire_.sent[wire_.sent.size() - 2].type, uint32_t{ROOM_MSG_REMOVE});
  // The second word of this last message is the closed state itself, read here through the field
  // named type.
  EXPECT_EQ(wire_.sent.back().type, uint32_t{ROOM_SLOT_CLOSED});
}

// A hostile joiner that is kicked asks for a seat again at once: on TCP its
// connection is closed, on the local network it is refused; either way it
// does not sit down again.
TEST_F(RoomWindowTest, AKickedJoinerAskingForASeatAgainIsNotSeated) {
  for (const uint32_t mode : {1u, 3u}) {
    SCOPED_TRACE(mode);
    // A new wire for each mode, since closed is compared as a whole list and must not carry over
    // the TCP pass's entry.
    Wire wire;
    RoomWindow room(wire);
    ASSERT_TRUE(room.Open(Host(mode, 1)));
    RoomModel& m = room.Model();
    constexpr uint32_t kJoiner = 7;
    RoomJoinRequest join{};
    join.header = {ROOM_KIND_MESSAGE, ROOM_MSG_JOIN_REQUEST, sizeof join};
    std::memcpy(join.magic, "VORN", 4);
    // Taken from the room itself so that the request agrees with the host in both modes.
    join.netMode = m.self.netMode;
    RoomPlayerMessage seat{};
    seat.header = {ROOM_KIND_MESSAGE, ROOM_MSG_PLAYER, sizeof seat};
    seat.slot = 1;
    std::snprintf(seat.record.name, sizeof seat.record.name, "Jo");
    const auto send = [&](const auto& message) {
      // Hands over the message's raw bytes as if they had come in on connection 7.
      room.Receive(kJoiner, std::span(reinterpret_cast<const uint8_t*>(&message), sizeof message));
    };
    send(join);
    send(seat);
    // Without a seated joiner the checks after the removal would pass for nothing.
    ASSERT_EQ(m.players[1].record.connectionId, kJoiner) << "the joiner was never seated";

    room.SlotBoxChosen(1, 2);  // closed: the joiner asks for another slot
    room.SlotRemoveAnswered(true);
    ASSERT_EQ(m.players[1].record.connectionId, 0u);
    EXPECT_EQ(wire.closed, mode == 1 ? std::vector<uint32_t>{kJoiner} : std::vector<uint32_t>{});
    // Tried both ways: the player message alone, then again after a new join request.
    send(seat);
    send(join);
    send(seat);
    // Checks all slots, not just slot 1, because a second seat could be given anywhere.
    for (uint32_t s = 0; s < ROOM_SLOT_COUNT; ++s) EXPECT_NE(m.players[s].record.connectionId, kJoiner) << s;
  }
}

TEST_F(RoomWindowTest, AJoinersGroupMoveWaitsASecond) {
  RoomWindow room(wire_);
  asked_.now = 5000;
  ASSERT_TRUE(room.Open(Joiner(1, 0)));
  // Drops what opening the room sent, so the counts below are of group moves alone.
  wire_.sent.clear();
  asked_.now = 5900;
  room.HeadingClicked(1);
  EXPECT_TRUE(wire_.sent.empty());
  // The wait runs from the opening at 5000: 5900 is 900 ms later and too soon, 6001 is 1001 ms
  // later and enough. The refused click at 5900 did not start the wait again.
  asked_.now = 6001;
  room.HeadingClicked(1);
  ASSERT_EQ(wire_.sent.size(), 1u);
  EXPECT_EQ(wire_.sent[0].type, uint32_t{ROOM_MSG_GROUP_MOVE});
  EXPECT_EQ(wire_.sent[0].to, 100u);
  room.HeadingClicked(3);  // no such group
  EXPECT_EQ(wire_.sent.size(), 1u);
}

TEST_F(RoomWindowTest, TheHostsRemovalEndsALocalNetworkJoinersRoom) {
  RoomWindow room(wire_);
  ASSERT_TRUE(room.Open(Joiner(3, 1)));
  // Set by hand, as no seating answer from the host is played here.
  room.Model().seated = true;
  room.Model().players[0].record.connectionId = 100;
  // The removal as bare words: kind, type, a size of 16 bytes for the four words, then one word of
  // content.
  const uint32_t remove[4] = {ROOM_KIND_MESSAGE, ROOM_MSG_REMOVE, 16, 0};
  room.Receive(100, std::span(reinterpret_cast<const uint8_t*>(remove), sizeof remove));
  // Reason 2 tells a removal by the host from the player's own Cancel, which leaves with reason 1.
  EXPECT_TRUE(Said("leave:2"));
  EXPECT_FALSE(room.Open());
}

TEST_F(RoomWindowTest, CancelLeavesAndAnotherPlayersCancelStopsTheCountdown) {
  RoomWindow room(wire_);
  ASSERT_TRUE(OpenWithComputerAndStart(room));
  ASSERT_TRUE(room.Countdown().Running());
  // Another player's cancel ends the countdown, takes the box down and puts a line in the chat.
  // The player's own CancelPressed afterwards is what leaves the room.
  room.CancelCountdown(1);
  EXPECT_FALSE(room.Countdown().Running());
  EXPECT_TRUE(Said("boxEnd"));
  EXPECT_TRUE(Said("chat"));
  room.CancelPressed();
  EXPECT_EQ(room.LeaveReason(), 1u);
  EXPECT_TRUE(Said("leave:1"));
}

// An own avatar record: item i of type `types[i]` (negative: none) and level
// `levels[i]`.
std::vector<uint8_t> OwnAvatars(std::array<int32_t, 8> types, std::array<int32_t, 8> levels) {
  std::vector<uint8_t> record(ROOM_AVATAR_BLOCK_SIZE);
  for (size_t i = 0; i < 8; ++i) {
    // In each item the type is at byte 20 and the level at byte 40; the rest stays zero. Copying
    // avoids reading integers in place from a byte buffer.
    std::memcpy(&record[i * ROOM_AVATAR_ITEM_SIZE + 20], &types[i], 4);
    std::memcpy(&record[i * ROOM_AVATAR_ITEM_SIZE + 40], &levels[i], 4);
  }
  return record;
}
// The room gets a bare pointer into this vector, so it has to outlive the room and be filled
// before the room opens.
std::vector<uint8_t> gOwnAvatars;

int32_t ItemType(const uint8_t* block, size_t item) {
  int32_t type;
  std::memcpy(&type, block + item * ROOM_AVATAR_ITEM_SIZE + 20, 4);
  return type;
}

TEST_F(RoomWindowTest, AvatarSlotsSelectWithinTheRoomsLimits) {
  // With at most 2 items of level 10 or lower, item 0 (level 5) and item 2 (level 10) fit, item 1
  // (level 11) is too high and item 3 does not exist.
  gOwnAvatars = OwnAvatars({2, 3, 4, -1, 5, 6, 7, 8}, {5, 11, 10, 0, 0, 0, 0, 0});
  gRoomWindowCalls.ownAvatarRecord = [] { return static_cast<const uint8_t*>(gOwnAvatars.data()); };
  RoomWindow room(wire_);
  RoomWindowOpening o = Host(1, 3);
  o.info.avatarCount = 2;
  o.info.avatarMaxLevel = 10;
  ASSERT_TRUE(room.Open(o));
  const auto lastChatSays = [&](const char* text) {
    return !asked_.chatLines.empty() && asked_.chatLines.back().find(text) != std::string::npos;
  };
  room.AvatarSlotClicked(3);  // no item there
  EXPECT_FALSE(room.AvatarSelected(3));
  room.AvatarSlotClicked(1);  // above the room's highest level
  EXPECT_FALSE(room.AvatarSelected(1));
  EXPECT_TRUE(lastChatSays("M225"));
  room.AvatarSlotClicked(0);
  room.AvatarSlotClicked(2);  // level 10 is within
  EXPECT_TRUE(room.AvatarSelected(0) && room.AvatarSelected(2));
  room.AvatarSlotClicked(4);  // a third is one too many
  EXPECT_FALSE(room.AvatarSelected(4));
  EXPECT_TRUE(lastChatSays("M224"));
  // The host keeps the selection in its own block: chosen items whole,
  // others empty.
  EXPECT_EQ(ItemType(room.AvatarBlock(0), 0), 2);
  EXPECT_EQ(ItemType(room.AvatarBlock(0), 1), -1);
  EXPECT_EQ(ItemType(room.AvatarBlock(0), 2), 4);
  // Two are selected, which is the limit; giving up item 0 makes room for item 4, refused just
  // before.
  room.AvatarSlotClicked(0);  // deselecting always works
  room.AvatarSlotClicked(4);
  EXPECT_FALSE(room.AvatarSelected(0));
  EXPECT_TRUE(room.AvatarSelected(4));
  EXPECT_EQ(ItemType(room.AvatarBlock(0), 0), -1);
  // The host's own choice goes out in no avatar message. It also makes sure that the one found
  // below on the same wire is the joiner's.
  EXPECT_TRUE(wire_.sent.empty() || !wire_.Sent(ROOM_MSG_AVATAR));

  // A joiner sends its choice to all; a game without avatars has none.
  RoomWindow joiner(wire_);
  RoomWindowOpening j = Joiner(1, 4);
  j.info.avatarCount = 1;
  j.info.avatarMaxLevel = 10;
  ASSERT_TRUE(joiner.Open(j));
  joiner.AvatarSlotClicked(0);
  ASSERT_TRUE(wire_.Sent(ROOM_MSG_AVATAR));
  EXPECT_EQ(wire_.sent.back().to, 0u);
  EXPECT_EQ(wire_.sent.back().a, 1u);  // the joiner's slot
  RoomWindow plain(wire_);
  ASSERT_TRUE(plain.Open(Host(1, 1)));
  // -1 means no avatar is hovered. Game type 1 has none, so the click that follows selects nothing
  // either.
  EXPECT_EQ(plain.HoveredAvatar(), -1);
  plain.AvatarSlotClicked(0);
  EXPECT_FALSE(plain.AvatarSelected(0));
}

TEST_F(RoomWindowTest, AvatarInfoPanelAddsTheCarriedItems) {
  ItemTableReset();
  // Leaves ids 1 and 2 as the items that count in this test.
  gItemCount = 3;
  gItemTable[1].maxHp = 5;
  gItemTable[1].dp = 1;
  gItemTable[2].maxHp = 7;
  gOwnAvatars = OwnAvatars({-1, 9, -1, -1, -1, -1, -1, -1}, {0, 4, 0, 0, 0, 0, 0, 0});
  // Of the carried ids, 0, -1 and 149 add nothing, while id 1 counts twice. The extra maxHp is 5 +
  // 7 + 5 = 17 and the extra dp 1 + 0 + 1 = 2.
  const int32_t values[4] = {300, 40, 12, 8}, growth = 77, ids[6] = {1, 2, 0, -1, 1, 149};
  std::memcpy(&gOwnAvatars[ROOM_AVATAR_ITEM_SIZE + 24], values, sizeof values);
  std::memcpy(&gOwnAvatars[ROOM_AVATAR_ITEM_SIZE + 44], &growth, 4);
  std::memcpy(&gOwnAvatars[ROOM_AVATAR_ITEM_SIZE + 52], ids, sizeof ids);
  gRoomWindowCalls.ownAvatarRecord = [] { return static_cast<const uint8_t*>(gOwnAvatars.data()); };
  // Adding the index to 100 shows in the text which index was asked for: the 101 below means index
  // 1.
  gRoomWindowCalls.avatarGrowthNeeded = [](uint32_t index) { return static_cast<int32_t>(100 + index); };
  RoomWindow room(wire_);
  ASSERT_TRUE(room.Open(Host(1, 7)));
  // Item 0 is the hovered one at opening even though its type is -1; the panel then has no lines.
  EXPECT_EQ(room.HoveredAvatar(), 0);
  EXPECT_TRUE(room.AvatarInfoLines().empty());  // item 0 does not exist
  room.AvatarHovered(2);  // nor does item 2: the hovered one stays
  EXPECT_EQ(room.HoveredAvatar(), 0);
  room.AvatarHovered(1);
  // The stored level 4 is shown as 5. The next line has the growth 77 and the 101 needed, and the
  // other four pair the avatar's own value with what its items add.
  EXPECT_EQ(room.AvatarInfoLines(),
            (std::vector<std::string>{"M242 5", "M243 77 101", "M244 300 17", "M245 40 0", "M246 12 0", "M247 8 2"}));
  // The item table is global, so it is emptied again for the tests that follow.
  ItemTableReset();
}

TEST_F(RoomWindowTest, SlashNumberAsksForAPlayersStatisticsInTheLobbyModes) {
  struct Case {
    uint32_t mode;
    const char* text;
    int32_t asked;  // the slot asked about, -1: a chat line
  };
  // The number counts slots from 1, so "/3" asks about slot 2. It stays a chat line when the slot
  // has no player ("/2"), the number is out of range ("/0", "/9"), more text follows, or the mode
  // is 1 or 3.
  for (const Case& c : {Case{0, "/1", 0}, Case{2, "/3", 2}, Case{0, "/2", -1}, Case{0, "/9", -1},
                        Case{0, "/0", -1}, Case{0, "/1 hi", -1}, Case{1, "/1", -1}, Case{3, "/1", -1}}) {
    // Empties the record in place, so gAsked still points at it and each case starts with an empty
    // log.
    asked_ = {};
    RoomWindow room(wire_);
    RoomWindowOpening o = Host(c.mode, 0);
    o.info.slotState[1] = ROOM_SLOT_OPEN;
    o.info.slotState[2] = ROOM_SLOT_PLAYER;
    ASSERT_TRUE(room.Open(o)) << c.text;
    room.Model().seated = true;
    room.ChatSend(c.text);
    // Text that is not taken as a request must reach the chat unchanged, slash included.
    const bool chat = Said("chatSend:Host|" + std::string(c.text));
    if (c.asked < 0) {
      EXPECT_TRUE(asked_.statsAsked.empty()) << c.mode << c.text;
      EXPECT_TRUE(chat) << c.mode << c.text;
    } else {
      EXPECT_EQ(asked_.statsAsked, std::vector<uint32_t>{static_cast<uint32_t>(c.asked)}) << c.mode << c.text;
      EXPECT_FALSE(chat) << c.mode << c.text;
    }
  }
}

TEST(RoomWindowLayout, TheLayoutsRectanglesAreKeptForLaterRooms) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder(dir.path());
  const auto archive = [&dir](int32_t records) {
    LayoutTextWriter w;
    // Each field gives away its record: x is i, y is 100 + i, width 200 + i and height 20 + i. A
    // wrong record index therefore shows up as a wrong number.
    for (int32_t i = 0; i < records; ++i) w.Record({i, 100 + i, 200 + i, 20 + i});
    // Fills the places before the layout with dummy members, so that the layout sits at index
    // ROOM_WINDOW_LAYOUT.
    std::vector<archive_test::Member> members(ROOM_WINDOW_LAYOUT + 1, {"NULL", ARCHIVE_STORED, "NULL"});
    members[ROOM_WINDOW_LAYOUT] = {"ui367.txt", ARCHIVE_STORED, w.Text()};
    dir.Write("Vk7_19.qvc", archive_test::BuildArchive(ROOM_WINDOW_LAYOUT + 1, members));
  };
  // The geometry is a global that later rooms place their rows by, so it is put back at the end.
  const RoomWindowGeometry kept = gRoomWindowGeometry;
  // Records 0 to 12 only, while the tribe box is record 13: the read fails and the row height
  // stays at 27.
  archive(13);  // no tribe box record
  EXPECT_FALSE(RoomWindowReadLayout());
  EXPECT_EQ(gRoomWindowGeometry.rowHeight, 27);
  archive(23);
  ASSERT_TRUE(RoomWindowReadLayout());
  // 111 is the y of record 11 and 212 the width of record 12. That record's height of 32 plus 4
  // gives the row height of 36.
  EXPECT_EQ(gRoomWindowGeometry.heading.y, 111);
  EXPECT_EQ(gRoomWindowGeometry.slotRow.width, 212);
  EXPECT_EQ(gRoomWindowGeometry.rowHeight, 32 + 4);
  EXPECT_EQ(gRoomWindowGeometry.tribeBox.x, 13);
  gRoomWindowGeometry = kept;
}

}  // namespace
