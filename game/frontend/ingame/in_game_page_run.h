// What the in-game page functions share: whether the game has other
// machines, a slot's page opened and run, control set-up and the music held
// around the menu and options pages.
#pragma once

#include <cstdint>

#include "game/frontend/ingame/in_game_pages.h"

bool InGameNetwork();
bool InGameReplay();
uint32_t InGameLocalPlayer();

// Normal cursor and no tooltip: what every page does first.
void InGamePageCursor();
// Loads and centres a page over the game view; a member that cannot be
// loaded is reported as fatal. False when it could not be loaded.
bool InGamePageLoad(UiPage& page, uint32_t base);
// Opens the slot when closed; true when it was just opened.
bool InGameSlotOpen(InGameSlot slot);
void InGameSlotClose(InGameSlot slot);
// Runs the slot's page: modally with the screen saved, or one step in a
// network game. The activated control, or -1.
int32_t InGameSlotRun(InGameSlot slot);
// Runs a page modally with the screen saved; the activated control.
int32_t InGamePageRunModal(UiPage& page);

// Control set-up.
void InGameEnable(UiPage& page, int32_t control, bool enabled);
void InGameSprites(UiPage& page, int32_t control, int32_t normal, int32_t hover, int32_t pressed, int32_t disabled);
void InGameHide(UiPage& page, int32_t control);
// A text control holding `text` (copied, cut on a character boundary to what
// the control holds) in the fonts given.
void InGameText(UiPage& page, int32_t control, const char* text, int32_t narrow, int32_t wide);
// Page sprites first .. first + count - 1 take the game palette.
void InGameGamePalette(UiPage& page, int32_t first, int32_t count);

// The replay pause and music held while the menu or options page runs.
class InGameMusicHold {
 public:
  InGameMusicHold();
  ~InGameMusicHold();

 private:
  bool paused_;
};
