// The transport over its real carriers on loopback: three machines of one
// game in this process over the local-network session service (records
// stored on each carrier's receive thread while the game threads take
// them) and over UDP endpoints, executing the same records everywhere.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <thread>
#include <vector>

#include "game/commands/transport/lan_carrier.h"
#include "game/commands/transport/tests/test_seats.h"
#include "game/commands/transport/udp_carrier.h"
#include "w95_lib/net/sock_services.h"

namespace transport_test {
namespace {

constexpr plat::GUID kApplication = {0x51A7E0C1, 0x1234, 0x4D8F, {1, 2, 3, 4, 5, 6, 7, 8}};
constexpr uint32_t kSeats = 3, kTicks = 150;

// Frames of every seat until each reaches the tick count; the clock moves
// 5 ms a round and the real time a little, for the carriers' threads.
bool RunTo(std::vector<std::unique_ptr<Seat>>& seats, plat::ManualClock& clock, uint32_t ticks) {
  // The limit is in real time, so that a stalled game fails the test instead of hanging it.
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(40);
  while (std::chrono::steady_clock::now() < end) {
    bool done = true;
    for (auto& s : seats) {
      // The count is checked before the frame, so every seat runs at least one more frame after
      // reaching it, and the logs may end at different lengths.
      if (s->tick < ticks) done = false;
      s->Frame();  // past the count too, so that it keeps answering
    }
    if (done) return true;
    // A resend wait of 700 ms on this clock takes 140 rounds, which is at least 28 ms of real time
    // for the carriers' threads to deliver in.
    clock.Advance(5);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  return false;
}

// The carrier is declared last and so destroyed first, while the event and the session object
// still exist. The carrier's context is a pointer to this struct, so a member must keep its
// address; hence the unique_ptr in the vector.
struct LanMember {
  plat::WaitEvent event;
  std::shared_ptr<plat::DirectPlay> dp;
  plat::DPID id = 0;
  std::unique_ptr<LanCarrier> carrier;
};

// The context must be the LanMember given to the LanCarrier constructor. The returned shared_ptr
// keeps the object alive while the caller uses it.
std::shared_ptr<plat::DirectPlay> ObjectOf(void* context) { return static_cast<LanMember*>(context)->dp; }

TEST(NetCarriers, ThreeMachinesOverTheSessionServiceExecuteTheSameRecords) {
  std::vector<std::unique_ptr<LanMember>> members;
  uint16_t discovery = 0;
  plat::DPSESSIONDESC2 found;
  for (uint32_t i = 0; i < kSeats; ++i) {
    auto m = std::make_unique<LanMember>();
    std::unique_ptr<plat::DirectPlay> dp;
    ASSERT_EQ(plat::DirectPlay::Create(&dp), plat::DP_OK);
    m->dp = std::move(dp);
    auto address = plat::MakeConnectionAddress(plat::DPSPGUID_IPX, "127.0.0.1", discovery);
    ASSERT_EQ(m->dp->InitializeConnection(address.data(), static_cast<uint32_t>(address.size())), plat::DP_OK);
    plat::DPSESSIONDESC2 desc;
    if (i == 0) {
      desc.dwFlags = plat::DPSESSION_KEEPALIVE;
      desc.guidApplication = kApplication;
      desc.dwMaxPlayers = kSeats;
      desc.lpszSessionNameA = "match";
      ASSERT_EQ(m->dp->Open(desc, plat::DPOPEN_CREATE), plat::DP_OK);
      // The host must open first: the joiners build their connection address from this port, while
      // the host itself passed 0.
      discovery = m->dp->DiscoveryPort();
    } else {
      bool listed = false;
      // The search is asynchronous, so an early call may report nothing yet. The pauses add up to
      // at most 200 times 20 ms, 4 seconds.
      for (int attempt = 0; attempt < 200 && !listed; ++attempt) {
        plat::DPSESSIONDESC2 filter;
        filter.guidApplication = kApplication;
        m->dp->EnumSessions(
            filter, 0,
            [](const plat::DPSESSIONDESC2* d, uint32_t*, uint32_t flags, void* c) {
              // A timeout notice carries no session to copy. Returning false ends the enumeration
              // in both cases, so one call stores at most one session.
              if (flags & plat::DPESC_TIMEDOUT) return false;
              *static_cast<plat::DPSESSIONDESC2*>(c) = *d;
              return false;
            },
            &found, plat::DPENUMSESSIONS_AVAILABLE | plat::DPENUMSESSIONS_ASYNC);
        listed = found.guidInstance != plat::GUID();
        if (!listed) std::this_thread::sleep_for(std::chrono::milliseconds(20));
      }
      ASSERT_TRUE(listed);
      desc.guidInstance = found.guidInstance;
      ASSERT_EQ(m->dp->Open(desc, plat::DPOPEN_JOIN), plat::DP_OK);
    }
    plat::DPNAME name;
    name.lpszShortNameA = "seat";
    ASSERT_EQ(m->dp->CreatePlayer(&m->id, &name, &m->event, nullptr, 0, 0), plat::DP_OK);
    members.push_back(std::move(m));
  }
  // The carriers need the ids of all seats, so they are made only after the last member has
  // joined.
  plat::DPID ids[8] = {};
  for (uint32_t i = 0; i < kSeats; ++i) ids[i] = members[i]->id;

  plat::ManualClock clock(1000);
  std::vector<std::unique_ptr<Seat>> seats;
  for (uint32_t i = 0; i < kSeats; ++i) {
    seats.push_back(std::make_unique<Seat>(i, kSeats, clock));
    seats[i]->commandEvery = 2;
    members[i]->carrier = std::make_unique<LanCarrier>(ObjectOf, members[i].get());
    members[i]->carrier->SetPlayerIds(ids, ids[i]);
    seats[i]->transport.SetCarrier(members[i]->carrier.get());
    seats[i]->StartNetwork();
  }
  // Receiving starts in a loop of its own, after every seat has its carrier and has started its
  // network, so that no receive thread stores into a transport still being set up.
  for (uint32_t i = 0; i < kSeats; ++i) members[i]->carrier->StartReceiving(seats[i]->transport, members[i]->event);
  const bool ran = RunTo(seats, clock, kTicks);
  // The threads stop before the check, because a failed ASSERT leaves the test at once. The seats
  // are declared after the members and so destroyed first, and a running thread would then
  // dispatch into a destroyed transport.
  for (auto& m : members) m->carrier->StopReceiving();
  ASSERT_TRUE(ran);
  // Every seat executed the same records up to the shortest log.
  size_t common = seats[0]->log.size();
  for (auto& s : seats) common = std::min(common, s->log.size());
  // Comparing up to the shortest log would also pass on empty ones; this asks for more than 150 *
  // 3 = 450 common records.
  ASSERT_GT(common, kTicks * kSeats);
  for (uint32_t i = 1; i < kSeats; ++i)
    for (size_t k = 0; k < common; ++k) ASSERT_EQ(seats[i]->log[k], seats[0]->log[k]) << "seat " << i << " record " << k;
  for (auto& s : seats) EXPECT_TRUE(s->drops.empty());
}

TEST(NetCarriers, ThreeMachinesOverUdpExecuteTheSameRecordsAndIgnoreStrangers) {
  std::vector<std::unique_ptr<UdpEndpoint>> endpoints;
  plat::sockaddr_in peers[8] = {};
  for (uint32_t i = 0; i < kSeats; ++i) {
    endpoints.push_back(std::make_unique<UdpEndpoint>());
    ASSERT_NE(UdpOpen(*endpoints[i], "127.0.0.1", 0), plat::INVALID_SOCKET);
    // Port 0 lets the system choose, so the real address is known only after opening. All
    // endpoints share this one array, and the earlier ones see the later entries as they are
    // filled in.
    peers[i] = endpoints[i]->address;
    endpoints[i]->peers = peers;
    UdpAcceptPeersOnly(*endpoints[i], true);
  }
  plat::ManualClock clock(1000);
  std::vector<std::unique_ptr<Seat>> seats;
  std::vector<std::unique_ptr<UdpCarrier>> carriers;
  for (uint32_t i = 0; i < kSeats; ++i) {
    seats.push_back(std::make_unique<Seat>(i, kSeats, clock));
    seats[i]->commandEvery = 3;
    carriers.push_back(std::make_unique<UdpCarrier>(*endpoints[i], peers));
    seats[i]->transport.SetCarrier(carriers[i].get());
    seats[i]->StartNetwork();
  }
  // A stranger's datagram in seat 1's name reaches nobody.
  UdpEndpoint stranger;
  ASSERT_NE(UdpOpen(stranger, "127.0.0.1", 0), plat::INVALID_SOCKET);
  // A well-formed record of kind 1 and length 36 with sequence 6, the first one expected after the
  // six primed ones. If it were stored, it would take the place of seat 1's own record 6.
  uint8_t forged[36] = {1, 0, 0, 0, 36, 0, 0, 0, 6, 0, 0, 0, 1, 0, 0, CMD_RENAME};
  ASSERT_TRUE(UdpSendTo(stranger, sizeof forged, forged, &peers[0]));
  ASSERT_TRUE(RunTo(seats, clock, kTicks));
  size_t common = seats[0]->log.size();
  for (auto& s : seats) common = std::min(common, s->log.size());
  for (uint32_t i = 1; i < kSeats; ++i)
    for (size_t k = 0; k < common; ++k) ASSERT_EQ(seats[i]->log[k], seats[0]->log[k]) << "seat " << i << " record " << k;
  // Only seat 0 was sent the forged record, so its log is the one to search.
  for (const Executed& e : seats[0]->log) EXPECT_NE(e.code, static_cast<uint32_t>(CMD_RENAME));
  for (auto& e : endpoints) UdpShutdown(*e);
  UdpShutdown(stranger);
}

}  // namespace
}  // namespace transport_test
