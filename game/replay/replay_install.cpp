/*
 * Connects the command panel and its click handlers to the player, on top of what
 * ReplayCoreInstall connects. The panel reads playback state through one table, and clicks change
 * it through another.
 */
#include "game/replay/replay_install.h"

#include <string>

#include "game/input/selection/unbuilt_calls.h"
#include "game/replay/replay_outside.h"
#include "game/replay/replay_player.h"
#include "game/session/game_state_flags.h"
#include "game/ui/panel/panel_calls.h"

void ReplayInstall(uint32_t (*gameVersion)()) {
  // The version callback is stored first; ReplayGameVersion calls it each time a replay is judged,
  // so it must stay callable.
  gReplayOutside.gameVersion = gameVersion;
  ReplayCoreInstall();
  gPanelReplayCalls.playing = [] { return gReplayPlaying.load(); };
  gPanelReplayCalls.paused = [] { return gReplayPaused.load(); };
  gPanelReplayCalls.speed = [] { return static_cast<int32_t>(gReplaySpeed); };
  gPanelReplayCalls.soundTrackOpen = ReplayHasSoundTrack;
  gPanelReplayCalls.viewTrackLoaded = ReplayViewTrackOpen;
  gPanelReplayCalls.length = ReplayTotalTicks;
  gPanelReplayCalls.soundOn = ReplaySoundOnFlag;
  gPanelReplayCalls.followView = ReplayFollowViewFlag;
  // The panel draws the texts while the next frame's are made: each is kept
  // until the next call.
  gPanelReplayCalls.timeText = [] {
    static std::string text;
    text = ReplayTimeLabel();
    return text.c_str();
  };
  gPanelReplayCalls.speedText = [] {
    static std::string text;
    text = ReplaySpeedLabel();
    return text.c_str();
  };
  // The step is signed and may overshoot: ReplaySpeedStep holds the speed within 0 to 6.
  gSelectionUnbuiltCalls.replayPause = ReplaySetPaused;
  gSelectionUnbuiltCalls.replaySpeedStep = ReplaySpeedStep;
  gSelectionUnbuiltCalls.replaySoundToggle = ReplaySoundToggle;
  gSelectionUnbuiltCalls.replayFollowToggle = ReplayFollowToggle;
}
