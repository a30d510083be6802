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

INSTANTIATE_TEST_SUITE_P(Backends, LobbyStoreTest, ::testing::Values("sqlite", "postgres"));

}  // namespace
