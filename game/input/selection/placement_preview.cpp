/*
 * Draws the footprint of a building about to be placed and runs the short marker animation for a
 * point order. The preview works from the targeting mode, the pointer and the view origin anew at
 * each call, tinting every footprint cell by the placement check. The marker keeps its state in
 * gOrderMarker: starting it sets frame 0, and drawing it also advances it, until the frame number
 * passes the end.
 */
#include "game/input/selection/placement_preview.h"

#include "game/input/selection/input_calls.h"
#include "game/input/selection/layout_calls.h"
#include "game/interface/selection_state.h"
#include "game/render/building_draw.h"
#include "game/input/selection/selection.h"
#include "game/render/unit_overlays.h"
#include "world/state/player_setup_block.h"
#include "game/ui/interface_sprites.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/services/timer.h"
#include "world/abilities/building_placement_check.h"
#include "world/services/map_view.h"
#include "world/types/unit_types.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_placement.h"

namespace {
constexpr uint32_t kPlacingAbilityBuilding = 29;  // type 125
constexpr uint32_t kMarkerFrames = 8, kMarkerStopped = 15;
}  // namespace

void PlacementPreviewDraw() {
  // This mode has a fixed building, so the shared building number is overwritten here before the
  // type is derived from it.
  if (gTargetingMode == TARGETING_PLACING_ABILITY) gPlaceBuilding = kPlacingAbilityBuilding;
  else if (gTargetingMode != TARGETING_PLACE_BUILDING) return;
  int32_t px = 0, py = 0;
  gSelectionInputCalls.pointer(&px, &py);
  if (gSelectionLayoutCalls.overInterfacePanel(px, py)) return;
  const int32_t type = FIRST_BUILDING_TYPE + static_cast<int32_t>(gPlaceBuilding);
  if (type >= UNIT_TYPE_COUNT) return;
  // Snaps to the 32-pixel grid: map x 70 is cell 2, drawn at 64 less the view origin.
  const int32_t cx = (px + gViewX) >> 5, cy = (py + gViewY) >> 5;
  MapHeightProbe(cx, cy);
  const int32_t sx = cx * 32 - gViewX, sy = cy * 32 - gViewY;
  DrawBuildingPreview(type, sx, sy);
  const UnitTypeRecord& t = gUnitTypes[type];
  if (t.gridWidth <= 0 || t.gridHeight <= 0) return;
  const uint32_t builder = UnitOffsetValid(gPrimaryUnit) ? gPrimaryUnit : 0;
  const bool mainBuilding = IsMainBuildingType(type);
  for (int32_t j = 0; j < t.gridHeight; ++j)
    for (int32_t i = 0; i < t.gridWidth; ++i) {
      const bool ok = BuildingPlacementCellCheck(cx + i, cy + j, builder, LocalPlayer(), mainBuilding) ==
                      PLACEMENT_CELL_OK;
      (ok ? TintCellBlue : TintCellRed)(sx + i * 32, sy + j * 32);
    }
}

void OrderMarkerStart(int32_t x, int32_t y) { gOrderMarker = {0, x, y, TimerNow()}; }

// Any frame from 8 up means not running, so 15 makes the draw return at once.
void OrderMarkerStop() { gOrderMarker.frame = kMarkerStopped; }

void OrderMarkerDraw() {
  OrderMarker& m = gOrderMarker;
  if (m.frame >= kMarkerFrames) return;
  if (gInterfaceSprites.orderMarkers >= 0)
    BlitSpriteRle(gInterfaceSprites.orderMarkers + static_cast<int32_t>(m.frame), m.x - gViewX, m.y - gViewY);
  const uint32_t now = TimerNow();
  // Advances by two at most once per timer tick, showing frames 0, 2, 4 and 6 before stopping at
  // 8. The unsigned difference stays right when the timer wraps.
  if (now - m.clock >= 1) {
    m.frame += 2;
    m.clock = now;
  }
}
