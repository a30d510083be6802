// A joiner that asks for the full state ends holding the host's room, over
// TCP on loopback and over the local-network session, for every kind of
// slot; a connection that is no player in the room gets nothing.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

#include "multiplayer/room/tests/room_peer_fixture.h"
#include "multiplayer/room/tests/room_state_compare.h"
#include "testsupport/loopback.h"

namespace room_test {
namespace {

constexpr uint32_t kPlayerKind = ROOM_SLOT_PLAYER;  // a player seated from elsewhere

class RoomFullStateLoopback : public RoomPeerTest {
 protected:
  // A host of four slots and one joiner seated beside it.
  void Open(uint32_t mode) {
    machines_.clear();
    settings_.mode = mode;
    RoomPeerMachine& host = Add(mode, "Host");
    RoomPeerMachine& joiner = Add(mode, "Ann");
    if (RoomModeTcp(mode)) {
      ASSERT_TRUE(host.Host(settings_, 4));
      ASSERT_TRUE(joiner.Join(settings_, "127.0.0.1", plat::ntohs(host.tcp->listenAddress.sin_port)));
    } else {
      ASSERT_TRUE(host.HostSession(4));
      ASSERT_TRUE(joiner.JoinSession(host.DiscoveryPort()));
    }
    ASSERT_TRUE(Run([&] { return joiner.room.seated && host.room.info.slotState[1] == ROOM_SLOT_PLAYER; }));
  }
  RoomPeerMachine& HostMachine() { return *machines_[0]; }
  RoomPeerMachine& Joiner() { return *machines_[1]; }
  std::string Difference() {
    return RoomStateDifference(HostMachine().room, Joiner().room, RoomModeDirectPlay(HostMachine().mode));
  }
};

TEST_F(RoomFullStateLoopback, AJoinerThatAsksEndsHoldingTheHostsRoomWhateverTheSlots) {
  struct Case {
    const char* what;
    uint32_t kinds[2];  // of slots 2 and 3 on the host
    bool staleOnJoiner;  // the joiner still shows a player who has gone
  };
  const Case cases[] = {
      {"both open, a gone player still shown", {ROOM_SLOT_OPEN, ROOM_SLOT_OPEN}, true},
      {"closed and computer", {ROOM_SLOT_CLOSED, ROOM_SLOT_COMPUTER}, false},
      {"computer and a player never announced", {ROOM_SLOT_COMPUTER, kPlayerKind}, false},
      {"a player over a gone one, and closed", {kPlayerKind, ROOM_SLOT_CLOSED}, true},
  };
  for (const uint32_t mode : {1u, 3u}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + ", mode " + std::to_string(mode));
      Open(mode);
      if (HasFatalFailure()) return;
      // The host's room changes without a word to the joiner.
      RoomModel& host = HostMachine().room;
      for (uint32_t i = 0; i < 2; ++i) {
        const uint32_t s = 2 + i;
        host.info.slotState[s] = c.kinds[i];
        if (c.kinds[i] == kPlayerKind) {
          PlayerRecord& r = host.Player(s);
          std::memcpy(r.magic, ROOM_MAGIC, 4);
          std::snprintf(r.name, sizeof r.name, "Eve%u", s);
          r.countersA[0] = 40 + static_cast<int32_t>(s);
          r.connectionId = 900 + s;
        }
      }
      for (uint32_t s = 0; s < 4; ++s) host.info.tribe[s] = (s * 3 + mode) % 5;
      host.info.startResources = 3;
      host.info.relayChoice = 9;
      host.info.speedBar = 4 + mode;
      if (c.staleOnJoiner) {
        PlayerRecord& gone = Joiner().room.Player(2);
        std::strcpy(gone.name, "Gone");
        gone.connectionId = 77;
        Joiner().room.info.slotState[2] = ROOM_SLOT_PLAYER;
      }
      ASSERT_NE(Difference(), "");

      Joiner().room.SendValue(ROOM_MSG_FULL_STATE_ASK, 0, Joiner().room.hostId);
      EXPECT_TRUE(Run([&] { return Difference().empty(); }, 5000)) << Difference();
      EXPECT_FALSE(Joiner().room.left);
    }
  }
}

TEST_F(RoomFullStateLoopback, AConnectionThatIsNoPlayerGetsNoAnswer) {
  Open(1);
  if (HasFatalFailure()) return;
  RoomPeerMachine& joiner = Joiner();
  auto stranger = testsupport::ConnectLoopback(plat::ntohs(HostMachine().tcp->listenAddress.sin_port));
  ASSERT_TRUE(stranger);
  const RoomValueMessage ask{{ROOM_KIND_MESSAGE, ROOM_MSG_FULL_STATE_ASK, sizeof(RoomValueMessage)}, 0};
  ASSERT_TRUE(stranger->SendAll(std::string(reinterpret_cast<const char*>(&ask), sizeof ask)));
  // The seated joiner's own ask is answered meanwhile, and the host runs on
  // a while after it.
  HostMachine().room.info.speedBar = 12;
  joiner.room.SendValue(ROOM_MSG_FULL_STATE_ASK, 0, joiner.room.hostId);
  ASSERT_TRUE(Run([&] { return joiner.room.info.speedBar == 12; }));
  Run([] { return false; }, 300);
  EXPECT_FALSE(stranger->ReceiveExactly(1, 200));
}

}  // namespace
}  // namespace room_test
