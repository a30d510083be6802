// The game types of a game started from the room: the set-up that adapts the
// loaded map to the type (its own units and scenario state cleared, teams
// formed, observers and computer players allied, computer players named,
// the base relay of type 8 set up).
#pragma once

#include <cstdint>

inline constexpr uint32_t GAME_TYPE_FORCES = 5;  // the map's own forces and rules
inline constexpr uint32_t GAME_TYPE_RELAY = 8;   // teams share one base, passed on in turn
// The bonus tables the set-up clears: the first 14 of the 18.
inline constexpr int GAME_TYPE_CLEARED_BONUS_TABLES = 14;
// The menu text of a computer player's name, "%s %d" with its number.
inline constexpr uint32_t COMPUTER_NAME_TEXT = 181;

// Run once by the game start after the player slots are filled.
void GameTypeSetup(uint32_t type);
// The session's entries for the set-up and the relay's step.
void GameTypesInstall();
