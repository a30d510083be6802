/*
 * Checks the two decisions behind the local game list without a window or a network. LanRowsFrom
 * filters sessions into rows and finds the remembered one again by its instance id; LanInfoOf
 * sorts a chosen session into an info state, calling the supplied reader only when the description
 * alone does not settle it. The read counter shows whether that call was made.
 */
#include "multiplayer/lists/lan_sessions.h"

#include <gtest/gtest.h>

#include <cstring>

#include "w95_lib/net/net_play.h"

namespace {

uint32_t Magic() {
  uint32_t w;
  std::memcpy(&w, "VORN", 4);
  return w;
}

NetSessionNode Session(uint8_t instance, uint32_t user1, uint32_t host, const char* name) {
  NetSessionNode n;
  n.desc.guidInstance.data4[0] = instance;
  n.desc.dwUser1 = user1;
  n.desc.dwUser2 = Magic();
  n.desc.dwUser3 = 300;
  n.desc.dwUser4 = host;
  n.name = name;
  return n;
}

}  // namespace

// A row needs dwUser1 equal to 8 and a nonzero dwUser4, so sessions 2 and 3 drop out and session 4
// lands in row 1.
TEST(LanSessions, OnlyRoomsWithTheirHostAreListedAndTheSelectionFollowsItsSession) {
  std::vector<NetSessionNode> sessions = {Session(1, 8, 11, "first"), Session(2, 7, 12, "other game"),
                                          Session(3, 8, 0, "no host"), Session(4, 8, 14, "second")};
  plat::GUID remembered;
  remembered.data4[0] = 4;
  LanRows rows = LanRowsFrom(sessions, remembered);
  ASSERT_EQ(rows.rows.size(), 2u);
  EXPECT_EQ(rows.rows[0]->name, "first");
  EXPECT_EQ(rows.rows[1]->name, "second");
  EXPECT_EQ(rows.selected, 1);
  sessions.erase(sessions.begin());  // the next pass: the first room has gone
  rows = LanRowsFrom(sessions, remembered);
  EXPECT_EQ(rows.selected, 0);
  // This removes the remembered session itself; what remains is filtered out, and -1 stands for no
  // selection.
  sessions.pop_back();
  EXPECT_EQ(LanRowsFrom(sessions, remembered).selected, -1);
  EXPECT_EQ(LanRowsFrom(sessions, plat::GUID{}).selected, -1);
}

TEST(LanSessions, InfoStateOfAChosenSession) {
  int reads = 0;
  auto ok = [&](const plat::DPSESSIONDESC2&, MapInfo& map) {
    ++reads;
    std::memcpy(map.head.title, "Ridge", 6);
    return true;
  };
  // The comma operator counts the call before returning false.
  auto failing = [&](const plat::DPSESSIONDESC2&, MapInfo&) { return ++reads, false; };
  struct Case {
    const char* what;
    uint32_t magic, version, flags;
    bool readOk;
    uint32_t state, keptVersion;
    int reads;
  } cases[] = {
      {"readable", Magic(), 300, 0, true, kLanInfoRead, 0, 1},
      {"unreadable host data", Magic(), 300, 0, false, kLanInfoClosed, 0, 1},
      {"password", Magic(), 300, plat::DPSESSION_PASSWORDREQUIRED, true, kLanInfoClosed, 0, 0},
      {"another version", Magic(), 0x00020001, 0, true, kLanInfoVersion, 0x00020001, 0},
      {"another magic", 0x12345678, 300, 0, true, kLanInfoForeign, 0, 0},
  };
  for (const Case& c : cases) {
    NetSessionNode n = Session(1, 8, 5, "room");
    n.desc.dwUser2 = c.magic;
    n.desc.dwUser3 = c.version;
    n.desc.dwFlags = c.flags;
    reads = 0;
    const LanInfoRead info =
        c.readOk ? LanInfoOf(n.desc, 300, ok) : LanInfoOf(n.desc, 300, failing);
    // A locked room and an unreadable one both end as kLanInfoClosed; only the read count, 0
    // against 1, tells them apart.
    EXPECT_EQ(info.state, c.state) << c.what;
    EXPECT_EQ(info.version, c.keptVersion) << c.what;
    EXPECT_EQ(reads, c.reads) << c.what;
  }
  // The true case adds bit 0x2000 and keeps the flags passed in: 0x40 becomes 0x2040.
  EXPECT_EQ(LanOpenFlags(0x40, true), 0x2040u);
  EXPECT_EQ(LanOpenFlags(0x40, false), 0x40u);
}
