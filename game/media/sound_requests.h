// The game's positional sound requests and immediate plays.
//
// During play the world and the command issuers never play a sound: they
// request it. One slot per sound number keeps the loudest request of the
// step (the first of two equally loud ones, with its pan), and the flush at
// the end of the simulation step plays each kept request once, so twenty
// units firing the same weapon make one sound at the loudness of the
// nearest. Menus and windows answer a click at once instead (PlaySoundNow).
//
// Loudness is given as an attenuation, linear from -10000 (silent) to 0
// (full), which the table of 17 volumes turns into the sound channels'
// hundredths of a decibel; the setup's effects level is added to every one.
//
// Game thread, apart from PlayButtonSound, PlayMenuSound4 and PlayMenuSound5,
// which the window thread calls: an immediate play sets the slot's volume
// and pan and plays its duplicate under one hold of the channels' lock, as
// the flush does for all its requests, so the two never mix their settings.
#pragma once

#include <cstdint>

inline constexpr int32_t SOUND_REQUEST_SLOTS = 810;
inline constexpr int32_t SOUND_SILENT = -10000;

// Fixed sound numbers.
inline constexpr int32_t SOUND_BUTTON = 0;
inline constexpr int32_t SOUND_NOTICE = 2;
inline constexpr int32_t SOUND_ROOM_A = 4;
inline constexpr int32_t SOUND_ROOM_B = 5;
inline constexpr int32_t SOUND_PAIR_FIRST = 9;
inline constexpr int32_t SOUND_ANNOUNCEMENT_FIRST = 29;

struct SoundRequest {
  uint32_t queued;
  int32_t volume;  // hundredths of a decibel
  int32_t pan;
};
extern SoundRequest gSoundRequests[SOUND_REQUEST_SLOTS];

// The attenuation table: the volume of attenuation a (-9999 .. 0) is entry
// (a + 10000) / 625.
inline constexpr int32_t kAttenuationVolumes[17] = {-10000, -4000, -3500, -2800, -2200, -1600, -1300, -1100, -900,
                                                    -700,   -550,  -400,  -300,  -200,  -100,  0,     0};
int32_t AttenuationVolume(int32_t attenuation);

// The effects level the options page stores for slider step 0-15.
int32_t EffectsLevelForSlider(int32_t slider);

// Queues `sound` for the flush. Nothing while sound is off, for a number
// outside 0-809 or not loaded, or when the attenuation with the effects
// level added is -10000 or below; an equal or louder queued request of the
// same sound stays.
void RequestSound(int32_t sound, int32_t attenuation, int32_t pan);
void RequestUnitSound(int32_t sound, uint32_t unit);
void RequestPointSound(int32_t sound, int32_t x, int32_t y);
void RequestNoticeSound();
// One of the two voices of pair n (9 + 2n or 10 + 2n), by the local generator.
void RequestPairSound(int32_t n);
// Plays every queued request once, sound numbers 0-809 ascending.
void FlushSoundRequests();
// Forgets every queued request (tests, a new run).
void SoundRequestsClear();

// Where a sound at the unit, or at a map point, sounds for the local player:
// silent (attenuation -10000, pan 0) where the cell is out of sight or off
// the map, otherwise -8 per pixel of the larger distance from the view's
// centre, panned by the horizontal distance.
struct SoundPlace {
  int32_t attenuation;
  int32_t pan;
};
SoundPlace SoundPlaceForUnit(uint32_t unit);
SoundPlace SoundPlaceForPoint(int32_t x, int32_t y);

// Plays `sound` at once, unplaced by the view: the effects level added, the
// volume from the table, a duplicate played.
void PlaySoundNow(int32_t sound, int32_t attenuation, int32_t pan);
void PlayButtonSound();
void PlayMenuSound4();
void PlayMenuSound5();
// The announcement of the tribe of the unit's owner, at once.
void PlayTribeAnnouncement(uint32_t unit);
// The announcement of `tribe` queued unplaced (tribes outside 0-3 count as 0).
void RequestAnnouncementSound(int32_t tribe);
