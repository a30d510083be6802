/*
 * Turns a numeric command kind into an order request for one unit. A unit that is not valid or not
 * living is dropped before the switch, so no request is made for it. Kinds 0-15 each have their
 * own request function; the kinds from 16 up share one, the cast, with the magic number worked out
 * from the kind.
 */
#include "scripting/trigger_pass/trigger_actions.h"
#include "scripting/trigger_pass/trigger_world.h"
#include "world/orders/order_requests.h"
#include "world/records/weapon_record.h"

namespace {
constexpr int32_t kFirstCastKind = 16;
}

void TriggerIssueCommand(int32_t kind, uint32_t unit, uint32_t target, int32_t x, int32_t y, bool queued) {
  if (!UnitOffsetValid(unit) || !UnitLiving(unit)) return;
  switch (kind) {
    case 0: return UnitOrderStop(unit, queued);
    case 1: return UnitIssueOrder03(unit, target, queued);
    case 2: return UnitIssueOrder04(unit, target, x, y, queued);
    case 3: return UnitIssueOrder05(unit, target, x, y, queued);
    case 4: return UnitIssueOrder07(unit, x, y, queued);
    case 5: return UnitIssueOrder09(unit, x, y, queued);
    case 6: return UnitIssueOrder10(unit, target, queued);
    case 7: return UnitIssueOrder36(unit, x, y, queued);
    case 8: return UnitIssueOrder11(unit, target, queued);
    case 9: return UnitSetFlag31(unit);
    case 10: return UnitClearFlag31(unit);
    case 11: return UnitIssueOrder17(unit, queued);
    case 12: return UnitIssueOrder27(unit, queued);
    case 13: return UnitSetSecondTarget(unit, target, x, y);
    case 14: return UnitIssueOrder33(unit, queued);
    case 15: return UnitOrderMove(unit, x, y, queued);
    default:
      // Kind 16 casts magic 0, kind 20 magic 4. The lower bound keeps negative kinds from becoming
      // huge magic numbers in the unsigned cast.
      if (kind >= kFirstCastKind && kind < kFirstCastKind + MAGIC_COUNT)
        UnitOrderCast(unit, static_cast<uint32_t>(kind - kFirstCastKind), target, x, y, queued);
  }
}
