/*
 * Connects the pages, result screen, overlay and campaign stages to the rest of the game by
 * filling shared call tables. Entries work in both directions: some let the game open, step and
 * draw pages, others give the pages transport, interface and palette values. Resetting a table
 * afterwards drops what was set here, so a reset has to come first.
 */
#include "game/frontend/ingame/in_game_install.h"

#include "game/commands/transport/transport_game.h"
#include "game/frontend/campaign/campaign_stage.h"
#include "game/frontend/ingame/in_game_calls.h"
#include "game/frontend/ingame/in_game_pages.h"
#include "game/frontend/results/result_screen.h"
#include "game/frontend/results/score_totals.h"
#include "game/input/outside_calls.h"
#include "game/input/selection/unbuilt_calls.h"
#include "game/interface/layout_state.h"
#include "game/render/render_calls.h"
#include "game/replay/replay_recorder.h"
#include "game/session/map_container.h"
#include "game/render/status_overlay.h"
#include "game/session/game_state_flags.h"
#include "game/session/session_calls.h"
#include "game/ui/panel/tooltips.h"
#include "game/ui/side_interface.h"
#include "multiplayer/skin/menu_text_table.h"
#include "w95_lib/archive/archive_reader.h"

namespace {
constexpr uint32_t kMenuButton = 404, kChatButton = 405, kAllianceButton = 406;

// The game just played can become a replay: its map opens as member 0, the
// recording holds a command, and it was not itself a replay.
bool GameCanBeReplay() {
  if (SessionReplayPlaying() || !ReplayRecording() || ReplayRecordedCount() == 0) return false;
  uint32_t stored = 0, unpacked = 0;
  // Only whether member 0 can be found matters; the two sizes are thrown away.
  return !gCurrentMap.path.empty() && ArchiveEntrySizes(gCurrentMap.path, 0, &stored, &unpacked);
}

// Page results are dropped: a page left open is carried on by InGamePageStep, not by the button.
void OpenButtonPage(uint32_t button) {
  switch (button) {
    case kMenuButton: InGameMenuPage(); break;
    case kChatButton: ChatRecipientsPage(); break;
    case kAllianceButton: AlliancePage(); break;
    default: break;
  }
}
}  // namespace

void InGamePagesInstall() {
  gSessionCalls.stageStart = StageStart;
  gSessionCalls.stageEnd = StageEnd;
  gSessionCalls.resultScreen = ResultScreenOfGame;

  gRenderFrameCalls.drawPlayerStats = StatusOverlayDraw;
  gRenderFrameCalls.drawInGamePage = [] { InGamePageDraw(); };
  gStatusOverlayCalls.scoreTotal = PlayerScoreTotal;

  gTransportLater.waitingPageOpen = WaitingPageOpen;
  gTransportLater.waitingPageClose = WaitingPageClose;

  gInputOutsideCalls.inGamePageStep = InGamePageStep;
  gInputOutsideCalls.openInGameMenu = [] { InGameMenuPage(); };
  gInputOutsideCalls.openPage = InGameKeyPage;
  gSelectionUnbuiltCalls.openPage = OpenButtonPage;

  gInGameCalls.waitingBehind = TransportWaitingFor;
  gInGameCalls.waitBudgetMs = TransportWaitBudgetMs;
  gInGameCalls.dropSend = TransportDropVote;
  gInGameCalls.tooltipClear = TooltipReset;
  // Read at each call, so a panel that moves later is still followed; InGamePageLoad takes 0 as
  // the full screen height.
  gInGameCalls.gameViewHeight = [] { return gPanelTop; };
  gInGameCalls.menuText = MenuText;
  // The palette entry is looked up when called, so it may be installed later; without it the
  // answer is 0.
  gInGameCalls.gamePalette = [] { return gSideInterfaceCalls.mainPalette ? gSideInterfaceCalls.mainPalette() : 0; };
  gResultCalls.replayCanSave = GameCanBeReplay;
  gResultCalls.networkGame = [] { return gMultiplayer.load() != 0; };
}
