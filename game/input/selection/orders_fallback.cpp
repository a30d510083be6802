// The panel's requests given straight to the world's order requests of the
// selected own units (or the own primary unit), for as long as no command
// issuer is installed in their place.
#include "game/input/selection/issuer_calls.h"
#include "game/input/selection/unit_walk.h"
#include "game/interface/selection_state.h"
#include "game/input/selection/selection.h"
#include "game/render/unit_overlays.h"
#include "world/state/player_setup_block.h"
#include "world/orders/order_requests.h"
#include "world/units/unit_bits.h"

SelectionIssuerCalls gSelectionIssuerCalls;

namespace {

// Calls f for units that are both selected and the local player's, since a selection can also hold
// another player's unit. The callback returns false because true would end the walk at that unit.
template <typename F>
void EachSelectedOwn(F f) {
  WalkLive([&](uint32_t unit) {
    const UnitRecord& u = UnitAt(unit);
    if ((u.selection & SELECTION_SELECTED) && u.owner == LocalPlayer()) f(unit);
    return false;
  });
}

// Answers 0 when there is no valid primary unit or it belongs to someone else; callers take 0 as
// "no unit" and send nothing.
uint32_t OwnPrimary() {
  return UnitOffsetValid(gPrimaryUnit) && UnitAt(gPrimaryUnit).owner == LocalPlayer() ? gPrimaryUnit : 0;
}

void Order(uint32_t kind) {
  EachSelectedOwn([&](uint32_t unit) {
    switch (kind) {
      case REQUEST_STOP: UnitOrderStop(unit, false); break;
      case REQUEST_TRANSFORM: UnitIssueOrder17(unit, false); break;
      case REQUEST_TRANSFORM_BACK: UnitIssueOrder27(unit, false); break;
      case REQUEST_HOLD_POSITION: UnitIssueOrder33(unit, false); break;
      default: break;
    }
  });
}

// Training, research and item making go to the primary unit alone, not to each selected unit as
// the orders above do.
void Train(uint32_t type) {
  if (const uint32_t p = OwnPrimary()) UnitOrderTrain(p, type, true);
}
void Research(uint32_t upgrade) {
  if (const uint32_t p = OwnPrimary()) UnitOrderResearch(p, upgrade, true);
}
void MakeItem(uint32_t item) {
  if (const uint32_t p = OwnPrimary()) UnitIssueOrder34(p, item, true);
}
// Each caster gets target 0 and its own position as the point, so a group casts at several places,
// not at one.
void Cast(uint32_t ability) {
  EachSelectedOwn([&](uint32_t unit) {
    const int32_t x = UnitAt(unit).x, y = UnitAt(unit).y;
    UnitOrderCast(unit, ability, 0, x, y, false);
  });
}

}  // namespace

// The table is emptied first and then five entries are filled; the remaining ones stay at their
// defaults.
void SelectionIssuerCallsReset() {
  gSelectionIssuerCalls = {};
  gSelectionIssuerCalls.order = Order;
  gSelectionIssuerCalls.train = Train;
  gSelectionIssuerCalls.research = Research;
  gSelectionIssuerCalls.makeItem = MakeItem;
  gSelectionIssuerCalls.cast = Cast;
}
