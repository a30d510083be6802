// The music controller: which track of the music archive plays. Screens name
// a music type; the controller, polled every simulation step and every input
// step of a menu page, starts, keeps or replaces a track of that type at most
// once every 2000 ms, so a finished track is followed by a fresh one within
// two seconds. Beside the music it owns the sound track, one file stream that
// replay playback plays. Game thread only.
//
// The game's calls at boot, on screen changes and at the thread's end go
// through `gMusicController`, whose entries are the controller's own; tests
// replace them with recorders.
#pragma once

#include <cstdint>
#include <string_view>
#include "platform/records/table_entries.h"

// Music types: what should play.
inline constexpr int32_t MUSIC_TYPE_IDLE = 0;
inline constexpr int32_t MUSIC_TYPE_SILENCE = 1;
inline constexpr int32_t MUSIC_TYPE_MENU = 2;
inline constexpr int32_t MUSIC_TYPE_GAME = 3;
inline constexpr int32_t MUSIC_TYPE_BRIEFING = 4;
inline constexpr int32_t MUSIC_TYPE_VICTORY = 5;
inline constexpr int32_t MUSIC_TYPE_DEFEAT = 6;

// The music archive and its tracks 0-18; 19 names no track.
inline constexpr char MUSIC_ARCHIVE[] = "VK7_15.QVC";
inline constexpr int32_t MUSIC_NO_TRACK = 19;
// The controller acts at most once in this many milliseconds.
inline constexpr uint32_t MUSIC_ACT_INTERVAL = 2000;

struct MusicControllerCalls {
  void (*startup)();
  void (*applyVolume)();
  void (*setType)(int32_t type);
  void (*shutdown)();
};
TABLE_ENTRIES(MusicControllerCalls, startup, applyVolume, setType, shutdown)
extern MusicControllerCalls gMusicController;
// The controller's own entries back in the table.
void MusicControllerCallsReset();

// Through the table: music type 0, no current track, then the device opened.
void MusicStartup();
// Through the table: the open track's volume from the setup's music level.
void MusicApplyVolume();
// Through the table: stores the type and acts on it at once.
void MusicSetType(int32_t type);
// Through the table: stops the track and closes the device.
void MusicControllerShutdown();

// The state the controller keeps.
struct MusicControllerState {
  bool deviceOpen = false;
  uint32_t track = 0;  // stream handle, 0 none
  int32_t current = MUSIC_NO_TRACK;
  int32_t type = MUSIC_TYPE_IDLE;
  uint32_t lastAction = 0;
  uint32_t soundTrack = 0;  // stream handle, 0 none
};
extern MusicControllerState gMusic;

// Opens the stream device once (".", 44,100 Hz, 16 bits, 2 channels).
void MusicDeviceOpen();
// Stops the music track; plays member n of the music archive once.
void MusicPlayTrack(int32_t n);
void MusicStopTrack();
void MusicPauseTrack();
void MusicResumeTrack();
// True only while the open track plays (not finished, paused or stopped).
bool MusicTrackPlaying();
// The tribe (0-3) whose tracks the game types choose.
int32_t MusicTribe();
// Serves the streams, then, at most once in 2000 ms, starts, keeps or stops
// the track for the music type.
void MusicTick();

// The sound track: one file stream, independent of the device flag.
bool SoundTrackPlay(std::string_view path);
void SoundTrackStop();
void SoundTrackPause();
void SoundTrackResume();
bool SoundTrackPlaying();
void SoundTrackSetVolume(int32_t volume);
// Milliseconds; 0 without a sound track.
int32_t SoundTrackGetPosition();
int32_t SoundTrackGetLength();
