// The quit page (restart, leave, leave the program) and the mission page.
#include <cstring>
#include <string>

#include "game/frontend/ingame/in_game_calls.h"
#include "game/frontend/ingame/in_game_page_run.h"
#include "game/session/game_state_flags.h"
#include "game/session/room_settings.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "w95_lib/input/input_state.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "game/frontend/ingame/slot_types.h"

namespace {
enum QuitControl : int32_t { kRestart = 1, kLeave = 2, kLeaveProgram = 3, kStay = 4 };
constexpr uint32_t kEarlyTicks = 1800;
constexpr uint32_t kMapRulesGameType = 5;
constexpr uint32_t kNoMissionLine = 182;

// A leave within the first ticks, or by an observer, is a disconnection.
bool EarlyLeave(bool byRoomKind) {
  // Ticks 0 to 1799 count as early whatever the player is; from 1800 on only an observer still
  // does.
  if (gMapHeaderBlock.tick < kEarlyTicks) return true;
  const uint32_t local = InGameLocalPlayer();
  // Keeps an index of 8 or more out of the lookups below.
  if (local >= 8) return false;
  // Leave asks the room's slot kinds and the quit page asks the player slots, so the two answers
  // can differ at the same tick.
  return byRoomKind ? gRoomSettings.slotKind[local] == kSlotObserver : gPlayerSlots.types[local] == kSlotObserver;
}

void Leave() {
  if (InGameNetwork())
    SessionCall(gSessionCalls.issueLeave, EarlyLeave(true) ? 2u : 1u);
  else
    gInputState.quitRequest.store(1);
}
}  // namespace

int32_t QuitPage() {
  InGamePageCursor();
  if (InGameSlotOpen(kInGameQuit)) {
    UiPage& page = gInGamePages[kInGameQuit].page;
    InGameEnable(page, kRestart, !InGameNetwork());
    if (InGameNetwork() && kLeave < static_cast<int32_t>(page.controls.size())) {
      UiControl& c = page.controls[kLeave];
      // Chosen once, at opening: a page opened at tick 1799 keeps its D after tick 1800, while
      // Leave judges the tick again when the control is activated.
      if (EarlyLeave(false)) {
        InGameSprites(page, kLeave, 13, 14, 13, c.spriteDisabled);
        c.hotChar = 'D';
      } else {
        InGameSprites(page, kLeave, 15, 16, 15, c.spriteDisabled);
        c.hotChar = 'S';
      }
    }
  }
  if (!gInGamePages[kInGameQuit].open) return 0;
  const int32_t control = InGameSlotRun(kInGameQuit);
  if (control < 0) return 0;
  switch (control) {
    case kRestart: gRestartRequest = 1; break;
    case kLeave: Leave(); break;
    case kLeaveProgram:
      if (InGameNetwork()) {
        Leave();
        gLeaveProgram = 1;
      } else {
        // The slot is already closed when abortProgram runs; if that call returns, the close after
        // the switch runs as well.
        InGameSlotClose(kInGameQuit);
        gInGameCalls.abortProgram();
      }
      break;
    // The one choice that closes the page with 0, so a caller can tell it from an action.
    case kStay: InGameSlotClose(kInGameQuit); return 0;
    default: break;
  }
  InGameSlotClose(kInGameQuit);
  return 1;
}

std::string MissionText() {
  // Without other machines, gLocalGame 1 with game type 0 gets the line and with type 5 the
  // scenario's text; with gLocalGame 0 the type is not looked at.
  if (InGameNetwork() || (gLocalGame != 0 && gRoomSettings.gameType != kMapRulesGameType)) {
    const char* line = gInGameCalls.menuText(kNoMissionLine);
    return line ? line : "";
  }
  // The scenario's text may fill its field without a terminator; it is shown
  // as it is written.
  return std::string(gScenarioBlock.objectives, strnlen(gScenarioBlock.objectives, sizeof gScenarioBlock.objectives));
}

int32_t MissionPage() {
  InGamePageCursor();
  if (InGameSlotOpen(kInGameMission)) InGameText(gInGamePages[kInGameMission].page, 2, MissionText().c_str(), 2, 3);
  if (!gInGamePages[kInGameMission].open) return 0;
  // Any result from 0 up closes the page, so no control number is compared.
  if (InGameSlotRun(kInGameMission) < 0) return 0;
  InGameSlotClose(kInGameMission);
  return 1;
}
