// Order modes at a map point: the target under the click, the handler of
// each mode, the target's marker and the acknowledgement.
#include <cstdint>

#include "game/commands/command_send.h"
#include "game/commands/command_state.h"
#include "game/commands/formation.h"
#include "game/commands/issue_calls.h"
#include "game/commands/issue_orders.h"
#include "game/commands/issue_steps.h"
#include "game/commands/order_tables.h"
#include "world/map/cell_queries.h"
#include "world/map/map_layers.h"
#include "world/map/work_contact.h"
#include "world/services/map_view.h"
#include "world/terrain_edit/anim_cells.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/upgrades/upgrade_research.h"

namespace {

constexpr uint32_t kQueuedTarget = 0x80000000;  // a target word that is a value, not a unit
constexpr uint32_t kOrderFirstBuildingType = 96;
constexpr uint32_t kTransformed = 0x40000;       // +0xa0 flag of a transformed unit
constexpr int32_t kTransformUpgrade = 42;
constexpr uint32_t kStateMarked = 0x10000000;
constexpr uint32_t kTypeRepairable = 1, kTypeCarrier = 4;

// The state of one click, passed by reference from IssueOrderAtPoint through RunMode to the
// handler. Handlers may move x and y, and MergeOrders may replace ack.
struct Order {
  uint32_t mode;
  uint32_t target;  // 0 none
  int32_t x, y;
  uint32_t primary;
  uint32_t given = 0;  // records sent
  uint32_t ack;        // whose acknowledgement plays
};

// The default handler: request `request` to every selected unit of the
// local player that may take it and passes `eligible`; line 102 when none.
template <class Eligible>
bool EachUnit(Order& o, uint32_t request, uint32_t target, Eligible eligible) {
  // The span points into the buffer that OwnSelectedUnits refills, so eligible must not call that
  // function while this loop runs.
  for (uint32_t u : OwnSelectedUnits()) {
    if (!UnitCanTakeRequest(u, request) || !eligible(u)) continue;
    SendUnitOrder(request, u, target, o.x, o.y);
    ++o.given;
  }
  // IssueRefuse returns false, so this is true once a record went, and otherwise gives the notice
  // and fails.
  return o.given != 0 || IssueRefuse(LINE_CANNOT_COMPLY);
}
bool EachUnit(Order& o) {
  return EachUnit(o, o.mode, o.target, [](uint32_t) { return true; });
}

// Modes 1 and 8: the primary unit alone.
bool PrimaryOnly(Order& o) {
  if (!UnitOffsetValid(o.primary)) return IssueRefuse(LINE_CANNOT_COMPLY);
  // For another player's unit nothing is sent, yet the result is true, so the caller still goes on
  // to the target flash and the acknowledgement.
  if (!OwnUnit(o.primary)) return true;
  if (!UnitCanTakeRequest(o.primary, o.mode)) return IssueRefuse(LINE_CANNOT_COMPLY);
  SendUnitOrder(o.mode, o.primary, o.target, o.x, o.y);
  ++o.given;
  return true;
}

// Mode 2: an item given to a unit, or dropped at the point.
bool ItemOrder(Order& o) {
  constexpr uint32_t kTakesItems = 2;
  if (!UnitOffsetValid(o.primary)) return IssueRefuse(LINE_CANNOT_COMPLY);
  if (!OwnUnit(o.primary) || o.target == o.primary) return true;
  if ((UnitAt(o.primary).abilities & kTakesItems) == 0) return IssueRefuse(LINE_CANNOT_COMPLY);
  const uint32_t value = IssuePendingItemValue();
  if (o.target == 0) {
    // With no target unit, the item value takes the target word with the top bit set: value 3 goes
    // out as 0x80000003.
    SendUnitOrder(o.mode, o.primary, value | kQueuedTarget, o.x, o.y);
  } else {
    if ((UnitAt(o.target).abilities & kTakesItems) == 0) return IssueRefuse(LINE_CANNOT_COMPLY);
    // Here the target word holds the unit, so the item value travels in the x word and the click's
    // x is not sent.
    SendUnitOrder(o.mode, o.primary, o.target, static_cast<int32_t>(value), o.y);
  }
  ++o.given;
  return true;
}

// Modes 4 and 9: the group in formation; a target unit is followed by every
// unit but itself.
bool Formation(Order& o) {
  FormationBegin();
  for (uint32_t u : OwnSelectedUnits()) {
    if (!UnitCanTakeRequest(u, o.mode)) continue;
    // The target itself, when selected, gets target 0 and so only the point, which keeps it from
    // following itself.
    FormationAdd(IssueWord(CMD_UNIT_ORDER), o.mode, u, u == o.target ? 0 : o.target, static_cast<uint32_t>(o.x),
                 static_cast<uint32_t>(o.y));
  }
  return FormationSendOrRefuse(o.given, LINE_CANNOT_COMPLY);
}

// Mode 5: attack, or follow for units that cannot attack.
bool AttackOrder(Order& o) {
  constexpr uint32_t kAttack = 5, kFollow = 4;
  // A formation is gathered only for a bare point. With a target unit, each record is sent at once
  // in the loop.
  if (o.target == 0) FormationBegin();
  for (uint32_t u : OwnSelectedUnits()) {
    if (u == o.target) continue;
    // Attack wins when both bits are set. A unit with only bit 4 follows, and one with neither is
    // skipped and not counted.
    const uint32_t request = UnitCanTakeRequest(u, kAttack) ? kAttack : UnitCanTakeRequest(u, kFollow) ? kFollow : 0;
    if (request == 0) continue;
    ++o.given;
    if (o.target != 0) SendUnitOrder(request, u, o.target, o.x, o.y);
    else FormationAdd(IssueWord(CMD_UNIT_ORDER), request, u, 0, static_cast<uint32_t>(o.x), static_cast<uint32_t>(o.y));
  }
  if (o.given == 0) return IssueRefuse(LINE_CANNOT_COMPLY);
  if (o.target == 0) FormationSend();
  return true;
}

// Mode 6: the primary unit builds the pending building at the cell.
bool BuildOrder(Order& o) {
  // Clearing the low five bits snaps the point down to a multiple of 32, so (100, 70) becomes (96,
  // 64). The check and the record both use the snapped point.
  o.x &= ~31;
  o.y &= ~31;
  const uint32_t building = IssueClickPlaceBuilding();
  // The check takes the full type but the record carries the value without the 96: for 5, type 101
  // is checked and 5 is sent.
  const auto type = static_cast<int32_t>(building + kOrderFirstBuildingType);
  if (!OwnUnit(o.primary) || !LocalPlacementCheck(type, o.x, o.y, o.primary))
    return IssueRefuse(LINE_CANNOT_BUILD_THERE);
  SendUnitOrder(o.mode, o.primary, building, o.x, o.y);
  ++o.given;
  return true;
}

// Mode 7: gathering at a resource the player sees.
bool GatherOrder(Order& o) {
  MapPoint found{};
  // With no visible resource point found, the order fails without a notice. Otherwise the found
  // point replaces the clicked one.
  if (!MapFindVisibleKind1Point({o.x, o.y}, &found)) return false;
  o.x = found.x;
  o.y = found.y;
  // The cell is added below only when at least one unit got the order. The target is the hovered
  // object, as the click search's target is not used here.
  if (!EachUnit(o, o.mode, IssueClickHoverObject(), [](uint32_t) { return true; })) return false;
  AnimCellsAdd(o.x / MAP_CELL_PIXELS, o.y / MAP_CELL_PIXELS);
  return true;
}

// Mode 10: loading pairs a carrier and a passenger, one of them the target.
bool LoadOrder(Order& o) {
  const uint32_t t = o.target;
  const bool ownTarget = OwnUnit(t);
  for (uint32_t u : OwnSelectedUnits()) {
    if (u == t || !ownTarget) continue;
    // One direction is enough. In both cases the record names the selected unit as the one ordered
    // and the clicked unit as its target.
    const bool boards = UnitCanTakeRequest(u, o.mode) && (TypeFlags(t) & kTypeCarrier) != 0;
    const bool carries = (TypeFlags(u) & kTypeCarrier) != 0 && UnitCanTakeRequest(t, o.mode);
    if (!boards && !carries) continue;
    SendUnitOrder(o.mode, u, t, o.x, o.y);
    ++o.given;
  }
  return o.given != 0 || IssueRefuse(LINE_CANNOT_COMPLY);
}

// Mode 28: the panel's operations on the primary unit, by the button's value.
bool PanelOperation(Order& o) {
  constexpr uint32_t kWaitingState = 96, kLeave = 11, kBuild = 6;
  if (!UnitOffsetValid(o.primary)) return IssueRefuse(LINE_CANNOT_COMPLY);
  if (!OwnUnit(o.primary)) return false;
  switch (IssueClickHoverObject()) {
    case 0:
    case 1:
    case 2: IssuePanelModeReset(); return true;
    case 3: SendCommandQueued(IssueWord(CMD_MARK_UNIT), 0, o.primary, 0, 0, 0); break;
    // Returns the canceller's own result, so given stays 0 on this path.
    case 4: return IssueCancelProduction(0, -1);
    case 5:
      for (uint32_t u : OwnSelectedUnits()) {
        // Works on the whole selection, each unit with its own stored target, and skips units
        // whose state code is not 96.
        if ((UnitAt(u).state & STATE_CODE_MASK) != kWaitingState) continue;
        SendUnitOrder(kLeave, u, UnitAt(u).target, o.x, -1);
        ++o.given;
      }
      return o.given != 0 || IssueRefuse(LINE_CANNOT_COMPLY);
    case 6: SendUnitOrder(kBuild, o.primary, UnitAt(o.primary).target, o.x, -1); break;
    default: return false;
  }
  ++o.given;
  return true;
}

// Mode 29: workers carrying a load take it home: a gatherer of the second
// resource back to its work, others to the nearest finished main building.
bool ReturnOrder(Order& o) {
  constexpr uint32_t kGatherRequest = 7, kReturnRequest = 2, kGathersSecond = 0x80, kCarriesSecond = 4;
  for (uint32_t u : OwnSelectedUnits()) {
    const UnitRecord& r = UnitAt(u);
    // These units are sent back to gather without a look at progress. The target word is the bare
    // top bit, which names no unit.
    if ((r.abilities & kGathersSecond) != 0 && (r.status & kCarriesSecond) != 0) {
      SendUnitOrder(kGatherRequest, u, kQueuedTarget, o.x, o.y);
      ++o.given;
      continue;
    }
    MapPoint centre{};
    // A progress of 0 skips the search and leaves hall 0, so the unit is passed over.
    const uint32_t hall = r.progress != 0 ? FindOwnMainBuilding(u, &centre) : 0;
    if (hall == 0) continue;
    // The low byte of x is replaced by 1 while y goes whole: a centre x of 1000 is sent as 769.
    SendUnitOrder(kReturnRequest, u, hall, (centre.x & ~0xFF) | 1, centre.y);
    ++o.given;
  }
  return o.given != 0 || IssueRefuse(LINE_NOTHING_TO_RETURN);
}

// Mode 31: the primary unit's second target.
bool SecondTarget(Order& o) {
  constexpr int32_t kLocked = 1;
  if (!UnitOffsetValid(o.primary)) return IssueRefuse(LINE_CANNOT_COMPLY);
  const UnitRecord& p = UnitAt(o.primary);
  // These cases fail silently, while a missing primary unit gets the notice.
  if (!OwnUnit(o.primary) || p.bag[0] == kLocked || (p.state & kStateMarked) != 0) return false;
  SendCommandQueued(IssueWord(CMD_SET_SECOND_TARGET), o.mode, o.primary, o.target, static_cast<uint32_t>(o.x),
                    static_cast<uint32_t>(o.y));
  ++o.given;
  return true;
}

// Mode 33: hold, for every selected unit.
bool HoldOrder(Order& o) {
  // No order-mask test here: every own selected unit gets the record, so the refusal comes only
  // with an empty selection.
  for (uint32_t u : OwnSelectedUnits()) {
    SendCommandQueued(IssueWord(CMD_IDLE_HOLD), o.mode, u, o.target, static_cast<uint32_t>(o.x),
                      static_cast<uint32_t>(o.y));
    ++o.given;
  }
  return o.given != 0 || IssueRefuse(LINE_CANNOT_COMPLY);
}

bool RunMode(Order& o) {
  const uint32_t m = o.mode;
  switch (m) {
    case 1:
    case 8: return PrimaryOnly(o);
    case 2: return ItemOrder(o);
    // A target without the repairable flag fails without a notice. Only when EachUnit finds no
    // able unit does the notice come.
    case 3: return (TypeFlags(o.target) & kTypeRepairable) != 0 && EachUnit(o);
    case 4:
    case 9: return Formation(o);
    case 5: return AttackOrder(o);
    case 6: return BuildOrder(o);
    case 7: return GatherOrder(o);
    case 10: return LoadOrder(o);
    // MergeOrders writes the merging unit into ack, so that unit, not the primary one,
    // acknowledges. It leaves given untouched.
    case 11: return MergeOrders(IssueClickHoverObject(), o.x, o.y, o.ack);
    case 12:
    case 14:
    case 15:
    case 16:
    case 22:
    case 23:
    case 24:
    case 25:
    case 26:
    case 32:
    case 34: return false;
    // The result is false even when records went, so the caller stops before the flash and the
    // acknowledgement.
    case 13: return VariantSwitchOrders(kQueuedTarget, o.x, o.y);
    case 17: {
      // Mode 17 takes units without the transformed flag and needs the upgrade at level 1 or more.
      // Mode 27 below takes those with the flag and has no upgrade test.
      if (UpgradeLevel(static_cast<int32_t>(LocalPlayer()), kTransformUpgrade) < 1) return false;
      for (uint32_t u : OwnSelectedUnits()) {
        if ((UnitAt(u).life & kTransformed) != 0 || !UnitCanTakeRequest(u, m)) continue;
        SendUnitOrder(m, u, o.target, o.x, o.y);
        ++o.given;
      }
      return o.given != 0;
    }
    case 18:
    case 19:
    case 20:
    case 21: return EachUnit(o, m, o.target, [](uint32_t u) { return UnitAt(u).progress != 0; });
    case 27:
      for (uint32_t u : OwnSelectedUnits()) {
        if ((UnitAt(u).life & kTransformed) == 0 || !UnitCanTakeRequest(u, m)) continue;
        SendUnitOrder(m, u, o.target, o.x, o.y);
        ++o.given;
      }
      return o.given != 0;
    case 28: return PanelOperation(o);
    case 29: return ReturnOrder(o);
    case 30:
    // Succeeds with no record sent, so only the caller's feedback follows.
    case 37: return true;
    case 31: return SecondTarget(o);
    case 33: return HoldOrder(o);
    case 35: return EnergyShareOrders(o.x, o.y);
    case 36: {
      constexpr uint32_t kLoadRequest = 10;
      for (uint32_t u : OwnSelectedUnits()) {
        // Units are tested for request 10 although the record carries 36, because
        // UnitCanTakeRequest refuses numbers of 32 and up.
        if (!UnitCanTakeRequest(u, kLoadRequest)) continue;
        SendUnitOrder(m, u, o.target, o.x, o.y);
        ++o.given;
      }
      return o.given != 0 || IssueRefuse(LINE_CANNOT_COMPLY);
    }
    case 38:
    case 39:
    case 40:
    case 41: {
      // Switches off requests 18-21, each on by its status bit.
      constexpr uint32_t kSwitchOff = 1;
      // Mode 38 gives request 18 and status bit 0x4000, and mode 41 gives request 21 and bit
      // 0x20000. Units whose bit is clear are skipped.
      const uint32_t request = m - 20, on = 0x4000u << (m - 38);
      return EachUnit(o, request, kSwitchOff, [on](uint32_t u) { return (UnitAt(u).status & on) != 0; });
    }
    case 0: return EachUnit(o);
    default: return false;
  }
}

}  // namespace

// The range test comes first because shifting a 32-bit mask by 32 or more is undefined. With a
// mask of 0x20, request 5 passes and request 4 does not.
bool UnitCanTakeRequest(uint32_t unit, uint32_t request) {
  return request < 32 && UnitOffsetValid(unit) && (UnitAt(unit).abilities >> request & 1) != 0;
}

bool IssueOrderAtPoint(uint32_t mode, int32_t x, int32_t y) {
  if (mode >= ORDER_MODE_COUNT) return false;
  const OrderModeEntry& entry = kOrderModes[mode];
  // Starts at the point as clicked, before clamping. It must precede FindClickTarget, which may
  // stop the marker again.
  if (entry.markerStarts) IssueOrderMarkerStart(x, y);
  Order o{mode, 0, x, y, IssuePrimaryUnit(), 0, 0};
  if (FindClickTarget(entry.targetKind, o.x, o.y, o.target) != ClickTarget::Found) return false;
  // Set before RunMode so that a merge can override it.
  o.ack = o.primary;
  if (!RunMode(o)) return false;
  // A lone primary unit told to follow itself only goes to the point, so it is not flashed as a
  // target.
  const bool onlyOntoItself = mode == 4 && o.given <= 1 && o.target == o.primary;
  if (o.target != 0 && entry.targetKind >= TARGET_UNIT_OR_POINT && !onlyOntoItself)
    UnitAt(o.target).flashTimer = entry.targetMarker;
  IssueAck(o.ack);
  return true;
}

bool IssueOrderAtScreenPoint(uint32_t mode, int32_t x, int32_t y) { return IssueOrderAtPoint(mode, x + gViewX, y + gViewY); }
