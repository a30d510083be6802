/*
 * Gives the order issuers their shared steps: listing the local player's selected units, finding
 * what a click aims at, sending records and giving feedback. An issuer resolves the click first,
 * then walks the selection and sends a record per unit, and refuses with a notice when nothing
 * could be sent. The selection lives in one static buffer, so a caller must finish with a span
 * before asking for another.
 */
#include "game/commands/issue_steps.h"

#include <algorithm>
#include <array>

#include "game/commands/command_send.h"
#include "game/commands/command_state.h"
#include "game/commands/formation.h"
#include "game/commands/issue_calls.h"
#include "game/commands/issue_orders.h"
#include "game/commands/order_tables.h"
#include "game/media/sound_requests.h"
#include "game/media/unit_sounds.h"
#include "game/render/text_overlay.h"
#include "w95_lib/text/text_tables.h"
#include "world/abilities/building_placement_check.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_placement.h"

namespace {

std::array<uint32_t, UNIT_POOL_SLOTS> gSelected;

}  // namespace

std::span<const uint32_t> OwnSelectedUnits() {
  const uint32_t local = LocalPlayer();
  size_t n = 0;
  // At most one visit a slot, whatever the links say.
  uint32_t u = gMapHeaderBlock.unitLive;
  // The step limit also protects gSelected: a looping list could repeat units, but n cannot pass
  // UNIT_POOL_SLOTS, the size of the buffer.
  for (uint32_t steps = 0; steps < UNIT_POOL_SLOTS && UnitOffsetValid(u); ++steps) {
    const UnitRecord& r = UnitAt(u);
    if ((r.selection & SELECTION_SELECTED) != 0 && r.owner == local) gSelected[n++] = u;
    u = r.next;
  }
  return {gSelected.data(), n};
}

uint32_t IssueWord(uint32_t code) { return CommandWord(LocalPlayer(), code); }

void SendUnitOrder(uint32_t request, uint32_t unit, uint32_t target, int32_t x, int32_t y) {
  SendCommandQueued(IssueWord(CMD_UNIT_ORDER), request, unit, target, static_cast<uint32_t>(x),
                    static_cast<uint32_t>(y));
}

bool IssueRefuse(int32_t line) {
  RequestNoticeSound();
  AnnounceText(gMessageLines.Line(static_cast<uint32_t>(line)));
  if (line == LINE_CANNOT_COMPLY) IssuePanelModeReset();
  return false;
}

void IssueAck(uint32_t unit) {
  if (UnitOffsetValid(unit)) PlayUnitAckSound(unit);
}

bool OwnUnit(uint32_t unit) { return UnitOffsetValid(unit) && UnitAt(unit).owner == LocalPlayer(); }

// A type number outside the table gives 0, so a test for one of its flags fails instead of reading
// past gUnitTypes.
uint32_t TypeFlags(uint32_t unit) {
  const uint32_t type = UnitAt(unit).type;
  return type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? gUnitTypes[type].targetFlags : 0;
}

void ClampToMap(int32_t& x, int32_t& y) {
  // The inner max keeps the upper bound at 0 or more. With a width of 0 it would be -1, and
  // std::clamp is undefined when the low bound exceeds the high one.
  x = std::clamp(x, 0, std::max(0, gMapProperties.width * MAP_CELL_PIXELS - 1));
  y = std::clamp(y, 0, std::max(0, gMapProperties.height * MAP_CELL_PIXELS - 1));
}

ClickTarget FindClickTarget(uint32_t targetKind, int32_t& x, int32_t& y, uint32_t& target) {
  target = 0;
  if (targetKind == TARGET_NONE) return ClickTarget::Found;
  ClampToMap(x, y);
  if (targetKind == TARGET_POINT) return ClickTarget::Found;
  constexpr uint32_t kHoverMinimap = 1;
  // A click on the minimap can only give a point, so kinds that need a unit, living or dying, end
  // here as Missing.
  if (IssueClickHoverKind() == kHoverMinimap) {
    if (targetKind == TARGET_UNIT_OR_POINT) return ClickTarget::Found;
    IssueOrderMarkerStop();
    return ClickTarget::Missing;
  }
  if (targetKind > TARGET_UNIT) {
    target = IssueCorpseAtEventPoint();
    return target != 0 ? ClickTarget::Found : ClickTarget::NoCorpse;
  }
  target = IssueUnitAtEventPoint();
  // For a unit-or-point click on bare ground the marker keeps running, since the point itself is
  // then the target.
  if (target != 0 || targetKind == TARGET_UNIT) IssueOrderMarkerStop();
  if (target == 0 && targetKind == TARGET_UNIT) return ClickTarget::Missing;
  return ClickTarget::Found;
}

bool VariantSwitchOrders(uint32_t flag, int32_t x, int32_t y) {
  // The masked bit is compared with the whole of flag, so flag must be 0 or 0x80000000. With
  // another value every unit would seem to differ.
  constexpr uint32_t kVariantBit = 0x80000000, kVariantRequest = 5, kMode = 13;
  for (uint32_t u : OwnSelectedUnits())
    if ((UnitAt(u).orderFlags & kVariantBit) != flag && UnitCanTakeRequest(u, kVariantRequest))
      SendCommand(IssueWord(CMD_SET_VARIANT_FLAG), kMode, u, flag, static_cast<uint32_t>(x), static_cast<uint32_t>(y));
  return false;
}

bool LocalPlacementCheck(int32_t type, int32_t x, int32_t y, uint32_t builder) {
  const uint32_t height = gSpawnHeight;
  const bool ok = BuildingPlacementCheck(type, x, y, builder);
  gSpawnHeight = height;
  return ok;
}

bool FormationSendOrRefuse(uint32_t& given, int32_t line) {
  given = FormationSize();
  if (given == 0) return IssueRefuse(line);
  FormationSend();
  return true;
}
