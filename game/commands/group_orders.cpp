// The orders that pair selected units with each other: merging two units
// (three for the triple type) into a new one, and sharing energy between
// the units of a selection. Both plan with a mark in each unit's selection
// word (bit 0x100), which is the issuer's own and cleared before it
// returns.
#include <cstdint>
#include <vector>

#include "game/commands/command_state.h"
#include "game/commands/issue_calls.h"
#include "game/commands/issue_orders.h"
#include "game/commands/issue_steps.h"
#include "game/render/text_overlay.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/targeting/unit_centre.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"

namespace {

constexpr uint32_t kPaired = 0x100;
constexpr uint32_t kMergeRequest = 11, kShareRequest = 35;
constexpr uint32_t kTripleType = 43;
constexpr uint32_t kTripleParts[3] = {36, 39, 40};
constexpr uint32_t kShares = 2;  // order-mask bit value of units that share energy

bool Marked(uint32_t u) { return (UnitAt(u).selection & kPaired) != 0; }
void Mark(uint32_t u) { UnitAt(u).selection |= kPaired; }
void Unmark(uint32_t u) { UnitAt(u).selection &= ~kPaired; }

// The nearest unmarked unit of `type` after position i of the takers; on
// equal distances the later one.
uint32_t NearestAfter(const std::vector<uint32_t>& takers, size_t i, uint32_t type) {
  const uint32_t u = takers[i];
  uint32_t best = 0;
  int32_t bestDistance = 0;
  for (size_t j = i + 1; j < takers.size(); ++j) {
    const uint32_t v = takers[j];
    if (Marked(v) || UnitAt(v).type != type) continue;
    const int32_t d = UnitCentreDistance(u, v);
    if (best == 0 || d <= bestDistance) {
      best = v;
      bestDistance = d;
    }
  }
  return best;
}

// The supply the triple type needs beyond what its three parts free.
bool TripleSupplyFits() {
  const uint32_t p = LocalPlayer();
  if (!PlayerIndexValid(p)) return false;
  int32_t need = gSupplyUsed[p] + gUnitTypes[kTripleType].foodUsed;
  for (uint32_t part : kTripleParts) need -= gUnitTypes[part].foodUsed;
  const int32_t maximum = gMapHeaderBlock.supplyCap[p];
  const int32_t usable = gSupplyProvided[p] < maximum ? gSupplyProvided[p] : maximum;
  if (need <= usable) return true;
  constexpr int32_t kNoSupply = 11, kAtMaximum = 3;
  AnnounceTextLine(usable < maximum ? kNoSupply + gPlayerSlots.tribes[p] : kAtMaximum);
  return false;
}

bool IsTriplePart(uint32_t type) {
  for (uint32_t part : kTripleParts)
    if (part == type) return true;
  return false;
}

void Merge(uint32_t unit, uint32_t onto, int32_t x, int32_t y) { SendUnitOrder(kMergeRequest, unit, onto, x, y); }

}  // namespace

bool MergeOrders(uint32_t type, int32_t x, int32_t y, uint32_t& ackUnit) {
  if (type == kTripleType && !TripleSupplyFits()) return false;
  std::vector<uint32_t> takers;
  for (uint32_t u : OwnSelectedUnits())
    if (UnitCanTakeRequest(u, kMergeRequest)) takers.push_back(u);
  bool formed = false;
  for (size_t i = 0; i < takers.size(); ++i) {
    const uint32_t u = takers[i];
    const uint32_t utype = UnitAt(u).type;
    if (!Marked(u) && type != kTripleType && utype < static_cast<uint32_t>(UNIT_TYPE_COUNT) &&
        gUnitTypes[utype].combineUnit == static_cast<int32_t>(type)) {
      if (const uint32_t partner = NearestAfter(takers, i, utype); partner != 0) {
        Mark(u);
        Mark(partner);
        Merge(u, partner, x, y);
        Merge(partner, u, x, y);
        formed = true;
        ackUnit = u;
      }
    } else if (!Marked(u) && type == kTripleType && IsTriplePart(utype)) {
      uint32_t others[2], n = 0;
      for (uint32_t part : kTripleParts)
        if (part != utype) others[n++] = part;
      const uint32_t b = NearestAfter(takers, i, others[0]), c = NearestAfter(takers, i, others[1]);
      if (b != 0 && c != 0) {
        Mark(u);
        Mark(b);
        Mark(c);
        Merge(c, u, x, y);
        Merge(b, c, x, y);
        Merge(u, b, x, y);
        formed = true;
        ackUnit = u;
      }
    }
    Unmark(u);
  }
  return formed;
}

bool EnergyShareOrders(int32_t x, int32_t y) {
  const uint32_t count = IssueSelectedCount();
  // An empty selection has nothing to share (and no share to divide by).
  if (count == 0) return false;
  const std::span<const uint32_t> units = OwnSelectedUnits();
  std::vector<int32_t> saved(units.size());
  int32_t total = 0;
  for (size_t i = 0; i < units.size(); ++i) total += saved[i] = UnitAt(units[i]).progress;
  const int32_t share = total / static_cast<int32_t>(count);
  const auto shares = [](uint32_t u) { return (UnitAt(u).abilities & kShares) != 0 && !Marked(u); };
  bool given = false;
  for (uint32_t d : units) {
    if (!shares(d) || UnitAt(d).progress < share) continue;
    for (uint32_t n : units) {
      if (UnitAt(d).progress <= share) break;
      if (n == d || !shares(n) || UnitAt(n).progress >= share) continue;
      Mark(n);
      SendUnitOrder(kShareRequest, n, d, x, y);
      UnitAt(d).progress -= share - UnitAt(n).progress;
      given = true;
    }
  }
  for (size_t i = 0; i < units.size(); ++i) {
    Unmark(units[i]);
    UnitAt(units[i]).progress = saved[i];
  }
  return given;
}
