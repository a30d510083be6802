/*
 * Routes playback's sound calls through a replaceable function table, which starts as the music
 * controller's stream and can be reset to it.
 */
#include "game/replay/replay_sound.h"

#include "game/media/music_control.h"

namespace {
constexpr ReplaySoundCalls kStream = {SoundTrackPlay,    SoundTrackStop,         SoundTrackPause,        SoundTrackResume,
                                      SoundTrackPlaying, SoundTrackSetVolume,    SoundTrackGetPosition, SoundTrackGetLength};
}  // namespace

ReplaySoundCalls gReplaySound = kStream;
void ReplaySoundReset() { gReplaySound = kStream; }
