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

#include "game/interface/narrow_table.h"
#include "platform/records/table_entries.h"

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
  NarrowEntry<int32_t()> loadGamePage;
  // A page member that cannot be loaded ends the game (a fatal report).
  NarrowEntry<void(uint32_t member)> pageLoadFailed;
  NarrowEntry<void(InGameSaveSlots& slots)> saveSlotScan;
  NarrowEntry<void()> tooltipClear;
  // The height of the map area above the panel (0: the screen height).
  NarrowEntry<int32_t()> gameViewHeight;
  // A line of the room's menu text table.
  NarrowEntry<const char*(uint32_t line)> menuText;
  // The game palette's colour table, for the pages' player marks.
  NarrowEntry<int32_t()> gamePalette;
  // The transport: whether player p's commands are behind the tick the game
  // needs, the milliseconds of its wait budget left, and the drop of the
  // players in `mask` (stored, sent at once and executed here).
  NarrowEntry<bool(uint32_t p)> waitingBehind;
  NarrowEntry<uint32_t(uint32_t p)> waitBudgetMs;
  NarrowEntry<void(uint32_t mask)> dropSend;
  // Ends the program at once (a local game's quit to the desktop).
  NarrowEntry<void()> abortProgram;
};
TABLE_ENTRIES(InGameCalls, loadGamePage, pageLoadFailed, saveSlotScan, tooltipClear, gameViewHeight, menuText, gamePalette, waitingBehind, waitBudgetMs, dropSend, abortProgram)
extern InGameCalls gInGameCalls;
void InGameCallsReset();
