/*
 * Holds the hover, cursor, selection and targeting globals, with the constant tables that classify
 * order kinds, abilities and button ids. The button table is expanded from a short list of id
 * ranges, so a change of hover kind is made in the ranges.
 */
#include "game/interface/selection_state.h"

std::atomic<uint32_t> gHoverKind{0};
std::atomic<uint32_t> gHoverObject{0};
int32_t gHoverButtonId = -1;
uint32_t gHoverButtonFlags = 0;
int32_t gTooltipX = 0, gTooltipY = 0;
std::atomic<uint32_t> gCursorOrder{0};
CursorAnimation gCursorAnimation;
uint32_t gSelectedCount = 0;
uint32_t gPrimaryUnit = 0;
std::atomic<uint32_t> gTargetingMode{0};
std::atomic<uint32_t> gPlaceBuilding{0};
ItemTarget gItemTarget;
uint32_t gItemSlotTarget = 0;
DragBox gDragBox;
OrderMarker gOrderMarker;

// Indexed by order kind: entries 24, 25 and 26 hold 4, 5 and 6, the page switches.
const uint8_t gOrderButtonKinds[ORDER_KIND_COUNT] = {1, 2, 2, 2, 2, 2, 0, 1, 1, 2, 2, 1, 2, 1, 0, 0, 0, 0, 0, 0, 0,
                                                     0, 0, 0, 4, 5, 6, 0, 1, 1, 1, 2, 1, 1, 0, 0, 2, 1, 0, 0, 0, 0};

const uint8_t gAbilityCursorFlags[ABILITY_COUNT] = {1, 1, 0, 0, 0, 0, 1, 0, 0, 1, 0, 1, 1, 1, 1, 1,
                                                    1, 0, 0, 0, 0, 1, 1, 0, 1, 0, 0, 0, 0, 1, 0, 0};

namespace {

struct HoverRange {
  int first, last;
  uint8_t kind;
};
// Both ends are inclusive and the ranges cover 0 to 735 without a gap; id 410, for example, falls
// in 404-412 and gets kind 3.
constexpr HoverRange kButtonHoverRanges[] = {
    {0, 95, 2},     {96, 211, 13},  {212, 243, 14}, {244, 307, 18}, {308, 403, 13}, {404, 412, 3},
    {413, 414, 0},  {415, 415, 16}, {416, 417, 0},  {418, 419, 3},  {420, 421, 0},  {422, 422, 5},
    {423, 423, 0},  {424, 424, 17}, {425, 428, 0},  {429, 435, 20}, {436, 585, 15}, {586, 735, 19},
};

constexpr std::array<uint8_t, BUTTON_ID_COUNT> MakeButtonHover() {
  std::array<uint8_t, BUTTON_ID_COUNT> kinds{};
  // An id left out of the ranges would keep 0, and a later range would overwrite an earlier one
  // where they overlap.
  for (const HoverRange& r : kButtonHoverRanges)
    for (int id = r.first; id <= r.last; ++id) kinds[id] = r.kind;
  return kinds;
}

}  // namespace

const std::array<uint8_t, BUTTON_ID_COUNT> gButtonHover = MakeButtonHover();

ItemUse ItemUseKind(int32_t kind) {
  if (kind >= 0 && kind <= 3) return ItemUse::AtOnce;
  if (kind == 6) return ItemUse::Targeted;
  // Kinds 4 and 5 end here, as does a value outside 0 to 6.
  return ItemUse::Nothing;
}

void SelectionStateReset() {
  gHoverKind = 0;
  gHoverObject = 0;
  gHoverButtonId = -1;
  gHoverButtonFlags = 0;
  gTooltipX = gTooltipY = 0;
  gCursorOrder = 0;
  gCursorAnimation = {};
  gSelectedCount = 0;
  gPrimaryUnit = 0;
  gTargetingMode = 0;
  gPlaceBuilding = 0;
  gItemTarget = {};
  gItemSlotTarget = 0;
  gDragBox = {};
  gOrderMarker = {};
}
