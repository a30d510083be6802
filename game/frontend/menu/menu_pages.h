// The front end's menu pages: the main menu, the single-player menu, the
// load page, the pages shown when a game or a replay ends, the replay offer,
// and the openings of the replay windows. Each page is loaded when shown and
// freed before its function returns. Game thread only.
#pragma once

#include <cstdint>

#include "game/session/save_slot_scan.h"

// Message lines the pages show.
enum : uint32_t {
  LINE_REPLAY_END = 204,
  LINE_SLOT_EMPTY = 233,
  LINE_SLOT_UNUSABLE = 234,
  LINE_LOAD_FAILED = 235,
  LINE_VERSION = 236,
  LINE_NO_WAY_BACK = 237,
};

// The main menu (member 94): the activated control.
int32_t MainMenuPage();
// The single-player menu (member 95): the activated control. The campaign
// buttons are disabled when the campaign archive cannot be read.
int32_t SinglePlayerPage();

// Which load page: the front end's, or an in-game one with its own member,
// centred on the game view.
struct LoadPageKind {
  uint32_t member = 96;
  bool inGame = false;
};
// The load page: true when a saved game was loaded and set up to run.
bool LoadGamePage(const LoadPageKind& kind = {});

// The outcome page (member 101) for a game result 0-3; nothing above 3.
uint32_t OutcomePage(uint32_t result);
// The replay's end (member 97).
uint32_t ReplayEndPage();
// Shown after the result screen when no replay is offered (member 99).
uint32_t ContinuePage();
// The replay offer after a game: its save control opens the replay save
// window, any other control leaves.
uint32_t ReplaySavePage();
// Opens the replay list window; true when a replay was chosen to play.
bool ReplayListOpen();

// A page's member could not be read: the other players of a network game
// are told first, then the archive and member go to the fatal report, which
// ends the program.
void PageLoadFailed();
