// Recording: while a game that is not itself a replay runs, every executed
// command record goes with its tick into "Replay.tmp" and every move of the
// view into "Replayvpo.tmp" (both in the game folder, in blocks); saving turns
// them into a replay file beside a copy of the map the game started from.
// Game thread only.
#pragma once

#include <cstdint>
#include <ctime>
#include <string_view>

#include "game/commands/command_record.h"

inline constexpr char REPLAY_RECORD_FILE[] = "Replay.tmp";
inline constexpr char REPLAY_VIEW_FILE[] = "Replayvpo.tmp";
inline constexpr uint32_t REPLAY_BLOCK_RECORDS = 2048;
inline constexpr uint32_t REPLAY_VIEW_BLOCK_RECORDS = 400;

// Starts the recording of a new game (the transport calls it when it is
// reset); nothing during playback. A header that cannot be written records
// nothing in this game; a view file that cannot be written records no view.
void StartReplayRecording();
// The next recording is of a game that goes on from a saved game as loaded:
// its header's mode is 0 whatever the game's flags say (a loaded local game
// keeps its flag). Used once, by the next start.
void ReplayRecordNextAsLoaded();
// Records one executed record (its first `size` bytes, at most 36) with the
// current tick in place of its length; the caller's record is not changed.
// Synchronisation records are not kept.
void RecordReplayCommand(const CommandRecord* record, uint32_t size);
// Records the view position when it moved since the last one recorded.
void RecordViewport();
// Saves the recording as the replay `path` (a name below the game folder that
// the player typed: it stays inside the game folder) and its view track
// beside it with ".vpo". The replay is written beside the target and renamed
// over it, so a failure keeps an older replay of that name. True when the
// replay member was written.
bool FinishReplay(std::string_view path);

// The recording's state, for the save window and tests.
bool ReplayRecording();
uint32_t ReplayRecordedCount();
uint32_t ReplayViewRecordedCount();
// The header a save would write now: as started, with the player block's
// names (which a save fills in).
struct ReplayHeader ReplayRecordingHeader();

// The wall clock the header's date and time come from (local time by default;
// tests set it).
extern std::tm (*gReplayWallClock)();
// Closes the files and forgets the recording (tests, program end).
void ReplayRecorderReset();
