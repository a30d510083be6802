// The game screen as tests drive it: a game-thread program that boots the
// game and starts the two-player map as a local game (the local player in
// slot 0 against an idle second player), then runs the game loop with a
// script that queues input at fixed ticks, notes the shared checksum of every
// tick and looks at drawn frames.
#pragma once

#include <cstdint>
#include <vector>

struct GameScreenScript {
  // The game ends after this tick (0: it runs until the player leaves it).
  uint32_t lastTick = 0;
  // Before the input step of a pass whose next tick is `tick`: the script's
  // input for that tick.
  void (*input)(uint32_t tick) = nullptr;
  // After a frame was drawn, with the tick it shows.
  void (*frame)(uint32_t tick) = nullptr;
  // The local player's tribe (0-3); the second player's is the next one.
  uint32_t localTribe = 0;
};
extern GameScreenScript gGameScreenScript;
// The shared checksum after each tick, by tick (index 0 unused).
extern std::vector<uint64_t> gGameScreenChecksums;
// False when the map did not load or the game did not start.
extern bool gGameScreenStarted;

// The game thread's program (SetGameThreadProgram).
void GameScreenProgram();

// The screen rectangle (inclusive) around the positions of the owner's live
// units, or buildings; count 0 when there is none.
struct GameScreenBox {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  uint32_t count = 0;
};
GameScreenBox GameScreenUnits(uint32_t owner, bool buildings);
// The screen point of the local player's start worker that stands farthest
// below its hall (false: none).
bool GameScreenWorkerPoint(int32_t& x, int32_t& y);
// Selected live units.
uint32_t GameScreenSelectedCount();

// The band of the panel below the map (rows kPanelBandTop to the screen's
// bottom) and the minimap inside it on the two-player map, which the panel
// pictures leave out: the minimap follows the units frame by frame.
inline constexpr int32_t kPanelBandTop = 460;
inline constexpr int32_t kMinimapLeft = 329, kMinimapTop = 470, kMinimapSize = 115;
