// The PostgreSQL store: several lobbyd processes may share one database.
// Every statement is parameterised. IDs and other texts are CP949 bytes, kept
// as such; IDs are keyed by their ASCII-lowered form, so no locale folds the
// other bytes.
#include <iterator>
#include <vector>

#include "servers/lobbyd/lobby_catalogue.h"
#include "servers/lobbyd/lobby_names.h"
#include "servers/lobbyd/lobby_postgres.h"
#include "servers/lobbyd/lobby_store.h"

namespace {

// An entry's position is its version: entry i takes the schema from version i to i + 1. New steps
// go at the end, since a database already past an entry never runs it again, so editing or
// reordering old ones would not reach it. Each entry must end in a semicolon, because Migrate
// appends further statements directly to it.
const char* const kMigrations[] = {
    "CREATE TABLE accounts (key BYTEA PRIMARY KEY, id BYTEA NOT NULL, hash TEXT NOT NULL, fourth BYTEA,"
    " location INTEGER, birth_year INTEGER, sex INTEGER, start_unit INTEGER, country BYTEA DEFAULT '',"
    " introduction BYTEA DEFAULT '', avatar BYTEA NOT NULL, wins BIGINT DEFAULT 0, losses BIGINT DEFAULT 0,"
    " draws BIGINT DEFAULT 0);"
    "CREATE TABLE friends (owner BYTEA NOT NULL, other BYTEA NOT NULL REFERENCES accounts (key), PRIMARY KEY (owner, other));"
    "CREATE TABLE memos (id BIGSERIAL PRIMARY KEY, recipient BYTEA NOT NULL REFERENCES accounts (key),"
    " sender BYTEA NOT NULL, date BYTEA NOT NULL, body BYTEA NOT NULL, read BOOLEAN DEFAULT FALSE);"
    "CREATE INDEX memos_recipient ON memos (recipient);",
    "ALTER TABLE accounts ADD COLUMN best_level INTEGER DEFAULT 0;"
    "CREATE INDEX accounts_by_wins ON accounts (wins DESC, losses, key);"
    "CREATE INDEX accounts_by_level ON accounts (best_level DESC, key);",
    // What the lobbyd processes sharing the database know of one another: each
    // process, who is online on it (and in which lobby, 0 in a room or game)
    // and the games it lists.
    "CREATE TABLE lobby_servers (no SERIAL PRIMARY KEY);"
    "CREATE TABLE presence (key BYTEA PRIMARY KEY, server INTEGER NOT NULL, id BYTEA NOT NULL,"
    " lobby_key BIGINT DEFAULT 0, user_id BIGINT DEFAULT 0, value_a BIGINT DEFAULT 0, value_b BIGINT DEFAULT 0);"
    "CREATE INDEX presence_server ON presence (server);"
    "CREATE TABLE listed_games (id BIGINT PRIMARY KEY, server INTEGER NOT NULL, entry BYTEA NOT NULL);",
    // Barters, one row per side, keyed like presence: its partner's ID, who
    // proposed, whether the invitation was accepted, its offer and readiness.
    ("CREATE TABLE barters (key BYTEA PRIMARY KEY, partner BYTEA NOT NULL,"
     " proposer BOOLEAN NOT NULL, open BOOLEAN DEFAULT FALSE, offer BYTEA DEFAULT '', ready BOOLEAN DEFAULT FALSE);"),
    "ALTER TABLE accounts ADD COLUMN avatar_wins BIGINT DEFAULT 0, ADD COLUMN avatar_losses BIGINT DEFAULT 0,"
    " ADD COLUMN avatar_draws BIGINT DEFAULT 0;",
    // Keys once folded the second byte of double-byte characters too; they
    // are made again (Rekey), and what refers to them follows.
    "ALTER TABLE friends DROP CONSTRAINT friends_other_fkey,"
    " ADD CONSTRAINT friends_other_fkey FOREIGN KEY (other) REFERENCES accounts (key) ON UPDATE CASCADE;"
    "ALTER TABLE memos DROP CONSTRAINT memos_recipient_fkey,"
    " ADD CONSTRAINT memos_recipient_fkey FOREIGN KEY (recipient) REFERENCES accounts (key) ON UPDATE CASCADE;",
    // A barter side's items as its partner was last shown them behind its offer.
    "ALTER TABLE barters ADD COLUMN shown BYTEA DEFAULT '';",
};
// The schema step after which every key is made with today's folding.
constexpr int kKeysRemade = 6;

// The two rankings' orders; the index is the ranking the game asks for.
const char* const kRankOrder[] = {"wins DESC, losses, key", "best_level DESC, key"};

using Param = LobbyPgParam;
using Result = LobbyPgResult;
// Shorthands for statement parameters. IDs and game texts go through B because their columns are
// BYTEA; T serves the password hash, a TEXT column.
Param T(std::string_view v) { return LobbyPgText(v); }
Param B(std::string_view v) { return LobbyPgBytes(v); }
Param I(int64_t v) { return LobbyPgInt(v); }

// All calls share the one connection, with no locking of their own. Most are a single statement
// that PostgreSQL commits by itself; ChangeAvatars opens a transaction because it may touch
// several rows.
class PostgresStore final : public LobbyStore {
 public:
  // Takes over the connection: the destructor closes it, so whoever made the store must not call
  // PQfinish on it as well.
  explicit PostgresStore(PGconn* c) : c_(c) {}
  ~PostgresStore() override { PQfinish(c_); }

  // Runs the steps the database has not had yet. One found at version 5 runs steps 6 and 7 and
  // then Rekey; one at version 6 runs step 7 alone.
  bool Migrate(std::string* error) {
    // The lock belongs to the session rather than to a transaction, since it has to span the
    // separate transaction of each step. A second process waits here and reads the version only
    // after the first has finished, so it finds the steps done. The number must match the unlock
    // below.
    Result lock(Exec("SELECT pg_advisory_lock(7340)", {}));
    Result made(Exec("CREATE TABLE IF NOT EXISTS lobbyd_schema (version INTEGER NOT NULL)", {}));
    Result v(Exec("SELECT version FROM lobbyd_schema", {}));
    // A new database has no version row yet and counts as version 0, so every step runs.
    int version = v.rows() ? static_cast<int>(v.Int(0, 0)) : 0;
    bool ok = made.ok() && v.ok();
    for (int i = version; ok && i < static_cast<int>(std::size(kMigrations)); ++i) {
      // The step and its new version number are committed together, so a step that fails leaves
      // both the tables and the number as they were. PQexec accepts several statements in one
      // string, which this relies on.
      std::string sql = std::string("BEGIN;") + kMigrations[i] + "DELETE FROM lobbyd_schema; INSERT INTO lobbyd_schema VALUES (" +
                        std::to_string(i + 1) + "); COMMIT;";
      Result r(PQexec(c_, sql.c_str()));
      // A failed statement leaves the transaction open but aborted, and the connection unusable
      // until the rollback. The message is fetched before that, as PQerrorMessage describes the
      // latest command.
      if (!r.ok()) {
        *error = std::string("schema step ") + std::to_string(i + 1) + ": " + PQerrorMessage(c_);
        Result rollback(PQexec(c_, "ROLLBACK"));
        ok = false;
      }
    }
    // Tests the version found at the start, not the one reached. It must follow the loop, because
    // changing an account's key relies on the cascades that step 6 sets up.
    if (ok && version < kKeysRemade) ok = Rekey(error);
    // Reached after a failed step too, so other processes are not kept waiting.
    Result unlock(Exec("SELECT pg_advisory_unlock(7340)", {}));
    return ok;
  }

  // Each account's key made again from its ID, with the friend lists'
  // owners; the references to it follow by the cascade.
  bool Rekey(std::string* error) {
    Result rows(Exec("SELECT key, id FROM accounts", {}));
    if (!rows.ok()) return false;
    for (int i = 0; i < rows.rows(); ++i) {
      const std::string old = rows.Bytes(i, 0), key = LobbyIdKey(rows.Bytes(i, 1));
      // Keys that already have today's form are skipped, so an account is written only when its
      // folding differs.
      if (old == key) continue;
      Result account(Exec("UPDATE accounts SET key = $2 WHERE key = $1", {B(old), B(key)}));
      // The owner column has no foreign key, so no cascade reaches it and it is updated by hand.
      Result friends(Exec("UPDATE friends SET owner = $2 WHERE owner = $1", {B(old), B(key)}));
      if (!account.ok() || !friends.ok()) {
        *error = "remaking the key of an account: " + std::string(PQerrorMessage(c_));
        return false;
      }
    }
    return true;
  }

  // No lookup comes first: the primary key decides, so two processes registering "Bob" and "BOB"
  // at the same moment cannot both succeed. Country, introduction and game counts are not
  // inserted; they start at the column defaults whatever `a` holds.
  Created CreateAccount(const LobbyAccount& a) override {
    Result r(Exec("INSERT INTO accounts (key, id, hash, fourth, location, birth_year, sex, start_unit, avatar, best_level)"
                  " VALUES ($1, $2, $3, $4, $5, $6, $7, $8, $9, $10)",
                  {B(LobbyIdKey(a.id)), B(a.id), T(a.passwordHash), B(a.fourthText), I(a.location), I(a.birthYear),
                   I(a.sex), I(a.startUnit), B(a.avatar), I(LobbyBestLevel(a.avatar))}));
    if (r.ok()) return Created::kOk;
    // 23505 is PostgreSQL's unique violation, here a key that already exists. Other errors are
    // reported as failures, not as a taken ID.
    return r.sqlState() == "23505" ? Created::kTaken : Created::kFailed;
  }

  std::optional<LobbyAccount> FindAccount(std::string_view id) override {
    Result r(Exec("SELECT id, hash, fourth, location, birth_year, sex, start_unit, country, introduction, avatar,"
                  " wins, losses, draws, avatar_wins, avatar_losses, avatar_draws FROM accounts WHERE key = $1",
                  {B(LobbyIdKey(id))}));
    if (r.rows() != 1) return std::nullopt;
    LobbyAccount a;
    // Fields are read by their position in the SELECT list, so a column added there belongs at the
    // end or shifts the numbers below.
    a.id = r.Bytes(0, 0);
    a.passwordHash = r.Text(0, 1);
    a.fourthText = r.Bytes(0, 2);
    a.location = static_cast<int32_t>(r.Int(0, 3));
    a.birthYear = static_cast<int32_t>(r.Int(0, 4));
    a.sex = static_cast<int32_t>(r.Int(0, 5));
    a.startUnit = static_cast<int32_t>(r.Int(0, 6));
    a.country = r.Bytes(0, 7);
    a.introduction = r.Bytes(0, 8);
    a.avatar = r.Bytes(0, 9);
    a.wins = static_cast<uint32_t>(r.Int(0, 10));
    a.losses = static_cast<uint32_t>(r.Int(0, 11));
    a.draws = static_cast<uint32_t>(r.Int(0, 12));
    a.avatarWins = static_cast<uint32_t>(r.Int(0, 13));
    a.avatarLosses = static_cast<uint32_t>(r.Int(0, 14));
    a.avatarDraws = static_cast<uint32_t>(r.Int(0, 15));
    return a;
  }

  bool SetPasswordHash(std::string_view id, std::string_view hash) override {
    return Changed("UPDATE accounts SET hash = $1 WHERE key = $2", {T(hash), B(LobbyIdKey(id))});
  }
  bool SetCountry(std::string_view id, std::string_view country) override {
    return Changed("UPDATE accounts SET country = $1 WHERE key = $2", {B(country), B(LobbyIdKey(id))});
  }
  bool SaveProfile(std::string_view id, int32_t year, int32_t sex, int32_t location, std::string_view intro) override {
    return Changed("UPDATE accounts SET birth_year = $1, sex = $2, location = $3, introduction = $4 WHERE key = $5",
                   {I(year), I(sex), I(location), B(intro), B(LobbyIdKey(id))});
  }
  // The best level is derived from the record and stored beside it, so both are written in one
  // statement; otherwise the level ranking would sort by an old value. This overwrites whatever is
  // stored, unlike ChangeAvatars.
  bool SaveAvatar(std::string_view id, std::string_view avatar) override {
    return Changed("UPDATE accounts SET avatar = $1, best_level = $2 WHERE key = $3",
                   {B(avatar), I(LobbyBestLevel(avatar)), B(LobbyIdKey(id))});
  }
  bool ChangeAvatars(const std::vector<LobbyAvatarChange>& changes) override {
    if (!Result(PQexec(c_, "BEGIN")).ok()) return false;
    bool ok = true;
    // After the first failure the remaining changes are not sent. A record that no longer matches
    // its `before` is no SQL error, just an update of no rows, so the rollback has to be chosen
    // here: if the second side of a swap fails, the first side's update is undone.
    for (const LobbyAvatarChange& c : changes) ok = ok && LobbyPgChangeAvatar(c_, c);
    Result end(PQexec(c_, ok ? "COMMIT" : "ROLLBACK"));
    // The commit itself can fail, so success needs both. An empty list commits nothing and
    // succeeds.
    return ok && end.ok();
  }

  std::vector<LobbyRankEntry> Ranking(uint32_t ranking, uint32_t first, uint32_t count) override {
    std::vector<LobbyRankEntry> out;
    if (ranking >= std::size(kRankOrder)) return out;
    std::string sql = std::string("SELECT id, wins, losses, draws, best_level FROM accounts ORDER BY ") + kRankOrder[ranking] +
                      " LIMIT $1 OFFSET $2";
    Result r(Exec(sql.c_str(), {I(count), I(first)}));
    for (int i = 0; i < r.rows(); ++i)
      out.push_back({r.Bytes(i, 0), static_cast<uint32_t>(r.Int(i, 1)), static_cast<uint32_t>(r.Int(i, 2)),
                     static_cast<uint32_t>(r.Int(i, 3)), static_cast<int32_t>(r.Int(i, 4))});
    return out;
  }
  std::optional<uint32_t> RankLineOf(uint32_t ranking, std::string_view prefix) override {
    // LIKE's own escape character is the backslash that LobbyLikePrefix uses.
    return FirstLine(ranking, "key LIKE $1", LobbyLikePrefix(prefix));
  }
  std::optional<uint32_t> RankLineOfAccount(uint32_t ranking, std::string_view id) override {
    return FirstLine(ranking, "key = $1", LobbyIdKey(id));
  }
  // The first line, in ranking order, of an account whose key satisfies
  // `where` with `value` as its one parameter.
  std::optional<uint32_t> FirstLine(uint32_t ranking, const char* where, const std::string& value) {
    if (ranking >= std::size(kRankOrder)) return std::nullopt;
    std::string sql = std::string("SELECT line FROM (SELECT key, ROW_NUMBER() OVER (ORDER BY ") + kRankOrder[ranking] +
                      ") - 1 AS line FROM accounts) AS ranked WHERE " + where + " ORDER BY line LIMIT 1";
    Result r(Exec(sql.c_str(), {B(value)}));
    if (r.rows() != 1) return std::nullopt;
    return static_cast<uint32_t>(r.Int(0, 0));
  }
  std::vector<LobbySearchHit> Search(int32_t sex, int32_t location, int32_t yearLow, int32_t yearHigh, uint32_t first,
                                     uint32_t count) override {
    // A negative sex or location makes its first test true for every row, which switches that
    // filter off. Both year bounds are included, so equal bounds search a single year. The columns
    // come in the order of LobbySearchHit's fields, which are filled by position.
    Result r(Exec("SELECT id, sex, birth_year, location FROM accounts WHERE ($1::integer < 0 OR sex = $1)"
                  " AND ($2::integer < 0 OR location = $2) AND birth_year BETWEEN $3 AND $4 ORDER BY key LIMIT $5 OFFSET $6",
                  {I(sex), I(location), I(yearLow), I(yearHigh), I(count), I(first)}));
    std::vector<LobbySearchHit> out;
    for (int i = 0; i < r.rows(); ++i)
      out.push_back({r.Bytes(i, 0), static_cast<int32_t>(r.Int(i, 1)), static_cast<int32_t>(r.Int(i, 2)),
                     static_cast<int32_t>(r.Int(i, 3))});
    return out;
  }
  bool AddResult(std::string_view id, uint32_t outcome, bool avatarGame) override {
    static const char* const kSql[2][3] = {
        {"UPDATE accounts SET wins = wins + 1 WHERE key = $1", "UPDATE accounts SET losses = losses + 1 WHERE key = $1",
         "UPDATE accounts SET draws = draws + 1 WHERE key = $1"},
        {"UPDATE accounts SET wins = wins + 1, avatar_wins = avatar_wins + 1 WHERE key = $1",
         "UPDATE accounts SET losses = losses + 1, avatar_losses = avatar_losses + 1 WHERE key = $1",
         "UPDATE accounts SET draws = draws + 1, avatar_draws = avatar_draws + 1 WHERE key = $1"}};
    // The outcome is tested before it indexes the table; avatarGame picks the row, false the plain
    // counts and true both sets. The addition happens inside the UPDATE, so results arriving from
    // several processes at once are not lost.
    return outcome <= 2 && Changed(kSql[avatarGame][outcome], {B(LobbyIdKey(id))});
  }

  bool AddFriend(std::string_view owner, std::string_view other) override {
    // The friend's key is selected from accounts, so an unknown ID inserts nothing. A pair already
    // listed is skipped by ON CONFLICT; both cases change no rows and return false.
    return Changed("INSERT INTO friends (owner, other) SELECT $1, key FROM accounts WHERE key = $2 ON CONFLICT DO NOTHING",
                   {B(LobbyIdKey(owner)), B(LobbyIdKey(other))});
  }
  bool RemoveFriend(std::string_view owner, std::string_view other) override {
    return Changed("DELETE FROM friends WHERE owner = $1 AND other = $2", {B(LobbyIdKey(owner)), B(LobbyIdKey(other))});
  }
  std::vector<std::string> Friends(std::string_view owner) override {
    // The list stores folded keys, so the join fetches each ID as its account spells it.
    Result r(Exec("SELECT a.id FROM friends f JOIN accounts a ON a.key = f.other WHERE f.owner = $1 ORDER BY f.other",
                  {B(LobbyIdKey(owner))}));
    std::vector<std::string> out;
    for (int i = 0; i < r.rows(); ++i) out.push_back(r.Bytes(i, 0));
    return out;
  }

  std::optional<uint32_t> AddMemo(std::string_view recipient, std::string_view sender, std::string_view date,
                                  std::string_view text) override {
    // Selecting the recipient from accounts means an unknown one inserts no memo and returns no
    // row, which the caller sees as none.
    Result r(Exec("INSERT INTO memos (recipient, sender, date, body) SELECT key, $2, $3, $4 FROM accounts WHERE key = $1"
                  " RETURNING id",
                  {B(LobbyIdKey(recipient)), B(sender), B(date), B(text)}));
    if (r.rows() != 1) return std::nullopt;
    int64_t id = r.Int(0, 0);
    if (id <= 0 || id >= 0xFFFFFFFF) return std::nullopt;   // ids stay clear of the "none" value
    return static_cast<uint32_t>(id);
  }
  std::vector<LobbyStoredMemo> Memos(std::string_view recipient) override {
    Result r(Exec("SELECT id, sender, date, read FROM memos WHERE recipient = $1 ORDER BY id", {B(LobbyIdKey(recipient))}));
    std::vector<LobbyStoredMemo> out;
    // PostgreSQL writes a true boolean as "t" in text form.
    for (int i = 0; i < r.rows(); ++i)
      out.push_back({static_cast<uint32_t>(r.Int(i, 0)), r.Bytes(i, 1), r.Bytes(i, 2), r.Text(i, 3) == "t"});
    return out;
  }
  std::optional<std::string> ReadMemo(std::string_view recipient, uint32_t id) override {
    // Marking and fetching are one statement, so a memo is never returned without being marked. An
    // id belonging to another recipient matches nothing and stays unread.
    Result r(Exec("UPDATE memos SET read = TRUE WHERE id = $1 AND recipient = $2 RETURNING body", {I(id), B(LobbyIdKey(recipient))}));
    if (r.rows() != 1) return std::nullopt;
    return r.Bytes(0, 0);
  }
  bool DeleteMemo(std::string_view recipient, uint32_t id) override {
    return Changed("DELETE FROM memos WHERE id = $1 AND recipient = $2", {I(id), B(LobbyIdKey(recipient))});
  }

 private:
  PGresult* Exec(const char* sql, const std::vector<Param>& params) { return LobbyPgExec(c_, sql, params); }
  // True when at least one row was touched. PostgreSQL counts matched rows even if the new value
  // equals the old, so saving an unchanged profile still succeeds, while an unknown ID gives
  // false.
  bool Changed(const char* sql, const std::vector<Param>& params) {
    Result r(Exec(sql, params));
    return r.changed() >= 1;
  }

  PGconn* c_;
};

}  // namespace

// Replaces the record only while it still equals `before`. If two processes start from the same
// record, the second waits for the first to commit, then no longer matches and gets false. It
// opens no transaction, so a caller with several changes must wrap them in one.
bool LobbyPgChangeAvatar(PGconn* c, const LobbyAvatarChange& change) {
  Result r(LobbyPgExec(c, "UPDATE accounts SET avatar = $1, best_level = $2 WHERE key = $3 AND avatar = $4",
                       {B(change.after), I(LobbyBestLevel(change.after)), B(LobbyIdKey(change.id)), B(change.before)}));
  return r.changed() == 1;
}

std::unique_ptr<LobbyStore> LobbyOpenPostgresStore(const std::string& conninfo, std::string* error) {
  PGconn* c = PQconnectdb(conninfo.c_str());
  if (PQstatus(c) != CONNECTION_OK) {
    *error = std::string("postgresql: ") + PQerrorMessage(c);
    // PQconnectdb returns an object even when connecting fails, and it must still be freed. The
    // message is copied before this, since it belongs to that object.
    PQfinish(c);
    return nullptr;
  }
  auto store = std::make_unique<PostgresStore>(c);
  // On failure the store is destroyed on return, which closes the connection; the caller gets
  // null.
  if (!store->Migrate(error)) return nullptr;
  return store;
}
