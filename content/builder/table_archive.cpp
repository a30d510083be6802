// "VK7_10.QVC": member 0 the upgrade table (64 upgrades), member 1 a
// placeholder, member 2 the item table: the "none" record, the four food
// piles, then one item of every kind and of every use kind of a consumable.
// Names and descriptions come from the text archive at load.
#include <cstdio>
#include <vector>

#include "content/builder/archive_stage.h"
#include "content/builder/content_builder.h"
#include "content/builder/tribe_specials.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/archive/archive_format.h"
#include "world/records/table_files.h"

namespace content {

namespace {

ItemRecord Item(int32_t index, int32_t purpose, int32_t useMethod) {
  ItemRecord r{};
  r.index = index;
  r.icon = index;
  r.purpose = purpose;
  r.useMethod = useMethod;
  r.holder = 0;
  r.changeUnit = -1;
  r.buildTime = 200;
  r.berryCost = 50 + 10 * index;
  return r;
}

}  // namespace

std::string ItemTableBytes() {
  std::vector<ItemRecord> items;
  items.push_back(Item(0, -1, 0));  // none
  for (int32_t pile = 1; pile <= 4; ++pile) {
    ItemRecord food = Item(pile, 3, 0);
    food.holder = 2;
    food.autoDeleteTime = 60 * pile;
    items.push_back(food);
  }
  // Consumables of use kinds 0-6: a charm, a lasting bonus, a potion, a
  // salve, a pickup, a shrine and a bomb.
  for (int32_t use = 0; use <= 6; ++use) {
    ItemRecord r = Item(5 + use, 0, use);
    r.useAmount = 1;
    r.hp = 20 + 10 * use;
    if (use <= 1) r.attackRange = 16, r.sight = 32;
    items.push_back(r);
  }
  ItemRecord sword = Item(12, 1, 0);
  sword.op = 4;
  items.push_back(sword);
  ItemRecord hide = Item(13, 2, 0);
  hide.dp = 3;
  items.push_back(hide);
  return WriteItemTableFile(ITEM_TABLE_VERSION, items);
}

namespace {

std::string Upgrades() {
  std::vector<UpgradeRecord> ups(UPGRADE_TABLE_CAPACITY);
  for (int32_t u = 0; u < UPGRADE_TABLE_CAPACITY; ++u) {
    UpgradeRecord& r = ups[static_cast<size_t>(u)];
    r.index = u;
    r.maxLevel = 3;
    r.unitCount = 1;
    r.unitTypes[0] = 0;  // the worker
    r.buildingCount = 1;
    r.buildingTypes[0] = 96;  // the longhouse
    r.formulas[UPGRADE_FORMULA_TIME] = {400, 1, 200, 0, {}};
    r.formulas[UPGRADE_FORMULA_COST_A] = {100, 1, 50, 0, {}};
    r.formulas[UPGRADE_FORMULA_COST_B] = {50, 1, 25, 0, {}};
    // Each upgrade raises one of the eighteen bonuses by 1 a level.
    r.formulas[UPGRADE_FORMULA_BONUS0 + u % 18] = {1, 0, 0, 0, {}};
  }
  TribeGatheringUpgradesOver(ups);
  return WriteUpgradeTableFile(UPGRADE_TABLE_VERSION, ups);
}

}  // namespace

void BuildTableArchive(const BuildPaths& paths) {
  ArchiveStage stage(paths.out, kTableArchive, ARCHIVE_ZLIB);
  stage.Add(0, "upgrade.upi", Upgrades());
  stage.Add(1, "reserved.bin", std::string(4, '\0'));
  stage.Add(2, "item.itm", ItemTableBytes());
  stage.Pack();
}

}  // namespace content
