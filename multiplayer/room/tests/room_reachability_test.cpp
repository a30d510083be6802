// The UDP handshake of an internet room, and the address query, on a manual
// clock over a pretend network where each machine's first (local) address
// cannot be reached and its second (public) one can.
#include <gtest/gtest.h>

#include <deque>
#include <map>

#include "multiplayer/room/room_reachability.h"
#include "multiplayer/room/tests/queue_udp.h"
#include "multiplayer/room/tests/room_test_net.h"
#include "multiplayer/skin/menu_text_table.h"
#include "platform/clock/manual_clock.h"

namespace room_test {
namespace {

struct Ether;

struct FakeUdp : QueueUdp {
  bool SendTo(const uint8_t* data, uint32_t size, const std::string& address, uint32_t port) override;

  Ether* ether = nullptr;
  std::string address;
  uint32_t port = 0;
  bool silent = false;  // sends nothing and hears nothing
};

struct Ether {
  std::map<std::pair<std::string, uint32_t>, FakeUdp*> hosts;
};

bool FakeUdp::SendTo(const uint8_t* data, uint32_t size, const std::string& to, uint32_t toPort) {
  ++sends;
  if (silent) return true;
  const auto it = ether->hosts.find({to, toPort});
  if (it != ether->hosts.end() && !it->second->silent)
    it->second->inbox.push_back({std::vector<uint8_t>(data, data + size), address, port});
  return true;
}

std::string Local(uint32_t slot) { return "192.168.9." + std::to_string(slot); }
std::string Public(uint32_t slot) { return "10.1.0." + std::to_string(slot); }

class ReachabilityTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(gMenuTextTable.LoadText(Lines())); }
  void TearDown() override { gMenuTextTable.Free(); }
  static std::string Lines() {
    std::string t;
    for (int i = 0; i < 100; ++i) t += (i == 95 ? std::string("unreachable") : "t" + std::to_string(i)) + "\n";
    return t;
  }

  // A host and two joiners seated over TCP, each with its UDP endpoint on
  // its public address; each joiner reports its addresses after its seat,
  // and the host presses Start: its address book goes to all.
  void Seat(Net& net) {
    net.hostId = 100;
    Machine& h = net.Add(100);
    RoomInfo room{};
    room.slotCount = 3;
    for (uint32_t s = 1; s < 3; ++s) room.slotState[s] = ROOM_SLOT_OPEN;
    PlayerRecord self{};
    std::memcpy(self.magic, ROOM_MAGIC, 4);
    self.netMode = 1;
    self.version = 1;
    const auto addresses = [](RoomModel& m, uint32_t slot) {
      std::strcpy(m.localAddress, Local(slot).c_str());
      m.localPort = 6000 + slot;
      std::strcpy(m.seenAddress, Public(slot).c_str());
      m.seenPort = 7000 + slot;
    };
    h.room.OpenAsHost(1, 100, 1, self, room, MapInfo{});
    addresses(h.room, 0);
    for (uint32_t id : {101u, 102u}) {
      Machine& j = net.Add(id);
      j.room.OpenAsJoiner(1, id, 100, 1, self);
      addresses(j.room, id - 100);  // the seats go in slot order
      j.room.SendJoinRequest(100, "J", "");
      net.Pump();
      j.room.SendSeatRequest();
      net.Pump();
    }
    h.room.joinable = false;
    ASSERT_TRUE(RoomSendAddressBook(h.room));
    net.Pump();
    for (uint32_t i = 0; i < 3; ++i) {
      Machine& m = *net.machines[i];
      udp[i].ether = &ether;
      udp[i].address = Public(m.room.ownSlot);
      udp[i].port = 7000 + m.room.ownSlot;
      ether.hosts[{udp[i].address, udp[i].port}] = &udp[i];
      reach.push_back(std::make_unique<RoomReachability>(m.room, udp[i]));
      reach.back()->Start();
      starts[i] = m.view.handshakes;
    }
  }
  // Timer ticks of every machine, with the room messages and the probes
  // they cause, until the host is through or `ticks` ran out. A machine
  // whose room started the handshake again starts its run afresh.
  void Run(Net& net, int ticks) {
    for (int t = 0; t < ticks; ++t) {
      for (uint32_t i = 0; i < 3; ++i) {
        const int now = net.machines[i]->view.handshakes;
        if (now != starts[i]) reach[i]->Start();
        starts[i] = now;
      }
      for (auto& r : reach) r->Step();
      net.Pump();
      for (uint32_t i = 0; i < 3; ++i) {
        RecordingView& v = net.machines[i]->view;
        for (uint32_t asker : v.asks) reach[i]->Probe(asker);
        for (uint32_t slot : v.doneSlots) reach[i]->Done(slot);
        v.asks.clear();
        v.doneSlots.clear();
      }
      if (!reach[0]->running) return;
    }
  }

  // Each machine learned the others' public addresses for the game.
  void ExpectEveryPeerPublic(Net& net) {
    for (uint32_t i = 0; i < 3; ++i) {
      for (uint32_t s = 0; s < 3; ++s) {
        if (s == net.machines[i]->room.ownSlot) continue;
        ASSERT_TRUE(udp[i].peers.count(s)) << "machine " << i << " slot " << s;
        EXPECT_EQ(udp[i].peers[s].first, Public(s));
      }
    }
  }

  plat::ScopedManualClock clock_{0, 1};
  Ether ether;
  FakeUdp udp[3];
  int starts[3] = {};  // each machine's handshake starts its run has taken
  std::vector<std::unique_ptr<RoomReachability>> reach;
};

TEST_F(ReachabilityTest, EveryoneReachesEveryoneThroughTheSecondAddress) {
  Net net(1);
  Seat(net);
  Run(net, 20);
  EXPECT_TRUE(reach[0]->complete);
  EXPECT_FALSE(reach[0]->gaveUp);
  EXPECT_LE(reach[0]->round, 3u);
  ExpectEveryPeerPublic(net);
}

// The host pressed Start between a joiner's seat and that joiner's address
// report: the book it sent lacked the joiner, whom nobody could reach.
TEST_F(ReachabilityTest, AddressesReportedAfterStartSendTheBookAgainAndTheStartFinishes) {
  Net net(1);
  net.hold = [](const Sent& s) { return s.from == 102 && s.Type() == ROOM_MSG_ADDRESSES; };
  Seat(net);
  ASSERT_EQ(net.machines[1]->room.settings.secondPort[2], 0u);
  Run(net, 3);
  EXPECT_FALSE(reach[0]->complete);
  net.Release();
  EXPECT_EQ(net.machines[1]->room.settings.secondPort[2], 7002u);
  Run(net, 40);
  EXPECT_TRUE(reach[0]->complete);
  EXPECT_FALSE(reach[0]->gaveUp);
  ExpectEveryPeerPublic(net);
  // The same report again restarts nothing.
  const int books = net.machines[1]->view.handshakes;
  RoomAddressMessage again{};
  again.header = {ROOM_KIND_MESSAGE, ROOM_MSG_ADDRESSES, sizeof again};
  again.slot = 2;
  std::strcpy(again.firstAddress, Local(2).c_str());
  again.firstPort = 6002;
  std::strcpy(again.secondAddress, Public(2).c_str());
  again.secondPort = 7002;
  net.machines[0]->room.Dispatch(102, std::span(reinterpret_cast<const uint8_t*>(&again), sizeof again));
  net.Pump();
  EXPECT_EQ(net.machines[1]->view.handshakes, books);
}

TEST_F(ReachabilityTest, ASilentPeerMakesTheHostGiveUpAtTheSeventeenthTick) {
  Net net(1);
  Seat(net);
  udp[2].silent = true;
  Run(net, 40);
  EXPECT_FALSE(reach[0]->complete);
  EXPECT_TRUE(reach[0]->gaveUp);
  EXPECT_EQ(reach[0]->round, 17u);
  EXPECT_TRUE(net.machines[0]->room.joinable);
  EXPECT_EQ(net.machines[0]->view.boxes.back(), "unreachable");
}

TEST_F(ReachabilityTest, AProbeFromAnAddressItsSlotNeverAnnouncedIsIgnored) {
  Net net(1);
  Seat(net);
  RoomProbe p{};
  p.header = {ROOM_KIND_MESSAGE, ROOM_MSG_PROBE, sizeof p};
  p.slot = 2;
  udp[0].inbox.push_back({std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&p), reinterpret_cast<uint8_t*>(&p) + sizeof p),
                          "10.66.6.6", 7002});
  reach[0]->Step();
  EXPECT_FALSE(reach[0]->reached[2]);
  EXPECT_FALSE(udp[0].peers.count(2));
}

TEST_F(ReachabilityTest, TheAddressQueryTakesOnlyTheServicesOwnAnswer) {
  FakeUdp me;
  me.ether = &ether;
  me.address = "192.168.9.1";
  me.port = 6001;
  const uint8_t local[16] = {2, 0, 0x17, 0x71, 192, 168, 9, 1};
  uint8_t seen[16];
  // No service: three rounds, then the local address.
  EXPECT_FALSE(RoomAddressQuery(me, "10.9.9.9", 4000, local, seen));
  EXPECT_EQ(me.sends, 3u);
  EXPECT_EQ(std::memcmp(seen, local, 16), 0);

  // An answer from elsewhere is passed over; the service's is taken.
  RoomAddressQueryMessage answer{};
  answer.header = {ROOM_KIND_MESSAGE, ROOM_MSG_ADDRESS_QUERY, sizeof answer};
  answer.address[4] = 10;
  answer.address[7] = 7;
  const auto bytes = std::vector<uint8_t>(reinterpret_cast<uint8_t*>(&answer), reinterpret_cast<uint8_t*>(&answer) + sizeof answer);
  auto forged = bytes;
  forged[11] = 9;
  me.inbox.push_back({forged, "10.9.9.9", 4000});
  me.inbox.push_back({bytes, "10.6.6.6", 4000});
  me.inbox.push_back({bytes, "10.9.9.9", 4000});
  EXPECT_TRUE(RoomAddressQuery(me, "10.9.9.9", 4000, local, seen));
  EXPECT_EQ(seen[4], 10);
  EXPECT_EQ(seen[7], 7);
}

}  // namespace
}  // namespace room_test
