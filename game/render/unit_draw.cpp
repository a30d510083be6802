/*
 * Drawing a unit takes two stages. DrawUnits and DrawDyingUnits walk the unit lists in
 * gMapHeaderBlock, drop what the view or the fog of war hides, and add the rest to the draw list
 * with a depth key and a view-relative position. DrawUnitRecord later takes one such record and
 * paints it as a building, a dead unit, a glowing unit or an ordinary body. The collecting passes
 * also change state: they wipe remembered buildings from gFogGrid2. Blitter settings pass through
 * the shared gGameBlit, so each must be set before the blit that uses it.
 */
#include "game/render/unit_draw.h"

#include "game/render/editor_mode.h"

#include "game/render/building_draw.h"
#include "game/render/game_blitters.h"
#include "game/render/magic_frames.h"
#include "game/render/unit_frames.h"
#include "game/render/unit_overlays.h"
#include "w95_lib/blit/blit_table.h"
#include "world/fog/fog_grids.h"
#include "world/fog/fog_of_war.h"
#include "world/fog/unit_visibility.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kHidden = LIFE_OUT_OF_WORLD;
constexpr uint32_t kEndedByKill = 0x10000077;  // kill request over state 119
constexpr int32_t kAirClass = 3;
constexpr uint32_t kLowBuildingType = 106;
constexpr int32_t kDeathMagic = 8;
// Life bits as the body drawing reads them.
constexpr uint32_t kDeathMagicMark = LIFE_SUMMONED;
// The same bit as kDeathMagicMark: on a living unit it selects the blue tint, on a dead one the
// death magic's frames.
constexpr uint32_t kBlueMark = LIFE_SUMMONED;
constexpr uint32_t kGrey = LIFE_EFFECT_5;
constexpr uint32_t kGreenTint = LIFE_EFFECT_6;
constexpr uint32_t kMagicOverlay = LIFE_MORALE;
constexpr uint32_t kBrightened = LIFE_TRANSFORMED;
constexpr int32_t kCloakAlpha = 15;
constexpr int32_t kBrightenedRamp = 26;
// The remembered building's visibility bits, which a wipe keeps.
constexpr uint32_t kNoteKept = 0x78000000;

using Blit = void (*)(int32_t, int32_t, int32_t);

// The frame is held by reference, so the UnitFrame must outlive this object; callers reject a
// negative sprite before building one.
struct Placed {
  uint32_t unit;
  int32_t x, y;
  const UnitFrame& frame;
  void Draw(Blit plain, Blit mirrored) const { (frame.mirrored ? mirrored : plain)(frame.sprite, x, y); }
};

bool IsBuildingKind(const UnitRecord& u) { return gUnitTypes[u.type].unitKind == UNIT_KIND_BUILDING; }

// The fog test of the collection passes; a cloaked unit on an explored cell
// out of sight also wipes the remembered building of its cell.
enum class FogVerdict { kDrawn, kHidden, kHiddenWipe };

// A position off the map counts as unexplored and is hidden even with the fog option off. With the
// option on, a cell must be both visible and explored; with it off, explored is enough.
FogVerdict FogTest(const UnitRecord& u) {
  const int32_t cell = FogCellAt(u.x, u.y);
  const uint32_t w = cell < 0 ? 0 : gFogGrid1[cell];
  if (FogOption() != 0 && !(w & FOG_VISIBLE)) {
    return (w & FOG_EXPLORED) && (u.status & STATUS_CLOAK) ? FogVerdict::kHiddenWipe : FogVerdict::kHidden;
  }
  return (w & FOG_EXPLORED) ? FogVerdict::kDrawn : FogVerdict::kHidden;
}

void WipeNote(const UnitRecord& u) {
  const int32_t cell = FogCellAt(u.x, u.y);
  if (cell >= 0) gFogGrid2[cell] &= kNoteKept;
}

// The fog test of both passes, the wipe of a cloaked unit's cell included:
// true when the unit is drawn.
bool PassesFog(const UnitRecord& u) {
  if (gRenderEditorMode) return true;  // the editor has no fog of war
  const FogVerdict fog = FogTest(u);
  if (fog == FogVerdict::kHiddenWipe) WipeNote(u);
  return fog == FogVerdict::kDrawn;
}

// A lower position on the map outranks any x below 8192: x 100, y 50 gives 50 * 8192 + 100 =
// 409700, to which the layer is added.
uint32_t DepthKey(int32_t x, int32_t y, uint32_t layer) {
  return static_cast<uint32_t>(y) * 8192u + static_cast<uint32_t>(x) + layer;
}

// kx and ky affect only the depth key; the drawing position comes from the unit's own coordinates,
// so a building can sort by its box centre without moving on screen.
void AddUnit(uint32_t unit, uint32_t kind, int32_t kx, int32_t ky, uint32_t layer) {
  const UnitRecord& u = UnitAt(unit);
  DrawListAdd(kind, unit, DepthKey(kx, ky, layer), 0, u.x - gViewX, u.y - gViewY, 0);
}

bool SeenByLocalAlliance(uint32_t unit) { return UnitVisibleByAlliance(unit, LocalPlayer()); }

// The body through the blitter its condition calls for.
void DrawBodyBlit(const Placed& p) {
  // The first matching condition wins, so the order is a priority: a flash tint, for instance,
  // replaces the cloak's translucency while it lasts.
  const UnitRecord& u = UnitAt(p.unit);
  if (u.flashTimer & TINT_ON) {
    if (u.flashTimer & TINT_RED) p.Draw(BlitRleTintRed, BlitRleTintRedMirrored);
    else p.Draw(BlitRleTintBlue, BlitRleTintBlueMirrored);
  } else if (u.life & kGrey) {
    p.Draw(BlitRleGrey, BlitRleGreyMirrored);
  } else if (u.life & kGreenTint) {
    p.Draw(BlitRleTintGreen, BlitRleTintGreenMirrored);
  } else if (UnitCloakMarked(p.unit)) {
    // Undetected cloaked units have normally been handled by DrawHazeOnly already, so this
    // translucent body is for viewers who detect the unit, or for the editor.
    gGameBlit.alpha = kCloakAlpha;
    p.Draw(BlitRleTeamBlend, BlitRleTeamBlendMirrored);
  } else if ((u.life & kBlueMark) && (OwnerIsLocal(u.owner) || LocalPlayerObserves())) {
    p.Draw(BlitRleTeamTintBlue, BlitRleTeamTintBlueMirrored);
  } else if ((u.life & kBrightened) && SeenByLocalAlliance(p.unit)) {
    gGameBlit.brightenRed = 0;
    gGameBlit.brightenGreen = gRampGreen[kBrightenedRamp];
    gGameBlit.brightenBlue = gRampBlue[kBrightenedRamp];
    p.Draw(BlitRleTeamBrighten, BlitRleTeamBrightenMirrored);
  } else {
    p.Draw(BlitRleTeam, BlitRleTeamMirrored);
  }
}

// A cloaked unit the local alliance does not detect shows as haze and
// nothing more, whatever else marks it, so neither a marker, a bar nor a tint
// gives it away. True when that is all that was drawn.
// The editor shows a cloaked unit drawn unmirrored as translucent whoever
// sees it.
bool DrawHazeOnly(const Placed& p) {
  if (!UnitCloakMarked(p.unit) || SeenByLocalAlliance(p.unit)) return false;
  if (gRenderEditorMode && !p.frame.mirrored) return false;
  BlitSpriteHaze(p.frame.sprite, p.x, p.y);
  return true;
}

void DrawBody(const Placed& p) {
  const UnitRecord& u = UnitAt(p.unit);
  if (DrawHazeOnly(p)) return;
  // Overlays and the owner marker drawn before the body end up beneath it; those drawn after it
  // lie on top.
  if (u.life & kMagicOverlay) DrawUnitMagicOverlay(p.unit, p.x, p.y);
  if (u.status & STATUS_AVATAR_SLOT) DrawUnitEffectOverlay(p.unit, p.x, p.y);
  if (u.selection & SELECTION_SELECTED) DrawUnitOwnerMarker(p.unit, p.x, p.y);
  DrawBodyBlit(p);
  DrawUnitOverlaysAbove(p.unit, p.x, p.y);
}

void DrawGlowing(const Placed& p, bool redBlue) {
  const UnitRecord& u = UnitAt(p.unit);
  if (DrawHazeOnly(p)) return;
  if (u.selection & SELECTION_SELECTED) DrawUnitOwnerMarker(p.unit, p.x, p.y);
  // Wrapping the index makes the glow repeat as stateTimer advances. The blue ramp, for example,
  // climbs to its peak at entry 15 and falls to 0 at entry 31.
  const uint32_t k = u.stateTimer % COLOUR_RAMP_SIZE;
  // The unused channel is cleared explicitly, because gGameBlit still holds whatever the previous
  // brightened unit left there.
  gGameBlit.brightenRed = redBlue ? gRampRed[k] : 0;
  gGameBlit.brightenGreen = redBlue ? 0 : gRampGreen[k];
  gGameBlit.brightenBlue = gRampBlue[k];
  p.Draw(BlitRleTeamBrighten, BlitRleTeamBrightenMirrored);
  DrawUnitOverlaysAbove(p.unit, p.x, p.y);
}

void DrawDead(uint32_t unit, int32_t x, int32_t y) {
  const UnitRecord& u = UnitAt(unit);
  const int32_t s = static_cast<int32_t>(u.stateTimer);
  if (u.life & kDeathMagicMark) {
    const int32_t sprite = MagicStepSprite(kDeathMagic, s, 0, false);
    if (sprite >= 0) BlitSprite(gMagicTable[kDeathMagic].hitBlit, sprite, x, y);
    return;
  }
  const UnitFrame f = UnitActionFrame(u.type, ACTION_DEATH, ACTION_DEATH, ACTION_DEATH, s, u.direction);
  if (f.sprite < 0) return;
  const Placed p{unit, x, y, f};
  // Until the hold starts, the death animation is drawn like a living body, with its tints, cloak
  // handling and overlays.
  if (!(u.state & STATE_HOLD_RUNS)) {
    DrawBody(p);
    return;
  }
  // The corpse fades out over the hold; a hold of no length has faded.
  const int64_t total = static_cast<int32_t>(u.holdTicks);
  const int64_t left = total - static_cast<int32_t>(u.holdElapsed);
  // With a hold of 100 ticks and 25 elapsed, 75 * 31 / 100 gives alpha 23. The 64-bit arithmetic
  // keeps the product from overflowing, and the clamp below covers an elapsed count outside the
  // hold.
  const int64_t alpha = total <= 0 ? 0 : left * 31 / total;
  gGameBlit.alpha = static_cast<int32_t>(alpha < 0 ? 0 : alpha > 31 ? 31 : alpha);
  p.Draw(BlitRleTeamBlend, BlitRleTeamBlendMirrored);
  DrawUnitStatusIcons(unit, x, y);
  DrawUnitNameTag(unit, x, y);
}

}  // namespace

int32_t FogCellAt(int32_t x, int32_t y) {
  // Negative coordinates must be rejected before dividing: -5 / 32 truncates to 0 and would pass
  // for the first cell.
  if (x < 0 || y < 0 || x / 32 >= MAP_MAX_CELLS || y / 32 >= MAP_MAX_CELLS) return -1;
  return MapCellIndex(x / 32, y / 32);
}

bool UnitCloakMarked(uint32_t unit) {
  const UnitRecord& u = UnitAt(unit);
  return (u.status & STATUS_CLOAK) || (u.toggles & TOGGLE_CLOAKED);
}

void DrawUnits() {
  for (uint32_t unit = gMapHeaderBlock.unitLive, next = 0; unit != 0; unit = next) {
    const UnitRecord& u = UnitAt(unit);
    // Read before any continue, since the loop steps through next; a skip ahead of this line would
    // lose the rest of the list.
    next = u.next;
    if (u.life & kHidden) continue;
    if (u.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) continue;
    const bool building = IsBuildingKind(u);
    // Buildings bypass the view test, so they reach the fog test and the draw list wherever they
    // stand.
    if (!building && !ViewCullRectContains(u.x, u.y)) continue;
    if (!PassesFog(u)) continue;
    // An undetected cloaked building is dropped even on a visible cell, and its remembered image
    // goes too.
    if (building && (u.status & STATUS_CLOAK) && !SeenByLocalAlliance(unit)) {
      WipeNote(u);
      continue;
    }
    const UnitTypeRecord& t = gUnitTypes[u.type];
    const bool air = t.moveType == kAirClass;
    const uint32_t kind = air ? DRAW_KIND_AIR : DRAW_KIND_GROUND;
    // The low building type is tested first, so its layer applies whatever its move type.
    const uint32_t layer = u.type == kLowBuildingType ? DEPTH_LAYER_LOW_BUILDING : air ? DEPTH_LAYER_AIR : DEPTH_LAYER_GROUND;
    if (building) {
      // A building sorts by the centre of its box: a box y of -40 with height 60 puts the key 10
      // pixels above the unit's position.
      const UnitBox box = TypeBox(t);
      AddUnit(unit, kind, u.x + box.x + box.width / 2, u.y + box.y + box.height / 2, layer);
    } else {
      AddUnit(unit, kind, u.x, u.y, layer);
    }
  }
}

void DrawDyingUnits() {
  for (uint32_t unit = gMapHeaderBlock.unitDying, next = 0; unit != 0; unit = next) {
    const UnitRecord& u = UnitAt(unit);
    next = u.next;
    if (u.targetX == 1 || u.state == kEndedByKill) continue;
    if (u.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) continue;
    if (!ViewCullRectContains(u.x, u.y)) continue;
    if (!PassesFog(u)) continue;
    const bool air = gUnitTypes[u.type].moveType == kAirClass;
    // A unit still playing its death sorts with the ground units, even a flying one; once the hold
    // runs, flyers move to the air layer and others to the corpse layer.
    if (!(u.state & STATE_HOLD_RUNS)) AddUnit(unit, DRAW_KIND_GROUND, u.x, u.y, DEPTH_LAYER_GROUND);
    else if (air) AddUnit(unit, DRAW_KIND_AIR, u.x, u.y, DEPTH_LAYER_AIR);
    else AddUnit(unit, DRAW_KIND_CORPSE, u.x, u.y, DEPTH_LAYER_CORPSE);
  }
}

void DrawUnitRecord(const DrawRecord& record) {
  const uint32_t unit = record.object;
  if (!UnitOffsetValid(unit)) return;
  const UnitRecord& u = UnitAt(unit);
  if (u.type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return;
  // Set ahead of the branches so that buildings and corpses get it too. Owners past 255 become 255
  // instead of wrapping, as 300 would to 44.
  gGameBlit.teamSlot = static_cast<uint8_t>(u.owner < 256 ? u.owner : 255);
  // Buildings are split off before the death test, so a dead one also goes to DrawBuilding.
  if (u.type >= static_cast<uint32_t>(FIRST_BUILDING_TYPE)) {
    DrawBuilding(unit, record.x, record.y);
    return;
  }
  if (u.life & LIFE_DEAD) {
    DrawDead(unit, record.x, record.y);
    return;
  }
  const UnitFrame f = UnitBodyFrame(u);
  if (f.sprite < 0) return;
  const Placed p{unit, record.x, record.y, f};
  // The unit's state chooses the rule unless the bypass applies; every rule other than the two
  // glows ends in the ordinary body drawing.
  const UnitDrawRule rule = UnitBypassesStateRule(u) ? UnitDrawRule::kStanding : UnitDrawRuleOf(u.state);
  if (rule == UnitDrawRule::kGlowRedBlue || rule == UnitDrawRule::kGlowGreenBlue) {
    DrawGlowing(p, rule == UnitDrawRule::kGlowRedBlue);
  } else {
    DrawBody(p);
  }
}
