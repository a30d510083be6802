// The in-game menu, the save page and the message page.
#include <cstring>
#include <string>

#include "game/commands/command_state.h"
#include "game/commands/issue_orders.h"
#include "game/frontend/ingame/in_game_calls.h"
#include "game/frontend/ingame/in_game_page_run.h"
#include "game/session/frame_timer.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/save_slot_scan.h"
#include "platform/cp949/cp949.h"
#include "world/state/map_properties_block.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/text/text_tables.h"

namespace {
constexpr int32_t kBusyCursor = 13;
constexpr int32_t kSaveFailedLine = 238, kNoMessageLine = 239;
constexpr int32_t kSlotEmptyLine = 233, kSlotUnusableLine = 234;
constexpr int32_t kSlotFont = 4;
constexpr size_t kSaveTitleBytes = 31;

enum MenuControl : int32_t { kMenuClose, kMenuSave, kMenuLoad, kMenuOptions, kMenuMission, kMenuQuit, kMenuBack, kMenuPause };
enum SaveControl : int32_t { kSaveFirstSlot = 1, kSaveLastSlot = 8, kSaveDo = 9, kSaveCancel = 10 };

void MenuPrepare() {
  if (!InGameSlotOpen(kInGameMenu)) return;
  UiPage& page = gInGamePages[kInGameMenu].page;
  const bool network = InGameNetwork();
  InGameEnable(page, kMenuSave, !network);
  InGameEnable(page, kMenuLoad, !network);
  UiControl* pause = kMenuPause < static_cast<int32_t>(page.controls.size()) ? &page.controls[kMenuPause] : nullptr;
  if (!pause) return;
  const uint32_t local = InGameLocalPlayer();
  const bool pausesLeft = local < 8 && gPausesLeft[local] > 0;
  if (InGameReplay() || !network || (!gPaused && !pausesLeft)) {
    InGameSprites(page, kMenuPause, 21, 21, 21, 21);
    InGameEnable(page, kMenuPause, false);
  } else if (gPaused) {
    InGameSprites(page, kMenuPause, 22, 23, 22, 22);
    InGameEnable(page, kMenuPause, true);
    pause->hotChar = 'R';
  } else {
    InGameSprites(page, kMenuPause, 19, 20, 19, 19);
    InGameEnable(page, kMenuPause, true);
    pause->hotChar = 'P';
  }
}

// The slot controls 1-8 as the load page shows them: each slot's title, or
// the line for an empty or an unusable slot; the slot being typed into holds
// its title (empty for a slot without a saved game) and the caret.
void SlotTexts(UiPage& page, const InGameSaveSlots& slots, int32_t typing) {
  for (int32_t n = 0; n < kInGameSaveSlots; ++n) {
    const int32_t control = kSaveFirstSlot + n;
    if (control >= static_cast<int32_t>(page.controls.size())) break;
    const bool valid = slots[n].status == 1;
    const char* line = slots[n].status == 0 ? gMessageLines.Line(kSlotEmptyLine) : gMessageLines.Line(kSlotUnusableLine);
    std::string text = valid ? slots[n].title : n == typing ? std::string() : std::string(line ? line : "");
    if (n == typing) text = std::string(plat::cp949::CutToBytes(text, sizeof page.controls[control].text - 2)) + "_";
    InGameText(page, control, text.c_str(), kSlotFont, kSlotFont);
  }
}

void FrameSelected(UiPage& page, int32_t selected) {
  for (int32_t n = 0; n < kInGameSaveSlots; ++n) {
    const int32_t control = kSaveFirstSlot + n;
    if (control >= static_cast<int32_t>(page.controls.size())) break;
    if (n == selected)
      page.controls[control].flags |= UI_CONTROL_FRAME;
    else
      page.controls[control].flags &= ~UI_CONTROL_FRAME;
  }
}

// The title typed into the selected slot: its text without the caret (still
// there while the slot is being typed into), at most 31 bytes, cut on a
// character boundary.
std::string TypedTitle(const UiPage& page, int32_t control) {
  const UiControl& c = page.controls[control];
  std::string text(c.text, strnlen(c.text, sizeof c.text));
  if (page.textEntry && page.textControl == control && !text.empty() && text.back() == '_') text.pop_back();
  return std::string(plat::cp949::CutToBytes(text, kSaveTitleBytes));
}
}  // namespace

int32_t InGameMenuPage() {
  InGamePageCursor();
  InGameMusicHold hold;
  MenuPrepare();
  if (!gInGamePages[kInGameMenu].open) return 0;
  const bool network = InGameNetwork();
  for (;;) {
    const int32_t control = InGameSlotRun(kInGameMenu);
    if (control < 0) return 0;  // a network step without an activation
    bool close = true;
    switch (control) {
      case kMenuSave: close = SaveGamePage() == 1; break;
      case kMenuOptions: close = OptionsPage() == 1; break;
      case kMenuMission: close = MissionPage() == 1; break;
      case kMenuLoad:
        InGameSlotClose(kInGameMenu);
        if (gInGameCalls.loadGamePage() == 0) {
          MenuPrepare();
          close = false;
        }
        break;
      case kMenuQuit:
        if (InGameReplay())
          gInputState.quitRequest.store(1);
        else
          close = QuitPage() == 1;
        break;
      case kMenuPause:
        if (!InGameReplay()) IssuePause(gPaused ? 0 : 1);
        break;
      default: break;  // 0 and 6 close
    }
    if (close || !gInGamePages[kInGameMenu].open) break;
    if (network) return 0;  // the sub-page goes on in the frames that follow
  }
  InGameSlotClose(kInGameMenu);
  CatchUpResync();
  return 0;
}

void InGameKeyPage(uint8_t scan) {
  constexpr uint8_t kScanF2 = 0x3C, kScanF3 = 0x3D, kScanF4 = 0x3E;
  switch (scan) {
    case kScanF2: SaveGamePage(); break;
    case kScanF3: gInGameCalls.loadGamePage(); break;
    case kScanF4: ChatRecipientsPage(); break;
    default: break;
  }
}

int32_t SaveGamePage() {
  InGamePageCursor();
  InGameSaveSlots slots;
  gInGameCalls.saveSlotScan(slots);
  UiPage page;
  if (!InGamePageLoad(page, kInGameSaveMember)) return 0;
  // The page opens on the slot the load page keeps selected, shown as the
  // load page shows it; a slot chosen here is the one both pages keep. A
  // click on the kept slot opens it for typing as a click on any other slot
  // does (its "empty" line is no title to type after), and a slot left
  // untouched saves under its own title, or none: never under that line.
  int32_t& selected = gSaveSlotSelected;
  if (selected < 0 || selected >= kInGameSaveSlots) selected = 0;
  int32_t typing = -1;
  SlotTexts(page, slots, typing);
  for (;;) {
    FrameSelected(page, selected);
    const int32_t control = InGamePageRunModal(page);
    if (control >= kSaveFirstSlot && control <= kSaveLastSlot) {
      if (control - kSaveFirstSlot == typing) continue;
      selected = typing = control - kSaveFirstSlot;
      SlotTexts(page, slots, typing);
      continue;
    }
    if (control == kSaveDo) {
      if (slots[selected].file.empty()) continue;
      const bool titled = selected == typing || slots[selected].status == 1;
      std::string title = titled ? TypedTitle(page, kSaveFirstSlot + selected) : std::string();
      // A save given no title keeps the game's own (the map's), so that its
      // slot reads as used in the slot lists rather than as a blank row.
      if (title.empty()) {
        const std::string own(gMapProperties.title, strnlen(gMapProperties.title, sizeof gMapProperties.title));
        title = std::string(plat::cp949::CutToBytes(own, kSaveTitleBytes));
      }
      CursorSetImage(kBusyCursor);
      const bool saved = SaveGame(slots[selected].file, title);
      CursorSetImage(0);
      if (!saved) {
        MessagePage(gMessageLines.Line(kSaveFailedLine));
        continue;
      }
      UiPageFree(page);
      return 1;
    }
    if (control == kSaveCancel) {
      UiPageFree(page);
      return 0;
    }
  }
}

int32_t MessagePage(const char* text) {
  UiPage page;
  if (!InGamePageLoad(page, kInGameMessageMember)) return 0;
  InGameText(page, 3, text ? text : gMessageLines.Line(kNoMessageLine), 1, 3);
  InGamePageRunModal(page);
  UiPageFree(page);
  return 0;
}
