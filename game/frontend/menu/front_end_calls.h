// What the front end's pages and flow call outside the session: the window
// thread's hand-over and the program's end (the shell fills these), and the
// parts of the game built elsewhere (the in-game pages, the campaign stages,
// the network state and the in-game transport). Every call through the table
// is counted in `calls`; an unset entry does nothing and answers as its
// comment says, so the front end runs before those parts exist.
#pragma once

#include <cstdint>
#include "platform/records/table_entries.h"

struct FrontEndCalls {
  uint32_t calls = 0;
  // The game thread's hand-over of a private message of the main window
  // with `lParam`, returning once the window it opened has finished (unset:
  // the window closes at once).
  void (*handOver)(uint32_t message, intptr_t lParam) = nullptr;
  // From the window thread: clears the hand-over flag and sends `message`
  // with lParam 1 to the main window, which lets the game thread go.
  void (*resumeGame)(uint32_t message) = nullptr;
  // Ends the program from the game thread (does not return there).
  void (*leaveProgram)() = nullptr;
  // The game version (unset: 0).
  uint32_t (*gameVersion)() = nullptr;
  // The in-game message page showing message line `line`.
  void (*messagePage)(uint32_t line) = nullptr;
  // Starts the campaign stage the scenario block names (unset: false).
  bool (*stageStart)() = nullptr;
  // Frees any in-game page that is open.
  void (*inGamePagesReset)() = nullptr;
  // The network state of a local game: network mode 6, `name` (CP949) as
  // the local player's name.
  void (*localGameNetState)(const char* name) = nullptr;
  // Writes the launcher's result file with a game result and a reason.
  void (*writeGameResult)(uint32_t result, uint32_t reason) = nullptr;
  // Tells the other players at once that this player drops out.
  void (*dropOut)() = nullptr;
  // The input method switched to its non-native mode.
  void (*imeNonNative)() = nullptr;
};
TABLE_ENTRIES(FrontEndCalls, calls, handOver, resumeGame, leaveProgram, gameVersion, messagePage, stageStart, inGamePagesReset, localGameNetState, writeGameResult, dropOut, imeNonNative)
extern FrontEndCalls gFrontEndCalls;
void FrontEndCallsReset();

// Calls an entry that returns nothing, counting it, when it is set.
template <class... Args, class... Given>
void FrontEndCall(void (*FrontEndCalls::*entry)(Args...), Given... given) {
  if (auto f = gFrontEndCalls.*entry) {
    ++gFrontEndCalls.calls;
    f(given...);
  }
}

// The entries that answer, with their neutral answers.
uint32_t FrontEndGameVersion();
bool FrontEndStageStart();
