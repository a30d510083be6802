/*
 * Draws the information parts of the panel from live unit records and the replay state. Each
 * button drawer takes a PanelButton whose argument names a unit, type, upgrade or item, checks
 * what it needs of it and then places sprites and text relative to the button or to the current
 * PanelLayout. PanelInstallRenderCalls hooks the interface pass, the drag box and the tooltip into
 * the frame render. The icon drawers set the shared gButtonSize before they draw and leave it
 * changed, and AddPanelButton reads the same variable as its default size.
 */
#include "game/ui/panel/interface_draw.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "game/render/render_calls.h"
#include "game/ui/panel/panel_draw.h"
#include "game/ui/panel/panel_ids.h"
#include "game/ui/panel/panel_text.h"
#include "game/ui/panel/panel_world.h"
#include "game/ui/panel/tooltips.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/text/text_tables.h"
#include "world/buildings/avatar_units.h"
#include "world/items/item_sums.h"
#include "world/items/item_table.h"
#include "world/rules/unit_combat_values.h"
#include "world/rules/unit_levels.h"
#include "world/services/map_view.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/upgrades/upgrade_bonus.h"
#include "world/upgrades/upgrade_research.h"
#include "world/upgrades/upgrade_table.h"

namespace {

// Indexed by UnitHealthQuarter, whose clamp to 0-4 keeps the index inside these five entries.
constexpr int32_t kHealthColours[5] = {9, 9, 0x99, 0x11, 0x11};

// The offset is tested first because UnitAt may be read only for a valid one; the type test then
// guards the gUnitTypes index in TypeOfUnit.
bool ValidUnit(uint32_t u) { return UnitOffsetValid(u) && UnitAt(u).type < static_cast<uint32_t>(UNIT_TYPE_COUNT); }
const UnitTypeRecord& TypeOfUnit(const UnitRecord& r) { return gUnitTypes[r.type]; }
bool HasLevels(const UnitRecord& r) { return (TypeOfUnit(r).targetFlags & 2) != 0; }

// The value w of a bar of `length` pixels: 0 for a total of 0 or less; a
// progress past the total fills the bar.
int32_t BarWidth(int32_t length, int64_t progress, int64_t total) {
  if (total <= 0 || progress <= 0 || length <= 0) return 0;
  // The product is taken in 64 bits so that large tick or progress values don't overflow. A length
  // of 100 with 30 of 120 done gives 3000 / 120 = 25 pixels.
  return static_cast<int32_t>(std::min<int64_t>(length * progress / total, length));
}

// The frame sprite goes down first, 3 pixels up and left of the bar, so that the stippled fill
// lies on top of it. A total of 0 from one of the total functions leaves just the empty frame.
void DrawBar(int64_t progress, int64_t total) {
  const PanelLayoutView& l = PanelLayout();
  if (l.statusSprites >= 0) BlitSpriteRle(l.statusSprites + 36 + l.statusFrameOffset, l.barX - 3, l.barY - 3);
  const int32_t w = BarWidth(l.barLength, progress, total);
  if (w > 0) FillRectStippled(l.barX, l.barY, l.barX + w, l.barBottom, l.barColour);
}

// Digits of `value` as sprites `first` + digit, `gap` apart, the last one at x.
void DrawDigits(int32_t first, int32_t value, int32_t gap, int32_t x, int32_t y) {
  if (first < 0) return;
  const std::string digits = std::to_string(value < 0 ? 0 : value);
  const int32_t n = static_cast<int32_t>(digits.size());
  // Right-aligned: 12 with a gap of 11 puts the 1 at x - 11 and the 2 at x. A negative value has
  // already become 0.
  for (int32_t i = 0; i < n; ++i) BlitSpriteRle(first + (digits[i] - '0'), x - (n - 1 - i) * gap, y);
}

// The unit's own maximum decides whether there is a line at all, so an upgrade bonus alone doesn't
// bring one up; the printed maximum includes the bonus.
void ManaLine(const UnitRecord& r, uint32_t u, int32_t x, int32_t y) {
  if (r.maxMp == 0) return;
  const int32_t max = r.maxMp + UpgradeBonusFor(BONUS_MAX_MP, r.owner, r.type);
  (void)u;
  PanelText(x + 25, y + 68, PanelFonts{1, 3}, 0x51, PanelFormat("%d/%d", r.mp, max).c_str(), PanelAlign::Centre);
}

// Levels are stored from 0 and shown from 1, here and in the digit sprites.
void LevelLine(const UnitRecord& r, int32_t x, int32_t y) {
  if (!HasLevels(r)) return;
  PanelText(x + 60, y + 15, kStatusRowFonts, 0x11, (std::string(gMessageLines.Line(178)) + std::to_string(r.level + 1)).c_str());
  PanelText(x + 120, y + 14, kStatusRowFonts, 0x31,
            PanelFormat("%s%d/%d", gMessageLines.Line(179), r.exp, UnitExpForNextLevel(r)).c_str());
}

void LevelDigits(const UnitRecord& r, int32_t x, int32_t y) {
  if (HasLevels(r)) DrawDigits(PanelLayout().statusSprites + 10, r.level + 1, 11, x + 35, y + 31);
}

// One of the attack and defence halves: the base after its label and the
// difference of the effective value in the bonus or penalty colour.
void ValueLine(uint32_t line, int32_t effective, int32_t base, int32_t x, int32_t y) {
  // An effective value of 0 hides the whole line, even where the base is not 0.
  if (effective == 0) return;
  int32_t penX = PanelText(x, y, kStatusRowFonts, 0x11, (std::string(gMessageLines.Line(line)) + std::to_string(base)).c_str());
  // A base of 10 with an effective 13 reads 10 and +3; with an effective 8 it reads 10 and -2. The
  // 64-bit difference can be negated below without overflow.
  const int64_t diff = static_cast<int64_t>(effective) - base;
  if (diff > 0) penX = PanelText(penX, y, kStatusRowFonts, 0x41, ("+" + std::to_string(diff)).c_str());
  if (diff < 0) PanelText(penX, y, kStatusRowFonts, 9, ("-" + std::to_string(-diff)).c_str());
}

void AttackDefence(uint32_t u, const UnitRecord& r, int32_t x, int32_t y) {
  const UnitTypeRecord& t = TypeOfUnit(r);
  ValueLine(180, UnitAttackValue(u), static_cast<int32_t>(t.op), x + 60, y + 26);
  ValueLine(181, UnitDefenseValue(u), static_cast<int32_t>(t.dp), x + 120, y + 26);
}

void StatusLines(uint32_t u, const UnitRecord& r, int32_t x, int32_t y) {
  if (r.life & 0x10) return;
  const uint32_t flags = TypeOfUnit(r).abilityFlags;
  const bool cloaked = (r.status & STATUS_CLOAK) || (r.toggles & TOGGLE_CLOAKED);
  // The order must match kLines, as one index picks both the condition and its message.
  const bool shown[5] = {cloaked, (flags & 2) || (r.status & 0x40) || UnitItemDetect(u) != 0, (flags & 4) != 0,
                         (flags & 8) != 0, (flags & 0x10) != 0};
  static constexpr uint32_t kLines[5] = {116, 117, 118, 119, 121};
  int32_t row = y + 36;
  for (int i = 0; i < 5; ++i) {
    // A line that is not shown takes no row, so the rest close up: with just the second and fourth
    // set they land at y + 36 and y + 46.
    if (!shown[i]) continue;
    PanelText(x + 60, row, kStatusRowFonts, 0x41, gMessageLines.Line(kLines[i]));
    row += kStatusLineStep;
  }
}

// A targetY other than 0 selects an avatar, stored as its index plus 1; otherwise target is a unit
// type. A failed lookup or a type out of range gives 0, which BarWidth turns into an empty bar.
int64_t TrainingTotal(const UnitRecord& r) {
  if (r.targetY != 0) {
    AvatarUnit a;
    return AvatarUnitOf(static_cast<int32_t>(r.owner), r.targetY - 1, a) ? AvatarItemScaledStat(a) : 0;
  }
  return r.target < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? gUnitTypes[r.target].buildTime : 0;
}

// The total depends on the level the owner has now, so it is worked out at each draw. The number
// is checked before it reaches the upgrade functions.
int64_t ResearchTotal(const UnitRecord& r) {
  const int32_t u = static_cast<int32_t>(r.target);
  if (!UpgradeNumberValid(u)) return 0;
  return UpgradeFormula1(u, UpgradeLevel(static_cast<int32_t>(r.owner), u));
}

int64_t ItemTotal(const UnitRecord& r) {
  const ItemRecord* item = ItemFind(static_cast<int32_t>(r.target));
  return item ? item->buildTime : 0;
}

// The custom name is built in one static buffer, so the next call for a named unit overwrites it:
// use the result at once. Index 0 means no custom name and falls back to the type's name.
const char* UnitName(const UnitRecord& r) {
  static char name[UNIT_NAME_SIZE + 1];
  if (r.nameIndex > 0 && r.nameIndex < UNIT_NAME_COUNT) {
    // The precision stops the read after UNIT_NAME_SIZE characters, so a name that fills its field
    // needs no terminator.
    std::snprintf(name, sizeof name, "%.*s", UNIT_NAME_SIZE, gMapHeaderBlock.unitNames[r.nameIndex]);
    return name;
  }
  return PanelRecordName(TypeOfUnit(r).name, sizeof TypeOfUnit(r).name);
}

// Unlike DrawBar this places the bar from x and y, not from barX and barY; only the length, colour
// and frame sprite are shared with it. The time text starts 5 pixels after the end of its label,
// however wide that label is.
void DrawReplayBar(int32_t x, int32_t y) {
  const PanelLayoutView& l = PanelLayout();
  if (l.statusSprites >= 0) BlitSpriteRle(l.statusSprites + 36 + l.statusFrameOffset, x, y - 11);
  const int32_t w = BarWidth(l.barLength, gMapHeaderBlock.tick, ReplayLength());
  if (w > 0) FillRectStippled(x + 3, y - 8, x + 3 + w, y - 6, l.barColour);
  const int32_t end = PanelText(x, y - 23, PanelFonts{1, 3}, 1, gMessageLines.Line(192));
  PanelText(end + 5, y - 23, PanelFonts{1, 3}, 1, ReplayTimeText());
  PanelText(x + l.barLength + 50, y - 17, PanelFonts{1, 3}, 1, gMessageLines.Line(194), PanelAlign::Centre);
  PanelText(x + l.barLength + 50, y - 6, PanelFonts{1, 3}, 1, ReplaySpeedText(), PanelAlign::Centre);
}

// The held picture follows the plain one, so play uses frames 0 and 1 and pause 3 and 4.
void DrawReplayControl(const PanelButton& b, int32_t frame) {
  const PanelLayoutView& l = PanelLayout();
  const PanelElement& e = l.elements[3];  // 407 and 408 share one element
  if (l.replaySprites >= 0) BlitSpriteRle(l.replaySprites + frame + (PanelButtonHeld(b.id, 0, false) ? 1 : 0), e.draw.x, e.draw.y);
  DrawReplayBar(e.draw.x, e.draw.y);
}

}  // namespace

// The division rounds down, so 4 needs the full maximum with the bonus: 60 of 100 + 20 gives 240 /
// 120 = 2, and 119 of 120 still gives 3.
int32_t UnitHealthQuarter(uint32_t unit) {
  const UnitRecord& r = UnitAt(unit);
  const int64_t max = static_cast<int64_t>(r.maxHp) + UpgradeBonusFor(BONUS_MAX_HP, r.owner, r.type);
  if (max <= 0) return 0;
  return static_cast<int32_t>(std::clamp<int64_t>(4 * static_cast<int64_t>(r.hp) / max, 0, 4));
}

// Measured against the plain maximum, without the bonus that UnitHealthQuarter adds. 50 of 100
// gives 31 - 15 = 16, and 1 of 100 gives 31 - 0 = 31, the same as no health.
int32_t UnitDamageTint(uint32_t unit) {
  const UnitRecord& r = UnitAt(unit);
  if (r.maxHp <= 0 || r.hp >= r.maxHp) return 0;
  if (r.hp <= 0) return 31;
  return 31 - static_cast<int32_t>((31 * static_cast<int64_t>(r.hp) / r.maxHp) % 32);
}

void DrawStatusPanel(const PanelButton& b) {
  const uint32_t u = b.argument;
  if (!ValidUnit(u)) return;
  const UnitRecord& r = UnitAt(u);
  const int32_t x = b.x, y = b.y;
  gButtonSize = 50;
  DrawUnitIcon(static_cast<int32_t>(r.type), x, y, UnitDamageTint(u));
  // With this bit set a message takes the place of the health numbers.
  if (r.life & (1u << 29))
    PanelText(x + 25, y + 58, PanelFonts{1, 3}, 0x41, gMessageLines.Line(251), PanelAlign::Centre);
  else
    PanelText(x + 25, y + 58, PanelFonts{1, 3}, kHealthColours[UnitHealthQuarter(u)], PanelFormat("%d/%d", r.hp, r.maxHp).c_str(),
              PanelAlign::Centre);
  PanelText(x + 56, y + 1, PanelFonts{4, 4}, 1, UnitName(r));
  // Decides what the viewer may read: mana for types below 96, and the progress, supply and status
  // parts for the others.
  const bool seen = r.owner == LocalPlayer() || PanelSeesAll();
  if (r.type < 96) {
    if (seen) ManaLine(r, u, x, y);
    LevelLine(r, x, y);
    LevelDigits(r, x, y);
    AttackDefence(u, r, x, y);
    StatusLines(u, r, x, y);
    return;
  }
  ManaLine(r, u, x, y);
  if (!seen) {
    AttackDefence(u, r, x, y);
    return;
  }
  // One branch at most draws a bar, and a bar takes the place of the status, supply, level and
  // attack lines. The state numbers are tested before bag[0], so work in progress wins over the
  // unit's own build time.
  const uint32_t s = UnitStateNumber(r);
  if (s == 80 || s == 81) {
    DrawBar(r.stateTimer, TrainingTotal(r));
  } else if (s == 77 || s == 78) {
    DrawBar(r.progress, ResearchTotal(r));
  } else if (s == 130 || s == 131) {
    DrawBar(r.progress, ItemTotal(r));
  } else if (r.bag[0] == 1) {
    DrawBar(r.progress, TypeOfUnit(r).buildTime);
  } else {
    StatusLines(u, r, x, y);
    const int32_t supply = TypeOfUnit(r).foodUsed;
    // Supply and level are written at the same spot, x + 60 and y + 15, so only one of them may be
    // drawn.
    if (supply != 0)
      PanelText(x + 60, y + 15, kStatusRowFonts, 0x11, (std::string(gMessageLines.Line(120)) + std::to_string(supply)).c_str());
    else
      LevelLine(r, x, y);
    AttackDefence(u, r, x, y);
  }
}

void DrawPortrait(const PanelButton& b) {
  const uint32_t u = b.argument;
  if (!ValidUnit(u)) return;
  const UnitRecord& r = UnitAt(u);
  gButtonSize = 38;
  DrawUnitIcon(static_cast<int32_t>(r.type), b.x, b.y, UnitDamageTint(u));
  if (HasLevels(r)) DrawDigits(PanelLayout().statusSprites, r.level + 1, 9, b.x + 26, b.y + 22);
}

// What argument means depends on the id: a unit type, an upgrade or an item. flags holds the queue
// position from 0 instead of flag bits, hence the + 1 in the printed number. A held entry moves
// one pixel right and down, its number included.
void DrawQueueEntry(const PanelButton& b) {
  const bool held = PanelButtonHeld(b.id, b.argument, true);
  const int32_t x = b.x + (held ? 1 : 0), y = b.y + (held ? 1 : 0);
  gButtonSize = 38;
  if (b.id == PANEL_QUEUE_UNIT) {
    if (b.argument < static_cast<uint32_t>(UNIT_TYPE_COUNT)) DrawUnitIcon(static_cast<int32_t>(b.argument), x, y, 0);
  } else if (b.id == PANEL_QUEUE_UPGRADE) {
    DrawBankIcon(BANK_UPGRADE, static_cast<int32_t>(b.argument), x, y);
  } else {
    DrawItemIcon(static_cast<int32_t>(b.argument), x, y, false);
  }
  PanelText(x + 33, y + 30, PanelFonts{0, 3}, 1, std::to_string(b.flags + 1).c_str());
}

void DrawCarriedAmount(const PanelButton& b) {
  if (!ValidUnit(b.argument)) return;
  // For a carrying unit, progress holds the amount; its value also selects the icon through
  // CarriedAmountItem.
  const int32_t amount = UnitAt(b.argument).progress;
  if (amount == 0) return;
  DrawItemIcon(CarriedAmountItem(amount), b.x, b.y, false);
  PanelText(b.x + 34, b.y + 36, PanelFonts{0, 3}, 1, std::to_string(amount).c_str(), PanelAlign::BottomRight);
}

void DrawEquipSlot(const PanelButton& b) {
  // The id range is checked before EquipmentItem gets the id; an empty slot draws nothing.
  if (!ValidUnit(b.argument) || b.id < 430 || b.id > 435) return;
  const int32_t item = EquipmentItem(UnitAt(b.argument), b.id);
  if (item == 0) return;
  const bool held = PanelButtonHeld(b.id, b.argument, true);
  DrawItemIcon(item, b.x + (held ? 1 : 0), b.y + (held ? 1 : 0), true);
}

void DrawReplayPlay(const PanelButton& b) { DrawReplayControl(b, 0); }
void DrawReplayPause(const PanelButton& b) { DrawReplayControl(b, 3); }

void DrawReplayButton(const PanelButton& b) {
  const PanelLayoutView& l = PanelLayout();
  if (b.id < 409 || b.id > 412 || l.replaySprites < 0) return;
  const bool disabled = (b.flags & PANEL_DISABLED) != 0;
  int32_t frame = 0;
  // Each button has three frames, the third for disabled. 409 and 410 use the second while held,
  // giving 7 for a held 409; 411 and 412 use it while their setting is on, and the clamp keeps
  // other values from running into the next button's frames.
  switch (b.id) {
    case 409: frame = 6 + (disabled ? 2 : PanelButtonHeld(b.id, 0, false) ? 1 : 0); break;
    case 410: frame = 9 + (disabled ? 2 : PanelButtonHeld(b.id, 0, false) ? 1 : 0); break;
    case 411: frame = 12 + (disabled ? 2 : std::clamp(ReplaySoundOn(), 0, 1)); break;
    default: frame = 15 + (disabled ? 2 : std::clamp(ReplayFollowView(), 0, 1)); break;
  }
  // Elements are numbered from id 404, as in AddPanelButton, so 409 reads element 5.
  const PanelElement& e = l.elements[b.id - 404];
  BlitSpriteRle(l.replaySprites + frame, e.draw.x, e.draw.y);
}

void DrawSelectionBox() {
  int32_t mapX = 0, mapY = 0, px = 0, py = 0;
  if (!PanelDragBox(mapX, mapY, px, py)) return;
  // The start of the drag is kept in map coordinates and so stays on its spot of ground while the
  // view scrolls; the pointer is already in screen coordinates.
  const int32_t ax = mapX - gViewX, ay = mapY - gViewY;
  const int32_t x0 = std::min(ax, px), y0 = std::min(ay, py);
  const int32_t x1 = std::max(ax, px), y1 = std::max(ay, py);
  // Both corners belong to the box, hence the + 1: from 10 to 14 is 5 pixels wide. The min and max
  // above let the drag run in any direction.
  DrawRect(x0, y0, x1 - x0 + 1, y1 - y0 + 1, PanelLayout().white);
}

// Later calls paint over earlier ones, so the buttons must follow the panel picture and the
// placement preview comes first.
void DrawInterfacePass() {
  PanelPlacementPreviewDraw();
  PanelMinimapDraw();
  DrawPanelButtons();
  PanelResourceCountersDraw();
}

void PanelInstallRenderCalls() {
  gRenderFrameCalls.drawInterfacePass = DrawInterfacePass;
  gRenderFrameCalls.drawSelectionBox = DrawSelectionBox;
  gRenderFrameCalls.drawTooltip = TooltipDraw;
}
