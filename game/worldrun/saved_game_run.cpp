#include "game/worldrun/saved_game_run.h"

#include <filesystem>
#include <fstream>

#include "game/session/map_container.h"
#include "game/session/map_container_hooks.h"
#include "game/session/scenario_block.h"
#include "scripting/trigger_pass/trigger_pass.h"
#include "w95_lib/services/game_folder.h"
#include "world/runner/scenario.h"
#include "world/state/map_header_block.h"

namespace {

constexpr char kRunSuffix[] = ".run";

// The container names files inside the game folder: the file's own folder
// becomes it. A run has no tile set and keeps no wall-clock time, so two
// saves of one run give the same bytes.
std::string InGameFolder(const std::string& path) {
  const std::filesystem::path p = std::filesystem::absolute(path);
  SetGameFolder(p.parent_path());
  MapContainerHooksReset();
  gMapContainerHooks.fileTimeNow = [] { return uint64_t{0}; };
  gMapContainerHooks.tilesetStage = [](int32_t, std::string&) { return true; };
  gMapContainerHooks.triggerStateClear = TriggerClearRuntime;
  return p.filename().string();
}

}  // namespace

bool RunSaveGame(const std::string& path, const ScenarioRun& run, std::string& error) {
  // The scenario's owners 0-7 all play.
  if (gScenarioBlock.playerCount == 0) gScenarioBlock.playerCount = PLAYER_COUNT;
  if (!SaveGame(InGameFolder(path), "fen_worldrun")) {
    error = MapContainerError();
    return false;
  }
  std::ofstream out(path + kRunSuffix, std::ios::binary);
  out.write(reinterpret_cast<const char*>(&run), sizeof run);
  if (out.flush()) return true;
  error = path + kRunSuffix + ": cannot write the scenario's state";
  return false;
}

bool RunLoadSavedGame(const std::string& path, ScenarioRun& run, std::string& error) {
  // The saved game is named first: without it the state beside it is moot.
  for (const std::string& file : {path, path + kRunSuffix}) {
    std::error_code failed;
    if (!std::filesystem::exists(file, failed)) {
      error = file + ": no such file";
      return false;
    }
  }
  std::ifstream in(path + kRunSuffix, std::ios::binary);
  in.read(reinterpret_cast<char*>(&run), sizeof run);
  if (in.gcount() != static_cast<std::streamsize>(sizeof run) || in.peek() != std::ifstream::traits_type::eof()) {
    error = path + kRunSuffix + ": not the scenario's state of a saved run";
    return false;
  }
  ScenarioTypes(run.options);
  if (!LoadSavedGame(InGameFolder(path), 0)) {
    error = MapContainerError();
    return false;
  }
  ScenarioRulesInstall(run.options);
  return true;
}
