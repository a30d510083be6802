/*
 * Holds the local player's record, zeroed at start, and a constant table of game type rules looked
 * up by type number.
 */
#include "multiplayer/room/room_records.h"

#include <array>

PlayerRecord gSessionHeader{};

namespace {

// Sets bit m for each mode m, so Modes({1, 3, 6}) gives 2 + 8 + 64 = 74. A mode must stay below 8
// to fit the byte.
constexpr uint8_t Modes(std::initializer_list<int> modes) {
  uint8_t bits = 0;
  for (int m : modes) bits = static_cast<uint8_t>(bits | 1u << m);
  return bits;
}

using G = RoomGroupRule;
using S = RoomStartRule;
constexpr std::array<RoomGameType, ROOM_GAME_TYPES> kGameTypes = {{
    {G::kTwoHalves, S::kEachGroupFilled, true, false, false, 0, 0},
    {G::kOneGroup, S::kTwoPlayers, true, false, false, 0, 0},
    {G::kOneGroup, S::kTwoPlayers, false, false, false, Modes({1, 3, 6}), 1},
    {G::kOneGroup, S::kTwoPlayers, true, true, false, Modes({1, 3, 6}), 0},
    {G::kOneGroup, S::kTwoPlayers, false, true, false, Modes({1, 3, 6}), 2},
    {G::kMapForces, S::kNone, true, false, false, 0, 0},
    {G::kMapPlusObservers, S::kTwoPlayersOneHuman, true, false, false, 0, 0},
    {G::kMapPlusObservers, S::kTwoPlayersOneHuman, true, true, false, Modes({1, 3, 6}), 0},
    {G::kTwoHalves, S::kEachGroupFilled, false, false, true, Modes({3, 6}), 0},
}};

}  // namespace

// A type of 9 or more gets row 0, so the index stays inside the table.
const RoomGameType& RoomGameTypeOf(uint32_t type) { return kGameTypes[type < ROOM_GAME_TYPES ? type : 0]; }
