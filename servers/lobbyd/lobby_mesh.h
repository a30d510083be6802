// What one lobbyd process tells the others serving from the same database, and
// hears from them: who is online where, who enters and leaves which lobby,
// chat lines, packets for a player online elsewhere, and the games listed.
// A process alone (an SQLite store, the tests) has nobody to tell.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "servers/lobbyd/lobby_store.h"

// One side of a barter as the shared table holds it: its partner, who
// proposed, whether the invitation was accepted, each side's offer (the
// offer's bytes, empty for none), the items the other side was last shown
// behind it (their bytes, empty for none) and its readiness.
struct LobbyMeshBarter {
  std::string partner;
  bool proposer = false, open = false;
  std::string offer, partnerOffer;
  bool ready = false, partnerReady = false;
  std::string shown, partnerShown;
};

struct LobbyMeshEvent {
  enum Kind : uint8_t {
    kEnter = 1,     // `account` (`userId`, `valueA`, `valueB`) entered lobby `key`
    kLeave,         // user `userId` left lobby `key`
    kLobbyLine,     // chat line `bytes` for the members of lobby `key`
    kToAccount,     // packet `bytes` for `account`, wherever it is online
    kGameListed,    // game `key` listed: `bytes` is its list entry
    kGameClosed,    // game `key` left the list
    kServerGone,    // process `server` ended: its players and games are gone
    // A player online on one process in a game another lists: `account`
    // entered game `key` (27), left it, or reported outcome `valueA` (41).
    kGameEntered,
    kGameLeft,
    kGameResult,
  };
  Kind kind = kEnter;
  uint32_t server = 0;   // the process the event comes from (kServerGone: the one gone)
  uint32_t key = 0;
  uint32_t userId = 0, valueA = 0, valueB = 0;
  std::string account;
  std::string bytes;
};

// The event's form on the wire between processes, and back (nothing when cut
// or of an unknown kind).
std::string LobbyMeshEncode(const LobbyMeshEvent& e);
std::optional<LobbyMeshEvent> LobbyMeshDecode(std::string_view text);

class LobbyMesh {
 public:
  virtual ~LobbyMesh() = default;
  // This process's number; 0 alone. Numbers the hub hands out (users, games,
  // lobbies) carry it in their top bits, so no two processes hand out the same.
  virtual uint32_t Server() const = 0;
  // Marks `account` online here; false when it is online on another process.
  virtual bool Claim(std::string_view account) = 0;
  virtual void Release(std::string_view account) = 0;
  // Where `account` is online on another process: the lobby's key, 0 in a
  // room or game; nothing when it is not online elsewhere.
  virtual std::optional<uint32_t> Elsewhere(std::string_view account) = 0;
  // Records the event where the others can read it and tells them.
  virtual void Publish(const LobbyMeshEvent& e) = 0;
  // The others' lobby members (kEnter) and games (kGameListed) as they stand.
  virtual std::vector<LobbyMeshEvent> Others() = 0;
  // The others' events that arrived, then kServerGone for each process found
  // dead (its presence and games cleared, the rest told).
  virtual std::vector<LobbyMeshEvent> Take() = 0;
  // A descriptor that becomes readable when events arrive; -1 for none.
  virtual int Socket() const = 0;

  // Barters whose sides may be online on different processes, held in a
  // shared table (a process alone keeps its barters in its sessions).
  // Begins one; false when either side is in a barter already.
  virtual bool BarterBegin(std::string_view, std::string_view) { return true; }
  virtual std::optional<LobbyMeshBarter> BarterOf(std::string_view) { return std::nullopt; }
  // Ends the barter of `account`; its partner, when it had one.
  virtual std::optional<std::string> BarterEnd(std::string_view) { return std::nullopt; }
  // The invitation accepted: both sides may offer.
  virtual void BarterOpen(std::string_view) {}
  // Sets the offer of `account` and the items its partner is shown behind
  // it (again when the shop changed them); both sides are no longer ready.
  virtual void BarterOffer(std::string_view, std::string_view, std::string_view) {}
  // Marks `account` ready; true when its partner is ready too, both then
  // no longer ready, as the swap is tried on the offers as they stand.
  virtual bool BarterReady(std::string_view) { return false; }
  // In one transaction: both offers and the items shown behind them are
  // still as `seen` (the barter of `account`) holds them, both avatars still
  // as `changes` found them; then they change and the offers are cleared.
  // False, with nothing changed, otherwise.
  virtual bool BarterSwap(std::string_view, const LobbyMeshBarter&, const std::vector<LobbyAvatarChange>&) { return false; }
};

// A process with no others.
class LobbyLoneMesh final : public LobbyMesh {
 public:
  uint32_t Server() const override { return 0; }
  bool Claim(std::string_view) override { return true; }
  void Release(std::string_view) override {}
  std::optional<uint32_t> Elsewhere(std::string_view) override { return std::nullopt; }
  void Publish(const LobbyMeshEvent&) override {}
  std::vector<LobbyMeshEvent> Others() override { return {}; }
  std::vector<LobbyMeshEvent> Take() override { return {}; }
  int Socket() const override { return -1; }
};

// Joins the processes on a PostgreSQL database whose store is already open
// (its tables made): registers this process, holding an advisory lock on its
// own connection for as long as it lives, so the others can tell when it dies.
std::unique_ptr<LobbyMesh> LobbyOpenPostgresMesh(const std::string& conninfo, std::string* error);
