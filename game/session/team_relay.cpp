/*
 * Keeps no state of its own: the slot kinds in gRoomSettings tell who holds a base, and the clock,
 * interval and bonus tables sit in gMapHeaderBlock. Each step, TeamRelayStep rotates both halves
 * if the clock has run out, then copies each holder's resources to its members, so the copy
 * already reads from the new holder. A leaving holder goes through Rotate as well; Rotate only
 * picks the successor and leaves the move to TeamRelayTransfer.
 */
#include "game/session/team_relay.h"

#include <cstddef>
#include <cstring>
#include <utility>

#include "game/session/room_settings.h"
#include "game/session/scenario_block.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"
#include "world/update/unit_placement.h"

namespace {

constexpr uint8_t kHolder = 0, kGone = 20;

uint32_t Players() {
  // Clamped to the eight slots, so loops over a half stay inside the per-player arrays: -3 gives 0
  // and 12 gives 8.
  const int32_t n = gScenarioBlock.playerCount;
  return n < 0 ? 0 : n > 8 ? 8 : static_cast<uint32_t>(n);
}

// The slots [lo, hi) of half h.
std::pair<uint32_t, uint32_t> Half(uint32_t h) {
  // An odd count gives the second half the extra slot: 5 players split into [0, 2) and [2, 5).
  const uint32_t n = Players(), half = n / 2;
  return h == 0 ? std::pair{0u, half} : std::pair{half, n};
}

uint8_t& Kind(uint32_t p) { return gRoomSettings.slotKind[p]; }

// The holder of half h: its last slot of kind 0, or 8.
uint32_t Holder(uint32_t h) {
  const auto [lo, hi] = Half(h);
  uint32_t holder = 8;
  for (uint32_t p = lo; p < hi; ++p)
    if (Kind(p) == kHolder) holder = p;
  return holder;
}

// Searches cyclically from the slot after the holder: in [4, 8) with holder 6 the order is 7, 4,
// 5. Without a holder or a waiting member, nothing moves.
void Rotate(uint32_t h) {
  const auto [lo, hi] = Half(h);
  const uint32_t cur = Holder(h);
  if (cur >= 8) return;
  uint32_t next = 8;
  for (uint32_t p = cur + 1; p < hi && next == 8; ++p)
    if (Kind(p) == RELAY_MEMBER) next = p;
  for (uint32_t p = lo; p < cur && next == 8; ++p)
    if (Kind(p) == RELAY_MEMBER) next = p;
  if (next < 8) TeamRelayTransfer(cur, next);
}

// Swaps two rows of `size` bytes at byte offsets a and b of a packed block.
template <class Block>
void SwapRows(Block& block, size_t a, size_t b, size_t size) {
  auto* bytes = reinterpret_cast<uint8_t*>(&block);
  // The size must fit this buffer, and the rows must not overlap, as memcpy requires;
  // TeamRelayTransfer ensures the latter by returning when from equals to.
  uint8_t keep[UNIT_TYPE_COUNT * 4];
  std::memcpy(keep, bytes + a, size);
  std::memcpy(bytes + a, bytes + b, size);
  std::memcpy(bytes + b, keep, size);
}

}  // namespace

uint32_t RelayHalfOf(uint32_t p) {
  const uint32_t n = Players();
  if (p >= n || n < 2) return 2;
  return p < n / 2 ? 0 : 1;
}

uint32_t RelayObservedPlayer(uint32_t p) {
  if (gMapHeaderBlock.relayOn == 0 || p >= 8 || Kind(p) != RELAY_MEMBER) return p;
  const uint32_t half = RelayHalfOf(p);
  const uint32_t holder = half < 2 ? Holder(half) : 8;
  return holder < 8 ? holder : p;
}

void TeamRelayStep() {
  if (gMapHeaderBlock.relayOn == 0) return;
  if (gMapHeaderBlock.clockSeconds <= 0) {
    // The clock restarts even if neither half can rotate; an interval of 4 gives 120 seconds.
    gMapHeaderBlock.clockSeconds = static_cast<int32_t>(gMapHeaderBlock.relayInterval * 30);
    Rotate(0);
    Rotate(1);
  }
  // Every member sees its team's resources, on every machine alike (the
  // local player's own member included): the holder's.
  for (uint32_t h = 0; h < 2; ++h) {
    const uint32_t holder = Holder(h);
    if (holder >= 8) continue;
    const auto [lo, hi] = Half(h);
    for (uint32_t p = lo; p < hi; ++p) {
      if (Kind(p) != RELAY_MEMBER) continue;
      gPlayerSlots.resourceA[p] = gPlayerSlots.resourceA[holder];
      gPlayerSlots.resourceB[p] = gPlayerSlots.resourceB[holder];
      gPlayerSlots.resourceC[p] = gPlayerSlots.resourceC[holder];
    }
  }
}

void TeamMemberLeft(uint32_t p) {
  if (gMapHeaderBlock.relayOn == 0 || p >= 8) return;
  // The hand-over must come before the slot is marked gone, since Rotate finds the holder by its
  // kind. A successful transfer leaves p as a member, which the second test then turns into kGone,
  // so later rotations pass it over.
  if (Kind(p) == kHolder) {
    const uint32_t h = RelayHalfOf(p);
    if (h < 2) Rotate(h);
  }
  if (Kind(p) == RELAY_MEMBER) Kind(p) = kGone;
}

void TeamRelayTransfer(uint32_t from, uint32_t to) {
  if (from == to || from >= 8 || to >= 8) return;
  Kind(from) = RELAY_MEMBER;
  Kind(to) = kHolder;
  if (gMapHeaderBlock.relayBaseOwner == from) gMapHeaderBlock.relayBaseOwner = to;
  uint32_t steps = 0;
  // The step count bounds the walk, so a list that loops back on itself still ends. Units move one
  // way only: those that `to` already owned stay with it.
  for (uint32_t u = gMapHeaderBlock.unitLive; UnitOffsetValid(u) && steps < UNIT_POOL_SLOTS; u = UnitAt(u).next, ++steps) {
    if (UnitAt(u).owner != from) continue;
    UnitAt(u).owner = to;
    MarkBuildingFootprint(u);
  }
  // The rows are swapped, not copied, so `from` receives the old values of `to`. Each resource
  // entry takes 4 bytes: player 3's lies 12 bytes into its field.
  for (size_t field : {offsetof(PlayerSetupBlock, resourceA), offsetof(PlayerSetupBlock, resourceB),
                       offsetof(PlayerSetupBlock, resourceC)})
    SwapRows(gPlayerSlots, field + 4 * from, field + 4 * to, 4);
  constexpr size_t kStates = offsetof(MapHeaderBlock, upgradeState), kStateRow = sizeof gMapHeaderBlock.upgradeState[0];
  SwapRows(gMapHeaderBlock, kStates + kStateRow * from, kStates + kStateRow * to, kStateRow);
  constexpr size_t kBonusWord = offsetof(MapHeaderBlock, expReduction);
  SwapRows(gMapHeaderBlock, kBonusWord + 4 * from, kBonusWord + 4 * to, 4);
  constexpr size_t kTables = offsetof(MapHeaderBlock, upgradeBonus), kRow = sizeof gMapHeaderBlock.upgradeBonus[0][0];
  // The bonus array is indexed by table, then player, so a player's rows lie one whole table apart
  // and are swapped table by table.
  for (size_t t = 0; t < UPGRADE_BONUS_TABLE_COUNT; ++t) {
    const size_t table = kTables + t * sizeof gMapHeaderBlock.upgradeBonus[0];
    SwapRows(gMapHeaderBlock, table + kRow * from, table + kRow * to, kRow);
  }
  RecountTypeCounts();
}
