/*
 * Plays a loaded replay by feeding its records to the game's own command execution. The order is:
 * ReplayLoaded() is filled, ReplayPrepareLoad sets the flags, the map loads, and
 * StartReplayPlayback rebuilds the set-up and opens the optional tracks. From then on
 * FeedReplayCommands runs the records due at each tick, while ReplaySoundPacing holds the game to
 * the sound track, if there is one. The position in records, view and sound lives in gPlayback
 * until ReplayPlaybackReset clears it.
 */
#include "game/replay/replay_player.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "game/commands/command_state.h"
#include "game/commands/execute_command.h"
#include "game/commands/transport/transport_game.h"
#include "game/replay/replay_sound.h"
#include "game/session/computer_players_install.h"
#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/game_type_calls.h"
#include "game/session/room_choices.h"
#include "game/session/session_calls.h"
#include "platform/fs/file_ops.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/text/text_tables.h"
#include "w95_lib/text/line_fill.h"
#include "world/overrides/overrides.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"

std::atomic<bool> gReplayPlaying{false};
std::atomic<bool> gReplayPaused{false};

namespace {

constexpr uint32_t kPlayers = 8;
constexpr uint32_t kDisplayBits = 1 | 2 | 4 | 8;
constexpr uint32_t kTimeLine = 193, kSpeedLine = 211;
constexpr uint32_t kTicksPerSecond = 22, kTicksPerMinute = 1320;
constexpr int32_t kFullVolume = 100;

struct Playback {
  LoadedReplay replay;
  // Per player, the index of the next record to look at; the record count when none is left.
  uint32_t next[kPlayers] = {};
  uint32_t sequence[kPlayers] = {};
  std::vector<ReplayViewRecord> view;
  bool viewOpen = false;
  uint32_t viewIndex = 0;
  int32_t followView = 1;
  bool soundTrack = false;
  int32_t soundOn = 0;
  uint32_t soundLength = 0;
  uint32_t soundPasses = 0;
  bool alternate = false;
};
Playback gPlayback;

// The recorded set-up reads the room's local slot and names from the header.
const ReplayHeader* gSetupHeader = nullptr;

// Swaps the extension, or appends one when the name has none. A dot counts only after the last
// separator: "Replays\a.b\game" becomes "Replays\a.b\game.vpo".
std::string SiblingPath(const std::string& path, const char* extension) {
  const size_t slash = path.find_last_of("\\/");
  const size_t dot = path.find_last_of('.');
  const bool hasExt = dot != std::string::npos && (slash == std::string::npos || dot > slash);
  return (hasExt ? path.substr(0, dot) : path) + extension;
}

void RecordedSetup(bool network) {
  // The room's answers are replaced only while GamePlayerSetup runs, then the whole table is put
  // back. The lambdas capture nothing, so they find the header through gSetupHeader.
  SessionCalls saved = gSessionCalls;
  gSetupHeader = &gPlayback.replay.header;
  gSessionCalls.roomLocalSlot = [] {
    const uint32_t local = gSetupHeader->localPlayer;  // a copy: the header is packed
    // The slot comes from the file, so it is capped at 7, the last player.
    return static_cast<int32_t>(std::min(local, kPlayers - 1));
  };
  gSessionCalls.roomPlayerName = [](int32_t slot) -> const char* {
    // A 32-byte name may fill its field without a terminator, hence the extra byte. The buffer is
    // static because its pointer is returned; the next call overwrites it.
    static char name[REPLAY_NAME_SIZE + 1];
    std::memcpy(name, gSetupHeader->names[slot & 7], REPLAY_NAME_SIZE);
    name[REPLAY_NAME_SIZE] = 0;
    return name;
  };
  // The set-up runs as the recorded game's ran: a network game's computer
  // players take the shared skirmish script there, so they take it here.
  if (network) gMultiplayer = 1;
  GamePlayerSetup(network);
  gMultiplayer = 0;
  gSessionCalls = saved;
  gSetupHeader = nullptr;
}

void ViewTrackOpen() {
  const std::string path = SiblingPath(gPlayback.replay.path, ".vpo");
  const std::optional<std::string> bytes = plat::fs::ReadWholeFile(GameFolder(), path, gPlayback.replay.origin);
  if (!bytes || bytes->size() < sizeof(ReplayViewHeader)) return;
  ReplayViewHeader h;
  std::memcpy(&h, bytes->data(), sizeof h);
  if (!ReplayViewTitleMatches(h)) return;
  // A partial record at the end is dropped: 20 bytes after the header give two records, and 4
  // bytes are ignored.
  const size_t count = (bytes->size() - sizeof h) / sizeof(ReplayViewRecord);
  gPlayback.view.resize(count);
  std::memcpy(gPlayback.view.data(), bytes->data() + sizeof h, count * sizeof(ReplayViewRecord));
  gPlayback.viewOpen = true;
}

// Sets soundTrack only once the file plays and has a positive length, so the controls can rely on
// that flag.
void SoundTrackOpen() {
  const std::string path = SiblingPath(gPlayback.replay.path, ".mp3");
  if (!plat::fs::Exists(GameFolder(), path, gPlayback.replay.origin) || !gReplaySound.play(path)) return;
  gReplaySound.setVolume(kFullVolume);
  const int32_t length = gReplaySound.length();
  // A track of no length cannot pace anything: play without it.
  if (length <= 0) {
    gReplaySound.stop();
    return;
  }
  gPlayback.soundTrack = true;
  gPlayback.soundOn = 1;
  gPlayback.soundLength = static_cast<uint32_t>(length);
  gPlayback.soundPasses = 0;
}

// Takes a copy that lives until ExecuteCommand returns, then restores the previous CurrentCommand,
// so a command already being executed keeps its own record.
void Execute(CommandRecord record) {
  const CommandRecord* outer = CurrentCommand;
  CurrentCommand = &record;
  ExecuteCommand();
  CurrentCommand = outer;
}

}  // namespace

LoadedReplay& ReplayLoaded() { return gPlayback.replay; }

void ReplayPrepareLoad() {
  // A recorded network game loads with this flag off too; RecordedSetup raises it only for the
  // player set-up.
  gMultiplayer = 0;
  gLocalGame = gPlayback.replay.header.mode == 2 ? 1 : 0;
}

void StartReplayPlayback() {
  Playback& pb = gPlayback;
  const ReplayHeader& h = pb.replay.header;
  // Restored first, so the map's overrides apply to the original tables and not on top of earlier
  // changes.
  RestoreMasterTables();
  if (gMapHeaderBlock.mapSettings != 0) ApplyOverrides();
  ++gGameTypeCounts.aiBuildProducerIndex;
  if (gGameTypeCalls.aiBuildProducerIndex) gGameTypeCalls.aiBuildProducerIndex();

  // Set before RecordedSetup, so the player set-up finds the recorded room.
  gRoomSettings = ReplayRoom(h);
  gReplaySpeed = REPLAY_START_SPEED;
  gMultiplayer = 0;
  if (h.mode == 1) {
    RecordedSetup(true);
  } else if (h.mode == 2) {
    gLocalGame = 1;
    RecordedSetup(false);
  } else {
    // A game played alone went on from its map as loaded (a saved game or a
    // stage), computer players and all: their scripts are compiled again, as
    // after any load, or they would stand still where the game had them play.
    // The other modes start them anew with the game's set-up.
    ComputerPlayersResume();
  }
  gMapHeaderBlock.statusDisplay |= kDisplayBits;

  for (uint32_t p = 0; p < kPlayers; ++p) {
    char name[sizeof gPlayerSlots.names[p]] = {};
    // One byte less than the field goes into a zeroed buffer, so the name stays terminated.
    std::memcpy(name, h.names[p], sizeof name - 1);
    std::memcpy(gPlayerSlots.names[p], name, sizeof name);
    ++gGameTypeCounts.playerRecordNameSet;
    if (gGameTypeCalls.playerRecordNameSet) gGameTypeCalls.playerRecordNameSet(p, name);
  }

  // The viewer: sees what every player sees and counts as allied with all.
  gPlayerSlots.userPlayer = REPLAY_VIEWER;
  const uint32_t viewerBit = 1u << REPLAY_VIEWER;
  for (uint32_t p = 0; p < kPlayers; ++p) gPlayerSlots.visionMask[p] |= viewerBit;
  gPlayerSlots.visionMask[REPLAY_VIEWER] |= viewerBit;
  gPlayerSlots.allianceMask[REPLAY_VIEWER] = 0xFFFFFFFF;

  const uint32_t count = static_cast<uint32_t>(pb.replay.records.size());
  // Finds each player's first record; a player without records gets `count`, and the feed skips
  // them.
  for (uint32_t p = 0; p < kPlayers; ++p) {
    uint32_t i = 0;
    while (i < count && pb.replay.records[i].player != p) ++i;
    pb.next[p] = i;
    pb.sequence[p] = 0;
  }
  GameTransport().WindowsReset();

  // The openers below return early when a track is missing or unusable, so its flag must already
  // be off.
  pb.view.clear();
  pb.viewOpen = false;
  pb.viewIndex = 0;
  pb.followView = 1;
  pb.soundTrack = false;
  pb.soundOn = 0;
  pb.alternate = false;
  ViewTrackOpen();
  SoundTrackOpen();
}

bool FeedReplayCommands() {
  Playback& pb = gPlayback;
  const std::vector<CommandRecord>& records = pb.replay.records;
  const uint32_t count = static_cast<uint32_t>(records.size());
  const uint32_t tick = gMapHeaderBlock.tick;
  // Each player's records are taken in file order up to the first one not yet due. At tick 100,
  // records of ticks 98, 100 and 105 run the first two and leave next[p] on the third.
  for (uint32_t p = 0; p < kPlayers; ++p) {
    uint32_t i = pb.next[p];
    for (; i < count; ++i) {
      const CommandRecord& recorded = records[i];
      if (recorded.player != p) continue;
      if (recorded.length > tick) break;
      CommandRecord r = recorded;
      // Sequence numbers are given out afresh from 0 per player, and the length word, which held
      // the tick, gets the record size back for execution.
      r.sequence = pb.sequence[p]++;
      r.length = COMMAND_RECORD_SIZE;
      // The recorded masks know nothing of the viewer; without these bits an alliance change would
      // take player 9 out of them.
      if (r.code == CMD_SET_ALLIANCE) {
        r.args[3] |= REPLAY_VIEWER_MASK_BITS;
        r.args[4] |= REPLAY_VIEWER_MASK_BITS;
      }
      Execute(r);
    }
    pb.next[p] = i;
  }
  FeedReplayView();
  // The recorded game's last tick is its last record's (the leave written
  // when it was saved): the game had stepped no further, so neither does
  // the playback, whatever the speed and however many passes the loop makes
  // before it sees the quit.
  if (tick < pb.replay.totalTicks) return true;
  // Without records the total is 0, so the first call already ends playback.
  gInputState.quitRequest.store(1);
  return false;
}

void FeedReplayView() {
  Playback& pb = gPlayback;
  // Passes every move due by now, so the latest one wins. The index advances even when the view is
  // not followed, so following again does not replay old moves.
  while (pb.viewOpen && pb.viewIndex < pb.view.size() && pb.view[pb.viewIndex].tick <= gMapHeaderBlock.tick) {
    if (pb.followView) {
      gViewX = pb.view[pb.viewIndex].x;
      gViewY = pb.view[pb.viewIndex].y;
    }
    ++pb.viewIndex;
  }
}

bool ReplaySoundPacing() {
  Playback& pb = gPlayback;
  const uint32_t tick = gMapHeaderBlock.tick;
  if (pb.soundLength == 0) return false;
  const uint64_t position = static_cast<uint64_t>(std::max(0, gReplaySound.position()));
  // The tick the sound has reached, in 64 bits because the product can exceed 32. With 13200 ticks
  // and a track of length 600000, position 300000 gives tick 6600.
  const uint64_t expected = uint64_t{pb.replay.totalTicks} * position / pb.soundLength;
  if (expected > tick) {
    // Behind the sound the game steps without waiting, but after 250 such passes the 251st only
    // draws, so the picture still moves.
    if (++pb.soundPasses > REPLAY_SOUND_CATCH_UP_PASSES) {
      pb.soundPasses = 0;
      return true;
    }
    return false;
  }
  // Level with or ahead of the sound, the game waits for it.
  if (gReplaySound.playing()) {
    pb.soundPasses = 0;
    return true;
  }
  // The sound ended before the game did: every other pass steps, so the remaining ticks still run.
  if (tick < pb.replay.totalTicks) {
    pb.alternate = !pb.alternate;
    return pb.alternate;
  }
  gInputState.quitRequest.store(1);
  return true;
}

int32_t ReplayTribe() {
  if (!gReplayPlaying.load()) return -1;
  // Read from the replay's header, since gRoomSettings gets the recorded room only after the map
  // has loaded.
  RoomSettings room = ReplayRoom(gPlayback.replay.header);
  return static_cast<int32_t>(RoomChoices(room).Tribe(0));
}

std::string ReplayTimeLabel() {
  const uint32_t t = gMapHeaderBlock.tick, total = gPlayback.replay.totalTicks;
  // At 22 ticks a second, tick 3000 is 2 minutes (3000 / 1320) and 16 seconds (136 % 60).
  return FillLine(gMessageLines.Line(kTimeLine), {t / kTicksPerMinute, t / kTicksPerSecond % 60, total / kTicksPerMinute,
                                                  total / kTicksPerSecond % 60});
}

std::string ReplaySpeedLabel() {
  const char* line = gMessageLines.Line(kSpeedLine + std::min<uint32_t>(gReplaySpeed, REPLAY_MAX_SPEED));
  return line ? line : "";
}

void ReplaySetPaused(bool paused) {
  gReplayPaused.store(paused);
  if (!gPlayback.soundTrack) return;
  if (paused) gReplaySound.pause();
  else gReplaySound.resume();
}

void ReplaySpeedStep(int32_t step) {
  // Computed as signed, so a step down from 0 gives -1 and clamps to 0 instead of wrapping.
  const int32_t speed = static_cast<int32_t>(gReplaySpeed) + step;
  gReplaySpeed = static_cast<uint32_t>(std::clamp<int32_t>(speed, 0, REPLAY_MAX_SPEED));
}

void ReplaySoundToggle() {
  if (!gPlayback.soundTrack) return;
  gPlayback.soundOn ^= 1;
  // Muting sets the volume to 0 and lets the track run on, so it still paces the game.
  gReplaySound.setVolume(gPlayback.soundOn * kFullVolume);
}

void ReplayFollowToggle() {
  if (gPlayback.viewOpen) gPlayback.followView ^= 1;
}

bool ReplayViewTrackOpen() { return gPlayback.viewOpen; }
bool ReplayHasSoundTrack() { return gPlayback.soundTrack; }
int32_t ReplaySoundOnFlag() { return gPlayback.soundOn; }
int32_t ReplayFollowViewFlag() { return gPlayback.followView; }
uint32_t ReplayTotalTicks() { return gPlayback.replay.totalTicks; }

void ReplayPlaybackReset() {
  // Stopped before the state is cleared, since the cleared flag would no longer tell that a track
  // is open.
  if (gPlayback.soundTrack) gReplaySound.stop();
  gPlayback = Playback{};
  gReplayPlaying.store(false);
  gReplayPaused.store(false);
}
