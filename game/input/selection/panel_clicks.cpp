/*
 * Turns mouse and key events on the command panel into requests to the issuer table, changes of
 * targeting mode or changes of selection. An event is first matched to a button of the panel's
 * current list, by point, id or hotkey. A mouse button acts on release, and only if the same id
 * was noted at the press; keys act at once. The id then indexes a left or right handler table
 * built at compile time. Handlers that give commands ask PanelAllowed first, and those needing a
 * target only set the targeting mode, leaving the order to a later click.
 */
#include "game/input/selection/panel_clicks.h"

#include <array>

#include "game/input/selection/input_calls.h"
#include "game/input/selection/issuer_calls.h"
#include "game/input/selection/layout_calls.h"
#include "game/input/selection/selection.h"
#include "game/input/selection/unbuilt_calls.h"
#include "game/input/selection/unit_walk.h"
#include "game/interface/selection_state.h"
#include "game/render/text_overlay.h"
#include "game/render/unit_overlays.h"
#include "world/state/player_setup_block.h"
#include "world/items/item_rules.h"
#include "world/items/item_table.h"
#include "world/state/player_setup_block.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/update/player_counts.h"

int32_t gRightPressedButton = -1;

namespace {

constexpr int32_t kPlayerObserver = 2;

int32_t ButtonCount() { return gSelectionPanelCalls.buttonCount(); }
bool ButtonAt(int32_t i, PanelButtonView& b) { return gSelectionPanelCalls.button(i, b); }

// Tests buttons in list order and stops at the first that pred accepts, so with overlapping or
// repeated buttons the earlier one wins. Entries the panel fails to deliver are skipped, and out
// is written only on a match.
template <typename P>
bool FindButton(P pred, PanelButtonView* out) {
  const int32_t n = ButtonCount();
  for (int32_t i = 0; i < n; ++i) {
    PanelButtonView b;
    if (!ButtonAt(i, b) || !pred(b)) continue;
    if (out) *out = b;
    return true;
  }
  return false;
}

// The button under the current event's point.
bool ButtonAtEvent(PanelButtonView& b) {
  int32_t x = 0, y = 0;
  gSelectionInputCalls.eventPoint(&x, &y);
  return PanelHitTest(x, y, &b);
}
void ModeReset() { gSelectionPanelCalls.modeReset(); }
void ButtonSound() { gSelectionUnbuiltCalls.buttonSound(); }
bool Disabled(const PanelButtonView& b) { return (b.flags & BUTTON_DISABLED) != 0; }
bool AllowedAndEnabled(const PanelButtonView& b) { return PanelAllowed() && !Disabled(b); }
void CentreOn(uint32_t unit) {
  if (!UnitOffsetValid(unit)) return;
  const int32_t x = UnitAt(unit).x, y = UnitAt(unit).y;
  gSelectionLayoutCalls.viewCentreOn(x, y);
}

using Handler = void (*)(const PanelButtonView&);

void Nothing(const PanelButtonView&) {}

// The id itself is the unit type, 0 to 95. A nonzero argument means an avatar instead, of which
// only the low 16 bits are passed on.
void Train(const PanelButtonView& b) {
  if (!AllowedAndEnabled(b)) return;
  if (b.argument == 0) gSelectionIssuerCalls.train(b.id);
  else gSelectionIssuerCalls.trainAvatar(b.argument & 0xFFFFu);
}

// Sends no order; it checks the cost and then arms placement. The stored building number counts
// from 0, so button 96 gives 0 and button 169 gives 73.
void Build(const PanelButtonView& b) {
  if (!AllowedAndEnabled(b)) return;
  int32_t reason = 0;
  if (!PlayerCanAffordUnit(static_cast<int32_t>(b.id), static_cast<int32_t>(LocalPlayer()), reason)) {
    AnnounceTextLine(reason);  // message line 94 + the reason the check names
    return;
  }
  gTargetingMode = TARGETING_PLACE_BUILDING;
  gPlaceBuilding = b.id - 96;
}

// Buttons 170 to 211 become order kinds 0 to 41, and a table decides what each does. Entries 0 and
// 1 issue at once, 2 waits for a target with the order number itself as the targeting mode, and 4
// to 6 open panel pages 1 to 3. Button 198, for example, looks up entry 28.
void Order(const PanelButtonView& b) {
  if (!AllowedAndEnabled(b)) return;
  const uint32_t k = b.id - 170;
  switch (gOrderButtonKinds[k]) {
    case 0:
    case 1:
      gSelectionIssuerCalls.order(k);
      ModeReset();
      break;
    case 2: gTargetingMode = k; break;
    case 4:
    case 5:
    case 6: gSelectionPanelCalls.setPage(static_cast<uint32_t>(gOrderButtonKinds[k] - 3)); break;
    default: break;
  }
}

// Checks the wider not-pressable mask, which includes the disabled bit. An ability with an order
// target only arms its own targeting mode: button 215 is ability 3, giving TARGETING_ABILITY_FIRST
// + 3.
void Ability(const PanelButtonView& b) {
  if (!PanelAllowed() || (b.flags & BUTTON_NOT_PRESSABLE)) return;
  const uint32_t k = b.id - 212;
  if (gMagicTable[k].orderTarget != 0) {
    gTargetingMode = TARGETING_ABILITY_FIRST + k;
    return;
  }
  // With no target to pick, the button's argument becomes both hover and click object before the
  // cast request goes out.
  gHoverObject = b.argument;
  gSelectionInputCalls.setClickObject(b.argument);
  gSelectionIssuerCalls.cast(k);
  ModeReset();
}

void Research(const PanelButtonView& b) {
  if (PanelAllowed()) gSelectionIssuerCalls.research(b.id - 244);
}
void Unload(const PanelButtonView& b) {
  if (PanelAllowed()) gSelectionIssuerCalls.unload(b.argument);
}
void OpenPage(const PanelButtonView& b) { gSelectionUnbuiltCalls.openPage(b.id); }
void ReplayPlay(const PanelButtonView&) { gSelectionUnbuiltCalls.replayPause(false); }
void ReplayPause(const PanelButtonView&) { gSelectionUnbuiltCalls.replayPause(true); }
void ReplaySlower(const PanelButtonView&) { gSelectionUnbuiltCalls.replaySpeedStep(-1); }
void ReplayFaster(const PanelButtonView&) { gSelectionUnbuiltCalls.replaySpeedStep(1); }
void ReplaySound(const PanelButtonView&) { gSelectionUnbuiltCalls.replaySoundToggle(); }
void ReplayFollow(const PanelButtonView&) { gSelectionUnbuiltCalls.replayFollowToggle(); }
void Hold(const PanelButtonView& b) {
  if (PanelAllowed()) gSelectionIssuerCalls.holdToggle(b.argument);
}
void Checked(const PanelButtonView&) { (void)PanelAllowed(); }
void Centre(const PanelButtonView& b) { CentreOn(b.argument); }
void Portrait(const PanelButtonView& b) { PortraitSelect(b.argument); }

bool HallType(uint32_t type) { return type == 111 || type == 127 || type == 143 || type == 159; }
// Queue entries are cancelled by the order number that queued them: 5 when the primary unit is one
// of the four hall types, otherwise 1. An invalid primary unit counts as no hall, which also keeps
// its type from being read.
void QueuedUnit(const PanelButtonView& b) {
  if (!PanelAllowed()) return;
  const bool hall = UnitOffsetValid(gPrimaryUnit) && HallType(UnitAt(gPrimaryUnit).type);
  gSelectionIssuerCalls.dequeue(hall ? 5u : 1u, b.argument, b.flags);
}
void QueuedUpgrade(const PanelButtonView& b) {
  if (PanelAllowed()) gSelectionIssuerCalls.dequeue(12u, b.argument, b.flags);
}
void QueuedItem(const PanelButtonView& b) {
  if (PanelAllowed()) gSelectionIssuerCalls.dequeue(26u, b.argument, b.flags);
}

void EquipmentSlot(const PanelButtonView& b) {
  if (!PanelAllowed()) return;
  gSelectionIssuerCalls.itemSlot(b.argument, b.id - 429);
  ModeReset();
}

// Ids 432 to 435 are slots 3 to 6, and the bag starts at slot 3: button 433 is slot 4 and reads
// bag[1]. The argument is the carrying unit's offset, so it is validated before the bag is read.
void CarriedItem(const PanelButtonView& b) {
  if (!PanelAllowed() || !UnitOffsetValid(b.argument)) return;
  const uint32_t slot = b.id - 429;
  const int32_t item = UnitAt(b.argument).bag[slot - 3];
  const ItemRecord* record = ItemFind(item);
  // An unknown item, one this unit may not use, or one whose record has a nonzero magic field does
  // nothing when clicked.
  if (!record || !ItemAllowsType(b.argument, item) || record->magic != 0) return;
  switch (ItemUseKind(record->useMethod)) {
    case ItemUse::AtOnce:
      gSelectionIssuerCalls.itemSlot(b.argument, slot);
      ModeReset();
      break;
    case ItemUse::Targeted:
      // The slot and the item are both remembered, because the order is not given until a target
      // has been chosen.
      gItemTarget = {slot, static_cast<uint32_t>(item)};
      gTargetingMode = TARGETING_USE_ITEM;
      break;
    case ItemUse::Nothing: break;
  }
}

void UseItemKind(const PanelButtonView& b) {
  if (!PanelAllowed()) return;
  gSelectionIssuerCalls.useItemKind(b.id - 436);
  ModeReset();
}
void MakeItem(const PanelButtonView& b) {
  if (PanelAllowed()) gSelectionIssuerCalls.makeItem(b.id - 586);
}

// A right click sends nothing yet; it stores which slot or item kind was meant, counted from
// first, and waits for a target.
void SlotTarget(const PanelButtonView& b, uint32_t first) {
  if (!PanelAllowed()) return;
  gItemSlotTarget = b.id - first;
  gTargetingMode = TARGETING_ITEM_SLOT;
}
void RightEquipment(const PanelButtonView& b) { SlotTarget(b, 429); }
void RightItemKind(const PanelButtonView& b) { SlotTarget(b, 436); }

struct HandlerRange {
  int first, last;
  Handler handler;
};

// Ranges include both ends. Ids in the gaps, such as 413 or 429, fall to Nothing, so a left click
// on them has no effect beyond the button sound.
constexpr HandlerRange kLeftHandlers[] = {
    {0, 95, Train},           {96, 169, Build},         {170, 211, Order},        {212, 243, Ability},
    {244, 307, Research},     {308, 403, Unload},       {404, 406, OpenPage},     {407, 407, ReplayPlay},
    {408, 408, ReplayPause},  {409, 409, ReplaySlower}, {410, 410, ReplayFaster}, {411, 411, ReplaySound},
    {412, 412, ReplayFollow}, {415, 415, Hold},         {418, 419, Checked},      {422, 422, Centre},
    {424, 424, Portrait},     {426, 426, QueuedUnit},   {427, 427, QueuedUpgrade}, {428, 428, QueuedItem},
    {430, 431, EquipmentSlot}, {432, 435, CarriedItem}, {436, 585, UseItemKind},  {586, 735, MakeItem},
};
constexpr HandlerRange kRightHandlers[] = {
    {422, 422, Centre}, {424, 424, Centre}, {429, 435, RightEquipment}, {436, 585, RightItemKind},
};

// Every entry starts as Nothing, so the execute functions can call through the table without a
// null test. Where ranges overlap, the later one wins. Since the tables are constexpr, a range
// reaching past BUTTON_ID_COUNT fails to compile.
template <size_t N>
constexpr std::array<Handler, BUTTON_ID_COUNT> MakeTable(const HandlerRange (&ranges)[N]) {
  std::array<Handler, BUTTON_ID_COUNT> table{};
  for (Handler& h : table) h = Nothing;
  for (const HandlerRange& r : ranges)
    for (int id = r.first; id <= r.last; ++id) table[id] = r.handler;
  return table;
}
constexpr std::array<Handler, BUTTON_ID_COUNT> kLeft = MakeTable(kLeftHandlers);
constexpr std::array<Handler, BUTTON_ID_COUNT> kRight = MakeTable(kRightHandlers);

}  // namespace

// Both edges count as inside: a button at x 10 with width 20 takes 10 to 30. On an edge shared by
// two buttons the earlier in the list is hit.
bool PanelHitTest(int32_t x, int32_t y, PanelButtonView* out) {
  return FindButton(
      [&](const PanelButtonView& b) { return b.x <= x && x <= b.x + b.width && b.y <= y && y <= b.y + b.height; },
      out);
}

// Looks only at the first button with this id; if that one is disabled the search fails without
// trying later ones.
bool PanelFindById(uint32_t id, PanelButtonView* out) {
  PanelButtonView b;
  if (!FindButton([&](const PanelButtonView& v) { return v.id == id; }, &b) || Disabled(b)) return false;
  if (out) *out = b;
  return true;
}

// Hotkeys are compared as capitals, so 'q' and 'Q' find the same button. Here the disabled test is
// part of the search, so a disabled button does not hide a later enabled one with the same letter.
bool PanelFindByHotkey(uint8_t letter, PanelButtonView* out) {
  if (letter > 'z') return false;
  if (letter >= 'a') letter = static_cast<uint8_t>(letter - 'a' + 'A');
  PanelButtonView b;
  if (!FindButton([&](const PanelButtonView& v) { return v.hotkey == letter && !Disabled(v); }, &b)) return false;
  gHoverObject = b.argument;
  gSelectionInputCalls.setClickObject(b.argument);
  if (out) *out = b;
  return true;
}

// Uses the live pointer, whereas the press and release handlers use the point stored with their
// event. An id beyond the hover table gives kind 0.
bool PanelHover(PanelButtonView* out, uint32_t* hoverKind) {
  int32_t x = 0, y = 0;
  gSelectionInputCalls.pointer(&x, &y);
  PanelButtonView b;
  if (!PanelHitTest(x, y, &b)) return false;
  if (out) *out = b;
  if (hoverKind) *hoverKind = b.id < static_cast<uint32_t>(BUTTON_ID_COUNT) ? gButtonHover[b.id] : 0;
  return true;
}

bool PanelPress() {
  PanelButtonView b;
  if (!ButtonAtEvent(b)) {
    gSelectionPanelCalls.setPressed(-1, 0u);
    return false;
  }
  // While input is locked, presses on other buttons than 404 are swallowed: the event counts as
  // taken, but no button is noted as pressed.
  if (gSelectionInputCalls.inputLocked() && b.id != 404) return true;
  // The queue buttons 426 to 428 can be pressed whatever their flags say, while 200 never can.
  const bool alwaysPressable = b.id >= 426 && b.id <= 428;
  if (!alwaysPressable && ((b.flags & BUTTON_NOT_PRESSABLE) || b.id == 200)) {
    gSelectionPanelCalls.setPressed(-1, 0u);
    return false;
  }
  gSelectionPanelCalls.setPressed(static_cast<int32_t>(b.id), b.argument);
  return true;
}

bool PanelRelease() {
  PanelButtonView b;
  const bool hit = ButtonAtEvent(b);
  // The hit test must come first: after a miss the view still holds id 0, which is a real button
  // and could match a noted press.
  if (hit && static_cast<int32_t>(b.id) == gSelectionPanelCalls.pressedId.Or(-1)) {
    PanelButtonExecute(b);
    ButtonSound();
  }
  gSelectionPanelCalls.setPressed(-1, 0u);
  return hit;
}

// Notes the id without looking at flags or the input lock. A miss stores -1, so a release over a
// button after pressing elsewhere does nothing.
bool PanelRightPress() {
  PanelButtonView b;
  const bool hit = ButtonAtEvent(b);
  gRightPressedButton = hit ? static_cast<int32_t>(b.id) : -1;
  return hit;
}

bool PanelRightRelease() {
  PanelButtonView b;
  const bool hit = ButtonAtEvent(b);
  if (hit && static_cast<int32_t>(b.id) == gRightPressedButton) PanelButtonExecuteRight(b);
  gRightPressedButton = -1;
  return hit;
}

bool PanelKeyEscape() {
  PanelButtonView b;
  if (!PanelFindById(198, &b)) return false;
  PanelButtonExecute(b);
  ButtonSound();
  return true;
}

// Finding the button has already changed the hover and click objects, even when its flags then
// stop it from being executed.
bool PanelKeyLetter(uint8_t letter) {
  PanelButtonView b;
  if (!PanelFindByHotkey(letter, &b) || (b.flags & BUTTON_NOT_PRESSABLE)) return false;
  PanelButtonExecute(b);
  ButtonSound();
  return true;
}

void PanelButtonExecute(const PanelButtonView& button) {
  if (button.id < static_cast<uint32_t>(BUTTON_ID_COUNT)) kLeft[button.id](button);
}

void PanelButtonExecuteRight(const PanelButtonView& button) {
  if (button.id < static_cast<uint32_t>(BUTTON_ID_COUNT)) kRight[button.id](button);
}

void PanelListReset() { gSelectionPanelCalls.listClear(); }

// A local player number outside the setup slots is allowed, and the bound is tested first so that
// the slot array is not read past its end.
bool PanelAllowed() {
  if (gSelectionUnbuiltCalls.replayPlaying()) return false;
  const uint32_t local = LocalPlayer();
  return local >= static_cast<uint32_t>(PLAYER_SETUP_SLOTS) || gPlayerSlots.types[local] != kPlayerObserver;
}

// Shift takes the unit out of the selection, Ctrl narrows the selection to its type, and a plain
// click leaves it alone selected. Shift is tested first and so wins when both are held.
void PortraitSelect(uint32_t unit) {
  if (!UnitOffsetValid(unit)) return;
  if (gSelectionInputCalls.shiftDown()) {
    SelectionRemove(unit);
    return;
  }
  if (gSelectionInputCalls.ctrlDown()) {
    gPrimaryUnit = unit;
    gSelectedCount = 0;
    const uint32_t type = UnitAt(unit).type;
    // FindButton serves as a plain loop here: the test returns false for each button, so none is
    // "found" and every portrait (id 424) is visited. Each portrait's unit is deselected, then
    // selected and counted again if its type matches.
    FindButton(
        [&](const PanelButtonView& b) {
          if (b.id != 424 || !UnitOffsetValid(b.argument)) return false;
          UnitRecord& u = UnitAt(b.argument);
          u.selection &= ~SELECTION_SELECTED;
          if (u.type == type) {
            u.selection |= SELECTION_SELECTED;
            ++gSelectedCount;
          }
          return false;
        },
        nullptr);
    return;
  }
  WalkLive([&](uint32_t u) {
    UnitAt(u).selection &= ~SELECTION_SELECTED;
    return false;
  });
  UnitAt(unit).selection |= SELECTION_SELECTED;
  gPrimaryUnit = unit;
  gSelectedCount = 1;
}
