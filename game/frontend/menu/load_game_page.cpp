#include "game/commands/transport/transport_game.h"
#include "game/replay/replay_recorder.h"
#include "game/frontend/menu/front_end_calls.h"
#include "game/frontend/menu/front_end_page.h"
#include "game/frontend/menu/menu_pages.h"
#include "game/session/computer_players_install.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/ui/panel/tooltips.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/text/text_tables.h"
#include "world/overrides/overrides.h"
#include "world/state/map_header_block.h"

namespace {

constexpr int32_t kLoadControl = 9, kBackControl = 10;
constexpr int32_t kSlotFont = 4;
constexpr int32_t kBusyCursor = 13;

// The slot controls 1-8: each slot's title, or the line for an empty or an
// unusable slot.
void ShowSlots(UiPage& page, const SaveSlotList& slots) {
  for (int32_t s = 0; s < SAVE_SLOT_COUNT && s + 1 < page.controlCount; ++s) {
    const SaveSlot& slot = slots[static_cast<size_t>(s)];
    const char* text = slot.state == SAVE_SLOT_VALID   ? slot.title
                       : slot.state == SAVE_SLOT_EMPTY ? gMessageLines.Line(LINE_SLOT_EMPTY)
                                                       : gMessageLines.Line(LINE_SLOT_UNUSABLE);
    FrontEndControlText(page.controls[static_cast<size_t>(s) + 1], text ? text : "", kSlotFont, kSlotFont);
  }
}

void FrameSelected(UiPage& page) {
  for (int32_t s = 0; s < SAVE_SLOT_COUNT && s + 1 < page.controlCount; ++s) {
    UiControl& c = page.controls[static_cast<size_t>(s) + 1];
    c.flags = s == gSaveSlotSelected ? c.flags | UI_CONTROL_FRAME : c.flags & ~UI_CONTROL_FRAME;
  }
}

// What a loaded saved game needs before it runs: the players' command
// windows emptied and its own recording begun (one that goes on from the
// saved game as loaded), the master tables back with the map's overrides
// over them when the map says so, and the computer players' scripts and
// producer index.
void AfterLoad() {
  ReplayRecordNextAsLoaded();
  GameTransportBeginAlone();
  RestoreMasterTables();
  if (gMapHeaderBlock.mapSettings != 0) ApplyOverrides();
  ComputerPlayersResume();
}

}  // namespace

bool LoadGamePage(const LoadPageKind& kind) {
  // A load that failed after it began to replace the world leaves a world no
  // game can go back to.
  bool worldBroken = false;
  for (;;) {
    CursorSetImage(0);
    TooltipReset();
    const SaveSlotList slots = SaveSlotScan();
    UiPage page;
    if (!FrontEndPageLoad(page, content::kInterfaceArchive, kind.member)) return false;
    FrontEndPageCentre(page, kind.inGame);
    ShowSlots(page, slots);
    if (gSaveSlotSelected < 0 || gSaveSlotSelected >= SAVE_SLOT_COUNT) gSaveSlotSelected = 0;
    for (;;) {
      FrameSelected(page);
      const int32_t control = FrontEndPageRun(page);
      if (control >= 1 && control <= SAVE_SLOT_COUNT) {
        gSaveSlotSelected = control - 1;
      } else if (control == kLoadControl) {
        if (slots[static_cast<size_t>(gSaveSlotSelected)].state != SAVE_SLOT_VALID) continue;
        FrontEndPageFree(page);
        CursorSetImage(kBusyCursor);
        if (LoadSavedGame(SaveSlotPath(gSaveSlotSelected), 0)) {
          AfterLoad();
          return true;
        }
        worldBroken = worldBroken || MapLoadPastCommit();
        FrontEndCall(&FrontEndCalls::messagePage, uint32_t{LINE_LOAD_FAILED});
        break;  // a fresh scan and page
      } else if (control == kBackControl) {
        if (worldBroken && gGameRunning.load(std::memory_order_acquire) != 0) {
          FrontEndCall(&FrontEndCalls::messagePage, uint32_t{LINE_NO_WAY_BACK});
          continue;
        }
        FrontEndPageFree(page);
        return false;
      }
    }
  }
}
