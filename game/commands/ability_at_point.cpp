// Abilities at a map point: the target under the click filtered by the
// magic's classes, and the casters of each kind.
#include <cstdint>

#include "game/commands/command_send.h"
#include "game/commands/command_state.h"
#include "game/commands/formation.h"
#include "game/commands/issue_calls.h"
#include "game/commands/issue_orders.h"
#include "game/commands/issue_steps.h"
#include "game/commands/order_tables.h"
#include "world/abilities/ability_checks.h"
#include "world/services/map_view.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr int32_t kHurdleType = 125;
constexpr uint32_t kHurdleKind = 23, kSwitchKind = 19, kSwitchOffKind = 31;
constexpr uint32_t kSwitchedOn = 0x800;
// Tested as a group: one bit of the mask set in a target's status is enough to refuse kinds 10, 25
// and 28.
constexpr uint32_t kWarded = 0x3c0000;         // +0x9c states that refuse some casts
constexpr uint32_t kUnattackable = 0x20000000;  // +0xa0
constexpr uint32_t kSacredType = 49;

// One cast on its way through the helpers, passed by reference. A target of 0 means a bare point,
// and given counts the orders sent through Send or SwitchOff, so zero at the end means no unit
// could act.
struct Cast {
  uint32_t kind;
  uint32_t target;
  int32_t x, y;
  uint32_t given = 0;
};

bool Able(uint32_t unit, uint32_t kind) { return AbilityCanUse(unit, static_cast<int32_t>(kind)); }

void Send(Cast& c, uint32_t caster) {
  SendCommandQueued(IssueWord(CMD_ABILITY_ORDER), c.kind, caster, c.target, static_cast<uint32_t>(c.x),
                    static_cast<uint32_t>(c.y));
  ++c.given;
}

// The primary unit when it is the local player's and able, else the first
// able selected unit in list order.
bool SingleCaster(Cast& c) {
  // An invalid primary unit refuses the cast outright, even if another selected unit could have
  // made it.
  const uint32_t primary = IssuePrimaryUnit();
  if (!UnitOffsetValid(primary)) return IssueRefuse(LINE_ABILITY_REFUSED);
  uint32_t caster = OwnUnit(primary) && Able(primary, c.kind) ? primary : 0;
  for (uint32_t u : OwnSelectedUnits()) {
    // Stops at once when the primary unit was chosen above, and otherwise after the first able
    // unit, so only one order goes out.
    if (caster != 0) break;
    if (Able(u, c.kind)) caster = u;
  }
  if (caster == 0) return IssueRefuse(LINE_ABILITY_REFUSED);
  Send(c, caster);
  return true;
}

// Each able unit gets its own order and the others are passed over; the cast is refused only when
// none was able.
bool EveryAble(Cast& c) {
  for (uint32_t u : OwnSelectedUnits())
    if (Able(u, c.kind)) Send(c, u);
  return c.given != 0 || IssueRefuse(LINE_ABILITY_REFUSED);
}

// Orders are gathered between FormationBegin and FormationSendOrRefuse instead of going through
// Send, and the latter's result decides whether the cast went through.
bool FormationCast(Cast& c) {
  FormationBegin();
  for (uint32_t u : OwnSelectedUnits())
    if (Able(u, c.kind))
      FormationAdd(IssueWord(CMD_ABILITY_ORDER), c.kind, u, c.target, static_cast<uint32_t>(c.x),
                   static_cast<uint32_t>(c.y));
  return FormationSendOrRefuse(c.given, LINE_ABILITY_REFUSED);
}

// Kind 31 switches kind 19 off wherever it is on. Sent unqueued: a queued
// record would read as an order to cast 19, which switches it on.
bool SwitchOff(Cast& c) {
  // The order carries all ones for no target, unlike Cast, where 0 has that meaning.
  constexpr uint32_t kNoTarget = 0xFFFFFFFF;
  for (uint32_t u : OwnSelectedUnits()) {
    // Units already off are skipped and not counted, so a selection with none switched on is
    // refused.
    if ((UnitAt(u).status & kSwitchedOn) == 0) continue;
    SendCommand(IssueWord(CMD_ABILITY_ORDER), kSwitchKind, u, kNoTarget, static_cast<uint32_t>(c.x),
                static_cast<uint32_t>(c.y));
    ++c.given;
  }
  return c.given != 0 || IssueRefuse(LINE_ABILITY_REFUSED);
}

// A target the caster's handler asks about; none fails the cast.
bool TargetHas(const Cast& c, bool (*test)(uint32_t target)) { return c.target != 0 && test(c.target); }

// Reads the local player's own alliance mask, one bit per owner: owner 3 is allied when bit 3 is
// set. The owner < 32 test keeps the shift within the word.
bool Allied(uint32_t owner) {
  const uint32_t local = LocalPlayer();
  return PlayerIndexValid(local) && owner < 32 && (gPlayerSlots.allianceMask[local] >> owner & 1) != 0;
}

// Picks who casts: one unit, every able unit, a formation or the switch-off. Kinds with a target
// condition test it first, so a refused target sends no order. A false result makes
// IssueAbilityAtPoint stop before the target flash and the acknowledgement.
bool RunKind(Cast& c) {
  switch (c.kind) {
    case 1: case 2: case 3: case 5: case 6: case 11: case 14: case 16: case 17:
    case 20: case 21: case 22: case 23: case 26: case 29:
      return SingleCaster(c);
    case 9: case 12: case 13: case 15: case 18: case 19:
      return EveryAble(c);
    case 0:
      if (!TargetHas(c, [](uint32_t t) { return (TypeFlags(t) & 0x10) != 0; })) return IssueRefuse(LINE_ABILITY_REFUSED);
      return SingleCaster(c);
    case 8:
      if (!TargetHas(c, [](uint32_t t) { return (TypeFlags(t) & 0x20) != 0; })) return IssueRefuse(LINE_ABILITY_REFUSED);
      return EveryAble(c);
    case 10:
    case 28:
      // Both conditions must hold: no warded bit in the target's status, and type flag 0x40 set.
      if (!TargetHas(c, [](uint32_t t) { return (UnitAt(t).status & kWarded) == 0 && (TypeFlags(t) & 0x40) != 0; }))
        return IssueRefuse(LINE_ABILITY_REFUSED);
      return SingleCaster(c);
    case 25:
      if (!TargetHas(c, [](uint32_t t) { return (UnitAt(t).status & kWarded) == 0 && UnitAt(t).type == kSacredType; }))
        return IssueRefuse(LINE_ABILITY_REFUSED);
      return SingleCaster(c);
    case 27:
      // Unlike kind 25 this ignores the warded states but wants the target's owner allied with the
      // local player.
      if (!TargetHas(c, [](uint32_t t) { return UnitAt(t).type == kSacredType && Allied(UnitAt(t).owner); }))
        return IssueRefuse(LINE_ABILITY_REFUSED);
      return SingleCaster(c);
    case 24:
      // The target is optional here: a cast on bare ground passes, and only a target carrying the
      // unattackable bit is refused.
      if (c.target != 0 && (UnitAt(c.target).life & kUnattackable) != 0) return IssueRefuse(LINE_ABILITY_REFUSED);
      return EveryAble(c);
    case 4: return FormationCast(c);
    case kSwitchOffKind: return SwitchOff(c);
    // Sends no order yet counts as success, so the caller still flashes the target and
    // acknowledges.
    case 7: return true;
    default: return false;  // 30
  }
}

}  // namespace

// Takes a click in map coordinates through placement, target search, class filter and casters in
// turn. The order matters: RunKind relies on c.target being already found and filtered.
bool IssueAbilityAtPoint(uint32_t kind, int32_t x, int32_t y) {
  // The kind indexes both tables below, so the range check has to come first.
  if (kind >= ABILITY_KIND_COUNT) return false;
  // Clearing the low five bits snaps the point to its cell's corner, so 100 becomes 96. The check
  // runs before the marker starts, so a refused placement shows none.
  if (kind == kHurdleKind && !LocalPlacementCheck(kHurdleType, x & ~31, y & ~31, IssuePrimaryUnit()))
    return IssueRefuse(LINE_ABILITY_REFUSED);
  const AbilityKindEntry& entry = kAbilityKinds[kind];
  if (entry.markerStarts) IssueOrderMarkerStart(x, y);
  const MagicRecord& m = gMagicTable[kind];
  const uint32_t targetKind = m.orderTarget;
  Cast c{kind, 0, x, y};
  switch (FindClickTarget(targetKind, c.x, c.y, c.target)) {
    case ClickTarget::Found: break;
    // The marker may have been started above, so it is stopped before this refusal.
    case ClickTarget::NoCorpse: IssueOrderMarkerStop(); return IssueRefuse(LINE_ABILITY_REFUSED);
    case ClickTarget::Missing: return IssueRefuse(LINE_ABILITY_REFUSED);
  }
  if (c.target != 0) {
    const uint32_t type = UnitAt(c.target).type;
    // A type outside the table gets class -1, which the range test below turns into not allowed
    // instead of reading past the table.
    const int32_t moveClass = type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? gUnitTypes[type].moveType : -1;
    // The mask holds one bit per move class: with mask 0x8, class 3 is allowed because 0x8 >> 3
    // leaves bit 0 set, and class 2 is not.
    const bool allowed = moveClass >= 0 && moveClass < 32 && (m.targetMask >> moveClass & 1) != 0;
    if (!allowed) {
      // Where the magic also accepts a point, a unit of the wrong class is dropped and the cast
      // goes on at the clicked place; otherwise it is refused.
      if (targetKind != TARGET_UNIT_OR_POINT) return IssueRefuse(LINE_ABILITY_REFUSED);
      c.target = 0;
    }
  }
  if (!RunKind(c)) return false;
  // Reached only after the cast succeeded; a target dropped by the class filter is 0 by now and
  // does not flash.
  if (c.target != 0) UnitAt(c.target).flashTimer = entry.targetMarker;
  IssueAck(IssuePrimaryUnit());
  return true;
}

// Adds the view's origin to turn a screen point into a map point: with the view at 320, a click at
// 100 lands on 420.
bool IssueAbilityAtScreenPoint(uint32_t kind, int32_t x, int32_t y) {
  return IssueAbilityAtPoint(kind, x + gViewX, y + gViewY);
}
