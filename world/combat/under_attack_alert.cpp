#include "world/combat/under_attack_alert.h"

#include "w95_lib/services/timer.h"
#include "world/services/game_hooks.h"
#include "world/services/map_pings.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_pool.h"

MapPoint gLastAlertPoint;

namespace {

constexpr uint32_t kAlertPingKind = 0;

// When the last alert was told, in the clock's milliseconds; none yet while
// `told` is false. Differences are taken modulo 2^32, so the wait holds across
// the clock's wrap.
struct AlertClock {
  bool told = false;
  uint32_t at = 0;
};
AlertClock gAlertClock;

}  // namespace

void UnderAttackAlertReset() {
  gAlertClock = {};
  gLastAlertPoint = {};
}

void UnderAttackAlert(uint32_t attacker, uint32_t victim) {
  const uint32_t local = gPlayerSlots.userPlayer;
  const UnitRecord& v = UnitAt(victim);
  if (v.owner != local || UnitAt(attacker).owner == local) return;
  const uint32_t now = gTimerNow.load(std::memory_order_acquire);
  if (gAlertClock.told && now - gAlertClock.at < UNDER_ATTACK_ALERT_WAIT) return;
  gAlertClock = {true, now};
  gLastAlertPoint = {v.x, v.y};
  if (!MapPingAdd(kAlertPingKind, v.x, v.y)) return;
  if (gWorldGameHooks.announceMessageLine) gWorldGameHooks.announceMessageLine(UNDER_ATTACK_MESSAGE_LINE);
  if (gWorldGameHooks.requestPairSound && local < static_cast<uint32_t>(PLAYER_SETUP_SLOTS))
    gWorldGameHooks.requestPairSound(gPlayerSlots.tribes[local]);
}
