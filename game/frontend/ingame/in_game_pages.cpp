/*
 * Keeps in-game pages in a fixed array of slots and loads, runs, draws and frees them. A page
 * function opens its slot, sets up the controls and runs it: modally in a local game, or one step
 * per call in a network game, where InGamePageStep calls the page function again while the slot
 * stays open. Stepping and drawing both take the first open slot, so slot order decides which page
 * is in front.
 */
#include "game/frontend/ingame/in_game_pages.h"

#include <algorithm>
#include <cstring>

#include "game/frontend/ingame/in_game_calls.h"
#include "game/frontend/ingame/in_game_page_run.h"
#include "game/interface/layout_state.h"
#include "game/media/music_control.h"
#include "game/render/local_player.h"
#include "game/replay/replay_player.h"
#include "game/session/game_state_flags.h"
#include "game/session/session_calls.h"
#include "w95_lib/display/display.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/sprites/sprite_store.h"
#include "platform/cp949/cp949.h"
#include "w95_lib/ui_page/ui_page_parts.h"

std::array<InGamePageSlot, kInGameSlotCount> gInGamePages;

bool InGameNetwork() { return gMultiplayer.load() != 0; }
bool InGameReplay() { return SessionReplayPlaying(); }
uint32_t InGameLocalPlayer() { return LocalPlayer(); }

// Each of the first four tribes has its own page ten members on, so tribe 2 loads base + 20;
// higher values use the base page.
uint32_t InGamePageMember(uint32_t base) { return base + 10 * (gLocalTribe < 4 ? gLocalTribe : 0); }

void InGamePageCursor() {
  CursorSetImage(0);
  gInGameCalls.tooltipClear();
}

bool InGamePageLoad(UiPage& page, uint32_t base) {
  const uint32_t member = InGamePageMember(base);
  if (!UiPageLoadEntry(page, content::kInterfaceArchive, member)) {
    // The report may return, so callers must still handle false.
    gInGameCalls.pageLoadFailed(member);
    return false;
  }
  int32_t height = gInGameCalls.gameViewHeight();
  if (height == 0) height = gDisplayState.height;
  UiPageCentre(page, gDisplayState.width, height);
  return true;
}

bool InGameSlotOpen(InGameSlot slot) {
  InGamePageSlot& s = gInGamePages[slot];
  // False covers both a page already open and a failed load; callers tell them apart by the open
  // flag.
  if (s.open) return false;
  if (!InGamePageLoad(s.page, kInGameSlotMembers[slot])) return false;
  s.open = true;
  return true;
}

void InGameSlotClose(InGameSlot slot) {
  InGamePageSlot& s = gInGamePages[slot];
  if (!s.open) return;
  UiPageFree(s.page);
  s.open = false;
}

int32_t InGamePageRunModal(UiPage& page) {
  int32_t control = -1, state = 0;
  ScreenPushCopy();
  UiPageRunModal(page, control, state);
  ScreenPopCopy();
  return control;
}

int32_t InGameSlotRun(InGameSlot slot) {
  InGamePageSlot& s = gInGamePages[slot];
  if (!s.open) return -1;
  // A modal run would keep this machine from its game frames, so a network game tracks input for a
  // single step.
  if (!InGameNetwork()) return InGamePageRunModal(s.page);
  int32_t control = -1, state = 0;
  return UiPageTrack(s.page, control, state) ? control : -1;
}

void InGameEnable(UiPage& page, int32_t control, bool enabled) {
  if (control < 0 || control >= static_cast<int32_t>(page.controls.size())) return;
  page.controls[control].state = enabled ? UI_STATE_NORMAL : UI_STATE_DISABLED;
}

void InGameSprites(UiPage& page, int32_t control, int32_t normal, int32_t hover, int32_t pressed, int32_t disabled) {
  if (control < 0 || control >= static_cast<int32_t>(page.controls.size())) return;
  UiControl& c = page.controls[control];
  c.spriteNormal = normal;
  c.spriteHover = hover;
  c.spritePressed = pressed;
  c.spriteDisabled = disabled;
}

void InGameHide(UiPage& page, int32_t control) {
  if (control < 0 || control >= static_cast<int32_t>(page.controls.size())) return;
  UiControl& c = page.controls[control];
  c.state = UI_STATE_DISABLED;
  // InGameEnable alone does not bring a hidden control back: its sprites and text must be set
  // again.
  c.spriteNormal = c.spriteHover = c.spritePressed = c.spriteDisabled = -1;
  c.flags &= ~UI_CONTROL_TEXT;
  c.text[0] = '\0';
}

void InGameText(UiPage& page, int32_t control, const char* text, int32_t narrow, int32_t wide) {
  if (control < 0 || control >= static_cast<int32_t>(page.controls.size())) return;
  UiControl& c = page.controls[control];
  page.bitmapText = 1;  // the fonts named are bitmap font slots
  c.flags |= UI_CONTROL_TEXT;
  c.narrowFontSlot = narrow;
  c.wideFontSlot = wide;
  // One byte is left for the terminator, and a null text shows as empty.
  const std::string_view cut = plat::cp949::CutToBytes(text ? text : "", sizeof c.text - 1);
  std::memcpy(c.text, cut.data(), cut.size());
  c.text[cut.size()] = '\0';
}

void InGameGamePalette(UiPage& page, int32_t first, int32_t count) {
  const int32_t palette = gInGameCalls.gamePalette();
  for (int32_t n = first; n < first + count; ++n) {
    // Numbers with no sprite in the page are skipped.
    const int32_t sprite = UiPageSpriteIndex(page, n);
    if (sprite >= 0) SpriteSetColourTable(sprite, palette);
  }
}

// Remembers the pause state it finds, so a hold inside another leaves the game and the music
// paused for the outer one to release.
InGameMusicHold::InGameMusicHold() : paused_(gReplayPaused.load()) {
  gReplayPaused.store(true);
  MusicPauseTrack();
}

InGameMusicHold::~InGameMusicHold() {
  gReplayPaused.store(paused_);
  if (paused_)
    MusicPauseTrack();
  else
    MusicResumeTrack();
}

bool InGamePageStep() {
  for (int32_t slot = 0; slot < kInGameSlotCount; ++slot) {
    if (!gInGamePages[slot].open) continue;
    switch (slot) {
      case kInGameWaiting:
        if (WaitingPageStep()) WaitingPageDrop();
        break;
      case kInGameQuit:
        // A result of 1 closes the menu beneath as well, as the menu's own loop does when it runs
        // the page.
        if (QuitPage() == 1) InGameSlotClose(kInGameMenu);
        break;
      case kInGameMission: MissionPage(); break;
      case kInGameOptions:
        if (OptionsPage() == 1) InGameSlotClose(kInGameMenu);
        break;
      case kInGameAlliance: AlliancePage(); break;
      case kInGameChat: ChatRecipientsPage(); break;
      default: InGameMenuPage(); break;
    }
    // One slot is served per call, even when its page has just closed; a page beneath waits for
    // the next call.
    return true;
  }
  return false;
}

// Walks the slots in the same order as InGamePageStep, so the page drawn is the one that takes
// input.
bool InGamePageDraw() {
  for (InGamePageSlot& s : gInGamePages) {
    if (!s.open) continue;
    UiPageDraw(s.page, nullptr);
    return true;
  }
  return false;
}

void InGamePagesCloseAll() {
  // Pages nest like a stack in the stores: the last opened is freed first.
  for (int32_t slot = 0; slot < kInGameSlotCount; ++slot) InGameSlotClose(static_cast<InGameSlot>(slot));
}
