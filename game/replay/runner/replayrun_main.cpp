// fen_replayrun: plays a replay file as the game's front end would, without a
// window, a display or a sound device, as fast as the machine allows, and
// prints after every tick the line a network seat of fen_matchrun writes, so
// a replay can be compared with the game it recorded.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/media/music_control.h"
#include "game/replay/headless_game.h"
#include "game/replay/replay_file.h"
#include "game/replay/replay_player.h"
#include "game/replay/replay_outside.h"
#include "game/replay/replay_sound.h"
#include "game/replay/replay_tick_line.h"
#include "game/session/game_loop.h"
#include "game/session/game_state_flags.h"
#include "game/session/map_container.h"
#include "game/session/map_container_hooks.h"
#include "game/session/session_calls.h"
#include "game/shell/setup/setup_data.h"
#include "game/session/game_rules.h"
#include "game/worldrun/content_game.h"
#include "platform/clock/manual_clock.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
#include "world/runner/scenario.h"
#include "world/state/map_header_block.h"

namespace fs = std::filesystem;

namespace {

// Plays one replay from start to end in a single pass through main. The arguments choose between
// two set-ups, the tables of a content set or the world runner's own types. Either way the same
// file is then read twice, by ReplayRead for the recording and by LoadSavedGame for the map. After
// that the session's calls and the sound entries are replaced, and RunGameLoop runs until playback
// is over. AfterStep prints from inside the loop, while gTrack and the game's sleeps share gClock,
// so sound and ticks keep the same time.
constexpr char kUsage[] =
    "usage: fen_replayrun FILE [--speed N] [--content DIR]\n"
    "  Plays the replay FILE (a .ply file; a .vpo view track and a .mp3 sound\n"
    "  track of the same name beside it are used) without a window or sound\n"
    "  device, on a clock that never waits, and prints after each tick:\n"
    "  the tick, the synchronisation checksum and the shared-state checksum.\n"
    "  --speed N      replay speed 0-6 (default 4)\n"
    "  --content DIR  the game's content set, whose tables the replay plays\n"
    "                 with and whose game version it must carry, as in the\n"
    "                 game's Replay list (default: the current folder when it\n"
    "                 holds a content set, else the world runner's own types\n"
    "                 and version 0, as fen_matchrun without --content records)\n"
    "  --help         this text\n";

// The clock the run paces itself by: time moves only by the game's own
// sleeps, so no tick waits on the wall clock.
plat::ManualClock gClock;

// The sound track without a device: its length is the stream's, and it
// plays on the run's clock.
struct ClockTrack {
  // The clock reading at which the position is 0; each resume moves it forward by the length of
  // the pause.
  uint32_t start = 0, length = 0;
  // A stop clears only `on`; the next play that succeeds rewrites every field, `paused` included.
  bool on = false, paused = false;
  uint32_t pausedAt = 0;
} gTrack;

// The position is never stored but worked out from the clock, held at `pausedAt` during a pause
// and capped at the length. With start 1000 and length 4000, a reading of 1500 gives 500 and one
// of 9000 gives 4000.
uint32_t TrackPosition() {
  if (!gTrack.on) return 0;
  const uint32_t now = gTrack.paused ? gTrack.pausedAt : gClock.Peek();
  return std::min(now - gTrack.start, gTrack.length);
}

void UseClockTrack() {
  gReplaySound.play = [](std::string_view path) {
    // The stream is opened only to learn its length and stopped again at once. When it cannot be
    // opened, gTrack keeps what it held.
    if (!SoundTrackPlay(path)) return false;
    const int32_t length = SoundTrackGetLength();
    SoundTrackStop();
    // A negative length becomes 0 before the cast, which would otherwise turn it into a huge
    // unsigned one.
    gTrack = {gClock.Peek(), static_cast<uint32_t>(std::max(0, length)), true, false, 0};
    return true;
  };
  gReplaySound.stop = [] { gTrack.on = false; };
  gReplaySound.pause = [] {
    // A second pause must not move `pausedAt`, or the track would jump ahead by the time already
    // spent paused.
    if (!gTrack.paused) gTrack.paused = true, gTrack.pausedAt = gClock.Peek();
  };
  gReplaySound.resume = [] {
    // Shifting `start` makes the pause vanish from the position: started at 1000, paused at 1500
    // and resumed at 1800, start becomes 1300 and the position is still 500.
    if (gTrack.paused) gTrack.paused = false, gTrack.start += gClock.Peek() - gTrack.pausedAt;
  };
  // The track ends by itself once the position reaches the length, so one of length 0 never counts
  // as playing.
  gReplaySound.playing = [] { return gTrack.on && !gTrack.paused && TrackPosition() < gTrack.length; };
  gReplaySound.setVolume = [](int32_t) {};
  gReplaySound.position = [] { return static_cast<int32_t>(TrackPosition()); };
  gReplaySound.length = [] { return static_cast<int32_t>(gTrack.on ? gTrack.length : 0); };
}

uint32_t gLastTick = 0;

void AfterStep() {
  const uint32_t tick = gMapHeaderBlock.tick;
  // The hook may run again while the tick stands still, and this keeps the output to one line a
  // tick. As gLastTick starts at 0, tick 0 prints nothing.
  if (tick == gLastTick) return;
  gLastTick = tick;
  std::printf("%s\n", ReplayTickLine().c_str());
}

// Messages go to stderr so that stdout holds nothing but tick lines. The result 1 means content or
// a replay that would not load; main returns 2 for wrong arguments.
int Fail(const std::string& file, const std::string& reason) {
  std::fprintf(stderr, "fen_replayrun: %s: %s\n", file.c_str(), reason.c_str());
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> args(argv + 1, argv + argc);
  std::string file;
  fs::path contentDir;
  int32_t speed = REPLAY_START_SPEED;
  for (size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "--help") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (args[i] == "--speed") {
      char* end = nullptr;
      const long n = i + 1 < args.size() ? std::strtol(args[i + 1].c_str(), &end, 10) : -1;
      // The test for a missing value comes first because `end` is still null then. "3x" is refused
      // as `end` stops at the x, and "7" by the range.
      if (i + 1 >= args.size() || *end != 0 || n < 0 || n > static_cast<long>(REPLAY_MAX_SPEED)) {
        std::fprintf(stderr, "fen_replayrun: --speed: give a speed from 0 to 6\n%s", kUsage);
        return 2;
      }
      speed = static_cast<int32_t>(n);
      ++i;
    } else if (args[i] == "--content") {
      if (i + 1 >= args.size()) {
        std::fprintf(stderr, "fen_replayrun: --content: give the content set's folder\n%s", kUsage);
        return 2;
      }
      contentDir = args[++i];
    } else if (file.empty() && args[i].rfind("--", 0) != 0) {
      file = args[i];
    } else {
      std::fprintf(stderr, "fen_replayrun: %s: unknown argument\n%s", args[i].c_str(), kUsage);
      return 2;
    }
  }
  if (file.empty()) {
    std::fprintf(stderr, "fen_replayrun: no replay file given\n%s", kUsage);
    return 2;
  }

  // Set before anything is loaded, so that whatever asks for the active clock reads the one gTrack
  // uses.
  plat::SetActiveClock(&gClock);
  // A bare "a.ply" has an empty parent path; made absolute, it yields the folder needed below.
  const fs::path path = fs::absolute(file);
  std::error_code ec;
  // An explicit --content wins. With the error code passed, a failed look-up counts as no archive
  // instead of throwing.
  if (contentDir.empty() && fs::is_regular_file(fs::path(content::kSystemArchive), ec)) contentDir = ".";
  std::string name, reason;
  uint32_t version = 0;
  plat::fs::Origin origin = plat::fs::Origin::kOutside;
  if (!contentDir.empty()) {
    // The game's own tables, loader and rules; the replay named as the
    // player gave it, wherever it lies.
    if (!ContentGameLoad(contentDir, reason)) return Fail(contentDir.string(), reason);
    ContentGameInstall();
    gSetupData.gameSpeed = 0;
    gMapContainerHooks.replayTribe = ReplayTribe;
    version = ContentGameVersion();
    name = path.string();
    origin = plat::fs::Origin::kLocal;
  } else {
    // The replay's own folder becomes the game folder, so the name is cut to its last part and
    // keeps the outside origin.
    SetGameFolder(path.parent_path());
    name = path.filename().string();
    ReplayHeadlessLoader();
    ScenarioTypes(ScenarioOptions{});
    version = ReplayGameVersion();
  }

  LoadedReplay& replay = ReplayLoaded();
  if (ReplayRead(name, origin, version, &replay, true, &reason) != REPLAY_VALID) return Fail(file, reason);
  // Raised before the map loads, so that the load already sees a replay in progress.
  gReplayPlaying.store(true);
  GameStateFlagsReset();
  ReplayPrepareLoad();
  if (!LoadSavedGame(name, 0, origin)) return Fail(file, MapContainerError());

  ReplayHeadlessCalls();
  if (!contentDir.empty()) GameRulesInstall();
  UseClockTrack();
  // Assigned after ReplayHeadlessCalls, which installs the session's calls and could otherwise
  // replace this one.
  gSessionCalls.recordViewport = AfterStep;
  StartReplayPlayback();
  // Written after StartReplayPlayback, so that the speed asked for is the one the loop begins
  // with.
  gReplaySpeed = static_cast<uint32_t>(speed);
  InputStateReset();
  RunGameLoop();
  ReplayPlaybackReset();
  return 0;
}
