// Rooms of a host and three joiners on loopback in one process, each machine
// with its own connections, endpoint and session: over TCP and over the
// local-network session.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "multiplayer/room/tests/room_peer_fixture.h"

namespace {

class RoomLoopback : public room_test::RoomPeerTest {
 protected:
  bool AllSeated() {
    for (auto& m : machines_)
      if (!m->room.seated) return false;
    RoomPeerMachine& host = *machines_.front();
    for (uint32_t s = 0; s < machines_.size(); ++s)
      if (host.room.players[s].record.connectionId == 0) return false;
    return true;
  }
  bool SameRoom() {
    const RoomModel& host = machines_.front()->room;
    for (auto& m : machines_)
      for (uint32_t s = 0; s < host.info.slotCount; ++s)
        if (m->room.info.slotState[s] != host.info.slotState[s] ||
            std::strcmp(m->room.players[s].record.name, host.players[s].record.name) != 0)
          return false;
    return true;
  }
  // Every machine shows the same slots with the same names.
  void ExpectSameRoom() {
    const RoomModel& host = machines_.front()->room;
    for (auto& m : machines_) {
      SCOPED_TRACE(m->name);
      for (uint32_t s = 0; s < host.info.slotCount; ++s) {
        EXPECT_EQ(m->room.info.slotState[s], host.info.slotState[s]) << s;
        EXPECT_STREQ(m->room.players[s].record.name, host.players[s].record.name) << s;
      }
    }
  }
};

bool Heard(const RoomPeerMachine& m, const std::string& line) {
  for (const std::string& c : m.view.chat)
    if (c == line) return true;
  return false;
}

TEST_F(RoomLoopback, AHostAndThreeJoinersOverTcpJoinTalkMoveLoseOneAndStartTogether) {
  settings_.mode = 1;
  RoomPeerMachine& host = Add(1, "Host");
  ASSERT_TRUE(host.Host(settings_, 4));
  const uint32_t port = plat::ntohs(host.tcp->listenAddress.sin_port);
  for (const char* name : {"Ann", "Bo", "Cy"}) ASSERT_TRUE(Add(1, name).Join(settings_, "127.0.0.1", port));
  ASSERT_TRUE(Run([&] { return AllSeated() && SameRoom(); }));
  ExpectSameRoom();
  RoomPeerMachine& ann = *machines_[1];
  RoomPeerMachine& bo = *machines_[2];
  RoomPeerMachine& cy = *machines_[3];

  // A joiner's chat reaches the others through the host.
  ann.Chat("hello");
  ASSERT_TRUE(Run([&] { return Heard(host, "Ann> |hello") && Heard(bo, "Ann> |hello") && Heard(cy, "Ann> |hello"); }));
  // A tribe chosen by a joiner is shown everywhere.
  bo.room.SendPair(ROOM_MSG_TRIBE, bo.room.ownSlot, 2, bo.room.hostId);
  const std::string tribe = "tribe " + std::to_string(bo.room.ownSlot) + " 2";
  ASSERT_TRUE(Run([&] {
    return std::count(host.log.begin(), host.log.end(), tribe) && std::count(ann.log.begin(), ann.log.end(), tribe) &&
           std::count(cy.log.begin(), cy.log.end(), tribe);
  }));

  // A joiner's connection closes: the host removes it and opens its slot on every machine.
  const uint32_t cySlot = cy.room.ownSlot;
  Drop(cy);
  ASSERT_TRUE(Run([&] {
    return host.room.info.slotState[cySlot] == ROOM_SLOT_OPEN && ann.room.info.slotState[cySlot] == ROOM_SLOT_OPEN &&
           bo.room.info.slotState[cySlot] == ROOM_SLOT_OPEN;
  }));
  EXPECT_EQ(host.room.players[cySlot].record.connectionId, 0u);
  ExpectSameRoom();

  // A joiner moves to the other group, into the slot that came free.
  const uint32_t annFrom = ann.room.ownSlot;
  ann.room.SendPair(ROOM_MSG_GROUP_MOVE, annFrom, host.room.info.slotGroup[cySlot], ann.room.hostId);
  ASSERT_TRUE(Run([&] { return ann.room.ownSlot == cySlot && bo.room.info.slotState[annFrom] == ROOM_SLOT_OPEN; }));
  ExpectSameRoom();

  // The start: every machine reaches every other by UDP, then the start block
  // (its screen size fixed, so that no machine takes its own).
  host.room.settings.screenSize = 1;
  host.room.settings.screenSizeFixed = 1;
  host.Start();
  ASSERT_TRUE(Run([&] { return host.view.countdowns == 1 && ann.view.countdowns == 1 && bo.view.countdowns == 1; }));
  for (RoomPeerMachine* m : {&ann, &bo}) {
    // Each keeps its own map path (at 408); the rest is the host's.
    EXPECT_EQ(std::memcmp(&m->room.settings, &host.room.settings, offsetof(RoomSettings, mapPath)), 0) << m->name;
    for (uint32_t s : {host.room.ownSlot, ann.room.ownSlot, bo.room.ownSlot})
      if (s != m->room.ownSlot) {
        EXPECT_NE(m->peers[s].sin_port, 0) << s;
      }
  }
}

TEST_F(RoomLoopback, WhenTheHostsConnectionClosesAJoinerSeesItsTextAndLeaves) {
  settings_.mode = 1;
  RoomPeerMachine& host = Add(1, "Host");
  ASSERT_TRUE(host.Host(settings_, 2));
  RoomPeerMachine& ann = Add(1, "Ann");
  ASSERT_TRUE(ann.Join(settings_, "127.0.0.1", plat::ntohs(host.tcp->listenAddress.sin_port)));
  ASSERT_TRUE(Run([&] { return AllSeated(); }));
  Drop(host);
  ASSERT_TRUE(Run([&] { return ann.room.left; }));
  EXPECT_EQ(ann.view.boxes, std::vector<std::string>{"t30"});
  EXPECT_FALSE(ann.room.seated);
}

TEST_F(RoomLoopback, AHostAndThreeJoinersOnTheLocalNetworkJoinAndTalk) {
  settings_.mode = 3;
  RoomPeerMachine& host = Add(3, "Host");
  ASSERT_TRUE(host.HostSession(4));
  for (const char* name : {"Ann", "Bo", "Cy"}) ASSERT_TRUE(Add(3, name).JoinSession(host.DiscoveryPort()));
  ASSERT_TRUE(Run([&] { return AllSeated() && SameRoom(); }));
  ExpectSameRoom();
  machines_[2]->Chat("hi all");
  ASSERT_TRUE(Run([&] {
    return Heard(host, "Bo> |hi all") && Heard(*machines_[1], "Bo> |hi all") && Heard(*machines_[3], "Bo> |hi all");
  }));
  // Closed to joiners: the session says so.
  EXPECT_EQ(host.session.CloseToJoiners(), 0);
  plat::DPSESSIONDESC2 desc;
  uint32_t size = 0;
  auto dp = NetPlayObject(host.netPlay.get());
  ASSERT_EQ(dp->GetSessionDesc(nullptr, &size), plat::DPERR_BUFFERTOOSMALL);
  std::vector<uint8_t> buffer(size);
  ASSERT_EQ(dp->GetSessionDesc(buffer.data(), &size), plat::DP_OK);
  std::memcpy(&desc, buffer.data(), sizeof desc);
  EXPECT_TRUE(desc.dwFlags & plat::DPSESSION_JOINDISABLED);
  EXPECT_EQ(desc.dwMaxPlayers, 4u);
  EXPECT_FALSE(host.room.joinable);
}

}  // namespace
