// The sets of buttons a selection shows: the fixed and replay buttons, the
// status panel, portraits and queue, and the unit, building and build pages.
#include <algorithm>

#include "game/ui/panel/panel_buttons.h"
#include "game/ui/panel/panel_calls.h"
#include "game/ui/panel/panel_ids.h"
#include "game/ui/panel/panel_world.h"
#include "world/abilities/ability_checks.h"
#include "world/buildings/avatar_units.h"
#include "world/fog/fog_grids.h"
#include "world/fog/unit_visibility.h"
#include "world/items/item_table.h"
#include "world/overrides/overrides.h"
#include "world/services/game_hooks.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/update/player_counts.h"
#include "world/upgrades/upgrade_research.h"

namespace {

// The building types that offer avatar units; both the building page and the production scan go by
// this list.
constexpr uint32_t kAvatarHalls[] = {111, 127, 143, 159};
constexpr int32_t kListMax = 16;  // entries a type record's lists hold
constexpr int32_t kUpgrade42 = 42;
constexpr uint32_t kMayBeCarried = 4;  // type target flag: a transport may take the unit

bool IsAvatarHall(uint32_t type) { return std::find(std::begin(kAvatarHalls), std::end(kAvatarHalls), type) != std::end(kAvatarHalls); }

// The minimum is taken while the count is still unsigned, so a huge value becomes 16 and not a
// negative number.
int32_t ListCount(uint32_t count) { return static_cast<int32_t>(std::min<uint32_t>(count, kListMax)); }

bool ValidType(int32_t t) { return t >= 0 && t < UNIT_TYPE_COUNT; }

// Owner and type are checked before they index the table, so a bad value simply counts as not
// allowed.
bool Allowed(uint32_t owner, int32_t type) {
  return owner < PLAYER_COUNT && ValidType(type) && gUnitAvailabilityTable[owner][type] != 0;
}

// The order code without its player-command mark, and a queued value without its tag.
uint32_t OrderCode(const OrderSlot& o) { return o.code & 0xFFFFFF; }
// The tag is the top bit: 0x80000005 gives 5.
uint32_t OrderValue(const OrderSlot& o) { return o.target & 0x7FFFFFFF; }

// Step 1: a primary unit the local player can no longer see leaves the selection.
uint32_t CheckPrimary() {
  const uint32_t primary = PanelPrimaryUnit();
  if (primary == 0) return 0;
  // The offset is checked first, as the visibility test and the cell lookup need a real unit.
  bool keep = UnitOffsetValid(primary) && UnitVisibleTo(primary, LocalPlayer());
  if (keep) {
    const int32_t cell = UnitCellIndex(primary);
    // An unset hook counts as option 1, which tests bit 28 of the unit's fog cell; option 0 tests
    // bit 27.
    const uint32_t fogOption = gWorldGameHooks.fogOption ? gWorldGameHooks.fogOption() : 1;
    const uint32_t bit = fogOption == 0 ? 27 : 28;
    keep = cell >= 0 && (gFogGrid1[cell] >> bit & 1) != 0;
  }
  if (keep) return primary;
  // Dropping it here, before any button is added, keeps the rest of the build from showing a unit
  // the player cannot see.
  PanelDropPrimary();
  return 0;
}

// The second argument is the element's index, id - 404, so 407 passes 3. Ids 407-412 are added
// only while a replay plays.
void AddFixedButtons() {
  AddPanelButton(404, 0, 0);
  AddPanelButton(405, 1, 0);
  AddPanelButton(406, 2, 0);
  if (!ReplayPlaying()) return;
  const bool track = ReplaySoundTrackOpen();
  const int32_t speed = ReplaySpeed();
  if (ReplayPaused())
    AddPanelButton(407, 3, 0);
  else
    AddPanelButton(408, 4, 0);
  // With a sound track open both speed buttons are disabled; otherwise 409 is disabled at speed 0
  // and 410 at speed 6.
  AddPanelButton(409, 5, track || speed == 0 ? PANEL_DISABLED : 0);
  AddPanelButton(410, 6, track || speed == 6 ? PANEL_DISABLED : 0);
  AddPanelButton(411, 7, track ? 0 : PANEL_DISABLED);
  AddPanelButton(412, 8, ReplayViewTrackLoaded() ? 0 : PANEL_DISABLED);
}

// Position 0 is the work in progress, read from the building's state and target; waiting orders
// follow from position 1.
void AddQueue(uint32_t building) {
  const UnitRecord& r = UnitAt(building);
  const uint32_t s = UnitStateNumber(r);
  // Any state other than the unit and item ones is taken for an upgrade, so the caller must first
  // know that the building produces.
  const uint32_t current = (s == 80 || s == 81) ? PANEL_QUEUE_UNIT : (s == 130 || s == 131) ? PANEL_QUEUE_ITEM : PANEL_QUEUE_UPGRADE;
  AddPanelButton(current, r.target, 0);
  const uint32_t count = std::min<uint32_t>(r.queueCount, ORDER_QUEUE_SIZE);
  // Four waiting orders and the current one fill the layout's five queue positions; further orders
  // are not shown.
  for (uint32_t i = 0; i < count && i < 4; ++i) {
    const OrderSlot& o = r.queue[i];
    const uint32_t code = OrderCode(o);
    const uint32_t id = code == 0x10 ? PANEL_QUEUE_UNIT : code == 0x22 ? PANEL_QUEUE_ITEM : code == 0x17 ? PANEL_QUEUE_UPGRADE : 0;
    // The position comes from the order's slot, so an order of another kind leaves a gap and later
    // ones do not move up.
    if (id != 0) AddPanelButton(id, OrderValue(o), i + 1);
  }
}

// One selected unit gets the status panel, several get a portrait each. The count is the stored
// one, read before AddUnitPage stores a fresh count.
void AddSelectionButtons(uint32_t primary, int32_t selected) {
  if (selected == 1 && primary != 0) {
    AddPanelButton(PANEL_STATUS, primary, 0);
    const UnitRecord& r = UnitAt(primary);
    // The queue of another player's building is added only when PanelSeesAll allows it.
    if (r.type >= 96 && BuildingProduces(r) && (r.owner == LocalPlayer() || PanelSeesAll())) AddQueue(primary);
  } else if (selected > 1) {
    ForEachLiveUnit([](uint32_t u) {
      if (UnitAt(u).selection & UNIT_SELECTED) AddPanelButton(PANEL_PORTRAIT, u, 0);
    });
  }
}

// The size must be set before the button is added: cancel is a command slot id, and only size 50
// sends it to a large slot. The size stays 50 for what follows.
void AddLarge(uint32_t id, uint32_t argument) {
  gButtonSize = 50;
  AddPanelButton(id, argument, 0);
}

// What the unit page learns of the selection.
struct Summary {
  int32_t count = 0;
  // The union over the counted units: a bit is set when at least one of them has it.
  uint32_t abilities = 0, options = 0;
  MagicMasks magic;
  int32_t amount = 0;
  // These start true and are cleared by the first unit that does not match.
  bool allWorkers = true, all96 = true;
  bool anyTransport = false, loadEnabled = false, unloadEnabled = false;
  // Indexed by the type number itself, hence 41 entries for types up to 40.
  int32_t mergeable[41] = {};  // by type 34-40
  bool anyStatus800 = false;
  int32_t smallestBoarding = 0;  // fewest transport slots of a unit that may be carried
  // One entry for each of the four toggles. Ready means that some unit has it on or meets its
  // requirements, whatever the cost.
  bool togglePresent[4] = {}, toggleReady[4] = {}, toggleOn[4] = {}, toggleAffordable[4] = {}, toggleUnaffordable[4] = {};
};

// The owner meets the upgrade and level requirements of magic kind `kind`.
bool MagicRequirementsMet(const UnitRecord& r, int32_t kind) {
  const MagicRecord& m = gMagicTable[kind];
  // An upgrade number of -1 means that no upgrade is needed; the level is still compared.
  if (m.upgradeNo != -1 && UpgradeLevel(static_cast<int32_t>(r.owner), m.upgradeNo) == 0) return false;
  return m.needLevel <= r.level;
}

// Gathers the whole selection in one pass over the live units, so the page functions need not walk
// the list for each button.
Summary Summarise() {
  Summary s;
  ForEachLiveUnit([&s](uint32_t u) {
    const UnitRecord& r = UnitAt(u);
    // Buildings (types from 96) and units without life bit 0 are left out, so the count can be
    // lower than the number of selected bits.
    if (!(r.selection & UNIT_SELECTED) || r.type >= 96 || !(r.life & 1)) return;
    ++s.count;
    s.abilities |= r.abilities;
    s.options |= r.toggles;
    // One kind can end up in several masks when units differ; AddMagic settles which one shows.
    const MagicMasks m = UnitMagicMasks(u);
    s.magic.usable |= m.usable;
    s.magic.locked |= m.locked;
    s.magic.shortOfHp |= m.shortOfHp;
    s.magic.shortOfMana |= m.shortOfMana;
    s.amount += r.progress;
    if (!(r.abilities & 0x40)) s.allWorkers = false;
    if (UnitStateNumber(r) != 96) s.all96 = false;
    if (r.abilities & 0x400) {
      s.anyTransport = true;
      const int32_t capacity = UnitCargoCapacity(u);
      // With a capacity of 8, carrying 0 enables load, 8 enables unload and 3 enables both. The
      // flags add up, so an empty and a full transport together enable both.
      if (r.carry <= 0)
        s.loadEnabled = true;
      else if (r.carry >= capacity)
        s.unloadEnabled = true;
      else
        s.loadEnabled = s.unloadEnabled = true;
    }
    if ((r.type == 34 || r.type == 36 || r.type == 37 || r.type == 39 || r.type == 40) && (r.abilities & 0x800) &&
        UnitStateNumber(r) != 96)
      ++s.mergeable[r.type];
    if (r.status & 0x800) s.anyStatus800 = true;
    const UnitTypeRecord& type = gUnitTypes[r.type];
    // 0 stands for "none found yet", so units needing 4, 2 and 3 slots leave 2.
    if ((type.targetFlags & kMayBeCarried) && type.transportSlots > 0 &&
        (s.smallestBoarding == 0 || type.transportSlots < s.smallestBoarding))
      s.smallestBoarding = type.transportSlots;
    for (int j = 0; j < 4; ++j) {
      // Toggle j uses ability bit 18 + j, status bit 14 + j and magic kind 32 + j; for j = 2 these
      // are 20, 16 and 34.
      if (!(r.abilities >> (18 + j) & 1)) continue;
      s.togglePresent[j] = true;
      if (r.status >> (14 + j) & 1) {
        s.toggleReady[j] = s.toggleOn[j] = true;
      } else if (MagicRequirementsMet(r, 32 + j)) {
        s.toggleReady[j] = true;
        // The comparison is strict: with a cost of 50, a progress of 50 is still unaffordable and
        // 51 is enough.
        if (r.progress > gMagicTable[32 + j].hpCost)
          s.toggleAffordable[j] = true;
        else
          s.toggleUnaffordable[j] = true;
      }
    }
  });
  // With no unit counted nothing cleared these, and an empty selection would pass for all workers.
  if (s.count == 0) s.allWorkers = s.all96 = false;
  return s;
}

// A mixed selection can show both buttons of a toggle: on for units that have it off, off for the
// others.
void AddToggles(const Summary& s) {
  for (uint32_t j = 0; j < 4; ++j) {
    if (!s.togglePresent[j]) continue;
    // One unit that can pay is enough for the normal look. When every unit with the toggle has it
    // on, none of these cases applies and only the off button is added.
    if (s.toggleAffordable[j])
      AddPanelButton(CMD_TOGGLE + j, 0, 0);
    else if (s.toggleUnaffordable[j])
      AddPanelButton(CMD_TOGGLE + j, 0, PANEL_UNAFFORDABLE);
    else if (!s.toggleReady[j])
      AddPanelButton(CMD_TOGGLE + j, 0, PANEL_DISABLED);
    if (s.toggleOn[j]) AddPanelButton(CMD_TOGGLE_OFF + j, 0, 0);
  }
}

// Enough units of the right types bring up the button; unmet requirements of the result type only
// disable it.
void AddMerges(const Summary& s, uint32_t primaryOwner) {
  const auto add = [](int32_t result, uint32_t player) { AddPanelButton(CMD_MERGE, static_cast<uint32_t>(result), MergeAllowed(result, player) ? 0 : PANEL_DISABLED); };
  if (s.mergeable[34] >= 2) add(35, primaryOwner);
  if (s.mergeable[37] >= 2) add(38, primaryOwner);
  if (s.mergeable[39] >= 2) add(45, primaryOwner);
  // This merge needs one unit of each of three types, where the others need two of the same type.
  if (s.mergeable[36] >= 1 && s.mergeable[39] >= 1 && s.mergeable[40] >= 1) add(43, LocalPlayer());
}

// The tests run from best to worst: if one unit can use a kind and another is short of mana, the
// button is normal. Kinds in no mask get no button.
void AddMagic(const Summary& s) {
  for (uint32_t k = 0; k < 32; ++k) {
    const uint32_t bit = 1u << k;
    uint32_t flags;
    if (s.magic.usable & bit)
      flags = 0;
    else if (s.magic.shortOfMana & bit)
      flags = PANEL_SHORT_OF_MANA;
    else if (s.magic.shortOfHp & bit)
      flags = PANEL_SHORT_OF_HP;
    else if (s.magic.locked & bit)
      flags = PANEL_DISABLED;
    else
      continue;
    // The argument is nonzero when some unit has the kind's option bit set: kind 5 adds id 217
    // with argument 32 or 0.
    AddPanelButton(PANEL_MAGIC + k, s.options & bit, flags);
  }
}

void AddBuildPage(uint32_t primary) {
  const UnitRecord& r = UnitAt(primary);
  const UnitTypeRecord& t = gUnitTypes[r.type];
  gButtonSize = 50;
  for (int32_t i = 0; i < ListCount(t.buildableCount); ++i) {
    const int32_t type = t.buildableTypes[i];
    if (type < 96 || !Allowed(r.owner, type)) continue;
    // Pages count from 1 and building classes from 0, so page 1 lists class 0.
    if (gUnitTypes[type].buildingClass == gPanelPage - 1) AddPanelButton(static_cast<uint32_t>(type), 0, 0);
  }
  AddPanelButton(CMD_CANCEL, gPanelPage == 1 ? 1 : 2, 0);
}

// Counts the allowed types of classes 0-2 first, so that a class with nothing to build gets no
// button; class 1 adds id 195.
void AddBuildCategories(uint32_t primary) {
  const UnitRecord& r = UnitAt(primary);
  const UnitTypeRecord& t = gUnitTypes[r.type];
  int32_t perCategory[3] = {};
  for (int32_t i = 0; i < ListCount(t.buildableCount); ++i) {
    const int32_t type = t.buildableTypes[i];
    if (!Allowed(r.owner, type)) continue;
    const int32_t c = gUnitTypes[type].buildingClass;
    if (c >= 0 && c < 3) ++perCategory[c];
  }
  for (uint32_t c = 0; c < 3; ++c)
    if (perCategory[c] > 0) AddPanelButton(CMD_BUILD_PAGE + c, 0, 0);
}

// The special cases come first and return: an open build page, then units that can only cancel.
// The order of the remaining calls is the order in which the slots fill.
void AddUnitPage(uint32_t primary) {
  gButtonSize = 38;
  const Summary s = Summarise();
  PanelSetSelectedCount(s.count);
  if (s.allWorkers && gPanelPage != 0) {
    AddBuildPage(primary);
    return;
  }
  if (s.all96) {
    AddLarge(CMD_CANCEL, 5);
    return;
  }
  if (s.count == 1 && UnitStateNumber(UnitAt(primary)) == 91) {
    AddLarge(CMD_CANCEL, 6);
    return;
  }
  if (s.abilities & 0x20) {
    AddPanelButton(CMD_ATTACK, 0, 0);
    AddPanelButton(CMD_STOP_ATTACK, 0, 0);
  }
  if (s.abilities & 0x200) AddPanelButton(CMD_PATROL, 0, 0);
  if (s.abilities & 1) AddPanelButton(CMD_GATHER, 0, 0);
  AddPanelButton(CMD_HOLD, 0, 0);
  // Either id is added hidden, so DrawCommandType draws neither.
  AddPanelButton((s.abilities & 0x10) ? CMD_HIDDEN_MOVE : CMD_BLANK, 0, PANEL_HIDDEN);
  AddToggles(s);
  if (s.abilities & 0x20000)
    AddPanelButton(CMD_187, 0, UpgradeLevel(static_cast<int32_t>(UnitAt(primary).owner), kUpgrade42) >= 1 ? 0 : PANEL_DISABLED);
  if (s.abilities & 0x8000000) AddPanelButton(CMD_197, 0, 0);
  AddMerges(s, UnitAt(primary).owner);
  AddMagic(s);
  // While status 0x800 is set, UnitMagicMasks leaves kind 19 out for that unit; id 243 is added
  // here instead.
  if (s.anyStatus800) AddPanelButton(PANEL_MAGIC + 31, 0, 0);
  if (s.anyTransport) {
    AddPanelButton(CMD_LOAD, 0, s.loadEnabled ? 0 : PANEL_DISABLED);
    AddPanelButton(CMD_UNLOAD, 0, s.unloadEnabled ? 0 : PANEL_DISABLED);
  }
  // Passengers are listed only for a single transport that has some aboard.
  if (s.count == 1 && s.unloadEnabled) {
    PadCommandRow();
    ForEachLiveUnit([primary](uint32_t u) {
      const UnitRecord& p = UnitAt(u);
      // A passenger is a unit in state 69 whose target is the transport. The type must stay below
      // 96, as 308 + 96 = 404 would already be a menu button.
      if (UnitStateNumber(p) == 69 && p.target == primary && p.type < 96) AddPanelButton(PANEL_PASSENGER + p.type, u, 0);
    });
  }
  // Several units show the sum of their amounts on one button; a single unit shows its own amount
  // and its equipment.
  if (s.count > 1) {
    if (s.amount > 0) AddPanelButton(CMD_FEED, static_cast<uint32_t>(s.amount), 0);
  } else if (s.count == 1) {
    const UnitRecord& r = UnitAt(primary);
    // Id 429 stands for the carried amount and 430-435 for equipment; an empty one gets no button.
    for (uint32_t id = PANEL_CARRIED; id <= 435; ++id)
      if ((id == PANEL_CARRIED ? r.progress : EquipmentItem(r, id)) != 0) AddPanelButton(id, primary, 0);
  }
  // Workers get here only with page 0, since an open build page has returned above.
  if (s.allWorkers) {
    PadCommandRow();
    AddBuildCategories(primary);
  }
}

void AddBuildingPage(uint32_t primary) {
  const UnitRecord& r = UnitAt(primary);
  const UnitTypeRecord& t = gUnitTypes[r.type];
  gButtonSize = 38;
  if (r.bag[0] == 1) {
    AddLarge(CMD_CANCEL, 3);
    return;
  }
  if (r.abilities & 0x20) AddPanelButton(CMD_ATTACK, 0, 0);
  if (r.abilities & 1) AddPanelButton(CMD_GATHER, 0, 0);
  if (IsAvatarHall(r.type)) {
    // Avatar numbers run from 1 while AvatarUnitOf takes slots from 0. The button's argument packs
    // both owner and number: owner 2, number 3 gives 131075.
    for (int32_t n = 1; n <= AVATAR_SLOT_COUNT; ++n) {
      AvatarUnit a;
      if (!AvatarUnitOf(static_cast<int32_t>(r.owner), n - 1, a)) continue;
      // A blank entry stands in for an avatar that exists or is being made, so it cannot be
      // ordered twice from here.
      if (AvatarUnitPresent(r.owner, static_cast<uint32_t>(n)) || AvatarUnitInProduction(r.owner, static_cast<uint32_t>(n)))
        AddPanelButton(CMD_BLANK, 0, 0);
      else
        AddPanelButton(static_cast<uint32_t>(a.type), (r.owner << 16) + static_cast<uint32_t>(n), 0);
    }
    AddPanelButton(CMD_RALLY, 0, 0);
  } else if (ListCount(t.producibleCount) > 0) {
    for (int32_t i = 0; i < ListCount(t.producibleCount); ++i) {
      const int32_t type = t.producibleTypes[i];
      // A type the owner may not have is left out; one whose requirements are unmet is shown
      // disabled.
      if (type >= 96 || !Allowed(r.owner, type)) continue;
      AddPanelButton(static_cast<uint32_t>(type), 0,
                     UnitTypeRequirementsMet(type, static_cast<int32_t>(r.owner)) ? 0 : PANEL_DISABLED);
    }
    AddPanelButton(CMD_RALLY, 0, 0);
  }
  if (r.type != 103) PadCommandRow();
  for (int32_t i = 0; i < ListCount(t.upgradeCount); ++i) {
    const int32_t u = t.upgradeTypes[i];
    // Upgrade ids run from 244 to 307, so number 64 would already be a passenger id.
    if (u < 0 || u >= 64) continue;
    // An upgrade that can be researched is normal, one finished or pending becomes a blank entry,
    // and any other answer disables it.
    const int32_t code = UpgradeAvailability(u, static_cast<int32_t>(r.owner));
    if (code == UPGRADE_AVAILABLE || (code >= 0 && code <= 2))
      AddPanelButton(PANEL_UPGRADE + static_cast<uint32_t>(u), 0, 0);
    else if (code == UPGRADE_AT_MAXIMUM || code == UPGRADE_PENDING)
      AddPanelButton(CMD_BLANK, 0, 0);
    else
      AddPanelButton(PANEL_UPGRADE + static_cast<uint32_t>(u), 0, PANEL_DISABLED);
  }
  for (uint32_t i = 0; i < std::min<uint32_t>(t.itemCount, kListMax); ++i)
    if (t.itemTypes[i] < ITEM_TABLE_CAPACITY) AddPanelButton(PANEL_ITEM + t.itemTypes[i], 0, 0);
  if (BuildingProduces(r)) {
    // Set again so that this cancel button takes a command slot beside the others and not a large
    // one.
    gButtonSize = 38;
    AddPanelButton(CMD_CANCEL, 4, 0);
  }
}

}  // namespace

// Each kind the unit has lands in one mask, by the reason AbilityCanUse gives for refusing it;
// reasons not named here count as short of mana.
MagicMasks UnitMagicMasks(uint32_t unit) {
  MagicMasks m;
  const UnitRecord& r = UnitAt(unit);
  for (int32_t k = 0; k < 32; ++k) {
    if (!(r.magics >> k & 1)) continue;
    if (k == 19 && (r.status & 0x800)) continue;
    int32_t reason = ABILITY_NOT_LEARNED;
    const uint32_t bit = 1u << k;
    if (AbilityCanUse(unit, k, &reason))
      m.usable |= bit;
    else if (reason == ABILITY_NEEDS_UPGRADE || reason == ABILITY_LEVEL_TOO_LOW)
      m.locked |= bit;
    else if (reason == ABILITY_SHORT_OF_HP)
      m.shortOfHp |= bit;
    else
      m.shortOfMana |= bit;
  }
  // An item in the bag makes its kind usable even if the unit does not have it, and the other bits
  // are cleared so the kind stays in one mask. Kind 0 and kinds from 32 are skipped.
  for (int32_t slot = 0; slot < 4; ++slot) {
    const ItemRecord* item = ItemFind(r.bag[slot]);
    if (!item || item->magic <= 0 || item->magic >= 32) continue;
    const uint32_t bit = 1u << item->magic;
    m.usable |= bit;
    m.locked &= ~bit;
    m.shortOfHp &= ~bit;
    m.shortOfMana &= ~bit;
  }
  return m;
}

bool MergeAllowed(int32_t type, uint32_t p) {
  if (!ValidType(type) || p >= PLAYER_COUNT) return false;
  const UnitTypeRecord& t = gUnitTypes[type];
  // Only the first upgrade and the first required type of the record are tested.
  if (t.upgradeCount > 0 && UpgradeLevel(static_cast<int32_t>(p), t.upgradeTypes[0]) == 0) return false;
  if (t.requiredCount > 0) {
    const int32_t need = t.requiredTypes[0];
    if (!ValidType(need) || gMapHeaderBlock.typeCount[p][need] == 0) return false;
  }
  return true;
}

uint32_t SelectionCapabilities() { return Summarise().abilities; }

int32_t SelectionSmallestBoarding() { return Summarise().smallestBoarding; }

// The avatar number is in status bits 18-21. Callers should pass 1 or more, as 0 would match any
// unit of the player with those bits clear.
bool AvatarUnitPresent(uint32_t p, uint32_t number) {
  bool found = false;
  const auto look = [&](uint32_t u) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner == p && (r.status >> 18 & 0xF) == number) found = true;
  };
  ForEachLiveUnit(look);
  // A dying avatar still counts as present until it leaves that list.
  if (!found) ForEachUnitFrom(gMapHeaderBlock.unitDying, look);
  return found;
}

// Looks at all of the player's avatar halls, so a second hall does not offer an avatar already
// ordered in the first.
bool AvatarUnitInProduction(uint32_t p, uint32_t number) {
  bool found = false;
  ForEachLiveUnit([&](uint32_t u) {
    const UnitRecord& r = UnitAt(u);
    if (r.owner != p || !IsAvatarHall(r.type)) return;
    const uint32_t s = UnitStateNumber(r);
    // The unit in production keeps its number in targetY, a waiting order in its y.
    if ((s == 80 || s == 81) && static_cast<uint32_t>(r.targetY) == number) found = true;
    const uint32_t count = std::min<uint32_t>(r.queueCount, ORDER_QUEUE_SIZE);
    for (uint32_t i = 0; i < count; ++i)
      if (OrderCode(r.queue[i]) == 0x10 && static_cast<uint32_t>(r.queue[i].y) == number) found = true;
  });
  return found;
}

// Rebuilds the list from nothing. The primary unit is checked first, since the selection buttons
// and the pages rely on it.
void BuildPanelButtons() {
  const uint32_t primary = CheckPrimary();
  PanelButtonsClear();
  AddFixedButtons();
  AddSelectionButtons(primary, PanelSelectedCount());
  // While an order waits for a map point, a large cancel button replaces the command page; the
  // fixed and selection buttons stay.
  if (PanelTargetingMode() != 0) {
    AddLarge(CMD_CANCEL, 0);
    return;
  }
  if (primary == 0) return;
  const UnitRecord& r = UnitAt(primary);
  if (r.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return;
  // Another player's unit keeps its status panel but gets no commands unless PanelSeesAll allows
  // it.
  if (r.owner != LocalPlayer() && !PanelSeesAll()) return;
  if (r.type >= 96)
    AddBuildingPage(primary);
  else
    AddUnitPage(primary);
}
