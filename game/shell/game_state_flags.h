// The game-state flags that the shell reads across threads: whether a game is
// running and whether it is a multiplayer game. The game loop sets them; the
// window thread reads them to decide whether an inactive program freezes the
// game thread and whether the main window may close.
#pragma once

#include <atomic>
#include <cstdint>

extern std::atomic<uint32_t> gGameRunning;
extern std::atomic<uint32_t> gMultiplayer;

// True while a multiplayer game is running.
inline bool MultiplayerGameRunning() {
  return gGameRunning.load(std::memory_order_acquire) != 0 && gMultiplayer.load(std::memory_order_acquire) != 0;
}
