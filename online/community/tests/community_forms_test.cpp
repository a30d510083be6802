// The community windows' requests and replies without a window: the account
// checks and request, the rank paging and page reading, the profile texts,
// the memo box and lines, the search ages and results, each read within
// its packet.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "online/community/account_form.h"
#include "online/community/memo_box.h"
#include "online/community/profile_view.h"
#include "online/community/rank_page.h"
#include "online/community/search_page.h"
#include "platform/records/packed.h"
#include "w95_lib/text/text_list.h"

namespace {

// The span points into the string and copies nothing, so the string has to outlive it. A temporary
// such as `bytes.substr(0, 900)` lives until the end of its full expression, which is long enough
// for a reader called in that same expression.
std::span<const uint8_t> Bytes(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// A text list of the given lines, kept for the test's life.
const TextList& Lines(const char* text) {
  // The vector holds pointers, so growing it moves the pointers and leaves the lists where they
  // are. References returned by earlier calls therefore stay valid when a test asks for a second
  // list.
  static std::vector<std::unique_ptr<TextList>> kept;
  kept.push_back(std::make_unique<TextList>());
  EXPECT_TRUE(kept.back()->LoadText(text));
  return *kept.back();
}

TEST(AccountFormTest, ChecksInOrder) {
  // The first three strings are the ID, the password and the password typed again. The three
  // numbers are selected list lines, where 0 is the heading and counts as unanswered.
  const AccountForm good{"abcd", "pass", "pass", "me", 1, 1, 1};
  // A result of 0 accepts the form; other values are text numbers. Missing answers are tested
  // before lengths, so the wholly empty form gives 67 and not 268. After that the ID's length
  // comes first, then the password's, then the comparison of the two passwords.
  struct Case {
    AccountForm form;
    uint32_t text;
  } cases[] = {
      {good, 0},
      {{"abc", "pass", "pass", "me", 1, 1, 1}, 268},        // a 3-byte ID
      {{"abcd", "abc", "abc", "me", 1, 1, 1}, 68},          // a 3-byte password
      {{"abcd", "abcdefghi", "abcdefghi", "me", 1, 1, 1}, 0},
      {{"abcd", "pass", "PASS", "me", 1, 1, 1}, 70},        // differs only in case
      {{"abc", "ab", "xy", "me", 1, 1, 1}, 268},            // the first failure wins
      {{"abcd", "pass", "pass", "", 1, 1, 1}, 67},
      {{"abcd", "pass", "pass", "me", 0, 1, 1}, 67},        // lists left on their first line
      {{"abcd", "pass", "pass", "me", 1, 0, 1}, 67},
      {{"abcd", "pass", "pass", "me", 1, 1, 0}, 67},
      {{"", "", "", "", 0, 0, 0}, 67},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AccountFormCheck(c.form), c.text) << c.form.id << "/" << c.form.password << "/" << c.form.again;
}

// Checks the byte offsets of the request: the ID at 13, the password at 45, 16 zero bytes at 77,
// the 32-byte name field at 93 and eight 32-bit values from 125. That makes 125 + 8 * 4 = 157
// bytes.
TEST(AccountFormTest, RequestLaysOutTheForm) {
  const AccountForm form{"player", "secret", "secret", std::string(40, 'x'), 3, 5, 2};
  const std::string r = AccountBuildRequest(form, 7, 1990, {100, 20, 30, 40});
  ASSERT_EQ(r.size(), 157u);
  EXPECT_TRUE(LobbyVerifyChecksum(reinterpret_cast<const uint8_t*>(r.data()), r.size()));
  EXPECT_EQ(plat::ReadLE<uint32_t>(r.data() + 4), 3u);
  EXPECT_EQ(r.substr(13, 7), std::string("player\0", 7));
  EXPECT_EQ(r.substr(45, 7), std::string("secret\0", 7));
  EXPECT_EQ(r.substr(77, 16), std::string(16, '\0'));
  // A name of 40 bytes is cut to the full 32 of its field, with no NUL after it; the next value
  // starts directly at 125.
  EXPECT_EQ(r.substr(93, 32), std::string(32, 'x'));
  const int32_t values[] = {7, 2, 1990, 1, 100, 20, 30, 40};
  for (int i = 0; i < 8; ++i) EXPECT_EQ(plat::ReadLE<int32_t>(r.data() + 125 + 4 * i), values[i]) << i;
}

TEST(AccountFormTest, ResultTextsAndYears) {
  // Codes 8 and 9 lie past the known results and fall back to text 13, the same as code 0.
  const uint32_t texts[] = {13, 82, 8, 9, 10, 11, 83, 84, 13, 13};
  for (uint32_t code = 0; code < 10; ++code) EXPECT_EQ(AccountResultText(code), texts[code]) << code;
  const TextList& years = Lines("0 = \"Year\"\n1 = \"1990\"\n2 = \"1993\"\n");
  EXPECT_EQ(AccountYearLines(years), (std::vector<std::string>{"Year", "1990", "1991", "1992"}));
}

TEST(RankPageTest, PagingAndRequests) {
  // Pairs of the first rank shown and the first rank after paging up. A page is 16 rows and the
  // result stops at 0, so 17 gives 1 while 10 gives 0 and does not wrap around as an unsigned
  // subtraction would.
  const uint32_t ups[][2] = {{0, 0}, {16, 0}, {32, 16}, {10, 0}, {17, 1}};
  for (const auto& u : ups) EXPECT_EQ(RankUpFirst(u[0]), u[1]) << u[0];
  const std::string page = RankBuildPageRequest(32, 2);
  // The 13-byte header is followed by two 32-bit values, 13 + 2 * 4 = 21.
  ASSERT_EQ(page.size(), 21u);
  EXPECT_EQ(plat::ReadLE<uint32_t>(page.data() + 13), 32u);
  EXPECT_EQ(plat::ReadLE<uint32_t>(page.data() + 17), 2u);
  const std::string search = RankBuildSearch(std::string(40, 'n'), 1);
  ASSERT_EQ(search.size(), 49u);
  // The name is cut to 30 bytes and ended with a NUL at byte 43, inside a field that runs up to
  // the value at 45.
  EXPECT_EQ(search.substr(13, 31), std::string(30, 'n') + '\0');
  EXPECT_EQ(plat::ReadLE<uint32_t>(search.data() + 45), 1u);
}

TEST(RankPageTest, PageReadWithinItsFields) {
  LobbyRankPageReply reply{};
  std::memset(reply.rows[0].name, 'a', 32);   // no NUL in the field
  reply.rows[0].number = 1200;
  // Copied without a NUL; the zeroed reply supplies the end of the text.
  std::memcpy(reply.rows[0].shortText, "guild", 5);
  reply.rows[0].percentage = 75;
  // 0xFFFFFFF0 is 4294967280 and ranks count from one, so row 0 shows 4294967281 and row 1 shows
  // 4294967282. INT32_MIN is the longest 32-bit number at 11 characters, and the percent sign
  // makes it 12.
  reply.first = 0xFFFFFFF0u;   // the largest ranks and numbers fill their texts
  std::memcpy(reply.rows[1].name, "b", 1);
  reply.rows[1].number = INT32_MIN;
  reply.rows[1].percentage = INT32_MIN;
  const std::string bytes = LobbyPacketBytes(reply, kLobbyRankPageReply);
  const auto page = RankReadPage(Bytes(bytes));
  ASSERT_TRUE(page);
  // Turns the five column texts of a row into strings, so that a whole row is compared at once and
  // a mismatch prints readably.
  const auto columns = [&](int32_t line) {
    const auto texts = RankRowTexts(*page, line);
    std::array<std::string, 5> strings;
    for (size_t c = 0; c < texts.size(); ++c) strings[c] = texts[c].data();
    return strings;
  };
  EXPECT_EQ(columns(0), (std::array<std::string, 5>{"4294967281", std::string(32, 'a'), "1200", "guild", "75%"}));
  EXPECT_EQ(columns(1), (std::array<std::string, 5>{"4294967282", "b", "-2147483648", "", "-2147483648%"}));
  // A row left zeroed has an empty name and not a missing one.
  EXPECT_EQ(RankRowName(page->rows[5]), "");
  // A reply cut to 900 bytes is refused as a whole; the rows that did arrive are not returned.
  EXPECT_FALSE(RankReadPage(Bytes(bytes.substr(0, 900))));
}

TEST(RankPageTest, OnlyPlainWebAddressesOpen) {
  struct Case {
    const char* text;
    bool opens;
  } cases[] = {{"http://rank.example/top", true},
               {"HTTPS://rank.example", true},
               {"file:///etc/passwd", false},
               {"http://", false},
               {"http://a b", false},
               {"http://a\tb", false},
               {"javascript:alert(1)", false},
               {"", false}};
  for (const Case& c : cases) {
    // The address is packed into a real reply, and 13 is the offset of the text behind the packet
    // header.
    const std::string reply = LobbyBuildTextReply(kLobbyRankSiteReply, c.text);
    EXPECT_EQ(CommunityWebAddress(Bytes(reply), 13).has_value(), c.opens) << c.text;
  }
}

TEST(ProfileViewTest, TextsOfARecord) {
  const TextList& sexes = Lines("0 = \"Sex\"\n1 = \"M\"\n2 = \"F\"\n");
  EXPECT_EQ(ProfileSexText(sexes, 0), "M");
  EXPECT_EQ(ProfileSexText(sexes, 1), "F");
  EXPECT_EQ(ProfileSexText(sexes, 2), "\xBF\xA1\xB7\xAF");
  EXPECT_EQ(ProfileSexText(sexes, -1), "\xBF\xA1\xB7\xAF");
  // Ages count the birth year as one: 2026 - 2026 + 1 = 1 and 2026 - 1990 + 1 = 37.
  EXPECT_EQ(ProfileAge(2026, 2026), "1");
  EXPECT_EQ(ProfileAge(1990, 2026), "37");
  const int32_t counts[3] = {3, 4, 5};
  // A rank of -1 means unranked and drops the bracketed score. Rank 0 is a real rank and keeps it.
  EXPECT_EQ(ProfileCountsRanked(counts, -1, 1200), "3-4-5");
  EXPECT_EQ(ProfileCountsRanked(counts, 7, 1200), "3-4-5 (1200 #7)");
  EXPECT_EQ(ProfileCountsRanked(counts, 0, 5), "3-4-5 (5 #0)");
  // Levels are stored from 0 and shown from 1.
  EXPECT_EQ(ProfileLevelText("\xB7\xB9\xBA\xA7 ", 0), "\xB7\xB9\xBA\xA7 1");
  EXPECT_TRUE(ProfileIsOwn("Player", "pLAYER"));
  EXPECT_FALSE(ProfileIsOwn("Player", "Player2"));
  // Only ASCII letters fold: a Hangul byte pair stays as it is.
  EXPECT_FALSE(ProfileIsOwn("\xB0\xA1", "\xB0\xC1"));
  // Types below 0 or from 170 up are refused before a loaded check matters. A null check accepts a
  // type in range, and a check that answers false hides it.
  for (int32_t t : {-1, 170, 1000}) EXPECT_FALSE(ProfileAvatarShown(t, nullptr)) << t;
  EXPECT_TRUE(ProfileAvatarShown(0, nullptr));
  EXPECT_FALSE(ProfileAvatarShown(5, [](int32_t) { return false; }));
}

TEST(ProfileViewTest, RecordBoundedAndSavedBack) {
  LobbyProfileReply p{};
  // Name and introduction fill their fields without a NUL, so the reader has to stop at the field
  // ends, at 32 and 258 bytes.
  std::memset(p.name, 'n', 32);
  std::memset(p.introduction, 'i', sizeof p.introduction);
  p.birthYear = 1990;
  p.sex = 1;
  p.rank1 = -1;
  p.rank2 = 7;
  p.score2 = 1200;
  const std::string bytes = LobbyPacketBytes(p, kLobbyProfile);
  const auto read = ProfileRead(Bytes(bytes));
  ASSERT_TRUE(read);
  const ProfileTexts t = ProfileTextsOf(*read);
  EXPECT_EQ(t.name, std::string(32, 'n'));
  EXPECT_EQ(t.introduction.size(), 258u);
  EXPECT_EQ(t.countsB1, "0-0-0");
  EXPECT_EQ(t.countsB2, "0-0-0 (1200 #7)");
  EXPECT_FALSE(ProfileRead(Bytes(bytes.substr(0, 486))));

  const std::string save = ProfileBuildSave(t.name, *read, 4, t.introduction);
  // 13 header bytes, a 32-byte name, three 32-bit values and a 250-byte introduction make 307.
  // Both texts are cut to leave room for their NUL, to 31 and 249 bytes.
  ASSERT_EQ(save.size(), 307u);
  EXPECT_EQ(save.substr(13, 32), std::string(31, 'n') + '\0');
  EXPECT_EQ(plat::ReadLE<int32_t>(save.data() + 45), 1990);
  EXPECT_EQ(plat::ReadLE<int32_t>(save.data() + 49), 1);
  EXPECT_EQ(plat::ReadLE<int32_t>(save.data() + 53), 3);
  EXPECT_EQ(save.substr(57, 250), std::string(249, 'i') + '\0');

  const auto info = ProfilePartnerInfo("friend");
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.data()), 7), std::string("friend\0", 7));
  // Six letters and 58 zeros make a 64-byte record with no stale bytes behind the name.
  EXPECT_EQ(std::count(info.begin() + 6, info.end(), 0), 58);
}

TEST(MemoBoxTest, BoxReadWithinThePacket) {
  const std::vector<LobbyMemoEntry> memos = {{7, "alice", "2026-01-02", 0},
                                             {9, std::string(20, 's'), "d", 1}};
  const std::vector<std::string> friends = {"bob"}, guild = {"carol", "dave"};
  const std::string bytes = LobbyBuildMemoBox(memos, friends, guild);
  const auto box = MemoReadBox(Bytes(bytes));
  ASSERT_TRUE(box);
  ASSERT_EQ(box->memos.size(), 2u);
  EXPECT_EQ(box->memos[0].id, 7u);
  // The sender is padded to 16 columns and two spaces follow. A longer sender, like the 20 letters
  // below, is not cut and just pushes the rest to the right. The flag 0 shows as X and 1 as O.
  EXPECT_EQ(MemoLine(box->memos[0]), "alice             [2026-01-02]    READ(X)");
  EXPECT_EQ(MemoLine(box->memos[1]), std::string(20, 's') + "  [d]    READ(O)");
  EXPECT_EQ(box->friends, friends);
  EXPECT_EQ(box->guild, guild);

  // Counts far beyond the packet: only what it holds is read.
  std::string lying = bytes;
  // The three counts sit at bytes 13, 17 and 21, and the entries start at 25. The memo count
  // becomes 0x7FFFFFFF and the last name count 16.
  lying.replace(13, 4, std::string("\xFF\xFF\xFF\x7F", 4));
  lying.replace(21, 4, std::string("\x10\x00\x00\x00", 4));
  const auto bounded = MemoReadBox(Bytes(lying));
  ASSERT_TRUE(bounded);
  // Memo entries are 60 bytes and are read while a whole one fits, so the bytes of the names are
  // taken as memos here too.
  EXPECT_EQ(bounded->memos.size(), (bytes.size() - 25) / 60);
  // 24 bytes end inside the last count, so the box is refused.
  EXPECT_FALSE(MemoReadBox(Bytes(bytes.substr(0, 24))));

  const std::string send = MemoBuildSend("bob", std::string(300, 't'));
  // 13 header bytes, a 32-byte name and a 255-byte text make 300; the text is cut to 254 bytes and
  // a NUL.
  ASSERT_EQ(send.size(), 300u);
  EXPECT_EQ(send.substr(13, 4), std::string("bob\0", 4));
  EXPECT_EQ(send.substr(45, 255), std::string(254, 't') + '\0');
}

TEST(SearchPageTest, AgesRequestAndResults) {
  const TextList& years = Lines("0 = \"Year\"\n1 = \"1930\"\n2 = \"2003\"\n");
  const std::vector<std::string> ages = SearchAgeLines(years, 2003);
  // Birth years 1930 to 2003 give ages 1 to 2003 - 1930 + 1 = 74.
  ASSERT_EQ(ages.size(), 74u);
  EXPECT_EQ(ages.front(), "1");
  EXPECT_EQ(ages.back(), "74");
  const std::string r = SearchBuildRequest(1, 20, 30, 2, 3, 2003);
  ASSERT_EQ(r.size(), 33u);
  // Ages are sent as birth years, year - age + 1: 20 becomes 2003 - 20 + 1 = 1984 and 30 becomes
  // 1974. The lower age thus gives the later year.
  const int32_t fields[] = {1, 1984, 1974, 2, 3};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(plat::ReadLE<int32_t>(r.data() + 13 + 4 * i), fields[i]) << i;

  // The second entry has a sex and a place outside the lists. Its columns come back unset, unlike
  // the profile's fallback text.
  const std::vector<LobbySearchEntry> entries = {{"eve", 1, 1990, 0}, {"zed", 5, 2000, -1}};
  const std::string page = LobbyBuildSearchPage(entries);
  const auto results = SearchReadPage(Bytes(page));
  ASSERT_TRUE(results);
  ASSERT_EQ(results->size(), 2u);
  const TextList& sexes = Lines("0 = \"Sex\"\n1 = \"M\"\n2 = \"F\"\n");
  const TextList& places = Lines("0 = \"Where\"\n1 = \"Seoul\"\n");
  const SearchColumns first = SearchColumnsOf((*results)[0], sexes, places, 2003);
  EXPECT_EQ(first.sex, "F");
  EXPECT_EQ(first.age, "14");
  EXPECT_EQ(first.location, "Seoul");
  const SearchColumns second = SearchColumnsOf((*results)[1], sexes, places, 2003);
  EXPECT_FALSE(second.sex);
  EXPECT_FALSE(second.location);

  std::string lying = page;
  // A count of 0xFFFFFFFF still yields the two entries the packet holds, while 16 bytes cut the
  // count itself at 13 to 17 and are refused.
  lying.replace(13, 4, std::string("\xFF\xFF\xFF\xFF", 4));
  EXPECT_EQ(SearchReadPage(Bytes(lying))->size(), 2u);
  EXPECT_FALSE(SearchReadPage(Bytes(page.substr(0, 16))));
}

}  // namespace
