// Playback: the replay file loaded as a map is the start state; the game is
// set up as it was recorded and, tick by tick, the recorded records of that
// tick run in place of the network's. The viewer watches as player 9, who
// sees everything and counts as allied with all; speed, pause, the recorded
// view and a sound track are the viewer's. Game thread only, except the
// playing flag, which the Replay list window sets while the game thread waits.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "game/replay/replay_file.h"

inline constexpr uint32_t REPLAY_VIEWER = 9;
inline constexpr uint32_t REPLAY_START_SPEED = 4;
inline constexpr uint32_t REPLAY_MAX_SPEED = 6;
// The bits a recorded alliance change gets in its masks, so that the viewer
// (bit 9) keeps seeing and being allied.
inline constexpr uint32_t REPLAY_VIEWER_MASK_BITS = 0xFFFFFE00u;
// Sound-track pacing: passes the game may step without drawing while it
// catches up with the sound.
inline constexpr uint32_t REPLAY_SOUND_CATCH_UP_PASSES = 250;

extern std::atomic<bool> gReplayPlaying;
extern std::atomic<bool> gReplayPaused;

// The replay to play (the Replay list window or a runner fills it, then sets
// gReplayPlaying and loads its map).
LoadedReplay& ReplayLoaded();

// Before the replay's map loads: the game flags the load reads, as the
// recorded game had them when its map loaded (a game set up in the room as
// a local game loads as one).
void ReplayPrepareLoad();
// After the replay's map was loaded: the recorded set-up, the viewer, the
// feed's positions, the transport reset, the view track and the sound track.
void StartReplayPlayback();
// One tick's recorded records, player by player; the recorded view. True
// when the tick may step; on the recorded game's last tick, false, and the
// game quits.
bool FeedReplayCommands();
void FeedReplayView();
// The frame timer's pass while a sound track plays: true when this pass only
// draws.
bool ReplaySoundPacing();
// The tribe the loaded map gives the local player during playback (room
// slot 0's of the recording), or -1 when no replay plays.
int32_t ReplayTribe();
// "elapsed / total" and the speed's name, from the message lines.
std::string ReplayTimeLabel();
std::string ReplaySpeedLabel();

// The viewer's controls (the replay panel's buttons).
void ReplaySetPaused(bool paused);
void ReplaySpeedStep(int32_t step);
void ReplaySoundToggle();
void ReplayFollowToggle();

// Playback state for the panel.
bool ReplayViewTrackOpen();
bool ReplayHasSoundTrack();
int32_t ReplaySoundOnFlag();
int32_t ReplayFollowViewFlag();
uint32_t ReplayTotalTicks();

// Playback over: the sound track stopped, the state cleared.
void ReplayPlaybackReset();
