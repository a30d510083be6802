// The user search window: the age lists, the request and its paging against
// a scripted server that sees every request; results and a profile against
// lobbyd, the lost connection; its picture in both pixel layouts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "multiplayer/skin/spin_list.h"
#include "online/community/profile_window.h"
#include "online/community/search_window.h"
#include "online/community/tests/community_fixture.h"
#include "platform/display/display_device.h"

namespace {

using namespace communitytest;

class SearchWindowTest : public CommunityWindowTest {
 protected:
  SearchWindowTest() { scripted = true; }
  // A profile opened from the results is a window of its own and has to be closed as well, before
  // the base fixture ends.
  void TearDown() override {
    if (ProfileWindow() != 0) DestroyWindow(ProfileWindow());
    if (SearchWindow() != 0) DestroyWindow(SearchWindow());
    CommunityWindowTest::TearDown();
  }
  static HWND Item(int id) { return GetDlgItem(SearchWindow(), id); }
  static void Command(int id, uint16_t notification = 0) {
    SendMessage(SearchWindow(), WM_COMMAND, MAKEWPARAM(id, notification), 0);
  }
  static int32_t Count(int id) { return static_cast<int32_t>(SendMessage(Item(id), LB_GETCOUNT, 0, 0)); }
  // Puts a spin list on line `index`, counted from 0. A hundred steps back reach the first line
  // from anywhere in lists of this size, then `index` steps go forward. It relies on the list
  // stopping at its ends instead of wrapping round.
  static void Spin(int id, int32_t index) {
    for (int i = 0; i < 100; ++i) SendMessage(Item(id), WM_COMMAND, id + 2, 0);
    for (int i = 0; i < index; ++i) SendMessage(Item(id), WM_COMMAND, id + 1, 0);
  }
  // The search request that follows, as its five fields.
  std::vector<int32_t> Asked() {
    // 33 bytes are 13 of header and five 32-bit fields: sex, latest birth year, earliest birth
    // year, location and page. A short packet gives fewer fields, so the comparison fails.
    const std::string r = Request(kLobbyUserSearch, 33);
    std::vector<int32_t> fields;
    for (size_t at = 13; at + 4 <= r.size(); at += 4) fields.push_back(plat::ReadLE<int32_t>(r.data() + at));
    return fields;
  }
  // Needs at least one entry, because the wait ends only when the name list has lines. An empty
  // page has to be sent directly.
  void Results(const std::vector<LobbySearchEntry>& entries) {
    server.SendAll(LobbyBuildSearchPage(entries));
    PumpUntil([] { return LobbyLinkPeek().empty() && Count(kSearchNames) > 0; });
    PumpFor(5);
  }
};

TEST_F(SearchWindowTest, AgesAndTheRequest) {
  // The sample set's years run from 1930 to 2010; in 2010 the ages are 1 to 81.
  gCommunityCalls.year = [](bool) { return int32_t{2010}; };
  ASSERT_TRUE(SearchWindowCreate(main, 0));
  EXPECT_EQ(gLobbyTarget, SearchWindow());
  EXPECT_TRUE(NothingSent()) << "nothing at opening";
  Command(kSearchGo);
  // A birth year is the current year less the age plus 1: age 1 gives 2010 - 1 + 1 = 2010, age 81
  // gives 2010 - 81 + 1 = 1930. The youngest age therefore sets the latest year, which comes
  // first.
  EXPECT_EQ(Asked(), (std::vector<int32_t>{0, 2010, 1930, 0, 0})) << "as opened: ages 1 to 81";
  SendMessage(Item(kSearchHighestAge), WM_CHAR, '4', 0);
  SendMessage(Item(kSearchHighestAge), WM_CHAR, '5', 0);
  Command(kSearchGo);
  EXPECT_EQ(Asked(), (std::vector<int32_t>{0, 2010, 1966, 0, 0})) << "an age typed: 1 to 45";
  Spin(kSearchLowestAge, 19);
  Spin(kSearchHighestAge, 29);
  Spin(kSearchLocation, 2);
  SendMessage(Item(kSearchSex), CB_SETCURSEL, 1, 0);
  Command(kSearchGo);
  EXPECT_EQ(Asked(), (std::vector<int32_t>{1, 1991, 1981, 2, 0})) << "ages 20 to 30";
  // More steps than there are lines: the list stays on its last one, age 81.
  Spin(kSearchHighestAge, 100);
  // The year when it is sent counts: a year later the same ages are other years.
  gCommunityCalls.year = [](bool) { return int32_t{2011}; };
  Command(kSearchGo);
  // In 2011 age 20 means 2011 - 20 + 1 = 1992, and age 81 means 1931.
  EXPECT_EQ(Asked(), (std::vector<int32_t>{1, 1992, 1931, 2, 0})) << "ages 20 to 81";
}

TEST_F(SearchWindowTest, PagingBackAndPastTheEnd) {
  ASSERT_TRUE(SearchWindowCreate(main, 0));
  Command(kSearchPrevious);
  EXPECT_TRUE(NothingSent()) << "Previous on page 0";
  EXPECT_EQ(gSearchPage, 0);
  Command(kSearchNext);
  EXPECT_EQ(Asked().back(), 1);
  // The second entry's sex and location are outside their lists. Its name and age still get lines,
  // which makes two of those but one sex and one location.
  Results({{"eve", 1, 1990, 0}, {"zed", 7, 2000, -1}});
  ASSERT_EQ(Count(kSearchNames), 2);
  EXPECT_EQ(Count(kSearchSexes), 1) << "a sex outside the lines adds no line";
  EXPECT_EQ(Count(kSearchAges), 2);
  EXPECT_EQ(Count(kSearchLocations), 1);
  Command(kSearchNext);
  EXPECT_EQ(Asked().back(), 2);
  // Next has already moved gSearchPage to 2; the empty reply takes it back to 1. The page goes out
  // without Results, which would wait for names.
  server.SendAll(LobbyBuildSearchPage({}));
  ASSERT_TRUE(PumpUntil([] { return gSearchPage == 1; })) << "an empty page steps back";
  EXPECT_EQ(Count(kSearchNames), 2) << "the last page stays";
  Command(kSearchNext);
  EXPECT_EQ(Asked().back(), 2) << "the same page asked again";
  // Page 2 was asked for but not answered, and Previous still counts from it: 2 - 1 = 1.
  Command(kSearchPrevious);
  EXPECT_EQ(Asked().back(), 1);
}

TEST_F(SearchWindowTest, OnlyTheNameListOpensProfiles) {
  ASSERT_TRUE(SearchWindowCreate(main, 0));
  Command(kSearchGo);
  Asked();
  Results({{"eve", 1, 1990, 0}});
  for (int list : {kSearchSexes, kSearchAges, kSearchLocations}) {
    SendMessage(Item(list), LB_SETCURSEL, 0, 0);
    Command(list, LBN_DBLCLK);
  }
  EXPECT_TRUE(NothingSent());
  SendMessage(Item(kSearchNames), LB_SETCURSEL, 0, 0);
  Command(kSearchNames, LBN_DBLCLK);
  EXPECT_EQ(Request(kLobbyProfileAsk, 45).substr(13, 4), std::string("eve\0", 4));
  LobbyProfileReply profile{};
  std::memcpy(profile.name, "eve", 3);
  server.SendAll(LobbyPacketBytes(profile, kLobbyProfile));
  // A packet the search window has no use for. It shows up in gLobbyPackets alone, so the profile
  // reply before it was kept from the lobby.
  server.SendAll(LobbyBuildEmpty(kLobbyUserListWalk));
  ASSERT_TRUE(PumpUntil([] { return ProfileWindow() != 0 && !gLobbyPackets.empty(); }));
  EXPECT_EQ(gLobbyPackets, (std::vector<uint32_t>{kLobbyUserListWalk}));
  gLog.clear();
  Command(kSearchClose);
  EXPECT_EQ(SearchWindow(), 0u);
  // Closing gives the connection's messages back to the lobby before it gives the focus back.
  EXPECT_EQ(gLog, (std::vector<std::string>{"sound", "lobby target", "lobby focus"}));
}

class SearchLobbydTest : public CommunityWindowTest {
 protected:
  void TearDown() override {
    if (SearchWindow() != 0) DestroyWindow(SearchWindow());
    CommunityWindowTest::TearDown();
  }
};

TEST_F(SearchLobbydTest, ServerResultsAndTheLostConnection) {
  LogIn("seeker1");
  ASSERT_TRUE(SearchWindowCreate(main, 0));
  for (int id : {kSearchLowestAge, kSearchHighestAge}) {
    const HWND host = GetDlgItem(SearchWindow(), id);
    // The lowest age stays where it opened and the highest is stepped up 99 times, so the search
    // covers the widest range the lists allow.
    for (int i = 0; i < (id == kSearchLowestAge ? 0 : 99); ++i) SendMessage(host, WM_COMMAND, id + 1, 0);
  }
  SendMessage(SearchWindow(), WM_COMMAND, kSearchGo, 0);
  ASSERT_TRUE(PumpUntil([] {
    return SendMessage(GetDlgItem(SearchWindow(), kSearchNames), LB_GETCOUNT, 0, 0) > 0;
  })) << "at least the player searching is found";
  // Drops the log of logging in and searching; the list at the end must match the loss alone.
  gLog.clear();
  const Box lost = AwaitBox([this] { lobbyd.Stop(); });
  EXPECT_EQ(lost.text, MenuText(5));
  EXPECT_EQ(lost.colour, kSkinErrorColour);
  EXPECT_TRUE(PumpUntil([] { return SearchWindow() == 0; }));
  EXPECT_EQ(gLog, (std::vector<std::string>{"no target", "logged out", "lobby closed", "connect"}));
}

class SearchWindowPicture : public SearchWindowTest, public ::testing::WithParamInterface<PixelLayout> {};

TEST_P(SearchWindowPicture, APageOfResults) {
  DisplaySelectPixelLayout(GetParam());
  // A fixed year keeps the ages in the picture the same whenever the test runs.
  gCommunityCalls.year = [](bool) { return int32_t{2026}; };
  ASSERT_TRUE(SearchWindowCreate(main, 0));
  const int32_t year = 2026;
  // Sent without a search before it: the window shows a page of results it did not ask for.
  Results({{"eve", 1, year - 20, 0}, {"mallory", 0, year - 30, 3}, {"trent", 1, year - 41, 6}});
  SendMessage(Item(kSearchNames), LB_SETCURSEL, 1, 0);
  Spin(kSearchLowestAge, 5);
  Spin(kSearchHighestAge, 5);
  EXPECT_TRUE(MatchesGolden(SearchWindow(), "search.txt", GetParam() == PixelLayout::Rgb555));
}

INSTANTIATE_TEST_SUITE_P(Layouts, SearchWindowPicture, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555));

}  // namespace
