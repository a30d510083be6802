// The rank view: paging, tabs, double-clicks and the site address against a
// scripted server that sees every request; the pages, a profile and the lost
// connection against lobbyd; its picture in both pixel layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "online/community/profile_window.h"
#include "online/community/rank_view.h"
#include "online/community/tests/community_fixture.h"
#include "platform/display/display_device.h"

namespace {

using namespace communitytest;

// Builds the bytes of one page reply with the first `named` rows filled and the others zeroed, so
// their names are empty. With first 16 and named 10 the rows run from "player16" to "player25",
// number 1000 down to 991 and percentage 50 up to 59. `named` must not exceed the reply's row
// count, as the loop doesn't check it.
std::string RankPageReply(uint32_t first, int named) {
  LobbyRankPageReply reply{};
  reply.first = first;
  for (int i = 0; i < named; ++i) {
    const std::string name = "player" + std::to_string(first + static_cast<uint32_t>(i));
    std::memcpy(reply.rows[i].name, name.data(), name.size());
    reply.rows[i].number = 1000 - i;
    std::memcpy(reply.rows[i].shortText, "guild", 5);
    reply.rows[i].percentage = 50 + i;
  }
  return LobbyPacketBytes(reply, kLobbyRankPageReply);
}

class RankViewTest : public CommunityWindowTest {
 protected:
  // Set in the constructor because gtest calls SetUp only after it, so the flag is already in
  // place by then.
  RankViewTest() { scripted = true; }
  // A test that closed the view itself finds 0 here. The windows go before the base fixture takes
  // down what they stand on.
  void TearDown() override {
    if (ProfileWindow() != 0) DestroyWindow(ProfileWindow());
    if (ViewRankWindow() != 0) DestroyWindow(ViewRankWindow());
    CommunityWindowTest::TearDown();
  }
  HWND Open() {
    EXPECT_TRUE(ViewRankCreate(main, 0, nullptr));
    // Takes the request that opening sends, so later Asked and NothingSent checks see only what
    // the test itself caused.
    const std::string first = Request(kLobbyRankPage, 21);
    EXPECT_EQ(first.substr(13), std::string(8, '\0')) << "the first page of the normal ranking";
    return ViewRankWindow();
  }
  // The ASSERT leaves only this helper when the wait fails; the calling test runs on.
  void Page(uint32_t first, int named) {
    server.SendAll(RankPageReply(first, named));
    ASSERT_TRUE(PumpUntil([&] { return RankFirst() == first && LobbyLinkPeek().empty(); }));
  }
  void Command(int id, uint16_t notification = 0) {
    SendMessage(ViewRankWindow(), WM_COMMAND, MAKEWPARAM(id, notification), 0);
  }
  // The page request that follows, as {first, ranking}.
  std::pair<uint32_t, uint32_t> Asked() {
    const std::string r = Request(kLobbyRankPage, 21);
    // The two values sit behind 13 bytes of header, at 13 and 17. A packet of another size gives a
    // pair no test expects, so the comparison fails without reading past the string.
    if (r.size() != 21) return {~0u, ~0u};
    return {plat::ReadLE<uint32_t>(r.data() + 13), plat::ReadLE<uint32_t>(r.data() + 17)};
  }
};

TEST_F(RankViewTest, OpensWithTheLoginIdToSearch) {
  const HWND window = Open();
  EXPECT_EQ(gLobbyTarget, window);
  EXPECT_EQ(GetWindowText(GetDlgItem(window, kRankSearchEdit)), "player");
  EXPECT_EQ(GetFocus(), GetDlgItem(window, kRankSearchEdit));
  EXPECT_EQ(SendMessage(GetDlgItem(window, kRankList), LB_GETCOUNT, 0, 0), 16);
}

TEST_F(RankViewTest, UpAndDownPageBySixteen) {
  Open();
  // Each pair is the page shown and the page Up must ask for: 16 less, stopping at 0.
  const uint32_t ups[][2] = {{0, 0}, {16, 0}, {32, 16}};
  for (const auto& up : ups) {
    Page(up[0], 16);
    Command(kRankUp);
    EXPECT_EQ(Asked(), std::make_pair(up[1], 0u)) << up[0];
  }
  // Up has just asked for 16, but page 32 is the last one received. Down counts from that one, so
  // it asks for 32 + 16 = 48.
  Command(kRankDown);
  EXPECT_EQ(Asked(), std::make_pair(48u, 0u)) << "no upper bound";
}

TEST_F(RankViewTest, TabsAskForTheFirstPage) {
  Open();
  // Starting away from 0 makes the zeros below prove a reset.
  Page(32, 16);
  for (int ranking : {2, 1, 0}) {
    Command(kRankTabFirst + ranking);
    EXPECT_EQ(Asked(), std::make_pair(0u, static_cast<uint32_t>(ranking)));
    EXPECT_EQ(RankSeltype(), ranking);
    // No reply has been sent yet, so the position goes back to 0 at the press itself.
    EXPECT_EQ(RankFirst(), 0u);
  }
}

TEST_F(RankViewTest, DoubleClicksAskOnlyForNamedPlayersOutsideTheGuildRanking) {
  const HWND window = Open();
  Page(0, 10);
  const HWND list = GetDlgItem(window, kRankList);
  SendMessage(list, LB_SETCURSEL, 12, 0);
  Command(kRankList, LBN_DBLCLK);
  EXPECT_TRUE(NothingSent()) << "an empty line";
  SendMessage(list, LB_SETCURSEL, 3, 0);
  Command(kRankList, LBN_DBLCLK);
  const std::string ask = Request(kLobbyProfileAsk, 45);
  // The eighth byte is the terminator, which rules out a longer name that begins the same way.
  EXPECT_EQ(ask.substr(13, 8), std::string("player3\0", 8));
  Command(kRankTabFirst + 2);
  Asked();
  Page(0, 10);
  SendMessage(list, LB_SETCURSEL, 3, 0);
  Command(kRankList, LBN_DBLCLK);
  EXPECT_TRUE(NothingSent()) << "the guild ranking";
}

TEST_F(RankViewTest, SearchAndSite) {
  const HWND window = Open();
  SetWindowText(GetDlgItem(window, kRankSearchEdit), std::string(31, 'n').c_str());
  Command(kRankTabFirst + 1);
  Asked();
  Command(kRankSearch);
  const std::string search = Request(kLobbyRankSearch, 49);
  EXPECT_EQ(search.substr(13, 31), std::string(30, 'n') + '\0') << "30 characters";
  EXPECT_EQ(plat::ReadLE<uint32_t>(search.data() + 45), 1u);
  Command(kRankSite);
  Request(kLobbyRankSite, 13);
  // The web address goes last: once it is in the log, the two before it have been dealt with, and
  // their absence means something.
  for (const char* address : {"file:///etc/passwd", "http://a b", "http://rank.example/top"})
    server.SendAll(LobbyBuildTextReply(kLobbyRankSiteReply, address));
  ASSERT_TRUE(PumpUntil([this] { return LogHas("web http://rank.example/top"); }));
  EXPECT_EQ(gLog.back(), "web http://rank.example/top") << "only the web address opens";
  EXPECT_FALSE(LogHas("web file:///etc/passwd"));
}

TEST_F(RankViewTest, ProfilesOpenOnceAndOtherRepliesReachTheLobby) {
  const HWND window = Open();
  LobbyProfileReply profile{};
  std::memcpy(profile.name, "someone", 7);
  for (int i = 0; i < 8; ++i) profile.avatarTypes[i] = -1;
  server.SendAll(LobbyPacketBytes(profile, kLobbyProfile));
  ASSERT_TRUE(PumpUntil([] { return ProfileWindow() != 0; }));
  const HWND shown = ProfileWindow();
  // The same profile comes under the other reply code, with a user list packet behind it as a
  // marker. When the marker reaches the lobby, both profiles have been handled, and neither is in
  // gLobbyPackets.
  server.SendAll(LobbyPacketBytes(profile, kLobbyRankProfile));
  server.SendAll(LobbyBuildEmpty(kLobbyUserListInvalid));
  ASSERT_TRUE(PumpUntil([] { return !gLobbyPackets.empty(); }));
  EXPECT_EQ(ProfileWindow(), shown) << "a second reply opens nothing";
  EXPECT_EQ(gLobbyPackets, (std::vector<uint32_t>{kLobbyUserListInvalid}));
  EXPECT_EQ(gLobbyTarget, window) << "the profile never hears the connection";
  gLog.clear();
  Command(kRankClose);
  EXPECT_EQ(ViewRankWindow(), 0u);
  EXPECT_EQ(gLog, (std::vector<std::string>{"sound", "lobby target", "lobby focus"}));
}

class RankViewLobbydTest : public CommunityWindowTest {
 protected:
  void TearDown() override {
    if (ViewRankWindow() != 0) DestroyWindow(ViewRankWindow());
    CommunityWindowTest::TearDown();
  }
};

TEST_F(RankViewLobbydTest, ServerPagesAndTheLostConnection) {
  LogIn("ranked1");
  ASSERT_TRUE(ViewRankCreate(main, 0, nullptr));
  // Down counts from position 0, where the view opens, whether or not the first page has arrived
  // yet.
  SendMessage(ViewRankWindow(), WM_COMMAND, kRankDown, 0);
  ASSERT_TRUE(PumpUntil([] { return RankFirst() == 16; })) << "the server answers with the page asked for";
  // Cleared so that the exact list at the end holds only what losing the connection causes, in
  // order.
  gLog.clear();
  const Box box = AwaitBox([this] { lobbyd.Stop(); });
  EXPECT_EQ(box.text, MenuText(5));
  EXPECT_EQ(box.colour, kSkinErrorColour);
  EXPECT_TRUE(PumpUntil([] { return ViewRankWindow() == 0; }));
  EXPECT_EQ(gLog, (std::vector<std::string>{"no target", "logged out", "lobby closed", "connect"}));
}

class RankViewPicture : public RankViewTest, public ::testing::WithParamInterface<PixelLayout> {};

TEST_P(RankViewPicture, TenPlayersAndSixBlackLines) {
  // Chosen before the window is made, so its loading and drawing both happen in the layout under
  // test.
  DisplaySelectPixelLayout(GetParam());
  const HWND window = Open();
  Page(16, 10);
  SendMessage(GetDlgItem(window, kRankList), LB_SETCURSEL, 2, 0);
  // Both layouts are compared with one picture file; the last argument tells which of them was
  // drawn.
  EXPECT_TRUE(MatchesGolden(window, "rank_view.txt", GetParam() == PixelLayout::Rgb555));
}

INSTANTIATE_TEST_SUITE_P(Layouts, RankViewPicture, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555));

}  // namespace
