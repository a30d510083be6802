#include "servers/lobbyd/lobby_store.h"

#include <gtest/gtest.h>

#include "servers/lobbyd/tests/postgres_cluster.h"
#include "testsupport/temp_game_dir.h"

namespace {

LobbyAccount Account(const std::string& id) {
  LobbyAccount a;
  a.id = id;
  a.passwordHash = "$argon2id$stand-in";
  a.avatar = std::string(1012, '\x01');
  a.birthYear = 1990;
  return a;
}

// Every store test runs on both backends.
class LobbyStoreTest : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::string error;
    std::string skip;
    store_ = LobbyOpenTestStore(GetParam(), (dir_ / "lobby.sqlite").string(), &skip, &error);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_TRUE(store_) << error;
  }
  testsupport::TempGameDir dir_;
  std::unique_ptr<LobbyStore> store_;
};

// The second byte of a double-byte character may carry an ASCII letter's
// code: it is no letter, and two IDs that differ there are two accounts, in
// the account, friend and memo tables alike.
TEST_P(LobbyStoreTest, TheSecondByteOfADoubleByteCharacterIsNeverFolded) {
  EXPECT_EQ(store_->CreateAccount(Account("\x81" "Abcd")), LobbyStore::Created::kOk);
  EXPECT_EQ(store_->CreateAccount(Account("\x81" "abcd")), LobbyStore::Created::kOk);
  EXPECT_EQ(store_->CreateAccount(Account("\x81" "aBCD")), LobbyStore::Created::kTaken);   // its own letters fold
  ASSERT_TRUE(store_->FindAccount("\x81" "ABCD"));
  EXPECT_EQ(store_->FindAccount("\x81" "ABCD")->id, "\x81" "Abcd");
  EXPECT_EQ(store_->FindAccount("\x81" "aBcD")->id, "\x81" "abcd");
  EXPECT_TRUE(store_->SetPasswordHash("\x81" "abcd", "changed"));
  EXPECT_EQ(store_->FindAccount("\x81" "Abcd")->passwordHash, "$argon2id$stand-in");
  ASSERT_TRUE(store_->AddMemo("\x81" "abcd", "\x81" "Abcd", "today", "hi"));
  EXPECT_TRUE(store_->Memos("\x81" "Abcd").empty());
  EXPECT_EQ(store_->Memos("\x81" "aBCD").size(), 1u);
  EXPECT_TRUE(store_->AddFriend("\x81" "Abcd", "\x81" "abcd"));
  EXPECT_TRUE(store_->Friends("\x81" "abcd").empty());
  EXPECT_EQ(store_->Friends("\x81" "ABCD").size(), 1u);
}

TEST_P(LobbyStoreTest, AccountsAreUniqueByAsciiCase) {
  EXPECT_EQ(store_->CreateAccount(Account("Kim01")), LobbyStore::Created::kOk);
  EXPECT_EQ(store_->CreateAccount(Account("KIM01")), LobbyStore::Created::kTaken);
  // Bytes outside ASCII are never folded.
  EXPECT_EQ(store_->CreateAccount(Account("\xB1\xE8\xB1\xE8")), LobbyStore::Created::kOk);
  auto a = store_->FindAccount("kim01");
  ASSERT_TRUE(a);
  EXPECT_EQ(a->id, "Kim01");
  EXPECT_EQ(a->avatar.size(), 1012u);
  EXPECT_TRUE(store_->SetPasswordHash("KIM01", "other"));
  EXPECT_TRUE(store_->SaveProfile("kim01", 1985, 1, 2, "hello"));
  EXPECT_TRUE(store_->AddResult("kim01", 0));
  EXPECT_FALSE(store_->AddResult("kim01", 3));
  a = store_->FindAccount("Kim01");
  EXPECT_EQ(a->passwordHash, "other");
  EXPECT_EQ(a->birthYear, 1985);
  EXPECT_EQ(a->introduction, "hello");
  EXPECT_EQ(a->wins, 1u);
  EXPECT_FALSE(store_->FindAccount("nobody"));
  EXPECT_FALSE(store_->SetPasswordHash("nobody", "x"));
}

TEST_P(LobbyStoreTest, FriendsAndMemosOnlyForAccountsThatExist) {
  store_->CreateAccount(Account("alpha"));
  store_->CreateAccount(Account("bravo"));
  EXPECT_TRUE(store_->AddFriend("alpha", "BRAVO"));
  EXPECT_FALSE(store_->AddFriend("alpha", "bravo"));   // already there
  EXPECT_FALSE(store_->AddFriend("alpha", "ghost"));
  EXPECT_EQ(store_->Friends("alpha"), std::vector<std::string>{"bravo"});
  EXPECT_TRUE(store_->RemoveFriend("alpha", "bravo"));
  EXPECT_TRUE(store_->Friends("alpha").empty());

  EXPECT_FALSE(store_->AddMemo("ghost", "alpha", "2026-01-01", "hi"));
  auto id = store_->AddMemo("bravo", "alpha", "2026-01-01", "hi");
  ASSERT_TRUE(id);
  EXPECT_NE(*id, 0xFFFFFFFFu);
  // Another account can neither read nor delete it.
  EXPECT_FALSE(store_->ReadMemo("alpha", *id));
  EXPECT_FALSE(store_->DeleteMemo("alpha", *id));
  EXPECT_FALSE(store_->Memos("bravo")[0].read);
  EXPECT_EQ(store_->ReadMemo("BRAVO", *id), "hi");
  EXPECT_TRUE(store_->Memos("bravo")[0].read);
  EXPECT_TRUE(store_->DeleteMemo("bravo", *id));
  EXPECT_TRUE(store_->Memos("bravo").empty());
}

TEST(LobbySqliteStore, OneProcessPerFileAndDataSurvivesReopening) {
  testsupport::TempGameDir dir;
  std::string path = (dir / "lobby.sqlite").string(), error;
  auto store = LobbyOpenSqliteStore(path, &error);
  ASSERT_TRUE(store) << error;
  store->CreateAccount(Account("alpha"));
  EXPECT_FALSE(LobbyOpenSqliteStore(path, &error));
  EXPECT_NE(error.find("in use by another lobbyd process"), std::string::npos) << error;
  store.reset();
  store = LobbyOpenSqliteStore(path, &error);
  ASSERT_TRUE(store) << error;
  EXPECT_TRUE(store->FindAccount("alpha"));
}

TEST_P(LobbyStoreTest, TextsAreDataNeverStatements) {
  std::string id = "x'); DROP TABLE accounts; --";
  EXPECT_EQ(store_->CreateAccount(Account(id)), LobbyStore::Created::kOk);
  EXPECT_TRUE(store_->FindAccount(id));
  EXPECT_FALSE(store_->FindAccount("%"));
}

TEST_P(LobbyStoreTest, AvatarChangesAllOrNothingOnUnchangedRecords) {
  ASSERT_EQ(store_->CreateAccount(Account("alpha")), LobbyStore::Created::kOk);
  ASSERT_EQ(store_->CreateAccount(Account("bravo")), LobbyStore::Created::kOk);
  std::string before(1012, '\x01'), a2(1012, '\x02'), b2(1012, '\x03');
  // A stale `before` on the second record leaves the first unchanged too.
  EXPECT_FALSE(store_->ChangeAvatars({{"alpha", before, a2}, {"bravo", a2, b2}}));
  EXPECT_EQ(store_->FindAccount("alpha")->avatar, before);
  EXPECT_TRUE(store_->ChangeAvatars({{"ALPHA", before, a2}, {"bravo", before, b2}}));
  EXPECT_EQ(store_->FindAccount("alpha")->avatar, a2);
  EXPECT_EQ(store_->FindAccount("bravo")->avatar, b2);
}

TEST_P(LobbyStoreTest, RankingsSearchAndPrefixesWithWildcardsAsPlainText) {
  for (const char* id : {"ab_c", "abxc", "Zed%", "mike"}) ASSERT_EQ(store_->CreateAccount(Account(id)), LobbyStore::Created::kOk);
  for (int i = 0; i < 3; ++i) store_->AddResult("mike", 0);
  store_->AddResult("abxc", 0);
  store_->AddResult("abxc", 1);
  store_->AddResult("ab_c", 0);
  std::vector<LobbyRankEntry> page = store_->Ranking(0, 0, 16);
  std::vector<std::string> order;
  for (const LobbyRankEntry& e : page) order.push_back(e.id);
  EXPECT_EQ(order, (std::vector<std::string>{"mike", "ab_c", "abxc", "Zed%"}));
  EXPECT_EQ(page[2].losses, 1u);
  EXPECT_EQ(store_->Ranking(0, 3, 16).size(), 1u);
  EXPECT_EQ(store_->RankLineOf(0, "AB_"), 1u);   // '_' is no wildcard: abxc does not match
  EXPECT_EQ(store_->RankLineOf(0, "abx"), 2u);
  EXPECT_EQ(store_->RankLineOf(0, "zed%"), 3u);
  EXPECT_FALSE(store_->RankLineOf(0, "%"));
  EXPECT_FALSE(store_->RankLineOf(7, "mike"));
  // An account's own line: its whole ID in any case, never one it begins.
  EXPECT_EQ(store_->RankLineOfAccount(0, "ABXC"), 2u);
  EXPECT_EQ(store_->RankLineOfAccount(0, "zed%"), 3u);
  EXPECT_FALSE(store_->RankLineOfAccount(0, "ab"));
  EXPECT_FALSE(store_->RankLineOfAccount(0, "ab_"));
  EXPECT_FALSE(store_->RankLineOfAccount(7, "mike"));

  LobbyAccount young = Account("youth");
  young.birthYear = 2005;
  young.sex = 1;
  young.location = 4;
  ASSERT_EQ(store_->CreateAccount(young), LobbyStore::Created::kOk);
  struct Case {
    int32_t sex, location, low, high;
    std::vector<std::string> ids;
  } cases[] = {
      {-1, -1, 2000, 2010, {"youth"}},
      {1, 4, 1980, 2010, {"youth"}},
      {0, -1, 1980, 2010, {"ab_c", "abxc", "mike", "Zed%"}},
      {-1, 3, 1980, 2010, {}},
  };
  for (const Case& k : cases) {
    std::vector<std::string> ids;
    for (const LobbySearchHit& h : store_->Search(k.sex, k.location, k.low, k.high, 0, 20)) ids.push_back(h.id);
    EXPECT_EQ(ids, k.ids) << k.sex << " " << k.location;
  }
  EXPECT_EQ(store_->Search(-1, -1, 1980, 2010, 4, 20).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Backends, LobbyStoreTest, ::testing::Values("sqlite", "postgres"));

}  // namespace
