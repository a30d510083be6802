// What a started game's players reported, and what of it the rankings keep.
// The server never sees the room: a joiner's own "entering game" request is
// its only word that it sat there. So a joiner's win or draw counts only when
// the host named it from the game (asked for its statistics), or when the
// host reported the same outcome; a loss, reported or earned by leaving, is
// the player's word against itself and always counts.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

struct LobbyPlayedGame {
  std::string host;
  std::set<std::string> players;   // the host and the accounts that entered, as the game started
  std::set<std::string> named;     // joiners the host asked about from the game
  uint32_t places = 8;             // the players the map takes
  std::map<std::string, uint32_t> claims;   // the outcome each reported: 0 win, 1 loss, 2 draw
  std::set<std::string> leftSilent;         // left without a report once the game could be decided
};

// The outcome to store for each account (0 win, 1 loss, 2 draw):
// - a game of fewer than two accounts ranks nobody;
// - a joiner the host did not name has only its loss counted, unless it
//   reported the host's own outcome (allies win together, a drawn game is
//   drawn for all) and no more accounts entered the game than the map takes;
// - a player who left without a report counts a loss, unless every player's
//   report is a draw (or there is none): a game that ends before it can be
//   decided, or is won with nobody leaving, is a draw for all who stay;
// - a win is kept only beside another player's loss: the game turns a win
//   into a draw unless some player left after its first 1800 ticks, and such
//   a player reports a loss or reports nothing.
std::map<std::string, uint32_t> LobbyGameResults(const LobbyPlayedGame& g);
