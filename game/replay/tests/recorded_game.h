// A game played alone on the world runner's scenario map, through the game
// loop and the transport, with a script of the local player's commands
// (moves, attacks, building, training, research, alliances, pauses and the
// pacing mode) and a moving view, recorded and saved as a replay; and the
// same replay played back. Each writes the line of every tick. Tests, the
// fuzzer's seeds and the benchmark share it; the caller owns the game folder
// and the clock.
#pragma once

#include <cstring>
#include <string>
#include <string_view>

#include "game/commands/command_send.h"
#include "game/commands/command_state.h"
#include "game/commands/transport/transport_game.h"
#include "game/commands/transport_calls.h"
#include "game/replay/headless_game.h"
#include "game/replay/replay_install.h"
#include "game/replay/replay_outside.h"
#include "game/replay/replay_player.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_tick_line.h"
#include "game/session/computer_players_install.h"
#include "game/session/game_loop.h"
#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/game_types.h"
#include "game/session/map_container.h"
#include "game/session/map_container_hooks.h"
#include "game/session/room_choices.h"
#include "game/session/room_settings.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "game/shell/setup/setup_data.h"
#include "scripting/ai_state/ai_state.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/members/content_members.h"
#include "world/runner/scenario.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_pool.h"

namespace replaytest {

struct GameRun {
  uint32_t ticks = 0;                // the script's last tick
  std::string lines;  // one per tick
  uint32_t lastInput = 0xFFFFFFFF;
  std::string result;  // what the result screen was given, when it was shown
};
inline GameRun gRun;
// Whether runs write their lines (a benchmark times the game alone).
inline bool gWriteLines = true;

// The scenario's world with eight start locations, not saved yet.
inline void BuildScenarioMap(uint32_t units) {
  ReplayHeadlessLoader();
  ScenarioRun run;
  run.options.units = units;
  ScenarioBuild(run);
  gScenarioBlock.playerCount = 8;
  for (int p = 0; p < 8; ++p) gPlayerSlots.startLocations[p] = {static_cast<int32_t>(300 + 150 * p), 400};
}

// The scenario's world saved as `name` (run once per game folder).
inline bool WriteScenarioMap(uint32_t units, const char* name = "game.qvk") {
  BuildScenarioMap(units);
  return SaveGame(name, "replay");
}

// The computer players' script (member 0 of the skirmish archive): make
// fighters, attack when strong enough, now and then make more.
inline bool WriteComputerScript() {
  static constexpr char kScript[] =
      "GO_IF_OVER_RUNCNT GROW 1\r\nSET_ATTACK_WINABLE 130\r\nSET_UNIT_MAKE 3 4\r\n:GROW\r\n"
      "ADD_ATTACK_WINABLE 10 200\r\nGO_RANDOM MORE 0 2\r\nEND\r\n:MORE\r\nADD_UNIT_MAKE 2 1 8\r\n"
      "SET_ATTCNT 0\r\nGO_IF_UNDER_RELCNT SKIP 700\r\nSET_ATTCNT 1\r\n:SKIP\r\nEND\r\n";
  return ArchiveAddEntry(content::kSkirmishScriptArchive, "s", kScript, sizeof kScript - 1, 8, 2);
}

// A game saved while played alone, with player 1 a computer player that has
// started on the skirmish script: loading it is a game of its own (neither
// a network game nor one of the room).
inline bool WriteLoadedGameMap(uint32_t units, const char* name) {
  BuildScenarioMap(units);
  gPlayerSlots.types[1] = SLOT_COMPUTER;
  AiStateClear();
  ComputerPlayersInstall();
  GameStateFlagsReset();
  gLocalGame = 1;
  SessionCall(gSessionCalls.computerPlayersStart);
  gLocalGame = 0;
  gSessionCalls = {};
  return gAiState.scriptMember[1] == 0 && SaveGame(name, "replay");
}

// The tick, the world's checksums and every player's statistics and score
// values as the result screen reads them from the game's header block.
inline void ResultShown(uint32_t, uint32_t) {
  const MapHeaderBlock& b = gMapHeaderBlock;
  std::string& out = gRun.result;
  out = "tick " + std::to_string(b.tick) + "\n" + ReplayTickLine() + "\n";
  for (uint32_t p = 0; p < 8; ++p) {
    for (const int32_t v : {b.unitTally[p], b.buildingTally[p], b.unitsLost[p], b.buildingsLost[p], b.unitsKilled[p],
                            b.buildingsKilled[p], b.resourcesGathered[p], b.unitScore[p], b.buildingScore[p],
                            b.triggerScore[p], b.scoreCounter[p]})
      out += std::to_string(v) + ' ';
    out += '\n';
  }
}

inline void Line() {
  if (!gWriteLines || gMapHeaderBlock.tick == 0) return;
  gRun.lines += ReplayTickLine();
  gRun.lines += '\n';
}

// The local player's (player 0's) commands of a tick, and the view.
inline void Script() {
  const uint32_t t = gMapHeaderBlock.tick;
  if (gPaused != 0) SendCommand(CommandWord(0, CMD_PAUSE), 0, 0, 0, 0, 0);
  if (t == gRun.lastInput) return;
  gRun.lastInput = t;
  if (t >= gRun.ticks) {
    gInputState.quitRequest.store(1);
    return;
  }
  gViewX = static_cast<int32_t>(t / 3 % 700);
  gViewY = static_cast<int32_t>(t / 5 % 500);
  uint32_t own = 0, other = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; UnitOffsetValid(u); u = UnitAt(u).next) {
    if (UnitAt(u).owner == 0 && own == 0 && (t / 7 + u) % 3 == 0) own = u;
    if (UnitAt(u).owner == 1 && other == 0) other = u;
  }
  const uint32_t x = 64 + t * 37 % 1700, y = 64 + t * 53 % 1100;
  switch (t % 11) {
    case 0: if (own) SendCommand(CommandWord(0, CMD_UNIT_ORDER), 1, own, 0, x, y); break;
    case 3: if (own && other) SendCommand(CommandWord(0, CMD_UNIT_ORDER), 2, own, other, x, y); break;
    case 5: if (own) SendCommand(CommandWord(0, CMD_PRODUCE), own, t % 96, 0, x, y); break;
    case 7: if (own) SendCommand(CommandWord(0, CMD_RESEARCH), own, t % 64, 0, 0, 0); break;
    default: break;
  }
  if (t % 500 == 250) SendCommand(CommandWord(0, CMD_SET_ALLIANCE), t / 500 % 2, 0, 0, 0x3, 0x3);
  if (t % 900 == 450) SendCommand(CommandWord(0, CMD_PAUSE), 1, 0, 0, 0, 0);
  if (t % 1000 == 10) SendCommand(CommandWord(0, CMD_CATCH_UP_MODE), t / 1000 % 2, 0, 0, 0, 0);
}

// How the live game starts: "game.qvk" set up in the room as a local game
// (slots in `computers` taken by computer players), or a saved game loaded
// and played on as it was.
struct LiveGame {
  const char* map = "game.qvk";
  bool loaded = false;
  uint32_t computers = 0;  // bit n: room slot n is a computer player
};

// Plays the game alone for `ticks`, recording (when `record`) and saving
// the replay as `replay`; the lines are in gRun.
inline bool PlayLive(uint32_t ticks, bool record, const std::string& replay, const LiveGame& game = {}) {
  gRun = {};
  gRun.ticks = ticks;
  // A game of the room is set up as a local one before the map loads.
  GameStateFlagsReset();
  gLocalGame = game.loaded ? 0 : 1;
  if (!LoadSavedGame(game.map, 0)) return false;
  ReplayHeadlessCalls();
  if (!record) gTransportLater = {};
  gSessionCalls.gameInput = Script;
  gSessionCalls.resultScreen = ResultShown;
  gSessionCalls.recordViewport = [] {
    RecordViewport();
    Line();
  };
  if (game.loaded) {
    ComputerPlayersResume();
  } else {
    std::memset(&gRoomSettings, 0, sizeof gRoomSettings);
    for (uint32_t p = 0; p < 8; ++p) {
      gRoomSettings.slotKind[p] = p >= 2 ? SLOT_NONE : (game.computers >> p & 1) != 0 ? SLOT_COMPUTER : SLOT_HUMAN;
      gRoomSettings.startPosition[p] = p;
    }
    GamePlayerSetup(false);
  }
  GameTransport().WindowsReset();
  InputStateReset();
  // The scenario map has no conditions of its own: the game runs its ticks
  // undecided (playback never checks).
  for (TickStep& step : gTickSteps)
    if (std::string_view(step.name) == "CheckVictory") step.call = [] {};
  RunGameLoop();
  TickStepsReset();
  return !record || FinishReplay(replay);
}

// Plays the replay `path` (loaded with the origin of a name from outside) at
// `speed`, to its end or to tick `stopAt`; the lines are in gRun. False when
// it is refused.
inline bool PlayBack(const std::string& path, uint32_t speed, uint32_t stopAt = 0xFFFFFFFF) {
  gRun = {};
  if (ReplayRead(path, plat::fs::Origin::kOutside, ReplayGameVersion(), &ReplayLoaded(), true) != REPLAY_VALID)
    return false;
  gReplayPlaying.store(true);
  GameStateFlagsReset();
  ReplayPrepareLoad();
  if (!LoadSavedGame(path, 0, plat::fs::Origin::kOutside)) {
    ReplayPlaybackReset();
    return false;
  }
  ReplayHeadlessCalls();
  gSessionCalls.recordViewport = Line;
  gSessionCalls.resultScreen = ResultShown;
  gRun.ticks = stopAt;
  gSessionCalls.gameInput = [] {
    if (gMapHeaderBlock.tick >= gRun.ticks) gInputState.quitRequest.store(1);
  };
  StartReplayPlayback();
  gReplaySpeed = speed;
  InputStateReset();
  RunGameLoop();
  ReplayPlaybackReset();
  return true;
}

}  // namespace replaytest
