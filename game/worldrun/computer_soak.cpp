#include "game/worldrun/computer_soak.h"

#include <algorithm>
#include <cstring>
#include <filesystem>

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

// The member the archive reader stopped at, and what was being read.
std::string Failed(const char* what) {
  return (GameFolder() / gArchiveReader.ArchivePath()).string() + " member " +
         std::to_string(gArchiveReader.MemberIndex()) + ": cannot read " + what;
}

// The game's boot loads of what the world and the computer players read,
// in boot's order, from the content set that becomes the game folder.
// Sounds are not read: nothing shared hears them.
bool LoadTables(const std::filesystem::path& content, std::string& error) {
  SetGameFolder(std::filesystem::absolute(content));
  SpriteStoreClear();
  PaletteStoreReset();
  gTypeLoaderHooks.readSounds = false;
  const struct {
    bool (*load)();
    const char* what;
  } tables[] = {{[] { return LoadTextTables(content::kTextArchive, content::kMessageLinesMember); }, "the text tables"},
                {[] { return MenuTextTableLoad(content::kTextArchive, content::kMenuTextMember); }, "the menu texts"},
                {LoadDirectionTables, "the direction tables"},
                {LoadUnitTypes, "the unit types"},
                {LoadWeaponTable, "the weapon table"},
                {LoadMagicTable, "the magic table"},
                {LoadUpgradeTable, "the upgrade table"},
                {LoadItemTable, "the item table"}};
  for (const auto& t : tables) {
    if (!t.load()) {
      error = Failed(t.what);
      return false;
    }
  }
  OverridesAlloc(OverrideCounts{});
  AiBuildProducerIndex();
  return true;
}

// What the game's start-up plugs in that changes shared state: the world's
// rules into each other, the unit names, the placement check, the triggers,
// the game types and the computer players.
void InstallCalls() {
  SetupDataReset();
  MapContainerHooksReset();
  gMapContainerHooks.fileTimeNow = [] { return uint64_t{133'000'000'000'000'000}; };
  gMapContainerHooks.triggerStateClear = TriggerClearRuntime;
  WeaponShotsInstall();
  MagicEffectsPlugIn();
  MapObjectsInstallItemHooks();
  UnitLevelRulesInstall();
  gWorldGameHooks.unitNameAdd = [](const char* name) {
    return name ? UnitNameAdd(std::string_view(name, std::strlen(name))) : 0;
  };
  gWorldGameHooks.unitNameRelease = [](int32_t index) { UnitNameRelease(index); };
  gWorldGameHooks.buildingPlacementCheckAny = [](uint32_t builder, int type, int x, int y, int* reason) {
    return BuildingPlacementCheckAny(builder, type, x, y, reason);
  };
  gSessionCalls = {};
  TriggerBlockShareInChecksum();
  gSessionCalls.triggerPass = TriggerPass;
  gSessionCalls.triggerFramePass = TriggerFramePassOfTick;
  TriggerServices& s = gTriggerServices;
  s.gameOver = [] { return gGameDecided != 0; };
  s.gameResult = [] { return GameResult; };
  s.setGameOver = [](bool over, uint32_t result) {
    gGameDecided = over ? 1 : 0;
    if (over) GameResult = result;
  };
  s.objectivesText = [](uint32_t* size) {
    *size = SCENARIO_OBJECTIVES_SIZE;
    return gScenarioBlock.objectives;
  };
  GameTypesInstall();
  ComputerPlayersInstall();
  GameStateFlagsReset();
  gLocalGame = 1;
  GameResult = RESULT_UNDECIDED;
  TickStepsReset();
}

// The room of a local game whose first `computers` slots are computer
// players of the four tribes in turn, each at its own start location.
void RoomOfComputers(const std::string& map, int32_t computers) {
  gRoomSettings = {};
  gRoomSettings.startResources = kStartResourceChoice;
  gRoomSettings.gameType = kHalfAgainstHalf;
  for (int32_t slot = 0; slot < ROOM_SLOTS; ++slot) {
    gRoomSettings.slotKind[slot] = static_cast<uint8_t>(slot < computers ? SLOT_COMPUTER : SLOT_NONE);
    gRoomSettings.tribe[slot] = static_cast<uint8_t>(slot % 4);
    gRoomSettings.startPosition[slot] = static_cast<uint32_t>(slot);
  }
  map.copy(gRoomSettings.mapPath, std::min(map.size(), sizeof gRoomSettings.mapPath - 1));
}

}  // namespace

bool ComputerSoakStart(const std::filesystem::path& content, const std::string& map, int32_t computers,
                       std::string& error) {
  return LoadTables(content, error) && ComputerSoakBegin(map, computers, error);
}

bool ComputerSoakBegin(const std::string& map, int32_t computers, std::string& error) {
  InstallCalls();
  RoomOfComputers(map, computers);
  GameScreenSetup();
  if (!LoadSavedGame(map, 0)) {
    error = MapContainerError();
    return false;
  }
  if (gScenarioBlock.playerCount < computers) {
    error = map + ": a map of " + std::to_string(gScenarioBlock.playerCount) + " players has no room for " +
            std::to_string(computers) + " computer players";
    return false;
  }
  GamePlayerSetup(false);
  return true;
}

bool ComputerSoakLoad(const std::filesystem::path& content, const std::string& file, std::string& error) {
  if (!LoadTables(content, error)) return false;
  InstallCalls();
  if (!LoadSavedGame(file, 0)) {
    error = MapContainerError();
    return false;
  }
  ComputerPlayersResume();
  return true;
}

bool ComputerSoakSave(const std::string& file, std::string& error) {
  if (SaveGame(file, "fen_worldrun")) return true;
  error = MapContainerError();
  return false;
}

void ComputerSoakStep(SoakMarks& marks) {
  gMapHeaderBlock.tick += 1;
  for (const TickStep& s : gTickSteps) s.call();
  uint32_t units = 0, effects = 0, items = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0 && units <= UNIT_POOL_SLOTS; u = UnitAt(u).next) ++units;
  for (uint32_t e = EffectActiveHead(); e != 0 && effects <= EFFECT_POOL_SLOTS; e = EffectAt(e).next) ++effects;
  for (uint32_t o = gMapHeaderBlock.mapObjectActive; o != 0 && items <= MAP_OBJECT_SLOTS; o = MapObjectAt(o).next)
    ++items;
  marks.units = std::max(marks.units, units);
  marks.effects = std::max(marks.effects, effects);
  marks.items = std::max(marks.items, items);
}

bool ComputerSoakDecided() { return gGameDecided != 0; }

void ComputerSoakPrintEnd(std::FILE* to, const SoakMarks& marks) {
  static const char* const kResults[] = {"won", "lost", "drawn", "undecided"};
  if (gGameDecided != 0)
    std::fprintf(to, "# decided at tick %u: player %u %s\n", gMapHeaderBlock.tick, gPlayerSlots.userPlayer,
                 kResults[std::min<uint32_t>(GameResult, RESULT_UNDECIDED)]);
  else
    std::fprintf(to, "# undecided at tick %u\n", gMapHeaderBlock.tick);
  for (int32_t p = 0; p < AI_PLAYER_COUNT; ++p) {
    if (gPlayerSlots.types[p] != static_cast<int32_t>(SLOT_COMPUTER)) continue;
    int32_t expansions = 0;
    for (int32_t b = 0; b < AI_BASES; ++b) expansions += gAiState.baseFlags[p][b] & 1;
    std::fprintf(to, "# player %d: waves %d, expansions %d, bases %d\n", p, gAiState.waveCount[p], expansions,
                 gAiState.baseCount[p]);
  }
  std::fprintf(to, "# high-water marks: units %u of %u, effects %u of %u, items on the map %u of %u\n", marks.units,
               UNIT_POOL_SLOTS, marks.effects, EFFECT_POOL_SLOTS, marks.items, MAP_OBJECT_SLOTS);
}
