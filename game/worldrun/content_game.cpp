/*
 * Prepares the shared game state for a run without a window. ContentGameLoad points the program at
 * a content folder, fills the data tables from it and notes the game version; ContentGameInstall
 * puts the session's globals and hooks into a starting state and plugs the rules in. Both work on
 * process-wide state, so a process holds one such game at a time.
 */
#include "game/worldrun/content_game.h"

#include <cstring>

#include "game/session/game_loop.h"
#include "game/session/game_state_flags.h"
#include "game/session/game_rules.h"
#include "game/session/map_container_hooks.h"
#include "game/session/session_calls.h"
#include "game/session/unit_names.h"
#include "game/shell/game_version.h"
#include "game/shell/setup/setup_data.h"
#include "multiplayer/skin/menu_text_table.h"
#include "scripting/ai/ai_producers.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/text/text_tables.h"
#include "world/abilities/building_placement_check.h"
#include "world/items/item_table.h"
#include "world/overrides/overrides.h"
#include "world/services/direction_tables.h"
#include "world/services/game_hooks.h"
#include "world/types/type_loader_hooks.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/upgrades/upgrade_table.h"

namespace {

uint32_t gContentVersion = 0;

// The member the archive reader stopped at, and what was being read.
std::string Failed(const char* what) {
  // Reads the archive reader's current position, so it has to be called before anything else is
  // read.
  return (GameFolder() / gArchiveReader.ArchivePath()).string() + " member " +
         std::to_string(gArchiveReader.MemberIndex()) + ": cannot read " + what;
}

}  // namespace

bool ContentGameLoad(const std::filesystem::path& content, std::string& error) {
  // Set before the loads below, which read from this folder; made absolute so that a later change
  // of current folder does not move it.
  SetGameFolder(std::filesystem::absolute(content));
  SpriteStoreClear();
  PaletteStoreReset();
  gTypeLoaderHooks.readSounds = false;
  const struct {
    // Lambdas without captures convert to plain function pointers, so loaders that need arguments
    // fit beside those that take none.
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
  // Stops at the first failure, leaving the reader at the member that Failed names. Tables loaded
  // before it stay loaded.
  for (const auto& t : tables) {
    if (!t.load()) {
      error = Failed(t.what);
      return false;
    }
  }
  OverridesAlloc(OverrideCounts{});
  AiBuildProducerIndex();
  // Reached only when every table has loaded: after a failure the earlier version stays, though
  // the game folder has already changed.
  gContentVersion = GameVersionRead();
  return true;
}

void ContentGameInstall() {
  SetupDataReset();
  MapContainerHooksReset();
  // A constant in place of the clock keeps the time of the run out of what it saves. Assigned
  // after the reset, which would otherwise replace it.
  gMapContainerHooks.fileTimeNow = [] { return uint64_t{133'000'000'000'000'000}; };
  GameRulesInstall();
  gWorldGameHooks.unitNameAdd = [](const char* name) {
    // A null name gives index 0 without reaching strlen, which must not be given null.
    return name ? UnitNameAdd(std::string_view(name, std::strlen(name))) : 0;
  };
  gWorldGameHooks.unitNameRelease = [](int32_t index) { UnitNameRelease(index); };
  gWorldGameHooks.buildingPlacementCheckAny = [](uint32_t builder, int type, int x, int y, int* reason) {
    return BuildingPlacementCheckAny(builder, type, x, y, reason);
  };
  GameStateFlagsReset();
  gLocalGame = 1;
  GameResult = RESULT_UNDECIDED;
  TickStepsReset();
}

uint32_t ContentGameVersion() { return gContentVersion; }

std::string GameFileName(const std::string& given) {
  std::error_code ignored;
  // The error_code overload does not throw: a missing file or a directory simply counts as no
  // regular file. With mine/Copy.qvk present under the current folder the full path comes back;
  // Maps/Ford.qvk, if absent there, comes back unchanged.
  if (!std::filesystem::is_regular_file(given, ignored)) return given;
  return std::filesystem::absolute(given, ignored).string();
}
