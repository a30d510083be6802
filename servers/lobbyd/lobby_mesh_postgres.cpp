// lobbyd processes sharing one PostgreSQL database. Each registers a number in
// lobby_servers and holds an advisory lock on it through a connection of its
// own, which also listens for the others' notifications. A process that can
// take another's lock knows it died: it clears the dead one's presence and
// games and tells the rest. Statements go through a second connection, so the
// listening one's descriptor turns readable exactly when notifications come.
#include <chrono>

#include "multiplayer/net/lobby_messages.h"
#include "servers/lobbyd/lobby_mesh.h"
#include "servers/lobbyd/lobby_names.h"
#include "servers/lobbyd/lobby_postgres.h"

namespace {

// The processes must agree on this number and on the channel's name, or they neither see each
// other's locks nor hear each other.
constexpr int kMeshLockClass = 7341;                  // advisory locks (7341, process number)
constexpr auto kSweepEvery = std::chrono::milliseconds(500);
// Must stay a plain lower-case identifier: LISTEN gets it unquoted, which PostgreSQL folds to
// lower case, while pg_notify takes it exactly as written.
const char kMeshChannel[] = "lobbyd_mesh";

class PostgresMesh final : public LobbyMesh {
 public:
  // Takes over both connections; the destructor closes them.
  PostgresMesh(PGconn* listen, PGconn* query) : listen_(listen), query_(query) {}
  ~PostgresMesh() override {
    // Still 0 when Join never drew a number, and then there is nothing to clear.
    if (server_) {
      // A process that stops in order clears what it held itself.
      Clear(server_);
    }
    PQfinish(query_);
    // Ending this session gives up the advisory lock. It comes after Clear, so by the time the
    // lock is free the number is normally gone and no other process has to clean up.
    PQfinish(listen_);
  }

  bool Join(std::string* error) {
    // The number is locked before the others can see it, or one of them
    // could take it for a dead process's.
    LobbyPgResult begin(PQexec(listen_, "BEGIN"));
    // Inside the transaction the new row stays invisible to the other processes' sweeps until the
    // COMMIT below.
    LobbyPgResult no(LobbyPgExec(listen_, "INSERT INTO lobby_servers DEFAULT VALUES RETURNING no", {}));
    if (no.rows() != 1) return Failed(listen_, "registering this process", error);
    server_ = static_cast<uint32_t>(no.Int(0, 0));
    // A session lock, not a transaction lock: it outlasts the COMMIT and is held until listen_
    // closes, however the process ends.
    LobbyPgResult lock(LobbyPgExec(listen_, "SELECT pg_advisory_lock($1, $2)", {LobbyPgInt(kMeshLockClass), LobbyPgInt(server_)}));
    LobbyPgResult commit(PQexec(listen_, "COMMIT"));
    if (!lock.ok() || !commit.ok()) return Failed(listen_, "locking this process's number", error);
    // Listening begins before the caller gets the mesh and can ask for Others(), so a change made
    // in between arrives as an event instead of being missed.
    LobbyPgResult listen(PQexec(listen_, (std::string("LISTEN ") + kMeshChannel).c_str()));
    if (!listen.ok()) return Failed(listen_, "listening", error);
    // Clears what processes that died earlier left behind, before this one reads the tables; the
    // events it finds wait in gone_ for the first Take.
    Sweep();
    return true;
  }

  uint32_t Server() const override { return server_; }

  bool Claim(std::string_view account) override {
    // The key is the folded form of the ID, so spellings that differ only in ASCII case claim the
    // same row. When a row is there already the insert changes nothing, and the count is 0 instead
    // of 1.
    LobbyPgResult r(LobbyPgExec(query_, "INSERT INTO presence (key, server, id) VALUES ($1, $2, $3) ON CONFLICT DO NOTHING",
                                {LobbyPgBytes(LobbyIdKey(account)), LobbyPgInt(server_), LobbyPgBytes(account)}));
    return r.changed() == 1;
  }

  void Release(std::string_view account) override {
    // Limited to this process's number, so a release cannot remove a claim that another process
    // holds.
    LobbyPgResult r(LobbyPgExec(query_, "DELETE FROM presence WHERE key = $1 AND server = $2",
                                {LobbyPgBytes(LobbyIdKey(account)), LobbyPgInt(server_)}));
  }

  std::optional<uint32_t> Elsewhere(std::string_view account) override {
    LobbyPgResult r(LobbyPgExec(query_, "SELECT lobby_key FROM presence WHERE key = $1 AND server <> $2",
                                {LobbyPgBytes(LobbyIdKey(account)), LobbyPgInt(server_)}));
    if (r.rows() != 1) return std::nullopt;
    return static_cast<uint32_t>(r.Int(0, 0));
  }

  void Publish(const LobbyMeshEvent& event) override {
    LobbyMeshEvent e = event;
    // Stamped here, so whatever the caller left in `server` does not matter.
    e.server = server_;
    LobbyPgParam me = LobbyPgInt(server_);
    // Lines and packets change no table: the notification alone, one statement.
    if (e.kind == LobbyMeshEvent::kLobbyLine || e.kind == LobbyMeshEvent::kToAccount) return Notify(e);
    // PostgreSQL delivers a notification only when its transaction commits, so a process that
    // hears the event finds the tables already changed. If the transaction fails, nothing is sent.
    LobbyPgResult begin(PQexec(query_, "BEGIN"));
    switch (e.kind) {
      case LobbyMeshEvent::kEnter: {
        // An update only: the row must have been made by Claim before.
        LobbyPgResult r(LobbyPgExec(query_,
                                    "UPDATE presence SET lobby_key = $3, user_id = $4, value_a = $5, value_b = $6"
                                    " WHERE key = $1 AND server = $2",
                                    {LobbyPgBytes(LobbyIdKey(e.account)), me, LobbyPgInt(e.key), LobbyPgInt(e.userId),
                                     LobbyPgInt(e.valueA), LobbyPgInt(e.valueB)}));
        break;
      }
      case LobbyMeshEvent::kLeave: {
        // Only the lobby is cleared. The row stays, so the account still counts as online here
        // until Release.
        LobbyPgResult r(LobbyPgExec(query_, "UPDATE presence SET lobby_key = 0 WHERE server = $1 AND user_id = $2",
                                    {me, LobbyPgInt(e.userId)}));
        break;
      }
      case LobbyMeshEvent::kGameListed: {
        // Listing a game again replaces its entry, so the same event serves for changes.
        LobbyPgResult r(LobbyPgExec(query_,
                                    "INSERT INTO listed_games (id, server, entry) VALUES ($1, $2, $3)"
                                    " ON CONFLICT (id) DO UPDATE SET server = $2, entry = $3",
                                    {LobbyPgInt(e.key), me, LobbyPgBytes(e.bytes)}));
        break;
      }
      case LobbyMeshEvent::kGameClosed: {
        LobbyPgResult r(LobbyPgExec(query_, "DELETE FROM listed_games WHERE id = $1 AND server = $2", {LobbyPgInt(e.key), me}));
        break;
      }
      // The other kinds are kept in no table; they are only told.
      default:
        break;
    }
    Notify(e);
    LobbyPgResult commit(PQexec(query_, "COMMIT"));
  }

  std::vector<LobbyMeshEvent> Others() override {
    std::vector<LobbyMeshEvent> out;
    // Accounts online but in no lobby have key 0 and are left out. The `id` column gives the
    // account as it was claimed, not its folded key.
    LobbyPgResult members(LobbyPgExec(query_,
                                      "SELECT server, lobby_key, user_id, value_a, value_b, id FROM presence"
                                      " WHERE server <> $1 AND lobby_key <> 0 ORDER BY server, user_id",
                                      {LobbyPgInt(server_)}));
    for (int i = 0; i < members.rows(); ++i) {
      LobbyMeshEvent e;
      e.kind = LobbyMeshEvent::kEnter;
      e.server = static_cast<uint32_t>(members.Int(i, 0));
      e.key = static_cast<uint32_t>(members.Int(i, 1));
      e.userId = static_cast<uint32_t>(members.Int(i, 2));
      e.valueA = static_cast<uint32_t>(members.Int(i, 3));
      e.valueB = static_cast<uint32_t>(members.Int(i, 4));
      e.account = members.Bytes(i, 5);
      out.push_back(std::move(e));
    }
    LobbyPgResult games(LobbyPgExec(query_, "SELECT id, server, entry FROM listed_games WHERE server <> $1 ORDER BY id",
                                    {LobbyPgInt(server_)}));
    for (int i = 0; i < games.rows(); ++i) {
      LobbyMeshEvent e;
      e.kind = LobbyMeshEvent::kGameListed;
      e.key = static_cast<uint32_t>(games.Int(i, 0));
      e.server = static_cast<uint32_t>(games.Int(i, 1));
      e.bytes = games.Bytes(i, 2);
      out.push_back(std::move(e));
    }
    return out;
  }

  std::vector<LobbyMeshEvent> Take() override {
    // Only the sweep in Join can have left events here, as each Take empties the list before it
    // returns.
    std::vector<LobbyMeshEvent> out = std::move(gone_);
    gone_.clear();
    // Reads what has arrived without waiting; PQnotifies below only hands out what this has
    // buffered.
    PQconsumeInput(listen_);
    // The process ID of query_, not of listen_, since Notify sends through query_.
    int self = PQbackendPID(query_);
    while (PGnotify* n = PQnotifies(listen_)) {
      // This process's own statements come back too; the hub already acted on them.
      if (n->be_pid != self)
        if (std::optional<LobbyMeshEvent> e = LobbyMeshDecode(n->extra)) out.push_back(std::move(*e));
      // libpq allocates each notification and leaves it to the caller to free.
      PQfreemem(n);
    }
    auto now = std::chrono::steady_clock::now();
    // However often Take is called, sweeps stay at least 500 ms apart. After one at 0 ms, calls at
    // 200 and 400 ms skip it and one at 600 ms sweeps; the next can come from 1100 ms on. With no
    // calls to Take there are no sweeps.
    if (now - lastSweep_ >= kSweepEvery) Sweep();
    // Put behind the arrivals just read, so what a process sent before it died is not handed out
    // after the kServerGone found by this sweep.
    for (LobbyMeshEvent& e : gone_) out.push_back(std::move(e));
    gone_.clear();
    return out;
  }

  int Socket() const override { return PQsocket(listen_); }

  bool BarterBegin(std::string_view proposer, std::string_view partner) override {
    // Both rows or neither: a side already in a barter stops it.
    LobbyPgResult begin(PQexec(query_, "BEGIN"));
    // `key` holds the folded ID and `partner` the other side's ID as given. Each side has a row of
    // its own, and the other methods find the second row through `partner`.
    LobbyPgResult r(LobbyPgExec(query_,
                                "INSERT INTO barters (key, partner, proposer) VALUES ($1, $3, TRUE), ($2, $4, FALSE) ON CONFLICT DO NOTHING",
                                {LobbyPgBytes(LobbyIdKey(proposer)), LobbyPgBytes(LobbyIdKey(partner)), LobbyPgBytes(partner),
                                 LobbyPgBytes(proposer)}));
    // With one side free and the other in a barter the count is 1, and the rollback takes the
    // single row back. An account proposing to itself also gets 1, as both rows have the same key.
    bool made = r.changed() == 2;
    LobbyPgResult end(PQexec(query_, made ? "COMMIT" : "ROLLBACK"));
    return made && end.ok();
  }

  std::optional<LobbyMeshBarter> BarterOf(std::string_view account) override {
    // Joins the account's row with its partner's; when either is missing there is no result row
    // and the answer is nothing.
    LobbyPgResult r(LobbyPgExec(query_,
                                "SELECT mine.partner, mine.proposer, mine.open, mine.offer, theirs.offer, mine.ready, theirs.ready,"
                                " mine.shown, theirs.shown"
                                " FROM barters mine JOIN barters theirs ON theirs.key = $2 WHERE mine.key = $1",
                                {LobbyPgBytes(LobbyIdKey(account)), LobbyPgBytes(LobbyIdKey(PartnerOf(account)))}));
    if (r.rows() != 1) return std::nullopt;
    // The columns are selected in the order of the fields of LobbyMeshBarter, which this fills by
    // position; change both together. Booleans arrive as the text "t" or "f".
    return LobbyMeshBarter{r.Bytes(0, 0),         r.Text(0, 1) == "t", r.Text(0, 2) == "t", r.Bytes(0, 3), r.Bytes(0, 4),
                           r.Text(0, 5) == "t", r.Text(0, 6) == "t", r.Bytes(0, 7),       r.Bytes(0, 8)};
  }

  std::optional<std::string> BarterEnd(std::string_view account) override {
    // Read before the delete, as the name stands only in the row about to go.
    std::string partner = PartnerOf(account);
    LobbyPgResult r(LobbyPgExec(query_, "DELETE FROM barters WHERE key IN ($1, $2)",
                                {LobbyPgBytes(LobbyIdKey(account)), LobbyPgBytes(LobbyIdKey(partner))}));
    if (r.changed() == 0) return std::nullopt;
    return partner;
  }

  void BarterOpen(std::string_view account) override {
    LobbyPgResult r(LobbyPgExec(query_, "UPDATE barters SET open = TRUE WHERE key IN ($1, $2)",
                                {LobbyPgBytes(LobbyIdKey(account)), LobbyPgBytes(LobbyIdKey(PartnerOf(account)))}));
  }

  void BarterOffer(std::string_view account, std::string_view offer, std::string_view shown) override {
    // Both rows lose their readiness, but the CASE changes offer and items only in the row of
    // `account`. A side that was ready for the old offer must therefore say so again.
    LobbyPgResult r(LobbyPgExec(query_,
                                "UPDATE barters SET ready = FALSE, offer = CASE WHEN key = $1 THEN $3 ELSE offer END,"
                                " shown = CASE WHEN key = $1 THEN $4 ELSE shown END WHERE key IN ($1, $2)",
                                {LobbyPgBytes(LobbyIdKey(account)), LobbyPgBytes(LobbyIdKey(PartnerOf(account))),
                                 LobbyPgBytes(offer), LobbyPgBytes(shown)}));
  }

  bool BarterReady(std::string_view account) override {
    // Both rows locked first: of two sides readying at once on two processes,
    // exactly one sees the other ready and clears both.
    LobbyPgParam mine = LobbyPgBytes(LobbyIdKey(account)), theirs = LobbyPgBytes(LobbyIdKey(PartnerOf(account)));
    LobbyPgResult begin(PQexec(query_, "BEGIN"));
    // The later of two processes waits here until the first commits. At PostgreSQL's default
    // isolation its next statements then see the first side's readiness.
    LobbyPgResult lock(LobbyPgExec(query_, "SELECT 1 FROM barters WHERE key IN ($1, $2) FOR UPDATE", {mine, theirs}));
    LobbyPgResult r(LobbyPgExec(query_, "UPDATE barters SET ready = TRUE WHERE key = $1", {mine}));
    // When A readies first the count is 1, no row changes and A gets false. When B follows the
    // count is 2, both rows are cleared and B gets true, so only B's process goes on to the swap.
    LobbyPgResult both(LobbyPgExec(query_,
                                   "UPDATE barters SET ready = FALSE WHERE key IN ($1, $2)"
                                   " AND (SELECT COUNT(*) FROM barters WHERE key IN ($1, $2) AND ready) = 2",
                                   {mine, theirs}));
    bool swap = both.changed() == 2;
    LobbyPgResult commit(PQexec(query_, "COMMIT"));
    return swap && commit.ok();
  }

  // `seen` must come from BarterOf for the same account, since its own and partner fields are
  // matched to the two rows by side.
  bool BarterSwap(std::string_view account, const LobbyMeshBarter& seen, const std::vector<LobbyAvatarChange>& changes) override {
    LobbyPgParam mine = LobbyPgBytes(LobbyIdKey(account)), theirs = LobbyPgBytes(LobbyIdKey(PartnerOf(account)));
    LobbyPgResult begin(PQexec(query_, "BEGIN"));
    // A row comes back only if its offer and shown items are both unchanged, so one altered side
    // leaves 1 row and stops the swap. FOR UPDATE keeps the matched rows from changing until the
    // transaction ends.
    LobbyPgResult held(LobbyPgExec(query_,
                                   "SELECT 1 FROM barters WHERE (key = $1 AND offer = $3 AND shown = $5)"
                                   " OR (key = $2 AND offer = $4 AND shown = $6) FOR UPDATE",
                                   {mine, theirs, LobbyPgBytes(seen.offer), LobbyPgBytes(seen.partnerOffer),
                                    LobbyPgBytes(seen.shown), LobbyPgBytes(seen.partnerShown)}));
    bool ok = held.rows() == 2;
    // After the first failure no further change is tried, and the ROLLBACK undoes those already
    // made.
    for (const LobbyAvatarChange& c : changes) ok = ok && LobbyPgChangeAvatar(query_, c);
    if (ok) {
      // The rows themselves stay, with `open` untouched, so the two can go on to another offer
      // until BarterEnd.
      LobbyPgResult r(LobbyPgExec(query_, "UPDATE barters SET offer = '', shown = '', ready = FALSE WHERE key IN ($1, $2)",
                                  {mine, theirs}));
      ok = r.changed() == 2;
    }
    LobbyPgResult end(PQexec(query_, ok ? "COMMIT" : "ROLLBACK"));
    return ok && end.ok();
  }

 private:
  // The partner recorded in the barter row of `account`; empty for none.
  std::string PartnerOf(std::string_view account) {
    LobbyPgResult r(LobbyPgExec(query_, "SELECT partner FROM barters WHERE key = $1", {LobbyPgBytes(LobbyIdKey(account))}));
    return r.rows() == 1 ? r.Bytes(0, 0) : std::string();
  }

  // Returns false in every case, so a caller can report and return in one step. `error` must point
  // to a string.
  static bool Failed(PGconn* c, const char* what, std::string* error) {
    *error = std::string("postgresql: ") + what + ": " + PQerrorMessage(c);
    return false;
  }

  void Notify(const LobbyMeshEvent& e) {
    // Goes through query_, so within a transaction it waits for the commit. PostgreSQL by default
    // takes payloads under 8000 bytes: the fixed fields pack to 32 bytes and hexadecimal doubles
    // everything, which leaves 3967 bytes for account and bytes together.
    LobbyPgResult r(LobbyPgExec(query_, "SELECT pg_notify($1, $2)", {LobbyPgText(kMeshChannel), LobbyPgText(LobbyMeshEncode(e))}));
  }

  // Every registered process whose lock can be taken has died: what it held
  // goes, once, by whichever process removes its number first.
  void Sweep() {
    lastSweep_ = std::chrono::steady_clock::now();
    LobbyPgResult others(LobbyPgExec(query_, "SELECT no FROM lobby_servers WHERE no <> $1", {LobbyPgInt(server_)}));
    for (int i = 0; i < others.rows(); ++i) {
      uint32_t no = static_cast<uint32_t>(others.Int(i, 0));
      // Does not wait: a live process still holds its lock and the answer is "f". The server frees
      // the lock of a dead one when its connection ends.
      LobbyPgResult lock(LobbyPgExec(query_, "SELECT pg_try_advisory_lock($1, $2)", {LobbyPgInt(kMeshLockClass), LobbyPgInt(no)}));
      if (lock.rows() != 1 || lock.Text(0, 0) != "t") continue;
      // False when another process removed the number after it was listed above; that process has
      // told the rest, so nothing is added here.
      if (Clear(no)) {
        LobbyMeshEvent e;
        e.kind = LobbyMeshEvent::kServerGone;
        e.server = no;
        // Take drops this process's own notifications, so the hub here hears of it only through
        // gone_.
        gone_.push_back(e);
      }
      // The lock belongs to the session of query_ and would otherwise be kept after the sweep. It
      // is given back only once Clear has ended its transaction.
      LobbyPgResult unlock(LobbyPgExec(query_, "SELECT pg_advisory_unlock($1, $2)", {LobbyPgInt(kMeshLockClass), LobbyPgInt(no)}));
    }
  }

  // Removes process `no` with its presence and games and tells the others;
  // false when another process did so first.
  bool Clear(uint32_t no) {
    LobbyPgResult begin(PQexec(query_, "BEGIN"));
    // This delete decides who cleans up: of two processes trying at once, the second waits for the
    // first to commit, then removes 0 rows and leaves the rest alone.
    LobbyPgResult gone(LobbyPgExec(query_, "DELETE FROM lobby_servers WHERE no = $1", {LobbyPgInt(no)}));
    bool mine = gone.changed() == 1;
    if (mine) {
      // A barter with a side on the dead process ends on both sides.
      LobbyPgResult sides(LobbyPgExec(query_, "SELECT partner FROM barters WHERE key IN (SELECT key FROM presence WHERE server = $1)",
                                      {LobbyPgInt(no)}));
      for (int i = 0; i < sides.rows(); ++i) {
        // The partner left on a live process is told its partner is gone.
        LobbyMeshEvent ended;
        ended.kind = LobbyMeshEvent::kToAccount;
        ended.account = sides.Bytes(i, 0);
        ended.bytes = LobbyBuildValue(kLobbyBarterEnded, 3);
        // The partner may be online on a live process, and the delete after the loop finds only
        // rows of accounts on the dead one.
        LobbyPgResult(LobbyPgExec(query_, "DELETE FROM barters WHERE key = $1", {LobbyPgBytes(LobbyIdKey(ended.account))}));
        Notify(ended);
        // The partner may be online here, where the notification just sent is ignored.
        gone_.push_back(std::move(ended));
      }
      LobbyPgResult b(LobbyPgExec(query_, "DELETE FROM barters WHERE key IN (SELECT key FROM presence WHERE server = $1)",
                                  {LobbyPgInt(no)}));
      LobbyPgResult p(LobbyPgExec(query_, "DELETE FROM presence WHERE server = $1", {LobbyPgInt(no)}));
      LobbyPgResult g(LobbyPgExec(query_, "DELETE FROM listed_games WHERE server = $1", {LobbyPgInt(no)}));
      LobbyMeshEvent e;
      e.kind = LobbyMeshEvent::kServerGone;
      e.server = no;
      Notify(e);
    }
    LobbyPgResult commit(PQexec(query_, "COMMIT"));
    return mine;
  }

  PGconn* listen_;
  PGconn* query_;
  // 0 until Join has drawn a number.
  uint32_t server_ = 0;
  std::chrono::steady_clock::time_point lastSweep_{};
  // Events this process found out itself while sweeping, kept for Take to hand out.
  std::vector<LobbyMeshEvent> gone_;
};

PGconn* MeshConnect(const std::string& conninfo, std::string* error) {
  PGconn* c = PQconnectdb(conninfo.c_str());
  if (PQstatus(c) == CONNECTION_OK) return c;
  *error = std::string("postgresql: ") + PQerrorMessage(c);
  // A failed PQconnectdb still returns an object that must be freed, and only after its message
  // has been copied.
  PQfinish(c);
  return nullptr;
}

}  // namespace

std::unique_ptr<LobbyMesh> LobbyOpenPostgresMesh(const std::string& conninfo, std::string* error) {
  PGconn* listen = MeshConnect(conninfo, error);
  if (!listen) return nullptr;
  PGconn* query = MeshConnect(conninfo, error);
  if (!query) {
    PQfinish(listen);
    return nullptr;
  }
  // From here the mesh owns both connections, so a failed Join closes them through the destructor;
  // before this, each failure has to close what was opened.
  auto mesh = std::make_unique<PostgresMesh>(listen, query);
  if (!mesh->Join(error)) return nullptr;
  return mesh;
}
