/*
 * Drains the queued input events and turns mouse events into panel presses, orders, selections or
 * group cycling. GameInput first lets inGamePageStep claim the frame; otherwise GameEventDrain
 * loads events one at a time into gInputState.current, where MouseEventDispatch and GameKeyInput
 * read them. LeftDown and RightDown decide by gClick instead of asking for the live targeting
 * mode. A drag selection spans two events: LeftDown starts the box and LeftUp ends it and selects.
 */
#include "game/input/game_input.h"

#include "game/input/control_groups.h"
#include "game/input/game_keys.h"
#include "game/input/issuer_calls.h"
#include "game/input/layout_calls.h"
#include "game/input/outside_calls.h"
#include "game/input/panel_calls.h"
#include "game/input/selection_calls.h"
#include "game/input/view_scroll.h"
#include "game/interface/input_state.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/input/software_cursor.h"
#include "world/services/map_view.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint8_t kLockScanEsc = 0x01, kLockScanF10 = 0x44;
constexpr uint32_t kUseItemMode = 14;
constexpr uint32_t kFirstAbilityMode = 42;
constexpr uint32_t kFirstBuildingType = 96;
constexpr uint32_t kFirstNeutralOwner = 8;
constexpr int32_t kPlayerTypeObserver = 2;

bool ShiftDown() { return InputKeyDown(kScanLeftShift) || InputKeyDown(kScanRightShift); }

bool OwnUnit(uint32_t unit) {
  return unit != 0 && UnitOffsetValid(unit) && UnitAt(unit).owner == gPlayerSlots.userPlayer;
}

// A click on the panel, the minimap or the opaque interface picture.
bool InterfaceTakesLeft(int32_t x, int32_t y) {
  // The chain stops at the first part that takes the press, so the later ones are not called for
  // it.
  return gInputSelectionCalls.panelPress(x, y) || gInputLayoutCalls.minimapPress(x, y) ||
         gInputLayoutCalls.overInterfacePanel(x, y);
}

// The primary unit's selection voice: for a neutral or own unit, an observer
// or a replay.
void SelectionVoice() {
  const uint32_t primary = gInputSelectionCalls.primaryUnit();
  if (primary == 0 || !UnitOffsetValid(primary)) return;
  const uint32_t owner = UnitAt(primary).owner;
  const uint32_t local = gPlayerSlots.userPlayer;
  if (owner >= kFirstNeutralOwner || owner == local ||
      gPlayerSlots.types[local % PLAYER_SETUP_SLOTS] == kPlayerTypeObserver || gInputOutsideCalls.replayPlaying())
    gInputOutsideCalls.playUnitSelectSound(primary);
}

void LeftDown(int32_t x, int32_t y) {
  if (InterfaceTakesLeft(x, y)) return;
  // Mode 14 uses an item, modes from 42 up cast ability mode - 42 (45 casts ability 3), other
  // non-zero modes are plain orders, and 0 starts a drag box. Item and ability modes end after the
  // one click, as their calls give no answer that is checked.
  const uint32_t mode = gClick.targetingMode;
  if (mode == kUseItemMode) {
    gInputIssuerCalls.useItemOnTarget(gInputSelectionCalls.itemSlotTarget(), x, y);
    gInputPanelCalls.panelModeReset();
  } else if (mode >= kFirstAbilityMode) {
    gInputIssuerCalls.abilityCast(mode - kFirstAbilityMode, x, y);
    gInputPanelCalls.panelModeReset();
  } else if (mode != 0) {
    // A refused order keeps the mode waiting for another click.
    if (gInputIssuerCalls.orderAtPoint(mode, x, y)) gInputPanelCalls.panelModeReset();
  } else {
    gInputSelectionCalls.dragBoxStart(gViewX, gViewY, x, y);
  }
}

void LeftUp(int32_t x, int32_t y) {
  gInputLayoutCalls.minimapDragEnd();
  // Without an active box the press did not start a selection, so only the panel hears of the
  // release and the selection stays as it is.
  if (!gInputSelectionCalls.dragBoxActive()) {
    gInputSelectionCalls.panelRelease(x, y);
    return;
  }
  gInputSelectionCalls.dragBoxEnd(gViewX, gViewY, x, y);
  // The box needs its end corner before the units in it are chosen, and SelectionVoice comes after
  // so that it reads the primary unit this step leaves.
  gInputSelectionCalls.boxSelect();
  gInputPanelCalls.panelModeReset();
  SelectionVoice();
  gInputSelectionCalls.panelRelease(x, y);
  gInputSelectionCalls.dragBoxClear();
}

void RightDown(int32_t x, int32_t y) {
  // Tested before the panel and the minimap, so a right press during targeting only cancels,
  // wherever the pointer is.
  if (gClick.targetingMode != 0) {
    gInputPanelCalls.panelModeReset();
    gInputOutsideCalls.playButtonSound();
    return;
  }
  if (gInputSelectionCalls.panelRightPress(x, y) || gInputLayoutCalls.minimapRightPress(x, y) ||
      gInputLayoutCalls.overInterfacePanel(x, y))
    return;
  if (gClick.cursorOrder != 0) gInputIssuerCalls.orderAtPoint(gClick.cursorOrder, x, y);
}

void LeftDouble(int32_t x, int32_t y) {
  if (InterfaceTakesLeft(x, y)) return;
  const uint32_t unit = gInputSelectionCalls.unitUnderPoint(x, y);
  if (unit == 0) return;
  // A unit of another owner, or one of type 96 or above, gets no same-type selection; the event is
  // handled as a left release.
  if (!OwnUnit(unit) || UnitAt(unit).type >= kFirstBuildingType) {
    LeftUp(x, y);
    return;
  }
  gInputSelectionCalls.dragBoxStart(gViewX, gViewY, x, y);
  gInputSelectionCalls.dragBoxEnd(gViewX, gViewY, x, y);
  const uint32_t primary = gInputSelectionCalls.primaryUnit();
  // Shift adds to the selection only when there is no primary unit or it is an own one. With
  // another player's unit as primary, the selection is cleared even with Shift held.
  if (!(ShiftDown() && (primary == 0 || OwnUnit(primary)))) gInputSelectionCalls.selectionClear();
  gInputSelectionCalls.selectSameTypeOnScreen();
  gInputPanelCalls.panelModeReset();
  SelectionVoice();
}

}  // namespace

void MouseEventDispatch() {
  const CurrentInputEvent& e = gInputState.current;
  const int32_t x = e.x, y = e.y;
  // Under the lock an unfinished drag box is dropped, and only the panel still gets left presses
  // and releases.
  if (gInputLock != 0) {
    gInputSelectionCalls.dragBoxClear();
    if (e.mouseEvent == kMouseLeftDown) gInputSelectionCalls.panelPress(x, y);
    if (e.mouseEvent == kMouseLeftUp) gInputSelectionCalls.panelRelease(x, y);
    return;
  }
  switch (e.mouseEvent) {
    case kMouseLeftDown: LeftDown(x, y); break;
    case kMouseLeftUp: LeftUp(x, y); break;
    case kMouseRightDown:
    case kMouseRightDouble: RightDown(x, y); break;
    case kMouseRightUp: gInputSelectionCalls.panelRightRelease(x, y); break;
    case kMouseLeftDouble: LeftDouble(x, y); break;
    case kMouseMiddleDown: GroupCycle(); break;
    default: break;
  }
}

void GameEventDrain() {
  while (InputEventPending()) {
    InputNextEvent();
    const CurrentInputEvent& e = gInputState.current;
    if (e.kind == kInputEventMouse) {
      MouseEventDispatch();
      continue;
    }
    const auto scan = static_cast<uint8_t>(e.keyValue);
    // InputNextEvent has already taken the event, so a key refused here is lost and not kept for
    // after the lock. Typed characters carry scan code 0 and are dropped too.
    if (gInputLock != 0 && scan != kLockScanF10 && scan != kLockScanEsc) continue;
    GameKeyInput();
  }
}

void GameInput() {
  // When the page step answers true, the events are left undrained here, but scrolling and the
  // panel rebuild still run.
  if (!gInputOutsideCalls.inGamePageStep()) {
    GameEventDrain();
    // Read after the drain, so a lock set while handling an event already counts in this frame.
    if (gInputLock != 0) {
      gInputPanelCalls.buildPanelButtons();
      return;
    }
  }
  gInputLayoutCalls.minimapDragFollow();
  ViewEdgeScroll();
  // Read after ViewEdgeScroll has run. While scrolled is set, the scroll cursor takes the place of
  // the map's own mouse handling for the frame.
  if (gScroll.scrolled) {
    CursorSetImage(static_cast<int32_t>(gScroll.cursorCode));
  } else {
    gInputSelectionCalls.mapMouseInput();
  }
  ScrollAccelerate();
  gInputPanelCalls.buildPanelButtons();
}
