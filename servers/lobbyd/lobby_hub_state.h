// What the hub keeps of each connection, lobby and listed game; shared by the
// hub's source files only.
#pragma once

#include <array>
#include <chrono>

#include "platform/cp949/cp949.h"
#include "servers/lobbyd/lobby_game_results.h"
#include "servers/lobbyd/lobby_hub.h"
#include "servers/lobbyd/lobby_shop.h"

// A fixed text of the server's chat lines, written here in UTF-8, as the game
// shows it: in its code page.
inline std::string GameText(std::string_view utf8) { return plat::cp949::FromUtf8(utf8); }

// Requests a second per connection, refilled continuously.
class LobbyTokenBucket {
 public:
  bool Take(double perSecond, std::chrono::steady_clock::time_point now) {
    double burst = perSecond * 2;
    if (last_.time_since_epoch().count() == 0) tokens_ = burst;
    tokens_ = std::min(burst, tokens_ + std::chrono::duration<double>(now - last_).count() * perSecond);
    last_ = now;
    if (tokens_ < 1) return false;
    tokens_ -= 1;
    return true;
  }

 private:
  double tokens_ = 0;
  std::chrono::steady_clock::time_point last_{};
};

struct LobbyHub::Session {
  uint64_t id = 0;
  LobbyLink* link = nullptr;
  std::string waiting;        // received bytes not yet taken
  size_t offset = 0;          // stream offset of waiting[0], for log lines
  bool busy = false;          // a request's slow work is running
  bool pumping = false;       // its requests are being taken (the record must stay)
  bool closing = false;
  bool greeted = false;       // notice sent
  bool versionAccepted = false;
  bool watchingGames = false; // a game list is open
  Place place = Place::kLogin;
  std::string account;        // logged-in ID, empty before
  std::string country;        // as the game names it (31)
  uint32_t userId = 0;
  uint32_t valueA = 0, valueB = 0;   // wins and losses, shown in the user list
  uint32_t lobbyKey = 0;      // the lobby it belongs to while logged in
  uint32_t nextLobby = 0;     // the lobby its next lobby window enters (after 5 or 8)
  uint32_t gameId = 0;        // the listed game it hosts or joined
  uint64_t barter = 0;        // the other side of its barter or proposal
  bool barterProposer = false;
  bool barterOpen = false;    // the invitation was accepted
  bool barterReady = false;   // "ok" on the offers as they stand
  LobbyBarterOffer offer;
  std::array<int32_t, 4> offerShown{-1, -1, -1, -1};   // the items the partner was shown behind the offer's slots
  std::array<LobbyTokenBucket, 137> buckets;   // by request type; higher types share the first
  LobbyTokenBucket chatBucket;
};

struct LobbyHub::Lobby {
  uint32_t key = 0;
  std::string name;
  std::string passwordHash;   // empty: open to all
  std::vector<uint64_t> members;   // sessions, in order of entry
  std::string creator;             // the account that made it (none for the first)
  std::chrono::steady_clock::time_point emptySince;   // made or last left
};

struct LobbyHub::Game {
  uint32_t id = 0;
  uint64_t host = 0;
  std::string hostAccount;
  std::string name;
  LobbyAddressRecord first{}, second{};
  std::string mapInfo;
  bool started = false;
  // The host and the accounts that entered (27), less those that left before
  // the start; the joiners the host asked about; from the start the players
  // whose outcome is still awaited, the outcome each reported (41) and
  // those that left without one. The game settles when none is awaited or
  // its time is up.
  LobbyPlayedGame played;
  std::set<std::string> awaited;
  std::chrono::steady_clock::time_point startedAt;
};

// Reads the fixed record of request `type` from packet `p` of session `s`,
// closing the connection when the request is shorter than its record.
#define LOBBY_LOAD(Type, name)                                          \
  Type name;                                                            \
  if (!LobbyPacketLoad(p, name)) return Fail(s, s.offset - p.size(), "request " + std::to_string(type) + " too short")
