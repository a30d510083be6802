/*
 * Runs one music track and one separate sound track, both kept as stream handles in gMusic.
 * Callers set a type through the call table, and MusicTick turns type and tribe into a short run
 * of archive tracks, keeping the current one while it plays or drawing another. The device has to
 * be open before a music track can start.
 */
#include "game/media/music_control.h"

#include <algorithm>

#include "game/media/presentation_random.h"
#include "game/shell/setup/setup_data.h"
#include "platform/clock/clock.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/music/music.h"
#include "world/state/player_setup_block.h"

MusicControllerState gMusic;

namespace {

// The reader that feeds the open music track from its archive member.
ArchiveReader gMusicReader;

void Startup() {
  gMusic.type = MUSIC_TYPE_IDLE;
  gMusic.current = MUSIC_NO_TRACK;
  gMusic.lastAction = plat::ActiveClock().Now();
  MusicDeviceOpen();
}

void ApplyVolume() {
  if (gMusic.track == 0) return;
  // Scales the level down to a percentage: 65535 gives 100 and 32768 gives 50.
  MusicSetVolume(gMusic.track, static_cast<int32_t>(gSetupData.musicLevel * 100 / 65535));
}

void SetType(int32_t type) {
  gMusic.type = type;
  // Backdates the last action by a full interval so that the MusicTick below acts at once. At a
  // clock of 500 the subtraction wraps, yet the unsigned difference taken there is still 2000.
  gMusic.lastAction = plat::ActiveClock().Now() - MUSIC_ACT_INTERVAL;
  MusicTick();
}

void Shutdown() {
  if (!gMusic.deviceOpen) return;
  // The track is closed while its device is still open.
  MusicStopTrack();
  MusicShutdown();
  gMusic.deviceOpen = false;
  gMusic.soundTrack = 0;
}

constexpr MusicControllerCalls kOwnCalls{Startup, ApplyVolume, SetType, Shutdown};

// The candidate tracks of a type for the tribe: first and count.
struct Candidates {
  int32_t first, count;
};
// Each tribe has three neighbouring tracks from 3 * tribe + 2, two for the game and one for
// victory: tribe 1 gets 5 and 6, then 7. Tribes 0-3 fill 2-13 this way and their briefings 14-17.
Candidates TracksOf(int32_t type, int32_t tribe) {
  switch (type) {
    case MUSIC_TYPE_MENU: return {0, 2};
    case MUSIC_TYPE_GAME: return {3 * tribe + 2, 2};
    case MUSIC_TYPE_BRIEFING: return {14 + tribe, 1};
    case MUSIC_TYPE_VICTORY: return {3 * tribe + 4, 1};
    default: return {18, 1};
  }
}

}  // namespace

MusicControllerCalls gMusicController = kOwnCalls;
void MusicControllerCallsReset() { gMusicController = kOwnCalls; }

void MusicStartup() { gMusicController.startup(); }
void MusicApplyVolume() { gMusicController.applyVolume(); }
void MusicSetType(int32_t type) { gMusicController.setType(type); }
void MusicControllerShutdown() { gMusicController.shutdown(); }

void MusicDeviceOpen() {
  if (!gMusic.deviceOpen) gMusic.deviceOpen = MusicInit(".", 44100, 16, 2);
}

void MusicPlayTrack(int32_t n) {
  if (!gMusic.deviceOpen) return;
  MusicStopTrack();
  HSTREAM stream = 0;
  if (!MusicOpenArchiveEntry(gMusicReader, MUSIC_ARCHIVE, static_cast<uint32_t>(n), &stream)) {
    // The track handle stays 0 here, so MusicTick finds nothing playing and draws again after the
    // next interval.
    MusicReleaseArchive(gMusicReader);
    return;
  }
  gMusic.track = stream;
  MusicStart(stream, 1);
}

void MusicStopTrack() {
  if (gMusic.track == 0) return;
  MusicHalt(gMusic.track);
  MusicClose(gMusic.track);
  // Released only after the stream is closed, because the stream takes its data through this
  // reader.
  MusicReleaseArchive(gMusicReader);
  gMusic.track = 0;
}

void MusicPauseTrack() {
  if (gMusic.track != 0) MusicPause(gMusic.track);
}
void MusicResumeTrack() {
  if (gMusic.track != 0) MusicResume(gMusic.track);
}

bool MusicTrackPlaying() { return gMusic.deviceOpen && gMusic.track != 0 && MusicStatus(gMusic.track); }

// A player slot or tribe out of range falls back to tribe 0, which keeps the numbers from TracksOf
// within 0-18.
int32_t MusicTribe() {
  const uint32_t player = gPlayerSlots.userPlayer;
  const int32_t tribe = player < static_cast<uint32_t>(PLAYER_SETUP_SLOTS) ? gPlayerSlots.tribes[player] : 0;
  return tribe >= 0 && tribe < 4 ? tribe : 0;
}

void MusicTick() {
  // Comes before the interval test so that the streams are served on each call, even when the
  // controller does not act.
  MusicServe();
  const uint32_t now = plat::ActiveClock().Now();
  if (now - gMusic.lastAction < MUSIC_ACT_INTERVAL) return;
  gMusic.lastAction = now;
  const int32_t type = gMusic.type;
  if (type == MUSIC_TYPE_SILENCE) {
    if (MusicTrackPlaying()) MusicStopTrack();
    return;
  }
  // Idle or a zero level starts nothing and stops nothing, so an open track plays on.
  if (type < MUSIC_TYPE_MENU || type > MUSIC_TYPE_DEFEAT || gSetupData.musicLevel == 0) return;
  const Candidates c = TracksOf(type, MusicTribe());
  if (gMusic.current >= c.first && gMusic.current < c.first + c.count && MusicTrackPlaying()) return;
  const int32_t track = c.first + static_cast<int32_t>(PresentationRandom(static_cast<uint32_t>(c.count)));
  gMusic.current = track;
  MusicPlayTrack(track);
}

bool SoundTrackPlay(std::string_view path) {
  // The old sound track is gone even when the new file fails to open.
  SoundTrackStop();
  HSTREAM stream = 0;
  if (!MusicOpenFile(path, &stream)) return false;
  gMusic.soundTrack = stream;
  MusicStart(stream, 1);
  return true;
}

void SoundTrackStop() {
  if (gMusic.soundTrack == 0) return;
  MusicHalt(gMusic.soundTrack);
  MusicClose(gMusic.soundTrack);
  gMusic.soundTrack = 0;
}

void SoundTrackPause() {
  if (gMusic.soundTrack != 0) MusicPause(gMusic.soundTrack);
}
void SoundTrackResume() {
  if (gMusic.soundTrack != 0) MusicResume(gMusic.soundTrack);
}
bool SoundTrackPlaying() { return gMusic.soundTrack != 0 && MusicStatus(gMusic.soundTrack); }
void SoundTrackSetVolume(int32_t volume) {
  if (gMusic.soundTrack != 0) MusicSetVolume(gMusic.soundTrack, volume);
}
int32_t SoundTrackGetPosition() {
  // A negative position is reported as 0.
  return gMusic.soundTrack != 0 ? std::max(0, MusicGetPosition(gMusic.soundTrack)) : 0;
}
int32_t SoundTrackGetLength() { return gMusic.soundTrack != 0 ? std::max(0, MusicGetLength(gMusic.soundTrack)) : 0; }
