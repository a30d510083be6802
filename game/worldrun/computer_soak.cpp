/*
 * Runs games between computer players without a person at the controls and records how full the
 * world's pools get. A run begins with ComputerSoakStart for a new game or ComputerSoakLoad for a
 * saved one; ComputerSoakStep then advances it a tick at a time, and ComputerSoakDecided tells
 * when it has an outcome. The game itself lives in global state, so there is one at a time, while
 * the high-water marks belong to the caller and are carried from step to step.
 */
#include "game/worldrun/computer_soak.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

#include "game/worldrun/content_game.h"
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
#include "game/session/unit_names.h"
#include "game/shell/setup/setup_data.h"
#include "multiplayer/skin/menu_text_table.h"
#include "scripting/ai/ai_producers.h"
#include "scripting/ai_state/ai_state.h"
#include "scripting/trigger_pass/trigger_pass.h"
#include "scripting/trigger_pass/trigger_services.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/text/text_tables.h"
#include "world/abilities/building_placement_check.h"
#include "world/effects/effect_pool.h"
#include "world/effects/magic_effect.h"
#include "world/effects/weapon_shots.h"
#include "world/items/item_table.h"
#include "world/map_objects/map_object_pool.h"
#include "world/map_objects/map_objects.h"
#include "world/overrides/overrides.h"
#include "world/rules/unit_levels.h"
#include "world/services/direction_tables.h"
#include "world/services/game_hooks.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/type_loader_hooks.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/upgrades/upgrade_table.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kHalfAgainstHalf = 0;
constexpr uint32_t kStartResourceChoice = 3;

// Carries the count from ComputerSoakBegin to the set-up hook, whose signature has room for the
// game type only. It must be set before GamePlayerSetup runs.
int32_t gComputers = 0;

// Game type 0 forms its teams by halves of the map's player slots; the soak's
// game is one of its computer players, half against half, so the set-up sees
// a map of that many players.
void GameTypeSetupOfComputers(uint32_t type) {
  // The map's own count is put back afterwards. Example: four computers sit in the first four
  // slots of an eight-player map; halves of eight would put all four on one side, halves of four
  // make it two against two.
  const int32_t mapPlayers = gScenarioBlock.playerCount;
  gScenarioBlock.playerCount = gComputers;
  GameTypeSetup(type);
  gScenarioBlock.playerCount = mapPlayers;
}

int32_t ComputerPlayers() {
  int32_t n = 0;
  for (int32_t p = 0; p < PLAYER_SETUP_SLOTS; ++p) n += gPlayerSlots.types[p] == static_cast<int32_t>(SLOT_COMPUTER);
  return n;
}

// The room of a local game whose first `computers` slots are computer
// players of the four tribes in turn, each at its own start location.
void RoomOfComputers(const std::string& map, int32_t computers) {
  // Clearing first also supplies the end of the map path: the copy below writes no terminator and
  // stops one byte short of the buffer, so the last zero stays and a longer path is cut.
  gRoomSettings = {};
  gRoomSettings.startResources = kStartResourceChoice;
  gRoomSettings.gameType = kHalfAgainstHalf;
  for (int32_t slot = 0; slot < ROOM_SLOTS; ++slot) {
    gRoomSettings.slotKind[slot] = static_cast<uint8_t>(slot < computers ? SLOT_COMPUTER : SLOT_NONE);
    // Slot 5 gets tribe 1, for example. Empty slots are given a tribe and a start position too,
    // but their kind is SLOT_NONE.
    gRoomSettings.tribe[slot] = static_cast<uint8_t>(slot % 4);
    gRoomSettings.startPosition[slot] = static_cast<uint32_t>(slot);
  }
  map.copy(gRoomSettings.mapPath, std::min(map.size(), sizeof gRoomSettings.mapPath - 1));
}

}  // namespace

// Begin runs only if the content loaded; otherwise the error of the content load is what the
// caller sees.
bool ComputerSoakStart(const std::filesystem::path& content, const std::string& map, int32_t computers,
                       std::string& error) {
  return ContentGameLoad(content, error) && ComputerSoakBegin(map, computers, error);
}

// Needs the content loaded already. A false return rolls nothing back: the room, the call table
// and whatever was loaded stay as they are, so the caller should begin afresh before stepping.
bool ComputerSoakBegin(const std::string& map, int32_t computers, std::string& error) {
  gSessionCalls = {};
  ContentGameInstall();
  gComputers = computers;
  // Set after the table is cleared and the content game installed, as the clearing would wipe it
  // out.
  gSessionCalls.gameTypeSetup = GameTypeSetupOfComputers;
  RoomOfComputers(map, computers);
  GameScreenSetup();
  if (!LoadSavedGame(map, 0)) {
    error = MapContainerError();
    return false;
  }
  // Checked once the map is loaded, when its player count is known, and before any player is set
  // up. A map with exactly as many places as computers is accepted.
  if (gScenarioBlock.playerCount < computers) {
    error = map + ": a map of " + std::to_string(gScenarioBlock.playerCount) + " players has no room for " +
            std::to_string(computers) + " computer players";
    return false;
  }
  GamePlayerSetup(false);
  return true;
}

// Takes the players from the save, so neither the room nor the team set-up of ComputerSoakBegin is
// used. kFailed means the content or file could not be loaded, kOtherGame that the file loaded but
// holds a different number of computer players; the loaded game then remains in the global state.
SoakLoad ComputerSoakLoad(const std::filesystem::path& content, const std::string& file, int32_t computers,
                          std::string& error) {
  if (!ContentGameLoad(content, error)) return SoakLoad::kFailed;
  gSessionCalls = {};
  ContentGameInstall();
  if (!LoadSavedGame(file, 0)) {
    error = MapContainerError();
    return SoakLoad::kFailed;
  }
  if (ComputerPlayers() != computers) {
    error = file + ": a game of " + std::to_string(ComputerPlayers()) + " computer players, not " +
            std::to_string(computers);
    return SoakLoad::kOtherGame;
  }
  // Called only once the count has matched, so a game that is turned down never has its computer
  // players resumed.
  ComputerPlayersResume();
  return SoakLoad::kLoaded;
}

// The error text is written on failure only; on success the caller's string keeps its old
// contents.
bool ComputerSoakSave(const std::string& file, std::string& error) {
  if (SaveGame(file, "fen_worldrun")) return true;
  error = MapContainerError();
  return false;
}

void ComputerSoakStep(SoakMarks& marks) {
  // Raised before the steps, so they all work with the number of the new tick. They run in the
  // order of the table.
  gMapHeaderBlock.tick += 1;
  for (const TickStep& s : gTickSteps) s.call();
  uint32_t units = 0, effects = 0, items = 0;
  // Index 0 ends each list. The second condition stops a chain that loops back on itself: the
  // count then ends at one more than the pool's slots, a figure no sound list can reach.
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0 && units <= UNIT_POOL_SLOTS; u = UnitAt(u).next) ++units;
  for (uint32_t e = EffectActiveHead(); e != 0 && effects <= EFFECT_POOL_SLOTS; e = EffectAt(e).next) ++effects;
  for (uint32_t o = gMapHeaderBlock.mapObjectActive; o != 0 && items <= MAP_OBJECT_SLOTS; o = MapObjectAt(o).next)
    ++items;
  // Taken after all the steps, so something created and removed within the same tick is not
  // counted. Marks only rise.
  marks.units = std::max(marks.units, units);
  marks.effects = std::max(marks.effects, effects);
  marks.items = std::max(marks.items, items);
}

bool ComputerSoakDecided() { return gGameDecided != 0; }

void ComputerSoakPrintEnd(std::FILE* to, const SoakMarks& marks) {
  // Indexed by the result code, so the words must stay in the order of the codes.
  static const char* const kResults[] = {"won", "lost", "drawn", "undecided"};
  if (gGameDecided != 0)
    std::fprintf(to, "# decided at tick %u: player %u %s\n", gMapHeaderBlock.tick, gPlayerSlots.userPlayer,
                 kResults[std::min<uint32_t>(GameResult, RESULT_UNDECIDED)]);
  else
    std::fprintf(to, "# undecided at tick %u\n", gMapHeaderBlock.tick);
  for (int32_t p = 0; p < AI_PLAYER_COUNT; ++p) {
    if (gPlayerSlots.types[p] != static_cast<int32_t>(SLOT_COMPUTER)) continue;
    int32_t expansions = 0;
    // Only bit 0 of a base's flags counts here: flags 1, 2 and 3 would give two expansions. The
    // number of bases is printed from its own counter.
    for (int32_t b = 0; b < AI_BASES; ++b) expansions += gAiState.baseFlags[p][b] & 1;
    std::fprintf(to, "# player %d: waves %d, expansions %d, bases %d\n", p, gAiState.waveCount[p], expansions,
                 gAiState.baseCount[p]);
  }
  std::fprintf(to, "# high-water marks: units %u of %u, effects %u of %u, items on the map %u of %u\n", marks.units,
               UNIT_POOL_SLOTS, marks.effects, EFFECT_POOL_SLOTS, marks.items, MAP_OBJECT_SLOTS);
}
