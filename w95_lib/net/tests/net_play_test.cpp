// The DirectPlay layer in one process: the provider table, hosting and
// joining through the layer, and the receive thread's routes.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/net/winsock.h"
#include "platform/netplay/tests/netplay_fixture.h"
#include "w95_lib/net/tests/route_recorder.h"

namespace {

using namespace plat;
using netplaytest::Eventually;
using netplaytest::Peer;
using nettest::RouteRecorder;
using nettest::Routed;

// Each test gets a NetPlayState of its own, but gNetPlayRoute is global to the process, so it goes
// back to kNetRouteNone both before and after a test. Nothing reaches a consumer until the test
// picks a route.
class NetPlayLayer : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(NetPlayInit(&state_));
    gNetPlayRoute = kNetRouteNone;
  }
  void TearDown() override {
    // A test may have shut the layer down already, as
    // ShutdownWhileMessagesArriveJoinsTheThreadCleanly does, so this call has to be harmless a
    // second time on the same state.
    NetPlayShutdown(&state_);
    gNetPlayRoute = kNetRouteNone;
  }
  // Hosts through the layer on loopback; the discovery port for joiners.
  uint16_t Host(const char* password) {
    // The address carries port 0; the port joiners must use is read back from DiscoveryPort() once
    // the session is hosted.
    auto address = MakeConnectionAddress(DPSPGUID_IPX, "127.0.0.1", 0);
    connection_ = address;
    EXPECT_EQ(NetPlayInitConnection(connection_.data(), 24, &state_), DP_OK);
    DPSESSIONDESC2 desc;
    // A null password leaves DPSESSION_PASSWORDREQUIRED out, so Host(nullptr) opens a session that
    // a joiner enters without one.
    desc.dwFlags = DPSESSION_MIGRATEHOST | DPSESSION_KEEPALIVE | (password ? DPSESSION_PASSWORDREQUIRED : 0);
    desc.guidApplication = kGameApplicationGuid;
    desc.dwMaxPlayers = 4;
    desc.lpszSessionNameA = "layer room";
    desc.lpszPasswordA = password;
    desc.dwUser1 = 8;
    EXPECT_EQ(NetPlayHostSession(&desc, "host", "map info", 8, 0, &state_), DP_OK);
    // The code above never sets dwUser4: hosting writes the local player's id into the caller's
    // own descriptor.
    EXPECT_EQ(desc.dwUser4, state_.localPlayer.load());
    return NetPlayObject(&state_)->DiscoveryPort();
  }
  // A second machine, joined with a player.
  std::unique_ptr<Peer> Joiner(uint16_t port) {
    // The order matters: Join needs the description that Find fills in, and the player is created
    // only in a joined session. The checks are EXPECT because ASSERT cannot be used in a function
    // that returns a value.
    auto peer = std::make_unique<Peer>(port);
    DPSESSIONDESC2 found;
    EXPECT_TRUE(peer->Find(&found));
    EXPECT_EQ(peer->Join(found, nullptr), DP_OK);
    EXPECT_EQ(peer->Create("joiner", ""), DP_OK);
    return peer;
  }

  NetPlayState state_;
  netplaytest::QuickPasswordSettings settings_;
  std::vector<uint8_t> connection_;
};

// The providers to list in the settings, in that order, and the six table slots expected from
// them.
struct TableCase {
  std::vector<GUID> providers;
  std::vector<GUID> table;
};

class ProviderTable : public ::testing::TestWithParam<TableCase> {};

// The settings are shared by the process, so the listing under test is put in for this case and
// the saved one is put back at the end.
TEST_P(ProviderTable, HoldsTheListedProvidersInTheirSlots) {
  NetplaySettings saved = GetNetplaySettings();
  NetplaySettings listed = saved;
  listed.providers = GetParam().providers;
  SetNetplaySettings(listed);
  ASSERT_EQ(NetPlayEnumConnections(0), DP_OK);
  EXPECT_EQ(std::vector<GUID>(gNetProviderTable, gNetProviderTable + 6), GetParam().table);
  EXPECT_EQ(gNetProviderList.size(), GetParam().providers.size());
  SetNetplaySettings(saved);
}

// Z is an all-zero GUID and marks a slot that must stay empty.
const GUID T = DPSPGUID_TCPIP, I = DPSPGUID_IPX, Z = GUID();
// A provider's slot follows from its kind and not from its place in the list: IPX is listed third
// in the last case and still lands in slot 1. TCP/IP fills slot 0 and also slots 4 and 5, which
// stay empty when it is not listed. Modem and serial take slots 2 and 3.
INSTANTIATE_TEST_SUITE_P(Providers, ProviderTable,
                         ::testing::Values(TableCase{{T, I}, {T, I, Z, Z, T, T}}, TableCase{{T}, {T, Z, Z, Z, T, T}},
                                           TableCase{{I}, {Z, I, Z, Z, Z, Z}},
                                           TableCase{{DPSPGUID_MODEM, DPSPGUID_SERIAL, I},
                                                     {Z, I, DPSPGUID_MODEM, DPSPGUID_SERIAL, Z, Z}}));

// SetUp calls NetPlayInit but not NetPlayInitConnection, so the state holds no DirectPlay object
// yet and both calls must report that instead of using the empty node.
TEST_F(NetPlayLayer, WithoutAnObjectListingAndJoiningAreUninitialised) {
  EXPECT_EQ(NetPlayEnumSessions(nullptr, &state_), DPERR_UNINITIALIZED);
  NetSessionNode node;
  EXPECT_EQ(NetPlayJoinSession(&node, nullptr, "me", nullptr, 0, 0, &state_), DPERR_UNINITIALIZED);
}

TEST_F(NetPlayLayer, EachMessageGoesToTheConsumerOfTheRoute) {
  // Recording starts before the session is hosted, so the hooks are in place before a joiner can
  // cause a message.
  RouteRecorder recorder;
  uint16_t port = Host(nullptr);
  EXPECT_EQ(state_.host.load(), 1);
  DPSESSIONDESC2 desc;
  ASSERT_TRUE(NetPlaySessionDesc(state_, &desc));
  EXPECT_EQ(desc.dwUser4, state_.localPlayer.load());
  EXPECT_STREQ(desc.lpszSessionNameA, "layer room");

  // Route 0: drained and dropped, the joining player's system message included.
  auto joiner = Joiner(port);
  // Player id 0 addresses all players, so the host would get this text if a route were set.
  ASSERT_EQ(netplaytest::SendText(*joiner, 0, "dropped"), DP_OK);
  // A message that must not arrive cannot be waited for, so the test gives the receive thread a
  // fixed time before it counts.
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_EQ(recorder.Count(), 0u);

  struct RouteCase {
    uint32_t route;
    std::string text;
    bool delivered;
  };
  // Route 5 has no consumer. Its wait is expected to run out, so it gets 100 ms where the
  // delivered cases get up to 5000.
  for (const RouteCase& c : {RouteCase{kNetRouteRoom, "room", true}, RouteCase{kNetRouteLanList, "list", true},
                             RouteCase{kNetRouteGame, "game", true}, RouteCase{5, "none", false}}) {
    // The route is set before the send, and a delivered text is awaited before the next route is
    // set, so it cannot be handed to the wrong consumer.
    gNetPlayRoute = c.route;
    ASSERT_EQ(netplaytest::SendText(*joiner, state_.localPlayer, c.text), DP_OK);
    bool seen = recorder.Await([&](const Routed& r) { return r.text() == c.text; }, c.delivered ? 5000 : 100);
    EXPECT_EQ(seen, c.delivered) << c.text;
    if (seen) {
      EXPECT_EQ(recorder.Seen().back().route, c.route);
    }
  }

  // Fewer than four bytes are dropped; four and a message larger than any
  // before it come whole, and a smaller one after it too.
  gNetPlayRoute = kNetRouteRoom;
  std::string large(60000, 'L');
  for (const std::string& text : {std::string("abc"), std::string("abcd"), large, std::string("small one")}) {
    ASSERT_EQ(netplaytest::SendText(*joiner, state_.localPlayer, text), DP_OK);
  }
  // Once the last text is in, the list can be copied and its end compared in sending order.
  ASSERT_TRUE(recorder.Await([](const Routed& r) { return r.text() == "small one"; }));
  std::vector<std::string> texts;
  for (const Routed& r : recorder.Seen()) texts.push_back(r.text());
  EXPECT_EQ(std::vector<std::string>(texts.end() - 3, texts.end()), (std::vector<std::string>{"abcd", large, "small one"}));

  // Leaving: the system message is made here, with the system's sender id.
  DPID left = joiner->id;
  joiner.reset();
  EXPECT_TRUE(recorder.Await([&](const Routed& r) {
    return r.from == DPID_SYSMSG && r.type() == DPSYS_DESTROYPLAYERORGROUP && r.systemPlayer() == left;
  }));
}

// The roles are swapped here: a plain Peer hosts and the layer under test is the one that searches
// and joins.
TEST_F(NetPlayLayer, JoiningThroughTheLayerNeedsTheRightPassword) {
  Peer host;
  ASSERT_EQ(host.Host("peer room", "open sesame", 4, "map"), DP_OK);
  connection_ = MakeConnectionAddress(DPSPGUID_IPX, "127.0.0.1", host.dp->DiscoveryPort());
  ASSERT_EQ(NetPlayInitConnection(connection_.data(), 24, &state_), DP_OK);
  // Answers to the search come in over time, so DP_OK with an empty list counts as not yet and the
  // listing is repeated.
  ASSERT_TRUE(Eventually([&] { return NetPlayEnumSessions(nullptr, &state_) == DP_OK && !gNetSessionList.empty(); }));
  EXPECT_EQ(gNetSessionList[0].name, "peer room");
  EXPECT_TRUE(gNetSessionList[0].desc.dwFlags & DPSESSION_PASSWORDREQUIRED);

  // The refused attempt must leave no local player behind, and the same list entry and object must
  // still serve for the second attempt.
  EXPECT_EQ(NetPlayJoinSession(&gNetSessionList[0], "guess", "me", "hdr", 3, 0, &state_), DPERR_INVALIDPASSWORD);
  EXPECT_EQ(state_.localPlayer.load(), 0u);
  ASSERT_EQ(NetPlayJoinSession(&gNetSessionList[0], "open sesame", "me", "hdr", 3, 0, &state_), DP_OK);
  EXPECT_NE(state_.localPlayer.load(), 0u);
  EXPECT_EQ(state_.host.load(), 0);
  DPSESSIONDESC2 desc;
  ASSERT_TRUE(NetPlaySessionDesc(state_, &desc));
  // Two players: the host's own and the one the join has just made.
  EXPECT_EQ(desc.dwCurrentPlayers, 2u);
  EXPECT_EQ(desc.lpszPasswordA, nullptr);

  // The steps undo the join from the inside out: player, session, then the object. Only after the
  // release is directPlay checked to be empty.
  NetPlayDestroyPlayer(&state_);
  EXPECT_EQ(state_.localPlayer.load(), 0u);
  NetPlayClose(&state_);
  NetPlayRelease(&state_);
  EXPECT_FALSE(state_.directPlay);
}

TEST_F(NetPlayLayer, ShutdownWhileMessagesArriveJoinsTheThreadCleanly) {
  RouteRecorder recorder;
  gNetPlayRoute = kNetRouteGame;
  uint16_t port = Host(nullptr);
  auto joiner = Joiner(port);
  std::atomic<bool> stop{false};
  // Copied before the thread starts, because the shutdown sets localPlayer back to 0 while the
  // flood is still sending.
  DPID to = state_.localPlayer;
  std::thread flood([&] {
    std::string record(36, 'r');
    // The loop ends on the flag or on the first send that fails, which may happen once the host is
    // gone.
    while (!stop && netplaytest::SendText(*joiner, to, record) == DP_OK) {
    }
  });
  // At least one flood record has arrived before the shutdown begins, so messages are really in
  // flight by then.
  ASSERT_TRUE(recorder.Await([](const Routed& r) { return r.bytes.size() == 36; }));
  // The flood is stopped only after this returns. Setting the flag earlier would let the shutdown
  // run on a quiet session and test nothing.
  NetPlayShutdown(&state_);
  stop = true;
  flood.join();
  EXPECT_FALSE(state_.directPlay);
  EXPECT_EQ(state_.localPlayer.load(), 0u);
}

// The process ends with the receive thread running, a session hosted and a
// member joined, and neither NetPlayShutdown nor WSACleanup called.
void ExitWithoutShutdown() {
  NetplaySettings quick = netplaytest::QuickPasswords(GetNetplaySettings());
  SetNetplaySettings(quick);
  plat::WSAStartup(0x0002, nullptr);
  // Each failing step has its own exit code from 2 to 5, so the parent's report shows how far the
  // child came. _Exit ends at once, without running static destructors.
  if (!NetPlayInit(&gNetPlayState)) std::_Exit(2);
  auto address = MakeConnectionAddress(DPSPGUID_IPX, "127.0.0.1", 0);
  if (NetPlayInitConnection(address.data(), 24, &gNetPlayState) != DP_OK) std::_Exit(3);
  DPSESSIONDESC2 desc;
  desc.guidApplication = kGameApplicationGuid;
  desc.lpszSessionNameA = "left open";
  if (NetPlayHostSession(&desc, "host", "", 0, 0, &gNetPlayState) != DP_OK) std::_Exit(4);
  // Made with new and never deleted, so the member is still joined when the process ends and its
  // destructor does not run at exit.
  static Peer* member = new Peer(NetPlayObject(&gNetPlayState)->DiscoveryPort());
  DPSESSIONDESC2 found;
  if (!member->Find(&found) || member->Join(found, nullptr) != DP_OK) std::_Exit(5);
  // std::exit runs the destructors of static objects, which _Exit would skip. Getting through them
  // with the receive thread still running is the point of the test.
  std::exit(0);
}

TEST(NetPlayExit, TheProcessEndsCleanlyWithoutShutdown) {
  // This style starts the test program afresh for the child instead of only forking, so the child
  // does not inherit half the state of threads from earlier tests.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(ExitWithoutShutdown(), ::testing::ExitedWithCode(0), "");
}

}  // namespace
