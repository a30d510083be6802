/*
 * Checks the lobby's account store through its public interface, running the shared tests on
 * SQLite and PostgreSQL alike. Accounts, friends, memos, results, avatar records, rankings and
 * searches are written under one spelling of an ID and read back under another, since IDs match
 * without regard to ASCII case. Further tests deal with the SQLite file itself: who may have it
 * open, what a plain SQLite connection can read from it, and how a file of an older layout is
 * converted. Those tests close one connection before they open the next, except where a shared
 * open is the point.
 */
#include "servers/lobbyd/lobby_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include "servers/lobbyd/lobby_names.h"

#include "servers/lobbyd/tests/postgres_cluster.h"
#include "testsupport/temp_game_dir.h"

namespace {

// Makes an account that differs from others by its ID alone. Later tests rely on its values: the
// avatar of 1012 bytes of 1 is the expected old record in the avatar test, and birth year 1990
// decides which searches find it.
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
  // Opens a new store for the backend named by the test parameter. The skip reason is looked at
  // before the store, so a backend that cannot run here skips the test with its reason instead of
  // failing it.
  void SetUp() override {
    std::string error;
    std::string skip;
    store_ = LobbyOpenTestStore(GetParam(), (dir_ / "lobby.sqlite").string(), &skip, &error);
    if (!skip.empty()) GTEST_SKIP() << skip;
    ASSERT_TRUE(store_) << error;
  }
  // Declared before the store so that it is destroyed after it: the store closes its file before
  // the directory goes away.
  testsupport::TempGameDir dir_;
  std::unique_ptr<LobbyStore> store_;
};

// The second byte of a double-byte character may carry an ASCII letter's
// code: it is no letter, and two IDs that differ there are two accounts, in
// the account, friend and memo tables alike.
TEST_P(LobbyStoreTest, TheSecondByteOfADoubleByteCharacterIsNeverFolded) {
  // The literal is split after the escape because A and b are hex digits too and would otherwise
  // be read as part of it.
  EXPECT_EQ(store_->CreateAccount(Account("\x81" "Abcd")), LobbyStore::Created::kOk);
  EXPECT_EQ(store_->CreateAccount(Account("\x81" "abcd")), LobbyStore::Created::kOk);
  // The second byte is a small a, as in the second account, and B, C and D fold to its remaining
  // letters, so this ID is taken.
  EXPECT_EQ(store_->CreateAccount(Account("\x81" "aBCD")), LobbyStore::Created::kTaken);   // its own letters fold
  ASSERT_TRUE(store_->FindAccount("\x81" "ABCD"));
  EXPECT_EQ(store_->FindAccount("\x81" "ABCD")->id, "\x81" "Abcd");
  EXPECT_EQ(store_->FindAccount("\x81" "aBcD")->id, "\x81" "abcd");
  EXPECT_TRUE(store_->SetPasswordHash("\x81" "abcd", "changed"));
  // Changing the password of one account must leave its near twin's hash as it was created.
  EXPECT_EQ(store_->FindAccount("\x81" "Abcd")->passwordHash, "$argon2id$stand-in");
  // The recipient comes first and the sender second, so the memo belongs to the account with the
  // small a.
  ASSERT_TRUE(store_->AddMemo("\x81" "abcd", "\x81" "Abcd", "today", "hi"));
  EXPECT_TRUE(store_->Memos("\x81" "Abcd").empty());
  EXPECT_EQ(store_->Memos("\x81" "aBCD").size(), 1u);
  EXPECT_TRUE(store_->AddFriend("\x81" "Abcd", "\x81" "abcd"));
  // Friendship is stored one way: the added account does not get the other in its own list.
  EXPECT_TRUE(store_->Friends("\x81" "abcd").empty());
  EXPECT_EQ(store_->Friends("\x81" "ABCD").size(), 1u);
}

// Creates an account under one spelling and reaches it under others, for reading as well as for
// each kind of update.
TEST_P(LobbyStoreTest, AccountsAreUniqueByAsciiCase) {
  EXPECT_EQ(store_->CreateAccount(Account("Kim01")), LobbyStore::Created::kOk);
  EXPECT_EQ(store_->CreateAccount(Account("KIM01")), LobbyStore::Created::kTaken);
  // Bytes outside ASCII are never folded.
  EXPECT_EQ(store_->CreateAccount(Account("\xB1\xE8\xB1\xE8")), LobbyStore::Created::kOk);
  auto a = store_->FindAccount("kim01");
  ASSERT_TRUE(a);
  // A lookup returns the ID as it was registered, not as it was asked for.
  EXPECT_EQ(a->id, "Kim01");
  EXPECT_EQ(a->avatar.size(), 1012u);
  EXPECT_TRUE(store_->SetPasswordHash("KIM01", "other"));
  EXPECT_TRUE(store_->SaveProfile("kim01", 1985, 1, 2, "hello"));
  EXPECT_TRUE(store_->AddResult("kim01", 0));
  // 0 counts as a win, and 3 is no known result; the count of one win below shows that it was not
  // added.
  EXPECT_FALSE(store_->AddResult("kim01", 3));
  a = store_->FindAccount("Kim01");
  EXPECT_EQ(a->passwordHash, "other");
  EXPECT_EQ(a->birthYear, 1985);
  EXPECT_EQ(a->introduction, "hello");
  EXPECT_EQ(a->wins, 1u);
  EXPECT_FALSE(store_->FindAccount("nobody"));
  EXPECT_FALSE(store_->SetPasswordHash("nobody", "x"));
}

// Covers who may be a friend or receive a memo, and that a memo is open to its recipient alone.
TEST_P(LobbyStoreTest, FriendsAndMemosOnlyForAccountsThatExist) {
  store_->CreateAccount(Account("alpha"));
  store_->CreateAccount(Account("bravo"));
  EXPECT_TRUE(store_->AddFriend("alpha", "BRAVO"));
  EXPECT_FALSE(store_->AddFriend("alpha", "bravo"));   // already there
  EXPECT_FALSE(store_->AddFriend("alpha", "ghost"));
  // The friend was added as BRAVO but is listed under the spelling of the account.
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
  // The refused read by alpha must not have marked the memo as read, or bravo would miss that it
  // is new.
  EXPECT_FALSE(store_->Memos("bravo")[0].read);
  // Reading returns the body and marks the memo as read in the same call.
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
  // The first store is still open here, so the second open has to fail, with an error that tells
  // the operator why.
  EXPECT_FALSE(LobbyOpenSqliteStore(path, &error));
  EXPECT_NE(error.find("in use by another lobbyd process"), std::string::npos) << error;
  // Destroying the store gives the file up, and the same path can then be opened again with its
  // data.
  store.reset();
  store = LobbyOpenSqliteStore(path, &error);
  ASSERT_TRUE(store) << error;
  EXPECT_TRUE(store->FindAccount("alpha"));
}

// A store file opened as an operator's tools open it: with SQLite's own
// comparisons only.
class PlainSqlite {
 public:
  // Opens without the flag that creates files, so a wrong path gives an error and not a new, empty
  // database.
  explicit PlainSqlite(const std::string& path) { sqlite3_open_v2(path.c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr); }
  ~PlainSqlite() { sqlite3_close(db_); }
  sqlite3* db() { return db_; }
  // The first column of every row of `sql`, or the error's text.
  std::vector<std::string> Rows(const std::string& sql) {
    std::vector<std::string> rows;
    sqlite3_stmt* s = nullptr;
    // The error text is returned as the single row, so a failed comparison prints SQLite's own
    // message.
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &s, nullptr) != SQLITE_OK) return {sqlite3_errmsg(db_)};
    int rc;
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) {
      const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, 0));
      rows.emplace_back(text ? text : "");
    }
    // A query that breaks off midway gets the error as an extra last row, so its partial result
    // cannot pass for a full one.
    if (rc != SQLITE_DONE) rows.emplace_back(sqlite3_errmsg(db_));
    // The statement has to be finalized before the destructor runs, because sqlite3_close refuses
    // to close a connection that still has one.
    sqlite3_finalize(s);
    return rows;
  }

 private:
  sqlite3* db_ = nullptr;
};

// What the stock tools need of a store: its check passes, and an account, its
// friends and its memos are found by the ID's key.
void ExpectPlainToolsRead(const std::string& path) {
  PlainSqlite plain(path);
  EXPECT_EQ(plain.Rows("PRAGMA integrity_check"), std::vector<std::string>{"ok"});
  // The key column holds the folded ID, so a plain comparison finds the account, while the id
  // column keeps the registered spelling. Callers must have stored Kim01 and Lee02, that
  // friendship and a single memo for Lee02.
  EXPECT_EQ(plain.Rows("SELECT id FROM accounts WHERE id_key = 'kim01'"), std::vector<std::string>{"Kim01"});
  EXPECT_EQ(plain.Rows("SELECT other_key FROM friends WHERE owner_key = 'kim01'"), std::vector<std::string>{"lee02"});
  EXPECT_EQ(plain.Rows("SELECT body FROM memos WHERE recipient_key = 'lee02'"), std::vector<std::string>{"hi"});
}

TEST(LobbySqliteStore, StockToolsCheckAndQueryTheStore) {
  testsupport::TempGameDir dir;
  std::string path = (dir / "lobby.sqlite").string(), error;
  {
    // The block ends the store's life before the plain connection opens the same file.
    auto store = LobbyOpenSqliteStore(path, &error);
    ASSERT_TRUE(store) << error;
    ASSERT_EQ(store->CreateAccount(Account("Kim01")), LobbyStore::Created::kOk);
    ASSERT_EQ(store->CreateAccount(Account("Lee02")), LobbyStore::Created::kOk);
    // The spellings differ from the registered ones on purpose: the rows must still end up under
    // the folded keys.
    ASSERT_TRUE(store->AddFriend("KIM01", "lee02"));
    ASSERT_TRUE(store->AddMemo("LEE02", "Kim01", "today", "hi"));
  }
  ExpectPlainToolsRead(path);
}

// A store of the layout before the key columns: its IDs under the LOBBYID
// collation, which the old server defined itself.
void WriteStoreWithCollatedIds(const std::string& path) {
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  // Orders two IDs by their folded keys. SQLite passes each text with its length and no promise of
  // a closing zero, so the views are built from both.
  auto compare = [](void*, int na, const void* a, int nb, const void* b) {
    return LobbyIdKey({static_cast<const char*>(a), static_cast<size_t>(na)})
        .compare(LobbyIdKey({static_cast<const char*>(b), static_cast<size_t>(nb)}));
  };
  // Must come before the statements below, since SQLite cannot build an index under a collation it
  // does not know.
  sqlite3_create_collation_v2(db, "LOBBYID", SQLITE_UTF8, nullptr, compare, nullptr);
  // Memo 9 is added and deleted before memo 7 goes in. AUTOINCREMENT remembers 9 as the highest
  // number used, although 7 is the highest still in the table, so a conversion that copies just
  // the rows would hand out 8 next.
  const char* sql =
      "CREATE TABLE accounts (id TEXT NOT NULL PRIMARY KEY COLLATE LOBBYID, hash TEXT NOT NULL, fourth BLOB,"
      " location INTEGER, birth_year INTEGER, sex INTEGER, start_unit INTEGER, country BLOB DEFAULT x'',"
      " introduction BLOB DEFAULT x'', avatar BLOB NOT NULL, wins INTEGER DEFAULT 0, losses INTEGER DEFAULT 0,"
      " draws INTEGER DEFAULT 0, best_level INTEGER DEFAULT 0, avatar_wins INTEGER DEFAULT 0,"
      " avatar_losses INTEGER DEFAULT 0, avatar_draws INTEGER DEFAULT 0);"
      "CREATE INDEX accounts_by_wins ON accounts (wins DESC, losses, id);"
      "CREATE INDEX accounts_by_level ON accounts (best_level DESC, id);"
      "CREATE TABLE friends (owner TEXT NOT NULL COLLATE LOBBYID, other TEXT NOT NULL COLLATE LOBBYID,"
      " PRIMARY KEY (owner, other));"
      "CREATE TABLE memos (id INTEGER PRIMARY KEY AUTOINCREMENT, recipient TEXT NOT NULL COLLATE LOBBYID,"
      " sender TEXT NOT NULL, date TEXT NOT NULL, body BLOB NOT NULL, read INTEGER DEFAULT 0);"
      "CREATE INDEX memos_recipient ON memos (recipient);"
      "INSERT INTO accounts (id, hash, avatar, birth_year, wins) VALUES ('Kim01', 'h', zeroblob(1012), 1990, 3),"
      " ('Lee02', 'h', zeroblob(1012), 1990, 0);"
      "INSERT INTO friends VALUES ('Kim01', 'Lee02');"
      "INSERT INTO memos (id, recipient, sender, date, body) VALUES (9, 'Lee02', 'Kim01', 'today', 'gone');"
      "DELETE FROM memos;"
      "INSERT INTO memos (id, recipient, sender, date, body) VALUES (7, 'lee02', 'Kim01', 'today', 'hi');"
      "PRAGMA user_version = 4;";
  char* message = nullptr;
  EXPECT_EQ(sqlite3_exec(db, sql, nullptr, nullptr, &message), SQLITE_OK) << (message ? message : "");
  sqlite3_free(message);
  sqlite3_close(db);
}

// An existing store gains its key columns once, keeping every account,
// friend and memo, and memo numbers already handed out are not handed out again.
TEST(LobbySqliteStore, AStoreWithCollatedIdsIsMovedToKeyColumnsOnce) {
  testsupport::TempGameDir dir;
  std::string path = (dir / "lobby.sqlite").string(), error;
  WriteStoreWithCollatedIds(path);
  // The plain connection lacks the LOBBYID collation, so the check cannot pass. The temporary
  // object closes at the end of this statement, before the store opens the file.
  EXPECT_NE(PlainSqlite(path).Rows("PRAGMA integrity_check")[0], "ok");   // what the tools met before
  // The first opening converts the file and the second finds it converted; the same checks must
  // hold both times.
  for (int opening = 0; opening < 2; ++opening) {
    auto store = LobbyOpenSqliteStore(path, &error);
    ASSERT_TRUE(store) << error;
    auto kim = store->FindAccount("KIM01");
    ASSERT_TRUE(kim);
    EXPECT_EQ(kim->id, "Kim01");
    EXPECT_EQ(kim->wins, 3u);
    EXPECT_EQ(store->Friends("kim01"), std::vector<std::string>{"Lee02"});
    ASSERT_EQ(store->Memos("LEE02").size(), 1u);
    EXPECT_EQ(store->Memos("LEE02")[0].id, 7u);
    EXPECT_EQ(store->CreateAccount(Account("kim01")), LobbyStore::Created::kTaken);
    // The new memo goes to kim01, which leaves Lee02 with one memo for the second round. If adding
    // fails, value_or turns the result into 0 and the check fails.
    if (opening == 0) EXPECT_GT(store->AddMemo("kim01", "Lee02", "today", "next").value_or(0), 9u);
  }
  ExpectPlainToolsRead(path);
}

TEST_P(LobbyStoreTest, TextsAreDataNeverStatements) {
  // The quote would end a text pasted into a statement and let the rest run as SQL. The ID has to
  // be stored and found again like any other.
  std::string id = "x'); DROP TABLE accounts; --";
  EXPECT_EQ(store_->CreateAccount(Account(id)), LobbyStore::Created::kOk);
  EXPECT_TRUE(store_->FindAccount(id));
  EXPECT_FALSE(store_->FindAccount("%"));
}

// Each change names an account, the record it expects to find and the new one. The whole set is
// applied if all expectations hold, and otherwise none of it.
TEST_P(LobbyStoreTest, AvatarChangesAllOrNothingOnUnchangedRecords) {
  ASSERT_EQ(store_->CreateAccount(Account("alpha")), LobbyStore::Created::kOk);
  ASSERT_EQ(store_->CreateAccount(Account("bravo")), LobbyStore::Created::kOk);
  std::string before(1012, '\x01'), a2(1012, '\x02'), b2(1012, '\x03');
  // A stale `before` on the second record leaves the first unchanged too.
  EXPECT_FALSE(store_->ChangeAvatars({{"alpha", before, a2}, {"bravo", a2, b2}}));
  EXPECT_EQ(store_->FindAccount("alpha")->avatar, before);
  // Alpha is again expected to hold its first record, so this succeeds only because the failed
  // call changed nothing.
  EXPECT_TRUE(store_->ChangeAvatars({{"ALPHA", before, a2}, {"bravo", before, b2}}));
  EXPECT_EQ(store_->FindAccount("alpha")->avatar, a2);
  EXPECT_EQ(store_->FindAccount("bravo")->avatar, b2);
}

// Four accounts with different results give a ranking of known order, which the line lookups and
// then the searches build on.
TEST_P(LobbyStoreTest, RankingsSearchAndPrefixesWithWildcardsAsPlainText) {
  for (const char* id : {"ab_c", "abxc", "Zed%", "mike"}) ASSERT_EQ(store_->CreateAccount(Account(id)), LobbyStore::Created::kOk);
  for (int i = 0; i < 3; ++i) store_->AddResult("mike", 0);
  store_->AddResult("abxc", 0);
  store_->AddResult("abxc", 1);
  store_->AddResult("ab_c", 0);
  std::vector<LobbyRankEntry> page = store_->Ranking(0, 0, 16);
  std::vector<std::string> order;
  for (const LobbyRankEntry& e : page) order.push_back(e.id);
  // More wins come first and fewer losses break a tie: ab_c with 1 and 0 stands above abxc with 1
  // and 1.
  EXPECT_EQ(order, (std::vector<std::string>{"mike", "ab_c", "abxc", "Zed%"}));
  EXPECT_EQ(page[2].losses, 1u);
  EXPECT_EQ(store_->Ranking(0, 3, 16).size(), 1u);
  EXPECT_EQ(store_->RankLineOf(0, "AB_"), 1u);   // '_' is no wildcard: abxc does not match
  EXPECT_EQ(store_->RankLineOf(0, "abx"), 2u);
  EXPECT_EQ(store_->RankLineOf(0, "zed%"), 3u);
  EXPECT_FALSE(store_->RankLineOf(0, "%"));
  // 7 is no known ranking, which gives no line even though mike is an account.
  EXPECT_FALSE(store_->RankLineOf(7, "mike"));
  // An account's own line: its whole ID in any case, never one it begins.
  EXPECT_EQ(store_->RankLineOfAccount(0, "ABXC"), 2u);
  EXPECT_EQ(store_->RankLineOfAccount(0, "zed%"), 3u);
  EXPECT_FALSE(store_->RankLineOfAccount(0, "ab"));
  // This is the start of ab_c but not the whole ID, so the exact lookup finds nothing where the
  // prefix lookup above did.
  EXPECT_FALSE(store_->RankLineOfAccount(0, "ab_"));
  EXPECT_FALSE(store_->RankLineOfAccount(7, "mike"));

  LobbyAccount young = Account("youth");
  young.birthYear = 2005;
  young.sex = 1;
  young.location = 4;
  ASSERT_EQ(store_->CreateAccount(young), LobbyStore::Created::kOk);
  // A -1 for sex or location means that it does not matter, while low and high bound the birth
  // year. Hits come in order of the folded ID: mike stands before Zed%, although a capital Z has
  // the lower byte value.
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
  // Five accounts match, and skipping four leaves one.
  EXPECT_EQ(store_->Search(-1, -1, 1980, 2010, 4, 20).size(), 1u);
}

// Runs each TEST_P above once per name; SetUp passes the name on to choose the backend.
INSTANTIATE_TEST_SUITE_P(Backends, LobbyStoreTest, ::testing::Values("sqlite", "postgres"));

}  // namespace
