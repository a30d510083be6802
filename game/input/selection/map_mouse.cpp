/*
 * Works out what lies under the pointer and turns it into a tooltip and an animated cursor.
 * HoverUpdate writes the hover globals and MapMouseInput then reads them, so the lookup has to
 * come first. Some hover kinds end early with the arrow; the rest need a primary unit of the local
 * player, and a waiting targeting mode goes ahead of the hover cursor. Show records the state in
 * gCursorOrder as well as displaying it, while a direct CursorShowState call changes the picture
 * alone.
 */
#include "game/input/selection/map_mouse.h"

#include "game/input/selection/cursor_states.h"
#include "game/input/selection/input_calls.h"
#include "game/input/selection/layout_calls.h"
#include "game/input/selection/panel_calls.h"
#include "game/input/selection/panel_clicks.h"
#include "game/input/selection/selection.h"
#include "game/interface/selection_state.h"
#include "game/render/unit_overlays.h"
#include "world/state/player_setup_block.h"
#include "w95_lib/services/timer.h"
#include "world/items/item_rules.h"
#include "world/map/cell_queries.h"
#include "world/map_objects/map_object_pool.h"
#include "world/services/map_view.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/target_rules.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/upgrades/upgrade_research.h"

namespace {

constexpr int32_t kImageGather = 16, kImageResource = 36;

void Pointer(int32_t& x, int32_t& y) { gSelectionInputCalls.pointer(&x, &y); }
bool IsBuildingUnit(uint32_t unit) { return static_cast<int32_t>(UnitAt(unit).type) >= FIRST_BUILDING_TYPE; }
void TooltipNow(uint32_t kind) { gSelectionPanelCalls.tooltipNow(kind); }
uint32_t Capabilities() { return gSelectionPanelCalls.capabilities(); }

// The cursor order and the cursor it shows.
void Show(uint32_t state, uint32_t now) {
  gCursorOrder = state;
  CursorShowState(state, now);
}
void Arrow(uint32_t now) { Show(0, now); }

// Over an own unit or building with a unit primary: repair, board or move.
uint32_t OwnHoverState(uint32_t primary, uint32_t hovered) {
  const UnitRecord& h = UnitAt(hovered);
  // Repair is tested before boarding, so a damaged transport that can be repaired shows 3 even
  // when it has room.
  if ((Capabilities() & CAN_REPAIR) && (gUnitTypes[h.type].targetFlags & 1) && h.hp < h.maxHp) return 3;
  if (!IsBuildingUnit(hovered) && (h.abilities & ABILITY_TRANSPORT)) {
    const int32_t capacity = UnitCargoCapacity(hovered);
    const int32_t smallest = gSelectionPanelCalls.smallestBoarding();
    // Room must suffice for the smallest boarding unit: capacity 8 with carry 6 leaves 2, enough
    // for a smallest of 2 but not 3. A smallest of 0 or less rules boarding out.
    if (h.carry < capacity && smallest > 0 && capacity - h.carry >= smallest) return 10;
  }
  (void)primary;
  return 4;
}

// Step 5: the cursor of a waiting targeting mode.
void TargetingCursor(uint32_t now) {
  const uint32_t mode = gTargetingMode;
  switch (mode) {
    case 1: case 2: case 3: case 8: case 9: case 10: case 36: Show(mode, now); return;
    case 4: case 31: Show(4, now); return;
    case 5: case 13: case 14: Show(5, now); return;
    case 6:
      Show(6, now);
      TooltipNow(10);
      return;
    case 7:
      gCursorOrder = 7;
      // The mode number replaces the object HoverUpdate found, so after this gHoverObject is no
      // unit offset.
      gHoverObject = 7;
      CursorShowState(7, kImageGather, now);
      return;
    default: break;
  }
  if (mode >= TARGETING_ABILITY_FIRST && mode <= TARGETING_ABILITY_LAST) {
    gCursorOrder = mode;
    gHoverObject = mode;
    // The flag table is indexed from the first ability state, and a set flag picks the images from
    // 56 instead of 48. The image is passed explicitly because the state's own entry knows only
    // 48.
    CursorShowState(mode, gAbilityCursorFlags[mode - TARGETING_ABILITY_FIRST] ? 56 : 48, now);
    return;
  }
  // Modes without a cursor of their own keep the one already shown, and passing its stored state
  // and image lets its animation run on.
  CursorShowState(gCursorAnimation.state, gCursorAnimation.firstImage, now);
}

// Step 6: what a right click at the pointer would order.
void HoverCursor(uint32_t primary, uint32_t now) {
  const bool unitPrimary = !IsBuildingUnit(primary);
  switch (gHoverKind) {
    case HOVER_MAP:
      gSelectionPanelCalls.tooltipClear();
      if (unitPrimary) Show(4, now);
      else Arrow(now);
      return;
    case HOVER_OWN:
      if (unitPrimary && UnitOffsetValid(gHoverObject)) Show(OwnHoverState(primary, gHoverObject), now);
      else Arrow(now);
      return;
    case HOVER_OTHER: {
      if (!UnitOffsetValid(gHoverObject)) return Arrow(now);
      const UnitRecord& p = UnitAt(primary);
      const uint32_t hovered = UnitAt(gHoverObject).type;
      // Catching is tested before attacking, so a target of the catchable type shows 8 even if it
      // could also be attacked.
      if ((p.abilities & 0x100) && static_cast<int32_t>(hovered) == gUnitTypes[p.type].catchType) return Show(8, now);
      if ((Capabilities() & CAN_ATTACK) && UnitCanAttackTarget(primary, gHoverObject)) return Show(5, now);
      return Arrow(now);
    }
    case HOVER_MAP_OBJECT: {
      TooltipNow(HOVER_MAP_OBJECT);
      // The offset is checked first because the item test below reads the object's record.
      const bool valid = MapObjectOffsetValid(gHoverObject);
      if (valid && (UnitAt(primary).abilities & ABILITY_TAKES_ITEMS) &&
          ItemUsableBy(primary, MapObjectAt(gHoverObject).item))
        return Show(1, now);
      return Arrow(now);
    }
    case 10: CursorShowState(gCursorAnimation.state, gCursorAnimation.firstImage, now); return;
    case 11:
    case HOVER_RESOURCE_POINT:
      if (gHoverKind == 11) TooltipNow(11);
      if (!unitPrimary) return Arrow(now);
      if (Capabilities() & CAN_GATHER) {
        gCursorOrder = 7;
        gHoverObject = gHoverKind.load();
        // Both kinds share state 7 and differ in the picture, so moving from one to the other
        // restarts the animation through the changed first image.
        CursorShowState(7, gHoverKind == 11 ? kImageGather : kImageResource, now);
        return;
      }
      return Show(4, now);
    default: Arrow(now); return;  // the minimap, an ally
  }
}

// An item lying under the pointer: its tooltip at the pointer.
bool HoverMapObject(int32_t px, int32_t py) {
  const uint32_t object = MapObjectUnderPointer();
  if (!object) return false;
  gHoverKind = HOVER_MAP_OBJECT;
  gHoverObject = object;
  gTooltipX = px;
  gTooltipY = py;
  return true;
}

}  // namespace

void HoverUpdate() {
  // Cleared before any lookup, so a button left behind does not linger once the pointer is
  // elsewhere.
  gHoverButtonId = -1;
  gHoverButtonFlags = 0;
  PanelButtonView button;
  uint32_t kind = 0;
  if (PanelHover(&button, &kind)) {
    gHoverKind = kind;
    gHoverObject = button.argument;
    gHoverButtonId = static_cast<int32_t>(button.id);
    gHoverButtonFlags = button.flags;
    gTooltipX = button.x;
    gTooltipY = button.y;
    return;
  }
  int32_t px = 0, py = 0;
  Pointer(px, py);
  // The tests run from the top layer down: buttons, minimap, panel, then the map. The first hit
  // returns, so the interface hides the units beneath it.
  if (gSelectionLayoutCalls.inMinimap(px, py)) {
    gHoverKind = HOVER_MINIMAP;
    gSelectionLayoutCalls.minimapOrigin(&gTooltipX, &gTooltipY);
    return;
  }
  if (gSelectionLayoutCalls.overInterfacePanel(px, py)) {
    gHoverKind = HOVER_PANEL;
    return;
  }
  if (const uint32_t unit = UnitUnderPoint()) {
    gHoverObject = unit;
    // An item lying at a building wins over the building, and HoverMapObject then overwrites
    // gHoverObject; a mobile unit wins over the item.
    if (IsBuildingUnit(unit) && HoverMapObject(px, py)) return;
    const uint32_t owner = UnitAt(unit).owner;
    // Ownership is tested before alliance. The limit of 32 keeps the shift inside the mask: owner
    // 2 with mask 4 gives 4 >> 2 = 1, an ally.
    gHoverKind = owner == LocalPlayer() ? HOVER_OWN
                 : (owner < 32 && (PlayerAllianceMask(LocalPlayer()) >> owner & 1)) ? HOVER_ALLIED
                                                                                     : HOVER_OTHER;
    return;
  }
  if (HoverMapObject(px, py)) return;
  MapPoint found{};
  if (MapFindVisibleKind1Point({gViewX + px, gViewY + py}, &found)) {
    gHoverKind = gHoverObject = HOVER_RESOURCE_POINT;
    // The point found is in map coordinates and the tooltip in window ones: x 1000 with the view
    // at 900 gives 100.
    gTooltipX = found.x - gViewX;
    gTooltipY = found.y - gViewY;
    return;
  }
  gHoverKind = gHoverObject = 0;
}

void MapMouseInput() {
  const uint32_t now = TimerNow();
  HoverUpdate();
  gSelectionPanelCalls.tooltipOffer(gHoverKind, gTooltipX, gTooltipY);
  switch (gHoverKind) {
    case 2: case 5: case 13: case 14: case 15: case 18: case 19: case 20:
      TooltipNow(gHoverKind);
      CursorShowState(0, now);
      return;
    case 3: case 4: case 16: case 17: CursorShowState(0, now); return;
    case HOVER_MINIMAP:
      // Over the minimap a building being placed shows the arrow; other modes go on to their own
      // cursor below.
      if (gTargetingMode == TARGETING_PLACE_BUILDING) return CursorShowState(0, now);
      break;
    case HOVER_RESOURCE_POINT: TooltipNow(HOVER_RESOURCE_POINT); break;
    default: break;
  }
  const uint32_t primary = gPrimaryUnit;
  // The order matters: the offset is checked before the record is read, and the type before
  // HoverCursor indexes gUnitTypes with it. The unsigned comparison also turns away negative
  // types.
  if (!UnitOffsetValid(primary) || UnitAt(primary).owner != LocalPlayer() ||
      UnitAt(primary).type >= static_cast<uint32_t>(UNIT_TYPE_COUNT))
    return CursorShowState(0, now);
  if (gTargetingMode != 0) return TargetingCursor(now);
  HoverCursor(primary, now);
}
