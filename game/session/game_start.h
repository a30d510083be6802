// Game start: the room's choices turned into the state of a running game
// (display mode, the eight player slots, resources, alliances, start units,
// clocks), and the view span the renderer and the sounds use.
#pragma once

#include <cstdint>

inline constexpr int32_t kPlayerSlots = 8;

// Who left or was cut off, by player (1 left after tick 1800, 2 left before,
// 4 cut off); cleared at game start, set by the leave and drop commands.
extern uint8_t gPlayerLeaveResult[kPlayerSlots];
// Slots whose type is neither none nor computer; the commands count it down.
extern uint32_t gHumanCount;
// The time the game started (milliseconds), for the result screen.
extern uint32_t gGameStartTime;

// Resource A of every slot by the room's starting-resources choice 1-7.
inline constexpr uint32_t kStartResources[8] = {0, 400, 500, 1000, 700, 500, 700, 1500};

// The local player's slot in the room the game comes from (0 without one).
int32_t RoomLocalSlot();

// Before the map loads: the avatar block backed up, the local slot and its
// tribe from the room, and the display set to 800 x 600 at 16 bits.
void GameScreenSetup();
// After the map loaded: the slots, resources, masks, start units and clocks
// of a network game (`network`) or of a game set up in the room as a local
// one; they differ only in the start units of observers.
void GamePlayerSetup(bool network);
