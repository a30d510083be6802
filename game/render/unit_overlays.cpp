/*
 * Draws the marks around a unit at a screen position the caller supplies, reading the unit record,
 * its type and the shared interface sprites. InitStatusColours has to run first, because the bars
 * and ramps use colour values that depend on the display's pixel layout. The two animated overlays
 * share DrawOverlayMagic, and both bars share DrawBar and BarFill. Blitter and font settings live
 * in the globals gGameBlit and gTextState, so each routine sets what it needs just before it
 * draws.
 */
#include "game/render/unit_overlays.h"

#include <cstring>

#include "game/render/editor_mode.h"
#include "game/render/game_blitters.h"
#include "game/render/magic_frames.h"
#include "game/ui/interface_sprites.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"
#include "world/upgrades/upgrade_bonus.h"

// Starts with the colours for displays that are not 555, while the ramps stay all zero until
// InitStatusColours fills them.
StatusColours gStatusColours;
uint32_t gRampRed[COLOUR_RAMP_SIZE];
uint32_t gRampGreen[COLOUR_RAMP_SIZE];
uint32_t gRampBlue[COLOUR_RAMP_SIZE];

namespace {

// Order-flag bit 31 as command 11 sets it: the unit holds its position.
constexpr uint32_t kHoldPosition = 1u << 31;
constexpr int32_t kMagicOverlayKind = 43;
constexpr int32_t kEffectOverlayKind = 36;
constexpr int32_t kOwnerMarkers = 64;
constexpr int32_t kCharacters = 43;  // the small characters from '0'
constexpr int32_t kObserverSlot = 2;
constexpr int32_t kNameFontSlot = 4;
constexpr int32_t kNameColour = 255;
constexpr int32_t kBarHeight = 5;

// The small character `ch`, or -1 outside the group.
int32_t CharacterSprite(char ch) {
  // The group runs in character code order from '0': 'H' is entry 24 and 'Z', entry 42, is the
  // last one accepted.
  const int32_t k = ch - '0';
  if (gInterfaceSprites.characters < 0 || k < 0 || k >= kCharacters) return -1;
  return gInterfaceSprites.characters + k;
}

void FillRamp(uint32_t* ramp, uint32_t unit, uint32_t perStep) {
  for (int k = 0; k < COLOUR_RAMP_SIZE; ++k) {
    // Entries 0 to 15 count 1 to 16 steps and entries 16 to 31 count 15 down to 0. With unit 0x800
    // and 2 per step, entry 15 is 0x10000, which no longer fits 16 bits.
    const uint32_t steps = k < 16 ? static_cast<uint32_t>(k + 1) : static_cast<uint32_t>(31 - k);
    ramp[k] = perStep * steps * unit;
  }
}

void DrawOverlayMagic(uint32_t unit, int32_t x, int32_t y, int32_t kind, bool blendTable) {
  const UnitRecord& u = UnitAt(unit);
  // Adding the slot shifts each unit's animation, so neighbours do not step in unison: at tick
  // 100, slot 3 has phase 103 and slot 4 has 104.
  const uint32_t phase = UnitSlot(unit) + gMapHeaderBlock.tick;
  const int32_t sprite = MagicStepSprite(kind, phase, gUnitTypes[u.type].size, true);
  if (sprite < 0) return;
  if (blendTable) {
    // The team blitter takes no owner argument, so the slot must be set before the call.
    gGameBlit.teamSlot = static_cast<uint8_t>(u.owner);
    BlitRleTeamBlendTable(sprite, x, y);
  } else {
    BlitSprite(gMagicTable[kind].hitBlit, sprite, x, y);
  }
}

// The black bar with its stippled frame, and the stippled fill of `fill` + 1
// columns when `fill` is not negative.
void DrawBar(int32_t x0, int32_t y0, int32_t w, int32_t fill, uint16_t colour) {
  FillRect(x0, y0, x0 + w - 1, y0 + kBarHeight - 1, 0);
  // Below three columns there is no inside left between the left and right edges.
  if (w < 3) return;
  FillRectStippled(x0 + 1, y0 + 1, x0 + w - 2, y0 + 3, gStatusColours.barFrame);
  if (fill >= 0) FillRectStippled(x0 + 1, y0 + 1, x0 + 1 + fill, y0 + 3, colour);
}

// (w - 3) x part / whole, inside 0 .. w - 3.
int32_t BarFill(int32_t w, int64_t part, int64_t whole) {
  // The int64_t part makes the product 64-bit, so large hit points do not overflow. The whole must
  // not be 0, which callers check. With w 31, part 50 and whole 200 the result is 28 x 50 / 200 =
  // 7, and DrawBar then paints 8 columns.
  const int64_t fill = (w - 3) * part / whole;
  return fill < 0 ? 0 : fill > w - 3 ? w - 3 : static_cast<int32_t>(fill);
}

// The limits are whole-number divisions. For m = 10 they are 2, 5 and 7, so 1 is below a quarter,
// 2 to 4 below half, 5 and 6 below three quarters, and 7 up healthy.
uint16_t HealthColour(int32_t h, int32_t m) {
  if (h < m / 4) return gStatusColours.belowQuarter;
  if (h < m / 2) return gStatusColours.belowHalf;
  if (h < m / 4 + m / 2) return gStatusColours.belowThreeQuarters;
  return gStatusColours.healthy;
}

}  // namespace

bool OwnerIsLocal(uint32_t owner) { return LocalPlayer() < PLAYER_COUNT && owner == LocalPlayer(); }

bool OwnerIsLocalAlly(uint32_t owner) {
  const uint32_t local = LocalPlayer();
  // The test against 32 keeps the shift inside the width of the mask.
  return local < PLAYER_COUNT && owner < 32 && (gPlayerSlots.allianceMask[local] >> owner & 1) != 0;
}

bool LocalPlayerObserves() {
  const uint32_t local = LocalPlayer();
  return local < PLAYER_COUNT && gPlayerSlots.types[local] == kObserverSlot;
}

void InitStatusColours() {
  const bool is555 = gDisplayState.is555 != 0;
  gStatusColours = is555 ? StatusColours{0x0C63, 0x3C00, 0x7C00, 0x7FE0, 0x01E0, 0x3C1F} : StatusColours{};
  // Red's lowest bit is bit 10 in 555 and bit 11 otherwise, while green starts at bit 5 in both.
  // Green has six bits outside 555, hence its larger step.
  FillRamp(gRampRed, is555 ? 0x400 : 0x800, 2);
  FillRamp(gRampGreen, 0x20, is555 ? 2 : 3);
  FillRamp(gRampBlue, 1, 2);
}

void DrawUnitMagicOverlay(uint32_t unit, int32_t x, int32_t y) {
  DrawOverlayMagic(unit, x, y, kMagicOverlayKind, false);
}

void DrawUnitEffectOverlay(uint32_t unit, int32_t x, int32_t y) {
  DrawOverlayMagic(unit, x, y, kEffectOverlayKind, true);
}

void DrawUnitOwnerMarker(uint32_t unit, int32_t x, int32_t y) {
  const UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord& t = gUnitTypes[u.type];
  if (gInterfaceSprites.ownerMarkers < 0 || t.circleSize < 0 || t.circleSize >= kOwnerMarkers) return;
  // The local test comes first, so the local player's units get 0 even if its own bit is set in
  // its alliance mask.
  gGameBlit.shift = OwnerIsLocal(u.owner) ? 0 : OwnerIsLocalAlly(u.owner) ? 3 : 1;
  BlitRleShifted(gInterfaceSprites.ownerMarkers + t.circleSize, x + t.circleX, y + t.circleY);
}

void DrawUnitStatusIcons(uint32_t unit, int32_t x, int32_t y) {
  const UnitRecord& u = UnitAt(unit);
  const UnitBox box = TypeBox(gUnitTypes[u.type]);
  const int32_t ix = x + box.x + box.width - 8;
  int32_t iy = y + box.y + box.height - 8;
  const uint32_t group = u.selection & SELECTION_GROUP;
  if (group != 0) {
    const int32_t sprite = CharacterSprite(static_cast<char>('0' + (group < 10 ? group : 0)));
    if (sprite >= 0) BlitRleShadowPlain(sprite, ix, iy);
    // Moves up only when a group is set; without one the hold mark takes the corner itself.
    iy -= 8;
  }
  if (u.orderFlags & kHoldPosition) {
    const int32_t sprite = CharacterSprite('H');
    if (sprite >= 0) BlitRleShadowPlain(sprite, ix, iy);
  }
}

void DrawUnitHealthBar(uint32_t unit, int32_t x, int32_t y) {
  const UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord& t = gUnitTypes[u.type];
  const int32_t x0 = x + t.hpBarX;
  int32_t y0 = y + t.hpBarY;
  const int32_t w = t.hpBarWidth + 1;
  if (w <= 0) return;
  if (u.maxHp != 0) {
    DrawBar(x0, y0, w, BarFill(w, u.hp, u.maxHp), HealthColour(u.hp, u.maxHp));
    // Bars are 5 pixels high but the next starts 4 lower, so the two share one black edge row.
    // Without maximum hit points y0 stays put and a mana bar covers the empty one.
    y0 += 4;
  } else {
    DrawBar(x0, y0, w, -1, 0);
  }
  if (!OwnerIsLocal(u.owner) || u.maxMp == 0) return;
  const int64_t most = static_cast<int64_t>(u.maxMp) + UpgradeBonusFor(BONUS_MAX_MP, u.owner, u.type);
  // Protects the division in BarFill when the bonus brings the sum to 0 or below.
  if (most <= 0) return;
  DrawBar(x0, y0, w, BarFill(w, u.mp, most), gStatusColours.mana);
}

void DrawUnitNameTag(uint32_t unit, int32_t x, int32_t y) {
  const UnitRecord& u = UnitAt(unit);
  if (u.nameIndex <= 0 || u.nameIndex >= UNIT_NAME_COUNT) return;
  // One zeroed byte more than the stored name, so a name that fills all its bytes still ends in a
  // zero.
  char name[UNIT_NAME_SIZE + 1] = {};
  std::memcpy(name, gMapHeaderBlock.unitNames[u.nameIndex], UNIT_NAME_SIZE);
  const UnitBox box = TypeBox(gUnitTypes[u.type]);
  // The fonts are selected before the position is worked out, because textY depends on the narrow
  // font's height.
  FontSelectNarrow(kNameFontSlot);
  FontSelectWide(kNameFontSlot);
  const int32_t textX = x + box.x + box.width / 2, textY = y + box.y - gTextState.narrowFont.height / 2;
  // In editor mode the label goes to the editor's call, and no text is drawn here even when that
  // call is not set.
  if (gRenderEditorMode) {
    if (gRenderEditorCalls.addMapLabel) gRenderEditorCalls.addMapLabel(name, textX, textY);
    return;
  }
  gTextState.textColour = kNameColour;
  gTextState.textX = textX;
  gTextState.textY = textY;
  FontDrawStringCentred(name);
}

void DrawUnitOverlaysAbove(uint32_t unit, int32_t x, int32_t y) {
  DrawUnitStatusIcons(unit, x, y);
  if (UnitAt(unit).selection & SELECTION_SELECTED) DrawUnitHealthBar(unit, x, y);
  DrawUnitNameTag(unit, x, y);
}
