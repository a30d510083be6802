#include "game/session/game_loop.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "game/render/map_ping_view.h"
#include "game/session/frame_timer.h"
#include "game/session/game_end.h"
#include "game/session/game_state_flags.h"
#include "game/session/session_calls.h"
#include "game/session/victory_check.h"
#include "platform/clock/clock.h"
#include "w95_lib/display/display.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/fonts/text_state.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/input/software_cursor.h"
#include "w95_lib/services/timer.h"
#include "world/dying/dying_list.h"
#include "world/effects/effect_pool.h"
#include "world/fog/fog_of_war.h"
#include "world/map_objects/map_objects.h"
#include "world/services/game_clock.h"
#include "world/state/map_header_block.h"
#include "world/terrain_edit/anim_cells.h"
#include "world/units/sorted_unit_list.h"
#include "world/update/world_update.h"

namespace {

constexpr int32_t kMusicInGame = 3;
constexpr int32_t kLastStages[] = {8, 15};  // leaving these ends a campaign

const std::array<TickStep, kTickStepCount> kGameTickSteps = {{
    {"GameClockTick", GameClockTick},
    {"TickRateCount", [] { SessionCall(gSessionCalls.tickRateCount); }},
    {"UnitListsRebuild", UnitListsRebuild},
    {"TriggerPass", [] { SessionCall(gSessionCalls.triggerPass, 0); }},
    {"CheckVictory", CheckVictory},
    {"AiTick", [] { SessionCall(gSessionCalls.aiTick); }},
    {"WorldUpdate", WorldUpdate},
    {"UpdateDeadList", UpdateDeadList},
    {"MapObjectsUpdate", MapObjectsUpdate},
    {"UpdateEffects", UpdateEffects},
    {"UpdateFog", UpdateFog},
    {"AnimCellsTick", AnimCellsTick},
    {"FlushSoundRequests", [] { SessionCall(gSessionCalls.flushSoundRequests); }},
    {"MusicTick", [] { SessionCall(gSessionCalls.musicTick); }},
    {"TeamRelayStep", [] { SessionCall(gSessionCalls.teamRelayStep); }},
    {"RecordViewport", [] { SessionCall(gSessionCalls.recordViewport); }},
    // The triggers' frame pass of this tick, in the place of the frame that
    // follows, whether or not a frame is drawn.
    {"TriggerFramePass", [] { SessionCall(gSessionCalls.triggerFramePass); }},
}};

bool QuitRequested() { return gInputState.quitRequest.load() != 0; }

void LoopStart() {
  InputReset();
  gGameRunning.store(1, std::memory_order_release);
  GameResult = RESULT_UNDECIDED;
  gInputState.quitRequest.store(0);
  SessionCall(gSessionCalls.musicSetType, kMusicInGame);
  SessionCall(gSessionCalls.interfaceLayout, gDisplayState.width);
  MinimapViewSetup();
  gTextState.clipLeft = 0;
  gTextState.clipTop = 0;
  gTextState.clipRight = gDisplayState.width - 1;
  gTextState.clipBottom = gDisplayState.height - 1;
  FramePacingStart(TimerNow());
}

// The end of a campaign stage left or not started: the screen fades to black.
void CampaignFadeOut() {
  CursorHide();
  ScreenFadeOut();
  DisplayClear();
  CursorShow();
}

// A campaign stage starts (again); false when it could not, after the fade.
bool NextStage() {
  if (!(gSessionCalls.stageStart && gSessionCalls.stageStart())) {
    CampaignFadeOut();
    return false;
  }
  DisplayClear();
  LoopStart();
  return true;
}

void Quit() {
  SessionCall(gSessionCalls.dialogVoicesStop);
  gPaused = 0;
  gInputState.quitRequest.store(0);
  gGameRunning.store(0, std::memory_order_release);
  if (SessionReplayPlaying()) {
    SessionCall(gSessionCalls.replayEndPage);
    SessionCall(gSessionCalls.soundTrackStop);
    GameEndCleanUp();
  } else if (gMultiplayer.load() != 0) {
    MultiplayerEndResult();
    GameEndCleanUp();
  } else if (gLocalGame != 0) {
    GameResult = RESULT_LOSE;  // leaving counts as a loss
    GameEndCleanUp();
  } else {
    CampaignFadeOut();
  }
}

// A decided game: true when the loop goes on.
bool Decided() {
  gPaused = 0;
  gGameDecided = 0;
  CursorSetImage(0);
  if (gMultiplayer.load() != 0) {
    // The game ends later through a quit.
    MultiplayerSettlement();
    SessionCall(gSessionCalls.issueLeave, GameResult == RESULT_WIN || GameResult == RESULT_DRAW ? 0u : 1u);
    gGameDecided = 0;
    return true;
  }
  if (gLocalGame != 0) {
    SessionCall(gSessionCalls.outcomePage, GameResult);
    GameEndCleanUp();
    return false;
  }
  const int32_t left = gSessionCalls.stageEnd ? gSessionCalls.stageEnd() : 0;
  if (std::find(std::begin(kLastStages), std::end(kLastStages), left) != std::end(kLastStages)) {
    Quit();
    return false;
  }
  gGameRunning.store(0, std::memory_order_release);
  return NextStage();
}

// A restart request: true when the loop goes on with the stage again.
bool Restart() {
  gPaused = 0;
  CursorSetImage(0);
  gGameRunning.store(0, std::memory_order_release);
  if (gLocalGame != 0) return false;  // the front end loads the game again
  gRestartRequest = 0;
  ScreenFadeOut();
  DisplayClear();
  return NextStage();
}

}  // namespace

std::array<TickStep, kTickStepCount> gTickSteps = kGameTickSteps;

void TickStepsReset() { gTickSteps = kGameTickSteps; }

void StepFrame() {
  FrameTimer();
  if (gFrameDue.input) SessionCall(gSessionCalls.gameInput);
  bool step = gFrameDue.step;
  if (gFrameDue.sync && !SessionNetTickSync()) step = false;
  if (step) {
    gMapHeaderBlock.tick += 1;
    for (const TickStep& s : gTickSteps) s.call();
  }
  const uint32_t now = gFramePacing.passTime;
  if (FrameDrawPaced(gFrameDue.draw, step, gFrameDue.input, now, gFramePacing.lastDraw)) {
    gFramePacing.lastDraw = now;
    gMapHeaderBlock.frameCount += 1;
    SessionCall(gSessionCalls.renderFrame);
  }
  // A millisecond at least, then on to the next tick or display frame.
  plat::Clock& clock = plat::ActiveClock();
  clock.Sleep(1);
  clock.SleepUntil(FrameWakeTime());
}

void RunGameLoop() {
  LoopStart();
  for (;;) {
    StepFrame();
    if (gGameDecided != 0) {
      if (!Decided()) return;
    } else if (gRestartRequest != 0) {
      if (!Restart()) return;
    } else if (QuitRequested()) {
      Quit();
      return;
    }
  }
}
