// What the in-game pages ask of parts of the game built elsewhere: the
// front end's load page and its fatal page report, the save slot scan, the
// interface's tooltip and game-view height, the room's menu texts, the game
// palette, the transport's waiting figures and drop, and the end of the
// program. Each entry counts its calls; unset, it does nothing and answers
// the neutral value (false, 0, nullptr).
#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "game/input/counted_call.h"

// One save slot as the slot scan finds it: the file, the stored title and
// the status (0 empty, 1 a saved game, 2 unreadable).
struct InGameSaveSlot {
  std::string file;
  std::string title;
  int32_t status = 0;
};
inline constexpr int kInGameSaveSlots = 8;
using InGameSaveSlots = std::array<InGameSaveSlot, kInGameSaveSlots>;

struct InGameCalls {
  // The front end's load page: 1 when a game was loaded.
  CountedCall<int32_t()> loadGamePage;
  // A page member that cannot be loaded ends the game (a fatal report).
  CountedCall<void(uint32_t member)> pageLoadFailed;
  CountedCall<void(InGameSaveSlots& slots)> saveSlotScan;
  CountedCall<void()> tooltipClear;
  // The height of the map area above the panel (0: the screen height).
  CountedCall<int32_t()> gameViewHeight;
  // A line of the room's menu text table.
  CountedCall<const char*(uint32_t line)> menuText;
  // The game palette's colour table, for the pages' player marks.
  CountedCall<int32_t()> gamePalette;
  // The transport: whether player p's commands are behind the tick the game
  // needs, the milliseconds of its wait budget left, and the drop of the
  // players in `mask` (stored, sent at once and executed here).
  CountedCall<bool(uint32_t p)> waitingBehind;
  CountedCall<uint32_t(uint32_t p)> waitBudgetMs;
  CountedCall<void(uint32_t mask)> dropSend;
  // Ends the program at once (a local game's quit to the desktop).
  CountedCall<void()> abortProgram;
};
extern InGameCalls gInGameCalls;
void InGameCallsReset();
