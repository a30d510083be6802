// fen_worldrun's install: the world's rule tables it plugs together (the
// item and level rules, the weapons' shots and the magic effects) leave no
// entry unset but those in the list, each with its reason.
#include <gtest/gtest.h>

#include "testsupport/unset_entries.h"
#include "world/combat/combat_hooks.h"
#include "world/effects/magic_effect.h"
#include "world/effects/weapon_shots.h"
#include "world/items/item_rules.h"
#include "world/runner/scenario.h"
#include "world/upgrades/upgrade_research.h"

namespace {

TEST(WorldRunnerInstall, EveryEntryIsSet) {
  MagicEffectsPlugIn();
  ScenarioTypes(ScenarioOptions{});
  WeaponShotsInstall();
  const std::map<std::string, std::string> allowed = {
      {"gCombatHooks.aiReportAttack", "the runner's scenarios have no computer players to tell; its soak installs them"},
  };
  const std::vector<testsupport::NamedTable> tables = {NAMED_TABLE(gItemHooks), NAMED_TABLE(gUpgradeHooks),
                                                       NAMED_TABLE(gCombatHooks)};
  for (const std::string& problem : testsupport::EntryProblems(tables, allowed)) ADD_FAILURE() << problem;
}

}  // namespace
