/*
 * Fills the call tables of the transport, the session and the map loader with the recorder's and
 * player's functions, so those parts reach replay code only through their tables.
 */
#include "game/commands/transport/transport_game.h"
#include "game/commands/transport_calls.h"
#include "game/replay/replay_install.h"
#include "game/replay/replay_player.h"
#include "game/replay/replay_recorder.h"
#include "game/session/map_container_hooks.h"
#include "game/session/session_calls.h"

void ReplayCoreInstall() {
  gTransportLater.replayStart = StartReplayRecording;
  gTransportLater.replayRecord = [](const CommandRecord* r) { RecordReplayCommand(r, COMMAND_RECORD_SIZE); };
  gTransportLater.replayFeed = FeedReplayCommands;
  // These lambdas load the flag at each call, so the tables follow playback as it starts, pauses
  // and ends.
  gSessionCalls.replayPlaying = [] { return gReplayPlaying.load(); };
  gSessionCalls.replayPaused = [] { return gReplayPaused.load(); };
  gSessionCalls.replayHasSoundTrack = ReplayHasSoundTrack;
  gSessionCalls.replaySoundPacing = ReplaySoundPacing;
  gSessionCalls.recordViewport = RecordViewport;
  gMapContainerHooks.replayTribe = ReplayTribe;
  gCommandTransport.replayGameKind = [] { return ReplayLoaded().header.mode; };
  gCommandTransport.replayLocalPlayer = [] { return ReplayLoaded().header.localPlayer; };
}
