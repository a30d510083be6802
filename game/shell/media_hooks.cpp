#include "game/shell/media_hooks.h"

#include "game/media/map_media.h"
#include "game/media/music_control.h"
#include "game/media/sound_requests.h"
#include "game/media/unit_sounds.h"
#include "game/render/render_calls.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "w95_lib/app/lib_hooks.h"
#include "world/services/game_hooks.h"

void InstallMediaHooks() {
  // Every menu page's input step keeps the music going.
  gLibHooks.MusicTick = MusicTick;
  // Each simulation step plays its sounds, then runs the music; a game's end
  // stops the voices and the replay's sound track.
  gSessionCalls.flushSoundRequests = FlushSoundRequests;
  gSessionCalls.musicTick = MusicTick;
  gSessionCalls.musicSetType = MusicSetType;
  gSessionCalls.soundTrackStop = SoundTrackStop;
  gSessionCalls.dialogVoicesStop = DialogVoiceStopAll;
  // The world requests its sounds; they play at the step's flush.
  WorldGameHooks& w = gWorldGameHooks;
  w.playUnitSoundSlot4 = PlayUnitSoundSlot4;
  w.requestPairSound = RequestPairSound;
  w.playUnitSoundSlot0 = PlayUnitSoundSlot0;
  w.playUnitSoundSlot2 = PlayUnitSoundSlot2;
  w.requestUnitSound = RequestUnitSound;
  w.requestPointSound = RequestPointSound;
  w.requestNoticeSound = RequestNoticeSound;
  w.playUnitSoundSlot7 = PlayUnitSoundSlot7;
  w.playUnitSoundSlot8 = PlayUnitSoundSlot8;
  w.requestAnnouncementSound = RequestAnnouncementSound;
  w.playUnitOrderStepSound = PlayUnitOrderStepSound;
  gRenderFrameCalls.requestNoticeSound = RequestNoticeSound;
  gMapMediaCalls.stageNumber = [] { return gScenarioBlock.stageNumber; };
}
