/*
 * Gathers the scenario kinds into one constant table of flags and function pointers, handed out as
 * a span. A choice is kept as a bit of the options' chosen mask, at the kind's index in that
 * table, so ScenarioChoose sets the same bit that ScenarioChosen reads. Moving an entry would
 * change what the bits of an existing snapshot stand for.
 */
#include "world/runner/scenario_kinds.h"

#include <iterator>

#include "world/effects/weapon_shots.h"
#include "world/runner/avatar_scenario.h"
#include "world/runner/battle_scenario.h"
#include "world/runner/casters_scenario.h"
#include "world/runner/economy_scenario.h"
#include "world/runner/effect_scenario.h"
#include "world/runner/items_scenario.h"
#include "world/runner/scenario_magic.h"

namespace {

// In the order their types are made and their scripts run; a snapshot holds
// the chosen kinds by their place here.
constexpr ScenarioKind kKinds[] = {
    {"magic", "casts every magic kind in turn", true, false, true, 0, ScenarioMagicTable, nullptr, nullptr,
     ScenarioMagicTick},
    {"effects", "units fire every kind of shot at each other", true, false, true, 0, EffectScenarioWeapons,
     EffectScenarioBuild, WeaponShotsInstall, EffectScenarioTick},
    {"battle", "two armies and wild beasts in place of the roaming units", false, true, true, 0, BattleTypes,
     BattlePlaceArmies, nullptr, BattleScriptTick},
    {"economy",
     "four players gathering, building, repairing, training, researching and carrying workers about; each "
     "player's two resources end every line",
     false, true, false, ECONOMY_PLAYERS, EconomyTypes, EconomyPlaceBases, nullptr, EconomyScriptTick},
    {"casters",
     "two armies, one of a computer player, with casters, merging pairs, healers, mana supporters and morale",
     false, true, false, 0, CastersTypes, CastersPlaceArmies, nullptr, CastersScriptTick},
    {"items", "items carried, dropped, fetched and left by dying neutrals", false, false, false, 0, ItemsTypes,
     ItemsEquipUnits, nullptr, ItemsScriptTick},
    {"avatars", "an avatar game: dying neutral dinosaurs leave items flagged for random drops", true, false, false, 0,
     AvatarScenarioTypes, AvatarScenarioPlace, AvatarScenarioRules, AvatarScenarioTick},
};

}  // namespace

std::span<const ScenarioKind> ScenarioKinds() { return kKinds; }

bool ScenarioChoose(ScenarioOptions& options, std::string_view name) {
  for (size_t k = 0; k < std::size(kKinds); ++k)
    if (name == kKinds[k].name) {
      // Adds to the kinds chosen before; a kind chosen twice changes nothing. Battle is at index
      // 2, so a mask of 1 (magic) becomes 1 | 4 = 5.
      options.chosen |= 1u << k;
      return true;
    }
  return false;
}

// The shift binds before the mask: with chosen 5, kind 2 gives 1 and kind 1 gives 0. The kind must
// be below 32, the width of chosen.
bool ScenarioChosen(const ScenarioOptions& options, size_t kind) { return (options.chosen >> kind & 1u) != 0; }
