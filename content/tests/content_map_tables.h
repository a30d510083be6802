// What the tests that load the sample maps share: the content set's folder
// and the tables a map load checks its members against, loaded as the game
// loads them at boot (without sounds).
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "content/tests/content_set_dir.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/text/text_tables.h"
#include "world/items/item_table.h"
#include "world/overrides/overrides.h"
#include "world/types/type_loader_hooks.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/upgrades/upgrade_table.h"

// The game folder becomes the content set's, and the tables are loaded.
inline ::testing::AssertionResult LoadMapTables() {
  SetGameFolder(ContentSetDir());
  gTypeLoaderHooks.readSounds = false;
  gTypeLoaderHooks.applySpriteSet = false;
  const bool loaded = LoadTextTables(content::kTextArchive, content::kMessageLinesMember) && LoadUnitTypes() &&
                      LoadUpgradeTable() && LoadWeaponTable() && LoadMagicTable() && LoadItemTable() &&
                      OverridesAlloc(OverrideCounts{});
  if (loaded) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the tables do not load from " << ContentSetDir();
}
