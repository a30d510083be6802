// The internet game list without its window: the 768-byte game entry, the
// lobby requests the Join Game window sends, the lobby replies it handles
// (list entries, games opened and closed, the notice codes and the lobby
// counters that go into the session header), and the list itself with its
// game-type filter.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "multiplayer/room/room_records.h"
#include "platform/records/packed.h"

struct FEN_PACKED GameEntry {
  uint32_t id;          // given by the lobby server
  MapInfo map;
  uint8_t firstAddress[16];   // IPv4 socket address: family, port (network order), address, 8 zero bytes
  uint8_t secondAddress[16];
};
FEN_RECORD_SIZE(GameEntry, 768);

// Lobby requests and replies of the game list.
enum GameListLobbyType : uint32_t {
  kGameListAskRankA = 69, kGameListAskRankB = 61, kGameListAskCounters = 99, kGameListAsk = 29,
  kGameListEnter = 27, kGameListEntry = 30, kGameListOpened = 39, kGameListClosed = 38, kGameListNotice = 28,
  kGameListCountersA = 62, kGameListCountersB = 70, kGameListCountersC = 100,
};

std::string GameListRequestRankA(std::string_view ownId);  // 69
std::string GameListRequestRankB(std::string_view ownId);  // 61
std::string GameListRequestCounters();                     // 99
std::string GameListRequestEntry(int32_t index);           // 29
std::string GameListRequestEnter(uint32_t gameId);         // 27

// A game as replies 30 and 39 carry it.
struct GameListing {
  std::string name;  // within its 128-byte field
  int32_t index = 0; // 30: negative when the list is complete
  GameEntry entry{};
};
// Reads the game of a reply 30 or 39; none when the packet is too short.
std::optional<GameListing> GameListingRead(std::span<const uint8_t> packet);

// What a lobby reply asks of the window.
struct GameListReply {
  enum Kind {
    kPassOn,     // not the list's: the lobby window handles it
    kListed,     // 30 or 39: `listing` (30 with a negative index adds nothing)
    kClosed,     // 38: the game `id` has gone
    kNotice,     // 28: menu text `text`, with OK
    kCounters,   // 62, 70, 100: copied into the session header
    kIgnored,    // handled, nothing to do (28 with another code, a short packet)
  } kind = kPassOn;
  std::optional<GameListing> listing;
  bool entryReply = false;  // 30 (asks for the next index), not 39
  uint32_t id = 0;
  uint32_t text = 0;
};
// Reads one whole lobby packet; the lobby counters go into `header`.
GameListReply GameListReplyRead(std::span<const uint8_t> packet, PlayerRecord& header);

// The listed games and the filter: 0 every type, k + 1 game type k only.
class GameList {
 public:
  // Adds the game unless the filter leaves it out; true when added.
  bool Add(const GameListing& listing);
  // Removes the game with that id; its place in the list, -1 when it was not
  // listed.
  int32_t Remove(uint32_t id);
  void Clear() { games_.clear(); }
  size_t Count() const { return games_.size(); }
  const GameListing& At(size_t i) const { return games_[i]; }
  uint32_t filter = 0;

 private:
  std::vector<GameListing> games_;
};

// Whether the player's lobby counters let him join a game of `type`: type 2
// needs the first two of one set to reach 10, type 4 those of the other.
bool GameListCountersAllow(uint32_t type, const PlayerRecord& header);

// Fixed text fields of records from outside, read within their size.
template <size_t N>
std::string ListFieldText(const char (&field)[N]) {
  size_t n = 0;
  while (n < N && field[n] != 0) ++n;
  return std::string(field, n);
}
