// A joiner that asks for the full state ends holding the host's room, over
// TCP on loopback and over the local-network session, for every kind of
// slot; a connection that is no player in the room gets nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>

#include "multiplayer/room/netpeer/room_peer_machine.h"
#include "multiplayer/room/netpeer/room_peer_world.h"
#include "multiplayer/room/tests/room_state_compare.h"
#include "platform/win/message_pump.h"
#include "testsupport/loopback.h"

namespace room_test {
namespace {

constexpr uint32_t kPlayerKind = ROOM_SLOT_PLAYER;  // a player seated from elsewhere

class RoomFullStateLoopback : public testing::Test {
 protected:
  void SetUp() override {
    world_ = std::make_unique<RoomPeerWorld>();
    ASSERT_TRUE(world_->started);
    settings_.ownAddress = "127.0.0.1";
  }
  void TearDown() override {
    joiner_.reset();
    host_.reset();
    world_.reset();
  }
  // A host of four slots and one joiner seated beside it.
  void Open(uint32_t mode) {
    settings_.mode = mode;
    host_ = std::make_unique<RoomPeerMachine>(mode, "Host");
    joiner_ = std::make_unique<RoomPeerMachine>(mode, "Ann");
    if (RoomModeTcp(mode)) {
      ASSERT_TRUE(host_->Host(settings_, 4));
      ASSERT_TRUE(joiner_->Join(settings_, "127.0.0.1", plat::ntohs(host_->tcp->listenAddress.sin_port)));
    } else {
      ASSERT_TRUE(host_->HostSession(4));
      ASSERT_TRUE(joiner_->JoinSession(host_->DiscoveryPort()));
    }
    ASSERT_TRUE(Run([&] { return joiner_->room.seated && host_->room.info.slotState[1] == ROOM_SLOT_PLAYER; }));
  }
  // Runs both machines until `done` holds; false after `ms`.
  bool Run(const std::function<bool()>& done, uint32_t ms = 15000) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      plat::PumpWaiting();
      const auto now = static_cast<uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                 std::chrono::steady_clock::now() - start)
                                                 .count());
      for (RoomPeerMachine* m : {host_.get(), joiner_.get()})
        if (m != nullptr) m->Poll(now);
      if (done()) return true;
      if (now > ms) return false;
      world_->backend.WaitForEvents(5);
    }
  }
  std::string Difference() {
    return RoomStateDifference(host_->room, joiner_->room, RoomModeDirectPlay(host_->mode));
  }

  std::unique_ptr<RoomPeerWorld> world_;
  RoomNetSettings settings_;
  std::unique_ptr<RoomPeerMachine> host_, joiner_;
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
      RoomModel& host = host_->room;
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
        PlayerRecord& gone = joiner_->room.Player(2);
        std::strcpy(gone.name, "Gone");
        gone.connectionId = 77;
        joiner_->room.info.slotState[2] = ROOM_SLOT_PLAYER;
      }
      ASSERT_NE(Difference(), "");

      joiner_->room.SendValue(ROOM_MSG_FULL_STATE_ASK, 0, joiner_->room.hostId);
      EXPECT_TRUE(Run([&] { return Difference().empty(); }, 5000)) << Difference();
      EXPECT_FALSE(joiner_->room.left);
      joiner_.reset();
      host_.reset();
    }
  }
}

TEST_F(RoomFullStateLoopback, AConnectionThatIsNoPlayerGetsNoAnswer) {
  Open(1);
  auto stranger = testsupport::ConnectLoopback(plat::ntohs(host_->tcp->listenAddress.sin_port));
  ASSERT_TRUE(stranger);
  const RoomValueMessage ask{{ROOM_KIND_MESSAGE, ROOM_MSG_FULL_STATE_ASK, sizeof(RoomValueMessage)}, 0};
  ASSERT_TRUE(stranger->SendAll(std::string(reinterpret_cast<const char*>(&ask), sizeof ask)));
  // The seated joiner's own ask is answered meanwhile, and the host runs on
  // a while after it.
  host_->room.info.speedBar = 12;
  joiner_->room.SendValue(ROOM_MSG_FULL_STATE_ASK, 0, joiner_->room.hostId);
  ASSERT_TRUE(Run([&] { return joiner_->room.info.speedBar == 12; }));
  Run([] { return false; }, 300);
  EXPECT_FALSE(stranger->ReceiveExactly(1, 200));
}

}  // namespace
}  // namespace room_test
