// Sessions on loopback: discovery, the password, players, messages, the
// system messages made locally, keepalive loss and host migration.
#include <cstring>

#include "platform/netplay/tests/netplay_fixture.h"

namespace {

using namespace plat;
using netplaytest::Peer;
using netplaytest::Received;
using netplaytest::SendText;

// Each test builds its peers as locals, so they are gone before settings_ puts the process's
// settings back. A test may therefore change other settings, such as the keepalive times, without
// restoring them.
class Sessions : public ::testing::Test {
 protected:
  netplaytest::QuickPasswordSettings settings_;
};

TEST_F(Sessions, AJoinerFindsTheSessionIsRefusedAWrongPasswordAndJoinsWithTheRightOne) {
  Peer host;
  const std::string mapInfo(732, 'm');
  ASSERT_EQ(host.Host("Room one", "secret", 4, mapInfo), DP_OK);
  Peer joiner(host.dp->DiscoveryPort());
  DPSESSIONDESC2 found;
  ASSERT_TRUE(joiner.Find(&found));
  EXPECT_EQ(joiner.names.front(), "Room one");
  // Compared for equality, so these are exactly the flags Host sets when it is given a password.
  EXPECT_EQ(found.dwFlags, DPSESSION_MIGRATEHOST | DPSESSION_KEEPALIVE | DPSESSION_PASSWORDREQUIRED);
  EXPECT_EQ(found.dwMaxPlayers, 4u);
  // The host's own player; the joiner has only enumerated so far.
  EXPECT_EQ(found.dwCurrentPlayers, 1u);
  EXPECT_EQ(found.dwUser1, 8u);
  EXPECT_EQ(found.lpszPasswordA, nullptr);

  // Without the flag that asks for them, sessions with a password are not listed.
  EXPECT_TRUE(joiner.List(DPENUMSESSIONS_AVAILABLE | DPENUMSESSIONS_ASYNC).empty());

  // A refused Open must leave the object usable, since the same joiner tries three times. A
  // missing password gets the same answer as a wrong one.
  EXPECT_EQ(joiner.Join(found, "wrong"), DPERR_INVALIDPASSWORD);
  EXPECT_EQ(joiner.Join(found, nullptr), DPERR_INVALIDPASSWORD);
  ASSERT_EQ(joiner.Join(found, "secret"), DP_OK);

  // Another object of this process may open what the first one listed.
  Peer peeker(host.dp->DiscoveryPort());
  // peeker has not enumerated anything itself; the description comes from joiner's list.
  ASSERT_EQ(peeker.Join(found, "secret"), DP_OK);
  uint32_t peeked = 0;
  // A null buffer with size 0 asks for the length, which comes back in peeked.
  EXPECT_EQ(peeker.dp->GetPlayerData(host.id, nullptr, &peeked, 0), DPERR_BUFFERTOOSMALL);
  EXPECT_EQ(peeked, 732u);
  EXPECT_EQ(peeker.dp->Close(), DP_OK);

  // The host player's data can be read before this machine has a player.
  std::string data(732, '\0');
  // Too small on purpose: the call fails and raises size from 10 to 732, the very value the next
  // call passes as its capacity.
  uint32_t size = 10;
  EXPECT_EQ(joiner.dp->GetPlayerData(host.id, data.data(), &size, 0), DPERR_BUFFERTOOSMALL);
  EXPECT_EQ(size, 732u);
  ASSERT_EQ(joiner.dp->GetPlayerData(host.id, data.data(), &size, 0), DP_OK);
  EXPECT_EQ(data, mapInfo);

  ASSERT_EQ(joiner.Create("second", "header"), DP_OK);
  EXPECT_NE(joiner.id, 0u);
  EXPECT_TRUE(host.AwaitSystem(DPSYS_CREATEPLAYERORGROUP, joiner.id));
  // size still holds 732 from the calls above and must be set to the capacity of header before it
  // is passed again. Afterwards it is 6, the length of "header".
  size = 16;
  char header[16];
  ASSERT_EQ(host.dp->GetPlayerData(joiner.id, header, &size, 0), DP_OK);
  EXPECT_EQ(std::string(header, size), "header");
}

TEST_F(Sessions, GuaranteedMessagesGoBothWaysAndLeavingIsToldLocally) {
  Peer host;
  ASSERT_EQ(host.Host("Room", nullptr, 8, "map"), DP_OK);
  Peer a(host.dp->DiscoveryPort()), b(host.dp->DiscoveryPort());
  DPSESSIONDESC2 found;
  ASSERT_TRUE(a.Find(&found));
  ASSERT_EQ(a.Join(found, nullptr), DP_OK);
  ASSERT_EQ(a.Create("a", ""), DP_OK);
  ASSERT_TRUE(b.Find(&found));
  ASSERT_EQ(b.Join(found, nullptr), DP_OK);
  ASSERT_EQ(b.Create("b", ""), DP_OK);
  // Makes sure a knows b's player before the messages between them start.
  ASSERT_TRUE(a.AwaitSystem(DPSYS_CREATEPLAYERORGROUP, b.id));

  ASSERT_EQ(SendText(a, host.id, "to the host"), DP_OK);
  ASSERT_EQ(SendText(host, 0, "to everyone"), DP_OK);
  ASSERT_EQ(SendText(b, a.id, "between members"), DP_OK);
  ASSERT_EQ(SendText(a, 0, "from a to all"), DP_OK);
  EXPECT_TRUE(host.AwaitText(a.id, "to the host"));
  EXPECT_TRUE(a.AwaitText(host.id, "to everyone"));
  EXPECT_TRUE(b.AwaitText(host.id, "to everyone"));
  EXPECT_TRUE(a.AwaitText(b.id, "between members"));
  EXPECT_TRUE(b.AwaitText(a.id, "from a to all"));
  EXPECT_TRUE(host.AwaitText(a.id, "from a to all"));
  // b already has "from a to all", which a sent after "to the host", so a copy delivered to b by
  // mistake would have had its chance to arrive.
  for (const Received& r : b.inbox) EXPECT_NE(std::string(r.bytes.begin(), r.bytes.end()), "to the host");

  // Sends that cannot be: a player that is not ours, one that does not exist, too much.
  EXPECT_EQ(a.dp->Send(b.id, host.id, DPSEND_GUARANTEED, "x", 1), DPERR_INVALIDPLAYER);
  EXPECT_EQ(a.dp->Send(a.id, 12345, DPSEND_GUARANTEED, "x", 1), DPERR_INVALIDPLAYER);
  // One byte over the limit is refused; after pop_back the buffer is exactly at the limit and must
  // arrive whole.
  std::vector<uint8_t> big(kDpMaxMessageSize + 1);
  EXPECT_EQ(a.dp->Send(a.id, 0, DPSEND_GUARANTEED, big.data(), static_cast<uint32_t>(big.size())),
            DPERR_SENDTOOBIG);
  big.pop_back();
  ASSERT_EQ(a.dp->Send(a.id, host.id, DPSEND_GUARANTEED, big.data(), static_cast<uint32_t>(big.size())), DP_OK);
  EXPECT_TRUE(host.Await([&](const Received& r) { return r.bytes.size() == kDpMaxMessageSize; }));

  // b leaves by destroying its player, a further down by losing its whole object; those who remain
  // get the same system message for both.
  ASSERT_EQ(b.dp->DestroyPlayer(b.id), DP_OK);
  EXPECT_TRUE(host.AwaitSystem(DPSYS_DESTROYPLAYERORGROUP, b.id));
  EXPECT_TRUE(a.AwaitSystem(DPSYS_DESTROYPLAYERORGROUP, b.id));
  a.dp.reset();  // gone without a word: its connection closes
  EXPECT_TRUE(host.AwaitSystem(DPSYS_DESTROYPLAYERORGROUP, a.id));
}

TEST_F(Sessions, TheHostChangesItsDescriptionWhileHosting) {
  Peer host;
  ASSERT_EQ(host.Host("Room", nullptr, 2, "map"), DP_OK);
  uint32_t size = 0;
  // Asks for the length first; the second call then fills a buffer of that size.
  ASSERT_EQ(host.dp->GetSessionDesc(nullptr, &size), DPERR_BUFFERTOOSMALL);
  std::vector<uint8_t> buffer(size);
  ASSERT_EQ(host.dp->GetSessionDesc(buffer.data(), &size), DP_OK);
  DPSESSIONDESC2 desc;
  // Only the struct is copied, with its string pointers as they are, so buffer is kept unchanged
  // for as long as desc is used.
  std::memcpy(&desc, buffer.data(), sizeof desc);
  EXPECT_STREQ(desc.lpszSessionNameA, "Room");
  // A value the joiner can recognise in the listing, to tell the changed description from the
  // first one.
  desc.dwUser4 = host.id;
  desc.dwMaxPlayers = 3;
  desc.dwFlags |= DPSESSION_JOINDISABLED;
  ASSERT_EQ(host.dp->SetSessionDesc(desc, 0), DP_OK);

  Peer joiner(host.dp->DiscoveryPort());
  EXPECT_TRUE(netplaytest::Eventually([&] {
    // Without DPENUMSESSIONS_AVAILABLE a session that takes no new players is listed too. Polled,
    // because the change reaches the joiner only through discovery.
    auto all = joiner.List(DPENUMSESSIONS_ASYNC);
    return all.size() == 1 && all[0].dwUser4 == host.id && all[0].dwMaxPlayers == 3;
  }));
  EXPECT_TRUE(joiner.List().empty());  // not available while joining is disabled
  // The session is found but closed to joiners, which has its own error, different from the one
  // for an unknown session.
  EXPECT_EQ(joiner.Join(joiner.List(DPENUMSESSIONS_ASYNC).front(), nullptr), DPERR_NONEWPLAYERS);

  desc.dwFlags &= ~DPSESSION_JOINDISABLED;
  ASSERT_EQ(host.dp->SetSessionDesc(desc, 0), DP_OK);
  DPSESSIONDESC2 found;
  // Find lists with the default flags, which ask for available sessions only, so finding it shows
  // that joining is open again.
  ASSERT_TRUE(joiner.Find(&found));
  ASSERT_EQ(joiner.Join(found, nullptr), DP_OK);
  // The same description was accepted from the host a moment ago; a member may not change it.
  EXPECT_EQ(joiner.dp->SetSessionDesc(desc, 0), DPERR_ACCESSDENIED);
  ASSERT_EQ(joiner.Create("j", ""), DP_OK);
  DPCAPS caps;
  ASSERT_EQ(joiner.dp->GetCaps(&caps, 0), DP_OK);
  EXPECT_EQ(caps.dwMaxBufferSize, kDpMaxMessageSize);
}

TEST_F(Sessions, ASilentMemberIsLostAfterTheKeepaliveLimit) {
  // Starts from the current settings, so the fixture's quick password costs are kept. With a
  // keepalive every 50 ms, about eight fit into the 400 ms limit.
  NetplaySettings quick = GetNetplaySettings();
  quick.keepaliveMs = 50;
  quick.lostAfterMs = 400;
  SetNetplaySettings(quick);
  Peer host;
  ASSERT_EQ(host.Host("Room", nullptr, 8, "map"), DP_OK);
  Peer member(host.dp->DiscoveryPort());
  DPSESSIONDESC2 found;
  ASSERT_TRUE(member.Find(&found));
  ASSERT_EQ(member.Join(found, nullptr), DP_OK);
  ASSERT_EQ(member.Create("m", ""), DP_OK);
  // Keepalives hold an idle member in the session.
  std::this_thread::sleep_for(std::chrono::milliseconds(800));
  // The check below looks for something that must not be there, so everything that arrived during
  // the 800 ms, twice the limit, has to be in the inbox first.
  host.Drain();
  for (const Received& r : host.inbox) EXPECT_NE(r.type(), DPSYS_DESTROYPLAYERORGROUP);
  // A member that stops answering is lost.
  quick.keepaliveMs = 60000;
  // The settings belong to the process, so this reaches the peers already running. The limit stays
  // at 400 ms while the next keepalive is a minute away, so the loss shows well within
  // AwaitSystem's 5 seconds.
  SetNetplaySettings(quick);
  EXPECT_TRUE(host.AwaitSystem(DPSYS_DESTROYPLAYERORGROUP, member.id));
}

TEST_F(Sessions, WhenTheHostGoesTheLowestPlayerBecomesHostAndTheOthersFollow) {
  Peer host;
  ASSERT_EQ(host.Host("Room", "pw", 8, "map"), DP_OK);
  // Held by pointer so that each Peer keeps its address as the vector grows: its object was given
  // the addresses of members such as event.
  std::vector<std::unique_ptr<Peer>> members;
  for (int i = 0; i < 2; ++i) {
    members.push_back(std::make_unique<Peer>(host.dp->DiscoveryPort()));
    DPSESSIONDESC2 found;
    ASSERT_TRUE(members.back()->Find(&found));
    ASSERT_EQ(members.back()->Join(found, "pw"), DP_OK);
    ASSERT_EQ(members.back()->Create("m", ""), DP_OK);
  }
  // The successor is chosen by player id, not by the order of joining, so the test sorts the two
  // by id.
  Peer& next = members[0]->id < members[1]->id ? *members[0] : *members[1];
  Peer& other = &next == members[0].get() ? *members[1] : *members[0];
  // The member that joined first hears of the other's player, and the ids do not say which one
  // that was, so either message will do. The second wait begins only when the first has run out.
  ASSERT_TRUE(other.AwaitSystem(DPSYS_CREATEPLAYERORGROUP, next.id) ||
              next.AwaitSystem(DPSYS_CREATEPLAYERORGROUP, other.id));
  DPID oldHost = host.id;
  host.dp.reset();

  EXPECT_TRUE(next.AwaitSystem(DPSYS_DESTROYPLAYERORGROUP, oldHost));
  EXPECT_TRUE(next.Await([](const Received& r) { return r.from == 0 && r.type() == DPSYS_HOST; }));
  EXPECT_TRUE(other.AwaitSystem(DPSYS_DESTROYPLAYERORGROUP, oldHost));
  // other may not have reached its new host yet, so the send is repeated until one is accepted;
  // the polling stops there, so one copy goes out.
  ASSERT_TRUE(netplaytest::Eventually([&] { return SendText(other, next.id, "still here") == DP_OK; }));
  EXPECT_TRUE(next.AwaitText(other.id, "still here"));
  ASSERT_EQ(SendText(next, 0, "new host speaking"), DP_OK);
  EXPECT_TRUE(other.AwaitText(next.id, "new host speaking"));
  // Only the successor is told that it is host. By now other has received a message from it, so
  // the change is complete.
  for (const Received& r : other.inbox) EXPECT_FALSE(r.from == 0 && r.type() == DPSYS_HOST);
}

TEST_F(Sessions, WithoutTheMigrationFlagMembersLoseTheSession) {
  Peer host;
  // Opened by hand because Host always sets the migration and keepalive flags.
  DPSESSIONDESC2 desc;
  desc.guidApplication = netplaytest::kApplication;
  desc.dwMaxPlayers = 4;
  desc.lpszSessionNameA = "plain";
  ASSERT_EQ(host.dp->Open(desc, DPOPEN_CREATE), DP_OK);
  ASSERT_EQ(host.Create("h", ""), DP_OK);
  Peer member(host.dp->DiscoveryPort());
  DPSESSIONDESC2 found;
  ASSERT_TRUE(member.Find(&found));
  ASSERT_EQ(member.Join(found, nullptr), DP_OK);
  ASSERT_EQ(member.Create("m", ""), DP_OK);
  DPID hostId = host.id;
  host.dp.reset();
  // The member first sees the host's player go, then the end of the session. Waiting for both
  // before sending makes the error below certain to come from a lost session.
  EXPECT_TRUE(member.AwaitSystem(DPSYS_DESTROYPLAYERORGROUP, hostId));
  EXPECT_TRUE(member.Await([](const Received& r) { return r.from == 0 && r.type() == DPSYS_SESSIONLOST; }));
  EXPECT_EQ(SendText(member, 0, "anyone?"), DPERR_CONNECTIONLOST);
}

TEST_F(Sessions, CallsBeforeAConnectionOrASessionFail) {
  std::unique_ptr<DirectPlay> dp;
  ASSERT_EQ(DirectPlay::Create(&dp), DP_OK);
  DPSESSIONDESC2 desc;
  EXPECT_EQ(dp->EnumSessions(desc, 0, [](const DPSESSIONDESC2*, uint32_t*, uint32_t, void*) { return false; },
                             nullptr, DPENUMSESSIONS_ASYNC),
            DPERR_UNINITIALIZED);
  EXPECT_EQ(dp->Open(desc, DPOPEN_CREATE), DPERR_UNINITIALIZED);
  uint32_t size = 0;
  // Receive needs no connection: it just finds an empty queue. GetSessionDesc, below, does need a
  // session and says so.
  EXPECT_EQ(dp->Receive(nullptr, nullptr, DPRECEIVE_ALL, nullptr, &size), DPERR_NOMESSAGES);
  EXPECT_EQ(dp->GetSessionDesc(nullptr, &size), DPERR_NOCONNECTION);
  auto address = MakeConnectionAddress(DPSPGUID_MODEM, "127.0.0.1", 0);
  EXPECT_EQ(dp->InitializeConnection(address.data(), 24), DPERR_UNAVAILABLE);
  // The refused modem address does not use the object up; a second InitializeConnection with
  // another provider is accepted.
  address = MakeConnectionAddress(DPSPGUID_TCPIP, "127.0.0.1", 1);
  ASSERT_EQ(dp->InitializeConnection(address.data(), 24), DP_OK);
  // An instance that was never listed, so the join has no session to go to.
  desc.guidInstance.data1 = 99;
  EXPECT_EQ(dp->Open(desc, DPOPEN_JOIN), DPERR_NOSESSIONS);
}

}  // namespace
