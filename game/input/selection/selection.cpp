// The selection rules: the selected bit lives in each unit's selection word,
// the count and the primary unit beside it.
#include "game/input/selection/selection.h"

#include "game/input/selection/input_calls.h"
#include "game/input/selection/layout_calls.h"
#include "game/input/selection/panel_calls.h"
#include "game/input/selection/panel_clicks.h"
#include "game/input/selection/unit_walk.h"
#include "game/interface/selection_state.h"
#include "game/render/render_screen.h"
#include "game/render/unit_overlays.h"
#include "world/state/player_setup_block.h"
#include "world/fog/fog_grids.h"
#include "world/fog/unit_visibility.h"
#include "world/services/map_view.h"
#include "world/units/unit_bits.h"

namespace {

bool Selected(uint32_t unit) { return (UnitAt(unit).selection & SELECTION_SELECTED) != 0; }
void Select(uint32_t unit) { UnitAt(unit).selection |= SELECTION_SELECTED; }
void Deselect(uint32_t unit) { UnitAt(unit).selection &= ~SELECTION_SELECTED; }
bool Building(uint32_t unit) { return static_cast<int32_t>(UnitAt(unit).type) >= FIRST_BUILDING_TYPE; }
bool Own(uint32_t unit) { return UnitAt(unit).owner == LocalPlayer(); }
bool OwnUnit(uint32_t unit) { return Own(unit) && !Building(unit); }
bool Shift() { return gSelectionInputCalls.shiftDown(); }
bool Ctrl() { return gSelectionInputCalls.ctrlDown(); }

// A primary unit that is a building or another player's: Shift and Ctrl
// selections leave such a selection alone.
bool ForeignOrBuildingPrimary() {
  return UnitOffsetValid(gPrimaryUnit) && (Building(gPrimaryUnit) || !Own(gPrimaryUnit));
}

// Only `keep` selected; it becomes primary.
void SelectAlone(uint32_t keep) {
  WalkLive([&](uint32_t unit) {
    if (unit != keep) Deselect(unit);
    return false;
  });
  Select(keep);
  gPrimaryUnit = keep;
  gSelectedCount = 1;
}

void PlainSelect(const PickRect& r, bool click) {
  // A click or box on empty ground leaves the present selection as it is.
  if (!AnyPickableInRect(r)) return;
  gSelectionPanelCalls.setPage(0u);
  bool ownUnits = false, otherUnits = false, ownBuildings = false;
  // First pass: selects everything pickable in the rectangle, deselects the rest and notes which
  // kinds were caught. The count is not yet right after it; the code below trims the result and
  // sets it.
  WalkLive([&](uint32_t unit) {
    if (UnitBoxOverlaps(unit, r) && UnitPickable(unit)) {
      Select(unit);
      gPrimaryUnit = unit;
      const bool building = Building(unit), own = Own(unit);
      ownUnits |= own && !building;
      otherUnits |= !own && !building;
      ownBuildings |= own && building;
    } else {
      Deselect(unit);
    }
    return false;
  });
  if (ownUnits) {
    // The first kept unit is primary until a later one scores higher, so the
    // primary is always one of the units kept.
    const bool shift = Shift();
    gSelectedCount = 0;
    int64_t best = 0;
    WalkLive([&](uint32_t unit) {
      if (!Selected(unit)) return false;
      // Second pass: keeps own non-building units up to SELECTION_MAX, and a plain click keeps
      // only the first. With scores 300, 450 and 450 in a box, the second unit ends up primary,
      // since a tie does not replace it.
      if (OwnUnit(unit) && gSelectedCount < SELECTION_MAX && (!click || shift || gSelectedCount == 0)) {
        const int64_t score = UnitPrimaryScore(unit);
        if (gSelectedCount == 0 || score > best) {
          best = score;
          gPrimaryUnit = unit;
        }
        ++gSelectedCount;
      } else {
        Deselect(unit);
      }
      return false;
    });
    return;
  }
  // Another player's unit, else an own building, else another's building:
  // the first in list order stays alone.
  const uint32_t first = WalkLive([&](uint32_t unit) {
    if (!Selected(unit)) return false;
    // No own units were caught if we get here, so any selected non-building must be another
    // player's.
    if (otherUnits) return !Building(unit);
    return Building(unit) && (!ownBuildings || Own(unit));
  });
  if (first) SelectAlone(first);
}

// Collapses the drag box to a single point, stored relative to the current view origin.
void PointCorners(const PickRect& r) {
  gDragBox.first = {gViewX, gViewY, r.x1 - gViewX, r.y1 - gViewY};
  gDragBox.second = gDragBox.first;
}

}  // namespace

// Also drops the targeting mode and cursor order, so no half-given order outlives the units it was
// meant for.
void SelectionClear() {
  PanelListReset();
  gPrimaryUnit = 0;
  gTargetingMode = 0;
  gCursorOrder = 0;
  WalkLive([](uint32_t unit) {
    Deselect(unit);
    return false;
  });
  gSelectedCount = 0;
}

// Losing the primary unit cancels the targeting mode, makes the first unit still selected primary
// (0 if none is left) and rebuilds the buttons for it. Removing another unit changes only its bit
// and the count.
void SelectionRemove(uint32_t unit) {
  if (!UnitOffsetValid(unit)) return;
  if (Selected(unit)) {
    Deselect(unit);
    if (gSelectedCount > 0) --gSelectedCount;
  }
  if (unit != gPrimaryUnit) return;
  gPrimaryUnit = 0;
  gSelectionPanelCalls.modeReset();
  gPrimaryUnit = WalkLive([](uint32_t u) { return Selected(u); });
  gSelectionPanelCalls.buildButtons();
}

void SelectionRecount() {
  gSelectedCount = 0;
  WalkLive([](uint32_t unit) {
    gSelectedCount += Selected(unit);
    return false;
  });
}

void BoxSelect() {
  const DragCorner& a = gDragBox.first;
  const DragCorner& b = gDragBox.second;
  // Each corner carries the view origin of its own moment, so the box stays right on the map if
  // the view scrolled during the drag.
  const PickRect r = PickRectOf(a.viewX + a.pointerX, a.viewY + a.pointerY, b.viewX + b.pointerX, b.viewY + b.pointerY);
  // Spans of up to 4 pixels both ways still count as a click: (100, 100) to (104, 103) is one, but
  // a span of 5 is a box.
  const bool click = r.x2 - r.x1 < 5 && r.y2 - r.y1 < 5;
  const bool shift = Shift(), ctrl = Ctrl();
  if (shift && !ctrl) {
    ShiftAdd(r, click);
  } else if (shift && ctrl) {
    if (ForeignOrBuildingPrimary()) return;
    if (click) CtrlClick(r);
    else ShiftAdd(r, click);
  } else if (ctrl && click) {
    // Ctrl matters only for a click; a box drawn with Ctrl alone selects as a plain one.
    CtrlClick(r);
  } else {
    PlainSelect(r, click);
  }
}

// With a primary unit, a click toggles the unit under it. Without one, a click is handled like a
// small box and can start a new selection.
void ShiftAdd(const PickRect& r, bool click) {
  if (ForeignOrBuildingPrimary()) return;
  if (UnitOffsetValid(gPrimaryUnit) && click) {
    const uint32_t unit = UnitAtEventPoint();
    if (!unit) return;
    if (Selected(unit)) {
      SelectionRemove(unit);
    } else if (OwnUnit(unit) && gSelectedCount < SELECTION_MAX) {
      Select(unit);
      ++gSelectedCount;
    }
    return;
  }
  if (gSelectedCount >= SELECTION_MAX) return;
  WalkLive([&](uint32_t unit) {
    const UnitRecord& u = UnitAt(unit);
    if (OwnUnit(unit) && !Selected(unit) && !(u.life & LIFE_OUT_OF_WORLD) && UnitBoxOverlaps(unit, r)) {
      Select(unit);
      ++gSelectedCount;
      // Units added to an empty selection need one to stand for them.
      if (!UnitOffsetValid(gPrimaryUnit)) gPrimaryUnit = unit;
    }
    // Returning true ends the walk as soon as the selection is full.
    return gSelectedCount >= SELECTION_MAX;
  });
}

// An own unit selects its type across the screen, replacing the selection unless Shift is held. A
// building or another player's unit is taken alone, and only if nothing is primary.
void CtrlClick(const PickRect& r) {
  const uint32_t unit = UnitAtEventPoint();
  if (!unit) return;
  if (OwnUnit(unit)) {
    PointCorners(r);
    if (!Shift()) SelectionClear();
    SelectSameTypeOnScreen(PickRectOf(r.x1, r.y1, r.x1, r.y1));
    gSelectionPanelCalls.modeReset();
  } else if (!UnitOffsetValid(gPrimaryUnit)) {
    SelectionClear();
    SelectAlone(unit);
  }
}

void SelectSameTypeOnScreen(const PickRect& r) {
  // The limit below depends on an exact count, so it is taken afresh from the selected bits.
  SelectionRecount();
  if (gSelectedCount >= SELECTION_MAX) return;
  const uint32_t first = WalkLive(
      [&](uint32_t unit) { return UnitPickable(unit) && !Building(unit) && UnitBoxOverlaps(unit, r); });
  if (!first) return;
  if (!Selected(first)) {
    Select(first);
    ++gSelectedCount;
  }
  gPrimaryUnit = first;
  if (gSelectedCount >= SELECTION_MAX) return;
  const uint32_t type = UnitAt(first).type;
  // Others join only if these life bits equal those of the first unit, in addition to owner and
  // type.
  const uint32_t bits = UnitAt(first).life & 0x31;
  // Only the map above the panel counts as on screen; if no panel top is supplied, the full screen
  // height is used.
  const int32_t top = gSelectionLayoutCalls.panelTop.Or(RenderScreenHeight());
  const PickRect screen{gViewX, gViewY, gViewX + RenderScreenWidth(), gViewY + top};
  constexpr uint32_t kSeen = FOG_VISIBLE | FOG_EXPLORED;
  WalkLive([&](uint32_t unit) {
    const UnitRecord& u = UnitAt(unit);
    const int32_t cell = UnitCellIndex(unit);
    // Both fog bits are demanded here whatever the fog option, and the cell is tested for >= 0
    // before it indexes the grid.
    if (u.owner == LocalPlayer() && u.type == type && (u.life & 0x31) == bits && !(u.life & LIFE_OUT_OF_WORLD) &&
        UnitVisibleTo(unit, LocalPlayer()) && cell >= 0 && (gFogGrid1[cell] & kSeen) == kSeen &&
        UnitBoxOverlaps(unit, screen) && !Selected(unit)) {
      Select(unit);
      ++gSelectedCount;
    }
    return gSelectedCount >= SELECTION_MAX;
  });
}
