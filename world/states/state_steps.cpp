/*
 * Small steps shared by the state handlers, covering walks, order endings, idle frames, effects
 * and the display. The display steps go through hooks that may be unset, and an unset hook is
 * skipped.
 */
#include "world/states/state_steps.h"

#include "world/effects/effect_pool.h"
#include "world/effects/effect_record.h"
#include "world/items/item_rules.h"
#include "world/movement/unit_move.h"
#include "world/orders/order_requests.h"
#include "world/services/game_hooks.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"

void AvatarUpdate(uint32_t unit) {
  if (gWorldGameHooks.avatarUpdateFromUnit) gWorldGameHooks.avatarUpdateFromUnit(unit);
}

void AnnounceMessageLine(int32_t line) {
  if (gWorldGameHooks.announceMessageLine) gWorldGameHooks.announceMessageLine(line);
  if (gWorldGameHooks.requestNoticeSound) gWorldGameHooks.requestNoticeSound();
}

void ReAimAtTarget(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const UnitRecord& t = UnitAt(u.target);
  u.targetX = t.x;
  u.targetY = t.y;
  UnitMoveStart(unit);
}

void UnitPickUpAtTarget(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  UnitPickUpAt(unit, u.targetX, u.targetY);
  AvatarUpdate(unit);
}

void EndOrderAtHome(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  // Home is written before the next order is taken, so it records where this one ended.
  u.homeX = u.x;
  u.homeY = u.y;
  UnitNextQueuedOrder(unit);
}

bool IdleFrameStep(uint32_t unit) {
  UnitRecord& u = UnitAt(unit);
  const int32_t length = gUnitTypes[u.type].aniLength[0];
  if (length == 0) return false;
  // With a length of 4, three calls count 1, 2 and 3 and return false, and the fourth sets 0 and
  // returns true.
  if (static_cast<int64_t>(++u.stateTimer) < length) return false;
  u.stateTimer = 0;
  return true;
}

uint32_t MadeEffect(uint32_t headBefore, int32_t kind, uint32_t unit) {
  const uint32_t head = EffectActiveHead();
  // The caller must read the head before the cast, or a new effect cannot be told from an old one.
  if (head == 0 || head == headBefore) return 0;
  const EffectRecord& e = EffectAt(head);
  return e.kind == FIRST_MAGIC_EFFECT_KIND + static_cast<uint32_t>(kind) && e.source == unit ? head : 0;
}
