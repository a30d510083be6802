// The player profile window over a scripted server: the own profile found
// whatever the letter case and sent back unchanged, another player's with
// item deal and memo, the score lines, the age, one window at a time, and
// its picture in both pixel layouts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "online/community/icon_table.h"
#include "online/community/profile_window.h"
#include "online/community/tests/community_fixture.h"
#include "platform/display/display_device.h"
#include "world/types/unit_types.h"

namespace {

using namespace communitytest;

// A copy of the partner record handed to the barter call, so that a test can examine it after the
// call has returned.
std::vector<uint8_t> gPartner;

class ProfileWindowTest : public CommunityWindowTest {
 protected:
  ProfileWindowTest() { scripted = true; }
  void SetUp() override {
    CommunityWindowTest::SetUp();
    UnitTypesReset();
    // Types 0 and 3 count as loaded and the others stay reset, which decides the avatars a profile
    // shows.
    for (int32_t type : {0, 3}) gUnitTypes[type].version = UNIT_TYPE_VERSION;
    gPartner.clear();
    gCommunityCalls.openBarter = [](HWND, const char* local, std::span<const uint8_t> partner) {
      gLog.push_back(std::string("barter ") + local);
      gPartner.assign(partner.begin(), partner.end());
      return true;
    };
    gLobbyTarget = gLobby;
  }
  void TearDown() override {
    if (ProfileWindow() != 0) DestroyWindow(ProfileWindow());
    // Icons and unit types are globals, so they are emptied after the window that shows them is
    // gone.
    gIconTable.FreeAll();
    UnitTypesReset();
    CommunityWindowTest::TearDown();
  }
  static LobbyProfileReply Profile(const char* name) {
    // The zeroed record ends the texts copied below without their NUL, and leaves the counts that
    // are not set at 0-0-0.
    LobbyProfileReply p{};
    std::memcpy(p.name, name, std::strlen(name));
    p.markSlot = 500;   // outside the table: icon 13
    std::memcpy(p.markText, "Knights", 7);
    p.birthYear = 1990;
    p.sex = 1;
    p.location = 2;
    std::memcpy(p.introduction, "Hello there", 11);
    const int32_t a1[3] = {3, 4, 5}, b1[3] = {6, 7, 8};
    std::memcpy(p.countsA1, a1, sizeof a1);
    std::memcpy(p.countsB1, b1, sizeof b1);
    // The first rank is -1 with a score of 10, so a test can see that an unranked score is left
    // out. The second has both a rank and a score.
    p.rank1 = -1;
    p.score1 = 10;
    p.rank2 = 7;
    p.score2 = 1200;
    // The slots cover the cases: 0 and 3 are loaded types, -1 is an empty slot and 200 is past the
    // last type.
    const int32_t types[8] = {0, -1, 3, 200, -1, -1, -1, -1}, levels[8] = {0, 0, 4, 0, 0, 0, 0, 0};
    std::memcpy(p.avatarTypes, types, sizeof types);
    std::memcpy(p.avatarLevels, levels, sizeof levels);
    return p;
  }
  static bool Open(const LobbyProfileReply& p, const char* asked) {
    const std::string bytes = LobbyPacketBytes(p, kLobbyProfile);
    return ProfileWindowCreate(nettestwin::gLobbyTarget, 0, nullptr,
                               {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, asked);
  }
  static std::string Text(int id) { return GetWindowText(GetDlgItem(ProfileWindow(), id)); }
};

TEST_F(ProfileWindowTest, OwnProfileWhateverTheCaseGoesBackUnchanged) {
  // The two names differ in letter case alone, so the window must treat the profile as the
  // player's own.
  ASSERT_TRUE(Open(Profile("Player"), "pLAYER"));
  EXPECT_TRUE(ProfileIsOwnShown());
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(ProfileWindow(), kProfileItemDeal)));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(ProfileWindow(), kProfileIntroduction)));
  gLog.clear();
  SendMessage(ProfileWindow(), WM_COMMAND, kProfileOk, 0);
  const std::string save = Request(kLobbySaveProfile, 307);
  ASSERT_EQ(save.size(), 307u);
  EXPECT_EQ(save.substr(13, 7), std::string("Player\0", 7));
  EXPECT_EQ(plat::ReadLE<int32_t>(save.data() + 45), 1990);
  EXPECT_EQ(plat::ReadLE<int32_t>(save.data() + 49), 1);
  EXPECT_EQ(plat::ReadLE<int32_t>(save.data() + 53), 2) << "the location as received";
  EXPECT_EQ(save.substr(57, 12), std::string("Hello there\0", 12));
  EXPECT_EQ(ProfileWindow(), 0u);
  // Closing with OK gives the focus back to the lobby.
  EXPECT_EQ(gLog, (std::vector<std::string>{"sound", "lobby focus"}));
}

TEST_F(ProfileWindowTest, AnotherPlayersTextsAndOneWindowAtATime) {
  // The two clocks differ widely so that the age shows which one was used: 2026 - 2026 + 1 = 1 by
  // the universal year, but -2024 by the local one.
  gCommunityCalls.year = [](bool utc) { return utc ? int32_t{2026} : int32_t{1}; };
  LobbyProfileReply p = Profile("someone");
  p.birthYear = 2026;   // the universal year
  ASSERT_TRUE(Open(p, "someone"));
  EXPECT_FALSE(ProfileIsOwnShown());
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(ProfileWindow(), kProfileItemDeal)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(ProfileWindow(), kProfileName)));
  EXPECT_EQ(Text(kProfileAge), "1") << "born this year";
  EXPECT_EQ(Text(kProfileCountsA1), "3-4-5");
  EXPECT_EQ(Text(kProfileCountsB1), "6-7-8") << "rank -1: no suffix";
  EXPECT_EQ(Text(kProfileCountsB2), "0-0-0 (1200 #7)");
  EXPECT_EQ(Text(kProfileMarkText), "Knights");
  const HWND shown = ProfileWindow();
  // The record is changed before the second attempt, so an open window that took over the new
  // contents would show the fallback text.
  p.sex = 9;
  EXPECT_FALSE(Open(p, "someone")) << "one profile window at a time";
  EXPECT_EQ(ProfileWindow(), shown);
  EXPECT_NE(Text(kProfileSex), "\xBF\xA1\xB7\xAF") << "the open window keeps its contents";
  DestroyWindow(shown);
  // The same record is accepted once the first window is gone, so the refusal came from the open
  // window and not from the data.
  ASSERT_TRUE(Open(p, "someone"));
  EXPECT_EQ(Text(kProfileSex), "\xBF\xA1\xB7\xAF") << "a sex outside the lines";
  const std::string bytes = LobbyPacketBytes(p, kLobbyProfile);
  DestroyWindow(ProfileWindow());
  EXPECT_FALSE(ProfileWindowCreate(main, 0, nullptr, {reinterpret_cast<const uint8_t*>(bytes.data()), 486}, "x"))
      << "a reply shorter than a profile";
}

TEST_F(ProfileWindowTest, AvatarsShownForLoadedTypesOnly) {
  ASSERT_TRUE(Open(Profile("someone"), "someone"));
  // Slots 0 and 2 hold the loaded types 0 and 3. Slot 3 holds type 200, which is out of range, and
  // the others hold -1.
  const bool shown[8] = {true, false, true, false, false, false, false, false};
  for (int i = 0; i < 8; ++i)
    EXPECT_EQ(IsWindowVisible(GetDlgItem(ProfileWindow(), kProfileAvatarFirst + i)) != 0, shown[i]) << i;
}

TEST_F(ProfileWindowTest, ItemDealAndMemo) {
  ASSERT_TRUE(Open(Profile("someone"), "someone"));
  gLog.clear();
  SendMessage(ProfileWindow(), WM_COMMAND, kProfileItemDeal, 0);
  // The proposal is a 13-byte header and the partner's name in a 32-byte field.
  const std::string propose = Request(kLobbyBarterPropose, 45);
  EXPECT_EQ(propose.substr(13, 8), std::string("someone\0", 8));
  // The profile closes once the deal is proposed, and the barter window opens with the local
  // player's name.
  EXPECT_EQ(ProfileWindow(), 0u);
  EXPECT_EQ(gLog, (std::vector<std::string>{"sound", "barter PLAYER"}));
  ASSERT_EQ(gPartner.size(), 64u) << "a whole partner record";
  EXPECT_EQ(std::string(gPartner.begin(), gPartner.begin() + 8), std::string("someone\0", 8));
  // Seven letters and 57 zeros make up the 64 bytes, so the record carries nothing behind the
  // name.
  EXPECT_EQ(std::count(gPartner.begin() + 7, gPartner.end(), 0), 57);

  ASSERT_TRUE(Open(Profile("someone"), "someone"));
  gLog.clear();
  SendMessage(ProfileWindow(), WM_COMMAND, kProfileMemo, 0);
  // The memo button sends nothing itself. It puts the start of a memo command into the chat input,
  // with a space after the name, and moves the focus there for the player to finish.
  EXPECT_EQ(gLog, (std::vector<std::string>{"sound", "chat input /memo someone ", "lobby focus"}));
  EXPECT_TRUE(NothingSent());
}

class ProfileWindowPicture : public ProfileWindowTest, public ::testing::WithParamInterface<PixelLayout> {};

TEST_P(ProfileWindowPicture, AnotherPlayersProfile) {
  DisplaySelectPixelLayout(GetParam());
  // The mark slot of 500 is outside the table and falls back to icon 13, so the built-in icons
  // have to be loaded before the window is drawn.
  gIconTable.LoadBuiltIn();
  // A fixed year keeps the drawn age the same whenever the test runs: 2026 - 2006 + 1 = 21.
  gCommunityCalls.year = [](bool utc) { return utc ? int32_t{2026} : int32_t{0}; };
  LobbyProfileReply p = Profile("someone");
  p.birthYear = 2006;
  ASSERT_TRUE(Open(p, "someone"));
  EXPECT_TRUE(MatchesGolden(ProfileWindow(), "profile.txt", GetParam() == PixelLayout::Rgb555));
}

// One golden file serves both layouts, so a difference between them in more than the pixel format
// fails one of the runs.
INSTANTIATE_TEST_SUITE_P(Layouts, ProfileWindowPicture, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555));

}  // namespace
