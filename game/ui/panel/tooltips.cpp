/*
 * Turns the hovered button or map point into a small framed text box near an anchor. TooltipSet
 * and TooltipShowNow store only a kind, an anchor and a start time in gTooltip. Once the delay has
 * passed, TooltipDraw asks TooltipContentOf for the content, which reads the hover state afresh on
 * each draw and passes it to the builder for that kind. DrawBox then cuts the texts, measures
 * them, has Frame place the box and writes inside it. An empty result of kind None draws nothing.
 */
#include "game/ui/panel/tooltips.h"

#include <algorithm>
#include <string>
#include <vector>

#include "game/interface/panel_state.h"
#include "game/ui/panel/panel_calls.h"
#include "game/ui/panel/panel_ids.h"
#include "game/ui/panel/panel_text.h"
#include "game/ui/panel/panel_world.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/services/timer.h"
#include "w95_lib/text/text_tables.h"
#include "world/buildings/avatar_units.h"
#include "world/items/item_table.h"
#include "world/map/map_layers.h"
#include "world/map/resource_cells.h"
#include "world/map_objects/map_object_pool.h"
#include "world/services/map_view.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/upgrades/upgrade_research.h"
#include "world/upgrades/upgrade_table.h"

TooltipState gTooltip;

namespace {

constexpr PanelFonts kFonts{4, 4};
constexpr size_t kTextMax = 127;     // a text buffer of 128 bytes
constexpr size_t kObjectTextMax = 23;  // the map-object text of 24

using Box = TooltipContent;

std::string Line(uint32_t n) { return gMessageLines.Line(n); }
// A type outside the table gives an empty name, so lists from the records can be passed in
// unchecked.
std::string TypeName(int32_t type) {
  if (type < 0 || type >= UNIT_TYPE_COUNT) return {};
  return PanelRecordName(gUnitTypes[type].name, sizeof gUnitTypes[type].name);
}
std::string UpgradeName(int32_t u) { return UpgradeNumberValid(u) ? PanelRecordName(gUpgradeTable[u].name, sizeof gUpgradeTable[u].name) : ""; }
std::string UpgradeSecondName(int32_t u) {
  return UpgradeNumberValid(u) ? PanelRecordName(gUpgradeTable[u].description, sizeof gUpgradeTable[u].description) : "";
}
std::string ItemName(int32_t item) {
  const ItemRecord* r = ItemFind(item);
  return r ? PanelRecordName(r->name, sizeof r->name) : "";
}

Box Single(std::string text) {
  Box b;
  b.kind = Box::Single;
  b.title = std::move(text);
  return b;
}
// With nothing to require, the box falls back to the title alone, so a disabled button whose needs
// are all met has no empty second row.
Box Two(std::string title, std::string requirement) {
  if (requirement.empty()) return Single(std::move(title));
  Box b;
  b.kind = Box::Two;
  b.title = std::move(title);
  b.requirement = std::move(requirement);
  return b;
}
// The caller fills values[1] to values[4]. The index also picks the cost icon, and a value left at
// zero is not drawn.
Box Rich(std::string title) {
  Box b;
  b.kind = Box::Rich;
  b.title = std::move(title);
  return b;
}

// A player number out of range owns nothing, so each listed type then counts as missing.
bool PlayerHasType(uint32_t p, int32_t type) {
  return p < PLAYER_COUNT && type >= 0 && type < UNIT_TYPE_COUNT && gMapHeaderBlock.typeCount[p][type] != 0;
}

// The names of the listed types the player has no unit of.
template <typename Types>
std::string Missing(Types types, uint32_t count, uint32_t capacity, uint32_t p, const std::string& separator) {
  std::string out;
  // The smaller of count and capacity bounds the loop, so a record with too large a count cannot
  // read past its list.
  for (uint32_t i = 0; i < std::min(count, capacity); ++i) {
    if (PlayerHasType(p, types(i))) continue;
    if (!out.empty()) out += separator;
    out += TypeName(types(i));
    // More text than the buffer holds would be cut by DrawBox anyway, so joining stops here; the
    // result may still be longer than kTextMax.
    if (out.size() > kTextMax) break;
  }
  return out;
}

// Kind 2 boxes and upgrade levels follow the owner of the primary unit, which need not be the
// local player. With no valid unit the local player stands in.
uint32_t PrimaryOwner() {
  const uint32_t u = PanelPrimaryUnit();
  return UnitOffsetValid(u) ? UnitAt(u).owner : LocalPlayer();
}

// Indexes the type table without a check, so callers must pass a valid type; they pass ids from 0
// to 169. A disabled button lists the missing types instead of the costs.
Box TypeBox(int32_t type, uint32_t flags, uint32_t player, const std::string& separator) {
  const UnitTypeRecord& t = gUnitTypes[type];
  if (flags & PANEL_DISABLED) return Two(TypeName(type) + Line(84), Missing([&t](uint32_t i) { return t.requiredTypes[i]; }, t.requiredCount, 16, player, separator));
  Box b = Rich(TypeName(type));
  b.values[1] = t.berryCost;
  b.values[2] = t.waterCost;
  b.values[4] = t.foodUsed;
  return b;
}

Box MakeUnitBox(uint32_t id, uint32_t argument, uint32_t flags) {
  if (argument != 0) {
    // The low half holds the slot plus one, so slot 0 of player 0 is still non-zero and an
    // argument of 0 can mean a plain unit type. For example 0x10003 is player 1, slot 2.
    const int32_t p = static_cast<int32_t>(argument >> 16), n = static_cast<int32_t>(argument & 0xFFFF);
    AvatarUnit a;
    if (!AvatarUnitOf(p, n - 1, a)) return {};
    Box b = Rich(PanelAvatarCaption(p, n - 1));
    b.values[1] = AvatarItemLinearStat(a);
    b.values[4] = AvatarItemTypeValue(a);
    return b;
  }
  if (id >= 96) return {};
  return TypeBox(static_cast<int32_t>(id), flags, PrimaryOwner(), ", ");
}

Box CommandBox(uint32_t id, uint32_t argument, uint32_t flags) {
  if (id >= 96 && id < 170) {
    static constexpr uint32_t kJoinedByLine86[] = {103, 104, 118, 120, 123, 136};
    const bool line86 = std::find(std::begin(kJoinedByLine86), std::end(kJoinedByLine86), id) != std::end(kJoinedByLine86);
    return TypeBox(static_cast<int32_t>(id), flags, LocalPlayer(), line86 ? Line(86) : ", ");
  }
  if (id >= PANEL_PASSENGER && id < 404) return Single(Line(162) + " " + TypeName(static_cast<int32_t>(id - PANEL_PASSENGER)));
  if (id < 170 || id > 211 || id == CMD_BLANK) return {};
  const bool disabled = (flags & PANEL_DISABLED) != 0;
  if (id == CMD_MERGE) {
    // The argument is the type the merge produces. Values too large for a signed number turn
    // negative and fail the range check below.
    const int32_t result = static_cast<int32_t>(argument);
    if (result < 0 || result >= UNIT_TYPE_COUNT) return {};
    const std::string text = Line(93) + TypeName(result);
    if (!disabled) return Single(text);
    const UnitTypeRecord& t = gUnitTypes[result];
    // An upgrade requirement wins over a unit requirement, and just the first entry of either list
    // is named.
    if (t.upgradeCount > 0) return Two(text, UpgradeSecondName(t.upgradeTypes[0]));
    if (t.requiredCount > 0) return Two(text + Line(84), TypeName(t.requiredTypes[0]));
    return Single(text);
  }
  if (id == CMD_187) return disabled ? Two(Line(143), UpgradeSecondName(42)) : Single(Line(143));
  const std::string text = Line(126 + (id - 170));
  if (id >= CMD_TOGGLE && id < CMD_TOGGLE + 4) {
    if (disabled) {
      // The four toggle ids map in order to magic records 32 to 35. Being disabled is tested
      // before being unaffordable, so a missing upgrade hides the cost message.
      const int32_t u = gMagicTable[32 + (id - CMD_TOGGLE)].upgradeNo;
      return UpgradeNumberValid(u) ? Two(text, UpgradeSecondName(u)) : Single(text);
    }
    if (flags & PANEL_UNAFFORDABLE) return Two(text, Line(188));
  }
  return Single(text);
}

// The caller has checked that the id lies in the magic range. The tests run in order of priority:
// short of mana, short of hit points, disabled, then the plain cost. One value at most is shown,
// so a spell costing both mana and hit points shows its mana when neither is short.
Box MagicBox(uint32_t id, uint32_t flags) {
  const MagicRecord& m = gMagicTable[id - PANEL_MAGIC];
  const std::string name = PanelRecordName(m.name, sizeof m.name);
  Box b = Rich(name);
  if (flags & PANEL_SHORT_OF_MANA) {
    b.second = Line(112);
    b.values[3] = m.mpCost;
    return b;
  }
  if (flags & PANEL_SHORT_OF_HP) {
    b.second = Line(122);
    // Slot 2 carries hit points here, while unit and item boxes use it for water; both get the
    // same icon.
    b.values[2] = m.hpCost;
    return b;
  }
  if (flags & PANEL_DISABLED)
    return Two(name, UpgradeNumberValid(m.upgradeNo) ? UpgradeSecondName(m.upgradeNo) : Line(113) + std::to_string(m.needLevel + 1));
  if (m.mpCost != 0) {
    b.values[3] = m.mpCost;
    return b;
  }
  if (m.hpCost != 0) {
    b.values[2] = m.hpCost;
    return b;
  }
  return Single(name);
}

Box UpgradeBox(uint32_t id, uint32_t flags) {
  const int32_t u = static_cast<int32_t>(id - PANEL_UPGRADE);
  const UpgradeRecord& r = gUpgradeTable[u];
  // The building count is signed, so it is raised to at least 0 before the cast; a negative one
  // would otherwise become a huge unsigned count and run through the full capacity.
  if (flags & PANEL_DISABLED)
    return Two(UpgradeName(u) + Line(84), Missing([&r](uint32_t i) { return r.buildingTypes[i]; }, static_cast<uint32_t>(std::max(r.buildingCount, 0)), UPGRADE_TYPE_CAPACITY, LocalPlayer(), ", "));
  const int32_t level = UpgradeLevel(static_cast<int32_t>(PrimaryOwner()), u);
  Box b = Rich(UpgradeName(u));
  // The level shown is the one being bought: at level 0 it reads 1. Upgrades with a single level
  // leave the row out.
  if (r.maxLevel > 1) b.second = Line(124) + std::to_string(level + 1);
  b.values[1] = UpgradeCost(u, level);
  return b;
}

Box EquipmentBox(uint32_t id, uint32_t unit) {
  // The hover argument is a unit offset here and is checked before the unit is read.
  if (!UnitOffsetValid(unit) || id < PANEL_CARRIED || id > 435) return {};
  const int32_t item = EquipmentItem(UnitAt(unit), id);
  return item == 0 ? Box{} : Single(ItemName(item));
}

Box MapItemBox(uint32_t object) {
  if (!MapObjectOffsetValid(object)) return {};
  const MapObject& o = MapObjectAt(object);
  std::string text = ItemName(o.item);
  // Items 0 to 4 are piles with an amount, as in "Berries=40"; others show their name alone.
  if (o.item >= 0 && o.item <= 4) text += "=" + std::to_string(o.amount);
  PanelCutText(text, kObjectTextMax);
  return Single(text);
}

// The amount of the resource cell under the anchor; false off the map.
bool ResourceAmount(int32_t& amount) {
  const int32_t px = gTooltip.x + gViewX, py = gTooltip.y + gViewY;
  // Negative points must be refused before the division, which rounds towards zero: -5 / 32 is 0
  // and would pass as the first cell.
  if (px < 0 || py < 0) return false;
  const int32_t cx = px / MAP_CELL_PIXELS, cy = py / MAP_CELL_PIXELS;
  if (cx >= MAP_MAX_CELLS || cy >= MAP_MAX_CELLS) return false;
  uint32_t word = gMapSeenObjects[MapCellIndex(cx, cy)];
  // The right half of a resource holds a mark instead of the amount, which is in the cell to its
  // left. In column 0 there is no such cell, and stepping back would leave the row.
  if (word & OBJECT_RIGHT_CELL) {
    if (cx == 0) return false;
    word = gMapSeenObjects[MapCellIndex(cx - 1, cy)];
  }
  amount = ObjectAmount(word);
  return true;
}

}  // namespace

// The kind decides what the hovered id and argument mean. The hover state can change without the
// kind changing, so the ranges are checked here or in the builders before a table is indexed.
// Kinds without a case, 0 among them, give an empty box.
TooltipContent TooltipContentOf(uint32_t kind) {
  const uint32_t id = PanelHoverButtonId(), argument = PanelHoverObject(), flags = PanelHoverButtonFlags();
  switch (kind) {
    case 2: return id < 96 ? MakeUnitBox(id, argument, flags) : Box{};
    case 3: return argument <= 2 ? Single(Line(69 + argument)) : argument <= 8 ? Single(Line(196 + argument - 3)) : Box{};
    case 9: return MapItemBox(argument);
    case 12: {
      int32_t amount = 0;
      return ResourceAmount(amount) ? Single(Line(76) + std::to_string(amount)) : Box{};
    }
    case 13: return CommandBox(id, argument, flags);
    case 14: return id >= PANEL_MAGIC && id < PANEL_UPGRADE ? MagicBox(id, flags) : Box{};
    case 17: {
      Box b;
      b.kind = Box::Lines;
      for (uint32_t n = 89; n <= 92; ++n) b.lines.push_back(Line(n));
      return b;
    }
    case 18: return id >= PANEL_UPGRADE && id < PANEL_PASSENGER ? UpgradeBox(id, flags) : Box{};
    case 19: {
      const ItemRecord* r = id >= PANEL_ITEM && id < PANEL_BUTTON_IDS ? ItemFind(static_cast<int32_t>(id - PANEL_ITEM)) : nullptr;
      if (!r) return {};
      Box b = Rich(PanelRecordName(r->name, sizeof r->name));
      b.values[1] = r->berryCost;
      b.values[2] = r->waterCost;
      return b;
    }
    case 20: return EquipmentBox(id, argument);
    default: return {};
  }
}

namespace {

struct Size {
  int32_t w = 0, h = 0;
};
Size Measure(const std::string& s, PanelFonts fonts = kFonts) {
  Size z;
  PanelMeasure(fonts, s.c_str(), z.w, z.h);
  return z;
}

// Frames the text block and returns where the text starts.
PanelPoint Frame(int32_t w, int32_t h) {
  const PanelLayoutView& l = PanelLayout();
  // The box sits above the anchor, its top h + 5 pixels higher, and stops at the upper screen
  // edge.
  int32_t top = std::max(gTooltip.y - h - 5, 0);
  int32_t left = gTooltip.x;
  // The outline's right column is left + w + 10, so a shifted box ends at screenWidth - 2. On a
  // 320 wide screen with w = 30, an anchor at 315 moves the left edge to 278 and the right column
  // to 318.
  if (gTooltip.x + w + 12 >= l.screenWidth) left = l.screenWidth - w - 12;
  // The fill starts on the same corner as the outline, so it has to come first or it would paint
  // over it.
  FillRect(left, top, left + w + 10, top + h + 3, 0);
  DrawRect(left, top, w + 11, h + 4, l.tooltipOutline);
  return {left + 5, top + 3};
}

void DrawRich(const Box& b) {
  const Size title = Measure(b.title);
  const Size second = b.second.empty() ? Size{} : Measure(b.second);
  std::string valueText;
  int32_t shown = 0;
  for (int k = 1; k <= 4; ++k)
    if (b.values[k] != 0) valueText += std::to_string(b.values[k]), ++shown;
  const PanelFonts narrow{4, 4};
  const Size third = shown ? Measure(valueText, narrow) : Size{};
  int32_t h = title.h + 3;
  if (!b.second.empty()) h += second.h + 3;
  // The value row is at least 16 pixels high, which leaves room for the icons when the font is
  // small.
  if (shown) h += std::max(third.h + 3, 16);
  const int32_t w = std::max({title.w, second.w, shown ? third.w + 20 * shown : 0});
  const PanelPoint at = Frame(w, h);
  PanelText(at.x, at.y, kFonts, 1, b.title.c_str());
  int32_t row = at.y + title.h + 3;
  if (!b.second.empty()) {
    PanelText(at.x, row, kFonts, 1, b.second.c_str());
    row += second.h + 5;
  } else {
    row = at.y + title.h + 5;
  }
  if (!shown) return;
  int32_t pen = at.x;
  const PanelLayoutView& l = PanelLayout();
  for (int k = 1; k <= 4; ++k) {
    if (b.values[k] == 0) continue;
    // A negative sprite index means there is no icon, but the pen still skips its 16 pixels, so
    // the measured width holds.
    if (l.costIcons[k] >= 0) BlitSpriteRle(l.costIcons[k], pen, row - 3);
    pen = PanelText(pen + 16, row, narrow, 1, std::to_string(b.values[k]).c_str()) + 4;
  }
}

// Takes the box by value because the texts are cut in place before measuring; the frame must fit
// what is really drawn.
void DrawBox(Box b) {
  PanelCutText(b.title, kTextMax);
  PanelCutText(b.second, kTextMax);
  PanelCutText(b.requirement, kTextMax);
  switch (b.kind) {
    case Box::None: return;
    case Box::Single: {
      if (b.title.empty()) return;
      const Size s = Measure(b.title);
      const PanelPoint at = Frame(s.w, s.h);
      PanelText(at.x, at.y, kFonts, 1, b.title.c_str());
      return;
    }
    case Box::Lines: {
      Size total;
      for (std::string& line : b.lines) {
        PanelCutText(line, kTextMax);
        const Size s = Measure(line);
        total.w = std::max(total.w, s.w);
        total.h += s.h;
      }
      // When no line has any width, returning here avoids an empty frame.
      if (total.w == 0) return;
      PanelPoint at = Frame(total.w, total.h);
      for (const std::string& line : b.lines) {
        PanelText(at.x, at.y, kFonts, 1, line.c_str());
        at.y += Measure(line).h;
      }
      return;
    }
    case Box::Two: {
      const Size t = Measure(b.title), r = Measure(b.requirement);
      const PanelPoint at = Frame(std::max(t.w, r.w), t.h + r.h + 2);
      PanelText(at.x, at.y, kFonts, 1, b.title.c_str());
      PanelText(at.x, at.y + t.h + 2, kFonts, 0x41, b.requirement.c_str());
      return;
    }
    case Box::Rich:
      // Values alone do not bring up a box: without a title or second row nothing is drawn.
      if (!b.title.empty() || !b.second.empty()) DrawRich(b);
      return;
  }
}

}  // namespace

void TooltipSet(uint32_t kind, int32_t x, int32_t y) {
  gTooltip.x = x;
  gTooltip.y = y;
  // Moving within one kind updates the anchor but keeps the start time, so passing from button to
  // button does not restart the delay. A new kind starts it again.
  if (kind != gTooltip.kind) {
    gTooltip.kind = kind;
    gTooltip.startTime = TimerNow();
  }
}

void TooltipShowNow(uint32_t kind, int32_t x, int32_t y) {
  gTooltip.x = x;
  gTooltip.y = y;
  gTooltip.kind = kind;
  // The start time is set 10 ms further back than the delay, so the next TooltipDraw passes its
  // check at once. A later TooltipSet of the same kind keeps this time and the tooltip stays up.
  gTooltip.startTime = TimerNow() - (TOOLTIP_DELAY_MS + 10);
}

void TooltipDraw() {
  if (TimerNow() - gTooltip.startTime < TOOLTIP_DELAY_MS) return;
  DrawBox(TooltipContentOf(gTooltip.kind));
}

// The panel test fixture calls this before and after each test, so no kind, anchor or start time
// carries over.
void TooltipReset() { gTooltip = TooltipState{}; }
