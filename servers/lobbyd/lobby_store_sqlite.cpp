// The SQLite store: one file, write-ahead log, one process at a time (a lock
// file beside it), parameterised statements only.
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/file.h>
#include <unistd.h>

#include <iterator>

#include "servers/lobbyd/lobby_catalogue.h"
#include "servers/lobbyd/lobby_names.h"
#include "servers/lobbyd/lobby_store.h"

namespace {

// Schema steps in order; the database's user_version counts those applied.
const char* const kMigrations[] = {
    "CREATE TABLE accounts (id TEXT NOT NULL PRIMARY KEY COLLATE NOCASE, hash TEXT NOT NULL, fourth BLOB,"
    " location INTEGER, birth_year INTEGER, sex INTEGER, start_unit INTEGER, country BLOB DEFAULT x'',"
    " introduction BLOB DEFAULT x'', avatar BLOB NOT NULL, wins INTEGER DEFAULT 0, losses INTEGER DEFAULT 0,"
    " draws INTEGER DEFAULT 0);"
    "CREATE TABLE friends (owner TEXT NOT NULL COLLATE NOCASE, other TEXT NOT NULL COLLATE NOCASE,"
    " PRIMARY KEY (owner, other));"
    "CREATE TABLE memos (id INTEGER PRIMARY KEY AUTOINCREMENT, recipient TEXT NOT NULL COLLATE NOCASE,"
    " sender TEXT NOT NULL, date TEXT NOT NULL, body BLOB NOT NULL, read INTEGER DEFAULT 0);"
    "CREATE INDEX memos_recipient ON memos (recipient);",
    "ALTER TABLE accounts ADD COLUMN best_level INTEGER DEFAULT 0;"
    "CREATE INDEX accounts_by_wins ON accounts (wins DESC, losses, id);"
    "CREATE INDEX accounts_by_level ON accounts (best_level DESC, id);",
    "ALTER TABLE accounts ADD COLUMN avatar_wins INTEGER DEFAULT 0;"
    "ALTER TABLE accounts ADD COLUMN avatar_losses INTEGER DEFAULT 0;"
    "ALTER TABLE accounts ADD COLUMN avatar_draws INTEGER DEFAULT 0;",
    // IDs compare as the hub compares them (LOBBYID): NOCASE folded the
    // second byte of double-byte characters too, making two IDs one.
    "CREATE TABLE accounts_new (id TEXT NOT NULL PRIMARY KEY COLLATE LOBBYID, hash TEXT NOT NULL, fourth BLOB,"
    " location INTEGER, birth_year INTEGER, sex INTEGER, start_unit INTEGER, country BLOB DEFAULT x'',"
    " introduction BLOB DEFAULT x'', avatar BLOB NOT NULL, wins INTEGER DEFAULT 0, losses INTEGER DEFAULT 0,"
    " draws INTEGER DEFAULT 0, best_level INTEGER DEFAULT 0, avatar_wins INTEGER DEFAULT 0,"
    " avatar_losses INTEGER DEFAULT 0, avatar_draws INTEGER DEFAULT 0);"
    "INSERT INTO accounts_new SELECT id, hash, fourth, location, birth_year, sex, start_unit, country, introduction,"
    " avatar, wins, losses, draws, best_level, avatar_wins, avatar_losses, avatar_draws FROM accounts;"
    "DROP TABLE accounts;"
    "ALTER TABLE accounts_new RENAME TO accounts;"
    "CREATE INDEX accounts_by_wins ON accounts (wins DESC, losses, id);"
    "CREATE INDEX accounts_by_level ON accounts (best_level DESC, id);"
    "CREATE TABLE friends_new (owner TEXT NOT NULL COLLATE LOBBYID, other TEXT NOT NULL COLLATE LOBBYID,"
    " PRIMARY KEY (owner, other));"
    "INSERT INTO friends_new SELECT owner, other FROM friends;"
    "DROP TABLE friends;"
    "ALTER TABLE friends_new RENAME TO friends;"
    "CREATE TABLE memos_new (id INTEGER PRIMARY KEY AUTOINCREMENT, recipient TEXT NOT NULL COLLATE LOBBYID,"
    " sender TEXT NOT NULL, date TEXT NOT NULL, body BLOB NOT NULL, read INTEGER DEFAULT 0);"
    "INSERT INTO memos_new SELECT id, recipient, sender, date, body, read FROM memos;"
    "DROP TABLE memos;"
    "ALTER TABLE memos_new RENAME TO memos;"
    "CREATE INDEX memos_recipient ON memos (recipient);",
    // IDs are found by their keys (LobbyIdKey) in columns of their own under
    // the built-in comparison, so that a store can be checked and queried by
    // tools that know nothing of LOBBYID. The account keeps its spelling.
    "CREATE TABLE accounts_new (id_key TEXT NOT NULL PRIMARY KEY, id TEXT NOT NULL, hash TEXT NOT NULL, fourth BLOB,"
    " location INTEGER, birth_year INTEGER, sex INTEGER, start_unit INTEGER, country BLOB DEFAULT x'',"
    " introduction BLOB DEFAULT x'', avatar BLOB NOT NULL, wins INTEGER DEFAULT 0, losses INTEGER DEFAULT 0,"
    " draws INTEGER DEFAULT 0, best_level INTEGER DEFAULT 0, avatar_wins INTEGER DEFAULT 0,"
    " avatar_losses INTEGER DEFAULT 0, avatar_draws INTEGER DEFAULT 0);"
    "INSERT INTO accounts_new SELECT lobby_id_key(id), id, hash, fourth, location, birth_year, sex, start_unit, country,"
    " introduction, avatar, wins, losses, draws, best_level, avatar_wins, avatar_losses, avatar_draws FROM accounts;"
    "DROP TABLE accounts;"
    "ALTER TABLE accounts_new RENAME TO accounts;"
    "CREATE INDEX accounts_by_wins ON accounts (wins DESC, losses, id_key);"
    "CREATE INDEX accounts_by_level ON accounts (best_level DESC, id_key);"
    "CREATE TABLE friends_new (owner_key TEXT NOT NULL, other_key TEXT NOT NULL, PRIMARY KEY (owner_key, other_key));"
    "INSERT OR IGNORE INTO friends_new SELECT lobby_id_key(owner), lobby_id_key(other) FROM friends;"
    "DROP TABLE friends;"
    "ALTER TABLE friends_new RENAME TO friends;"
    "CREATE TABLE memos_new (id INTEGER PRIMARY KEY AUTOINCREMENT, recipient_key TEXT NOT NULL,"
    " sender TEXT NOT NULL, date TEXT NOT NULL, body BLOB NOT NULL, read INTEGER DEFAULT 0);"
    "INSERT INTO memos_new SELECT id, lobby_id_key(recipient), sender, date, body, read FROM memos;"
    // A deleted memo's number is not handed out again.
    "DELETE FROM sqlite_sequence WHERE name = 'memos_new';"
    "INSERT INTO sqlite_sequence (name, seq) SELECT 'memos_new', seq FROM sqlite_sequence WHERE name = 'memos';"
    "DROP TABLE memos;"
    "ALTER TABLE memos_new RENAME TO memos;"
    "CREATE INDEX memos_recipient ON memos (recipient_key);",
};

// The LOBBYID collation of the steps before IDs had key columns: IDs
// ordered by their keys.
int CompareIds(void*, int na, const void* a, int nb, const void* b) {
  // SQLite passes both IDs with their lengths and no promise of a closing zero byte, so each is
  // wrapped with its length before its key is made. Two IDs with the same key compare as 0, which
  // makes them duplicates under a LOBBYID primary key.
  const std::string ka = LobbyIdKey({static_cast<const char*>(a), static_cast<size_t>(na)});
  const std::string kb = LobbyIdKey({static_cast<const char*>(b), static_cast<size_t>(nb)});
  return ka.compare(kb);
}

// lobby_id_key(id): the key of an ID, for the step that fills the key columns.
void IdKeyFunction(sqlite3_context* context, int, sqlite3_value** args) {
  // The text is fetched before its byte count, since fetching it may convert the value and change
  // the length. A NULL argument gives a null pointer and 0 bytes, and is treated as an empty ID.
  const auto* text = reinterpret_cast<const char*>(sqlite3_value_text(args[0]));
  std::string key = LobbyIdKey({text ? text : "", static_cast<size_t>(sqlite3_value_bytes(args[0]))});
  // SQLITE_TRANSIENT makes SQLite take its own copy, because key is gone once the function
  // returns.
  sqlite3_result_text(context, key.data(), static_cast<int>(key.size()), SQLITE_TRANSIENT);
}

// The two rankings' orders; the index is the ranking the game asks for.
const char* const kRankOrder[] = {"wins DESC, losses, id_key", "best_level DESC, id_key"};

// One prepared statement, finalized when it goes out of scope. The binders fill the placeholders
// from left to right and return the statement, so the order of chained calls must follow the order
// of the question marks in the SQL. A failed prepare is not reported at once: it shows as
// SQLITE_ERROR from Step and so as false from Run.
class Statement {
 public:
  Statement(sqlite3* db, const char* sql) { ok_ = sqlite3_prepare_v2(db, sql, -1, &s_, nullptr) == SQLITE_OK; }
  ~Statement() { sqlite3_finalize(s_); }
  Statement& Bind(std::string_view v) {
    // Placeholders count from 1, hence the increment before use. The value goes in as a BLOB,
    // which SQLite never finds equal to a TEXT of the same bytes, so a column must be compared
    // with the same binder that wrote it: Bind for avatars, Text or Key for IDs.
    sqlite3_bind_blob(s_, ++n_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  Statement& Text(std::string_view v) {
    sqlite3_bind_text(s_, ++n_, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
  }
  // An ID as the key columns hold it.
  Statement& Key(std::string_view id) { return Text(LobbyIdKey(id)); }
  Statement& Int(int64_t v) {
    sqlite3_bind_int64(s_, ++n_, v);
    return *this;
  }
  // SQLITE_ROW, SQLITE_DONE or an error.
  int Step() { return ok_ ? sqlite3_step(s_) : SQLITE_ERROR; }
  // For statements that yield no rows; one that returns a row gives SQLITE_ROW here and counts as
  // false.
  bool Run() { return Step() == SQLITE_DONE; }
  // Result columns count from 0, unlike placeholders.
  int64_t Column(int i) { return sqlite3_column_int64(s_, i); }
  std::string Bytes(int i) {
    // SQLite returns a null pointer for NULL and for a zero-length blob alike, so both come back
    // as an empty string. The bytes are copied because the pointer lasts only until the next step
    // or the finalize.
    const void* p = sqlite3_column_blob(s_, i);
    return p ? std::string(static_cast<const char*>(p), sqlite3_column_bytes(s_, i)) : std::string();
  }

 private:
  sqlite3_stmt* s_ = nullptr;
  bool ok_ = false;
  // Number of the last placeholder bound; every binder moves it on by one.
  int n_ = 0;
};

// Each method prepares its own Statement and finalizes it before returning, so none is open when
// the destructor closes the database. Migrate has to succeed before any other method is used,
// since their SQL names the columns of the last schema step. Writes learn their effect from
// sqlite3_changes and sqlite3_last_insert_rowid, which belong to the connection and not to a
// statement: no other write on the same connection may come between a statement and that check.
class SqliteStore final : public LobbyStore {
 public:
  SqliteStore(sqlite3* db, int lockFd) : db_(db), lockFd_(lockFd) {}
  ~SqliteStore() override {
    // The database is closed before the lock is let go, so that another process cannot open the
    // file while this one is still finishing its log.
    sqlite3_close(db_);
    if (lockFd_ >= 0) close(lockFd_);
  }

  // The first line, in ranking order, of an account for which `where` holds
  // with `value` bound to its one parameter.
  std::optional<uint32_t> FirstLine(uint32_t ranking, const char* where, std::string_view value) {
    // The number is used as an index into kRankOrder, so one past the end gives no line instead of
    // a read outside the array.
    if (ranking >= std::size(kRankOrder)) return std::nullopt;
    // Lines are numbered over all accounts in the inner query and filtered only outside it; a
    // filter inside would number just the matches. With wins 9, 5 and 2 the lines are 0, 1 and 2,
    // and asking for the third account gives 2, the OFFSET at which Ranking finds it. The order
    // and the condition are pasted into the SQL, so `where` must be fixed text; only the value is
    // bound.
    std::string sql = std::string("SELECT line FROM (SELECT id, id_key, ROW_NUMBER() OVER (ORDER BY ") + kRankOrder[ranking] +
                      ") - 1 AS line FROM accounts) WHERE " + where + " ORDER BY line LIMIT 1";
    Statement s(db_, sql.c_str());
    s.Text(value);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    return static_cast<uint32_t>(s.Column(0));
  }

  // Brings the schema up to date, one transaction to a step. The collation and lobby_id_key must
  // already be registered on the connection, because the fourth and fifth steps call on them. On
  // failure *error names the step, and the steps committed before it stay in place.
  bool Migrate(std::string* error) {
    // A commit in the write-ahead log reaches the file before the request's
    // reply leaves, so a killed server keeps every answered write; it is
    // flushed to the disk at checkpoints rather than at each commit, whose
    // wait (milliseconds) the I/O thread would otherwise spend on every
    // account made and every login while other requests queue behind it.
    sqlite3_exec(db_, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA busy_timeout=5000;", nullptr, nullptr,
                 nullptr);
    int version = 0;
    {
      // Finished before the steps: a table is not dropped under a statement.
      Statement v(db_, "PRAGMA user_version");
      if (v.Step() == SQLITE_ROW) version = static_cast<int>(v.Column(0));
    }
    int steps = static_cast<int>(std::size(kMigrations));
    // The stored version is also the index of the next step. A new file reads 0 and runs all five;
    // one at version 3 runs indexes 3 and 4 and ends at 5. Steps already released must therefore
    // keep their place and new ones go at the end.
    for (int i = version; i < steps; ++i) {
      std::string sql = std::string("BEGIN;") + kMigrations[i] + "PRAGMA user_version=" + std::to_string(i + 1) + ";COMMIT;";
      char* message = nullptr;
      if (sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message) != SQLITE_OK) {
        *error = std::string("schema step ") + std::to_string(i + 1) + ": " + (message ? message : "failed");
        sqlite3_free(message);
        // sqlite3_exec stops at the first failing statement, before the COMMIT, which can leave
        // the transaction open; this undoes the half-done step.
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
      }
    }
    return true;
  }

  // The key column decides whether an ID is taken, while the id column keeps the spelling given
  // here. Columns not listed start at their defaults: zero results, empty country and
  // introduction.
  Created CreateAccount(const LobbyAccount& a) override {
    Statement s(db_,
                "INSERT INTO accounts (id_key, id, hash, fourth, location, birth_year, sex, start_unit, avatar, best_level)"
                " VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // best_level is worked out from the avatar and stored beside it so that the level ranking can
    // use an index. Every statement that writes an avatar must write it too, as SaveAvatar and
    // ChangeAvatars do.
    s.Key(a.id).Text(a.id).Text(a.passwordHash).Bind(a.fourthText).Int(a.location).Int(a.birthYear).Int(a.sex).Int(a.startUnit).Bind(a.avatar)
        .Int(LobbyBestLevel(a.avatar));
    int rc = s.Step();
    if (rc == SQLITE_DONE) return Created::kOk;
    // The extended code tells a key already present from other constraint failures, such as a NULL
    // in a NOT NULL column, which the plain code lumps together.
    return sqlite3_extended_errcode(db_) == SQLITE_CONSTRAINT_PRIMARYKEY ? Created::kTaken : Created::kFailed;
  }

  // The numbers passed to Bytes and Column below are positions in this SELECT list, 0 to 15, so a
  // column added in the middle shifts all that follow it.
  std::optional<LobbyAccount> FindAccount(std::string_view id) override {
    Statement s(db_,
                "SELECT id, hash, fourth, location, birth_year, sex, start_unit, country, introduction, avatar,"
                " wins, losses, draws, avatar_wins, avatar_losses, avatar_draws FROM accounts WHERE id_key = ?");
    s.Key(id);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    LobbyAccount a;
    // The stored spelling, which may differ from the ID asked for when both have the same key.
    a.id = s.Bytes(0);
    a.passwordHash = s.Bytes(1);
    a.fourthText = s.Bytes(2);
    a.location = static_cast<int32_t>(s.Column(3));
    a.birthYear = static_cast<int32_t>(s.Column(4));
    a.sex = static_cast<int32_t>(s.Column(5));
    a.startUnit = static_cast<int32_t>(s.Column(6));
    a.country = s.Bytes(7);
    a.introduction = s.Bytes(8);
    a.avatar = s.Bytes(9);
    a.wins = static_cast<uint32_t>(s.Column(10));
    a.losses = static_cast<uint32_t>(s.Column(11));
    a.draws = static_cast<uint32_t>(s.Column(12));
    a.avatarWins = static_cast<uint32_t>(s.Column(13));
    a.avatarLosses = static_cast<uint32_t>(s.Column(14));
    a.avatarDraws = static_cast<uint32_t>(s.Column(15));
    return a;
  }

  bool SetPasswordHash(std::string_view id, std::string_view hash) override {
    // The hash is bound first because SET comes before WHERE in the text. An ID without an account
    // changes no row and gives false, as in the other setters built on Change.
    return Change("UPDATE accounts SET hash = ? WHERE id_key = ?", [&](Statement& s) { s.Text(hash).Key(id); });
  }
  bool SetCountry(std::string_view id, std::string_view country) override {
    return Change("UPDATE accounts SET country = ? WHERE id_key = ?", [&](Statement& s) { s.Bind(country).Key(id); });
  }
  bool SaveProfile(std::string_view id, int32_t year, int32_t sex, int32_t location, std::string_view intro) override {
    return Change("UPDATE accounts SET birth_year = ?, sex = ?, location = ?, introduction = ? WHERE id_key = ?",
                  [&](Statement& s) { s.Int(year).Int(sex).Int(location).Bind(intro).Key(id); });
  }
  // Replaces the avatar whatever is stored now; ChangeAvatars is the one that checks the old value
  // first.
  bool SaveAvatar(std::string_view id, std::string_view avatar) override {
    return Change("UPDATE accounts SET avatar = ?, best_level = ? WHERE id_key = ?",
                  [&](Statement& s) { s.Bind(avatar).Int(LobbyBestLevel(avatar)).Key(id); });
  }
  // Applies all the changes or none. Each change names the avatar it expects to replace, and if
  // the stored one differs no row matches, Change returns false and the whole list is rolled back.
  // Changes run in list order and see one another, so a second change to the same account must
  // expect the first one's result. An empty list succeeds.
  bool ChangeAvatars(const std::vector<LobbyAvatarChange>& changes) override {
    // IMMEDIATE takes the write lock at the start, so a busy database is met here, before any
    // avatar has been touched.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr) != SQLITE_OK) return false;
    bool ok = true;
    for (const LobbyAvatarChange& c : changes) {
      if (!ok) break;
      ok = Change("UPDATE accounts SET avatar = ?, best_level = ? WHERE id_key = ? AND avatar = ?", [&](Statement& s) {
        s.Bind(c.after).Int(LobbyBestLevel(c.after)).Key(c.id).Bind(c.before);
      });
    }
    sqlite3_exec(db_, ok ? "COMMIT" : "ROLLBACK", nullptr, nullptr, nullptr);
    return ok;
  }

  std::vector<LobbyRankEntry> Ranking(uint32_t ranking, uint32_t first, uint32_t count) override {
    std::vector<LobbyRankEntry> out;
    if (ranking >= std::size(kRankOrder)) return out;
    // Both orders end in id_key, which is unique, so accounts with equal results keep a fixed
    // order. Without that, pages could repeat or skip accounts and disagree with the lines from
    // FirstLine.
    std::string sql = std::string("SELECT id, wins, losses, draws, best_level FROM accounts ORDER BY ") + kRankOrder[ranking] +
                      " LIMIT ? OFFSET ?";
    Statement s(db_, sql.c_str());
    s.Int(count).Int(first);
    while (s.Step() == SQLITE_ROW)
      out.push_back({s.Bytes(0), static_cast<uint32_t>(s.Column(1)), static_cast<uint32_t>(s.Column(2)),
                     static_cast<uint32_t>(s.Column(3)), static_cast<int32_t>(s.Column(4))});
    return out;
  }
  std::optional<uint32_t> RankLineOf(uint32_t ranking, std::string_view prefix) override {
    // The C++ escape leaves a single backslash in the SQL, which ESCAPE requires; the pattern from
    // LobbyLikePrefix has to use that same character. When several IDs match, the best placed one
    // is returned.
    return FirstLine(ranking, "lower(id) LIKE ? ESCAPE '\\'", LobbyLikePrefix(prefix));
  }
  std::optional<uint32_t> RankLineOfAccount(uint32_t ranking, std::string_view id) override {
    // FirstLine binds its value as plain text, so the ID is turned into its key here.
    return FirstLine(ranking, "id_key = ?", LobbyIdKey(id));
  }
  std::vector<LobbySearchHit> Search(int32_t sex, int32_t location, int32_t yearLow, int32_t yearHigh, uint32_t first,
                                     uint32_t count) override {
    Statement s(db_,
                "SELECT id, sex, birth_year, location FROM accounts WHERE (? < 0 OR sex = ?) AND (? < 0 OR location = ?)"
                " AND birth_year BETWEEN ? AND ? ORDER BY id_key LIMIT ? OFFSET ?");
    // A negative sex or location switches that condition off. Each is bound twice because every
    // question mark is a parameter of its own. With sex -1, location 3 and years 1980 to 1990,
    // everyone at location 3 born in those years is found, both end years included.
    s.Int(sex).Int(sex).Int(location).Int(location).Int(yearLow).Int(yearHigh).Int(count).Int(first);
    std::vector<LobbySearchHit> out;
    while (s.Step() == SQLITE_ROW)
      out.push_back({s.Bytes(0), static_cast<int32_t>(s.Column(1)), static_cast<int32_t>(s.Column(2)),
                     static_cast<int32_t>(s.Column(3))});
    return out;
  }
  // Outcome 0 is a win, 1 a loss and 2 a draw. An avatar game adds to the overall count and to the
  // avatar count in one statement, so the avatar counts are a part of the totals and not an
  // addition to them: outcome 2 with avatarGame set raises both draws and avatar_draws.
  bool AddResult(std::string_view id, uint32_t outcome, bool avatarGame) override {
    static const char* const kSql[2][3] = {
        {"UPDATE accounts SET wins = wins + 1 WHERE id_key = ?", "UPDATE accounts SET losses = losses + 1 WHERE id_key = ?",
         "UPDATE accounts SET draws = draws + 1 WHERE id_key = ?"},
        {"UPDATE accounts SET wins = wins + 1, avatar_wins = avatar_wins + 1 WHERE id_key = ?",
         "UPDATE accounts SET losses = losses + 1, avatar_losses = avatar_losses + 1 WHERE id_key = ?",
         "UPDATE accounts SET draws = draws + 1, avatar_draws = avatar_draws + 1 WHERE id_key = ?"}};
    // Checked before outcome is used as an index into the table above.
    if (outcome > 2) return false;
    return Change(kSql[avatarGame][outcome], [&](Statement& s) { s.Key(id); });
  }

  bool AddFriend(std::string_view owner, std::string_view other) override {
    // The row is selected from accounts, so an unknown `other` inserts nothing, and OR IGNORE
    // passes over a pair already listed. Both leave the change count at 0 and give false. The
    // owner is not looked up.
    Statement s(db_, "INSERT OR IGNORE INTO friends (owner_key, other_key) SELECT ?, id_key FROM accounts WHERE id_key = ?");
    s.Key(owner).Key(other);
    return s.Run() && sqlite3_changes(db_) == 1;
  }
  bool RemoveFriend(std::string_view owner, std::string_view other) override {
    return Change("DELETE FROM friends WHERE owner_key = ? AND other_key = ?", [&](Statement& s) { s.Key(owner).Key(other); });
  }
  std::vector<std::string> Friends(std::string_view owner) override {
    // The list holds only keys, so the join fetches each friend's spelling from the account; a key
    // with no account is left out.
    Statement s(db_, "SELECT a.id FROM friends f JOIN accounts a ON a.id_key = f.other_key WHERE f.owner_key = ?"
                     " ORDER BY f.other_key");
    s.Key(owner);
    std::vector<std::string> out;
    while (s.Step() == SQLITE_ROW) out.push_back(s.Bytes(0));
    return out;
  }

  std::optional<uint32_t> AddMemo(std::string_view recipient, std::string_view sender, std::string_view date,
                                  std::string_view text) override {
    // Selecting the recipient's key from accounts means a memo to an unknown ID inserts no row,
    // which the change count below reveals. The sender is stored as given, not as a key.
    Statement s(db_, "INSERT INTO memos (recipient_key, sender, date, body) SELECT id_key, ?, ?, ? FROM accounts WHERE id_key = ?");
    s.Text(sender).Text(date).Bind(text).Key(recipient);
    if (!s.Run() || sqlite3_changes(db_) != 1) return std::nullopt;
    // Read only after the insert is known to have added a row; otherwise it would still give the
    // number of an earlier insert.
    int64_t id = sqlite3_last_insert_rowid(db_);
    if (id <= 0 || id >= 0xFFFFFFFF) return std::nullopt;   // ids stay clear of the "none" value
    return static_cast<uint32_t>(id);
  }
  std::vector<LobbyStoredMemo> Memos(std::string_view recipient) override {
    Statement s(db_, "SELECT id, sender, date, read FROM memos WHERE recipient_key = ? ORDER BY id");
    s.Key(recipient);
    std::vector<LobbyStoredMemo> out;
    while (s.Step() == SQLITE_ROW)
      out.push_back({static_cast<uint32_t>(s.Column(0)), s.Bytes(1), s.Bytes(2), s.Column(3) != 0});
    return out;
  }
  std::optional<std::string> ReadMemo(std::string_view recipient, uint32_t id) override {
    // Marks the memo read and fetches its body in one statement. The recipient is part of the
    // condition, so a memo number belonging to someone else matches nothing and is not marked.
    Statement s(db_, "UPDATE memos SET read = 1 WHERE id = ? AND recipient_key = ? RETURNING body");
    s.Int(id).Key(recipient);
    if (s.Step() != SQLITE_ROW) return std::nullopt;
    std::string body = s.Bytes(0);
    // Runs the statement on to its end after the one row it can return. The body was copied before
    // this, since stepping makes the column's pointer invalid.
    s.Step();
    return body;
  }
  bool DeleteMemo(std::string_view recipient, uint32_t id) override {
    // The number alone would identify the memo; the key keeps one recipient from deleting
    // another's. A second delete of the same memo gives false.
    Statement s(db_, "DELETE FROM memos WHERE id = ? AND recipient_key = ?");
    s.Int(id).Key(recipient);
    return s.Run() && sqlite3_changes(db_) == 1;
  }

 private:
  // Prepares the SQL, lets bind fill its placeholders and runs it. True means that at least one
  // row matched, even if the new values equal the old ones, since SQLite counts such rows as
  // changed.
  template <class Binder>
  bool Change(const char* sql, Binder bind) {
    Statement s(db_, sql);
    bind(s);
    // The count is read only after a successful run, because a failed statement can leave the
    // count of an earlier one in place.
    return s.Run() && sqlite3_changes(db_) >= 1;
  }

  sqlite3* db_;
  // Holds the flock for as long as the store lives; -1 for an in-memory store, which has no lock
  // file.
  int lockFd_;
};

}  // namespace

// Takes the lock, opens the database, registers what the schema steps need and then migrates. A
// null result means failure with the reason in *error, which must not be a null pointer. The lock
// comes first so that a second process is turned away before it touches the database.
std::unique_ptr<LobbyStore> LobbyOpenSqliteStore(const std::string& path, std::string* error) {
  int lockFd = -1;
  if (path != ":memory:") {
    std::string lockPath = path + ".lock";
    // Close-on-exec keeps a program started by the server from inheriting the descriptor, and with
    // it the lock.
    lockFd = open(lockPath.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (lockFd < 0) {
      *error = lockPath + ": cannot be opened";
      return nullptr;
    }
    // LOCK_NB fails at once instead of waiting for the other process. The lock goes with the open
    // descriptor and not with the file's existence, so a lock file left by a killed server does
    // not block the next start.
    if (flock(lockFd, LOCK_EX | LOCK_NB) != 0) {
      close(lockFd);
      *error = path + ": in use by another lobbyd process";
      return nullptr;
    }
  }
  sqlite3* db = nullptr;
  // The calls run in order and stop at the first failure. Both registrations belong to the
  // connection and are not saved in the file, so they are repeated at each open.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK ||
      sqlite3_create_collation_v2(db, "LOBBYID", SQLITE_UTF8, nullptr, CompareIds, nullptr) != SQLITE_OK ||
      sqlite3_create_function_v2(db, "lobby_id_key", 1, SQLITE_UTF8 | SQLITE_DETERMINISTIC, nullptr, IdKeyFunction,
                                 nullptr, nullptr, nullptr) != SQLITE_OK) {
    *error = path + ": " + (db ? sqlite3_errmsg(db) : "cannot be opened");
    // A failed open can still hand back a handle that has to be closed; closing a null one does
    // nothing. The message was copied into *error first, as it belongs to the handle.
    sqlite3_close(db);
    if (lockFd >= 0) close(lockFd);
    return nullptr;
  }
  // From here the store owns the handle and the lock, so the failure return below closes both
  // through its destructor.
  auto store = std::make_unique<SqliteStore>(db, lockFd);
  if (!store->Migrate(error)) {
    *error = path + ": " + *error;
    return nullptr;
  }
  return store;
}
