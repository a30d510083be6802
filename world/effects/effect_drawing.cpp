/*
 * Lists the active effects for drawing and draws them one at a time. DrawEffects walks the active
 * list, drops what lies outside the view, the map or the player's sight, and adds the rest to the
 * draw list under a key built from row, column and layer. DrawEffect draws a single effect,
 * through the weapon path or through a table of functions indexed by magic kind; the standard
 * pictures come from EffectPhaseSprite, which turns phase and frame into a sprite. The view origin
 * is shared state, and a quake moves it while being drawn.
 */
#include "world/effects/effect_drawing.h"

#include <algorithm>

#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display_state.h"
#include "world/effects/effect_pool.h"
#include "world/fog/fog_grids.h"
#include "world/fog/fog_of_war.h"
#include "world/fog/unit_visibility.h"
#include "world/random/game_random.h"
#include "world/services/draw_list.h"
#include "world/services/game_hooks.h"
#include "world/services/map_view.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

// When set, a quake leaves the view still, and effects on cells without sight are listed too as
// long as the fog option is off.
bool gEffectDrawEditor = false;

namespace {

constexpr uint32_t kSkyClass = 3;
constexpr int32_t kTrailShot = 32;
constexpr int32_t kBeam = 30;
constexpr uint32_t kCarrierKind = FIRST_MAGIC_EFFECT_KIND + 38;
constexpr uint32_t kLightningKind = FIRST_MAGIC_EFFECT_KIND + 44;
constexpr int32_t kQuakeReach = 150;
constexpr int32_t kRiseTypes[2] = {49, 90};  // the rising pictures of magic kinds 25 and 28

const UnitTypeRecord* TypeOf(uint32_t unit) {
  const uint32_t type = UnitAt(unit).type;
  return type < static_cast<uint32_t>(UNIT_TYPE_COUNT) ? &gUnitTypes[type] : nullptr;
}
uint32_t MoveClassOf(uint32_t unit) {
  const UnitTypeRecord* t = TypeOf(unit);
  return t != nullptr ? static_cast<uint32_t>(t->moveType) : 0;
}
int32_t SizeOf(uint32_t unit) {
  const UnitTypeRecord* t = TypeOf(unit);
  // The size picks one of three sprite groups, so it is kept within 0 to 2 before it is multiplied
  // into a sprite number.
  return t != nullptr ? std::clamp(t->size, 0, 2) : 0;
}
// The target's size group where it picks the sprite (a hit with sized hit
// sprites); elsewhere it counts for nothing and the target is not read.
int32_t HitSizeOf(const EffectRecord& e, const WeaponRecord& w) {
  const bool sized = (e.state & EFFECT_HIT_PHASE) && w.sizedHits != 0 && w.hitSpritesPerSize != 0;
  return sized ? SizeOf(e.target) : 0;
}
uint32_t LocalPlayer() { return gPlayerSlots.userPlayer; }

// Weapons and magic share one run of kind numbers, with magic starting at FIRST_MAGIC_EFFECT_KIND.
// Nothing is checked here: the kind must not exceed LAST_EFFECT_KIND, which EffectDrawFlags tests
// before it asks.
const WeaponRecord& RecordOf(uint32_t kind) {
  return kind < FIRST_MAGIC_EFFECT_KIND ? gWeaponTable[kind] : gMagicTable[kind - FIRST_MAGIC_EFFECT_KIND];
}

uint32_t SourceLayer(const EffectRecord& e) {
  if (e.kind == kCarrierKind || e.kind == kLightningKind) return EFFECT_LAYER_HIGH;
  return MoveClassOf(e.source) == kSkyClass ? EFFECT_LAYER_SKY_SOURCE : EFFECT_LAYER_LOW;
}
uint32_t TargetLayer(const EffectRecord& e) {
  return MoveClassOf(e.target) == kSkyClass ? EFFECT_LAYER_HIGH : EFFECT_LAYER_TARGET;
}

// The entry at `index` of one of the record's orders, when the index lies
// inside the order. The entry is read straight from the packed record (a
// reference to an order would copy the whole of it).
enum class Order { kStart, kMove, kHit };
bool OrderEntry(const WeaponRecord& w, Order order, int32_t index, int32_t& entry) {
  if (index < 0 || index >= WEAPON_ORDER_SIZE) return false;
  switch (order) {
    case Order::kStart: entry = w.startOrder[index]; break;
    case Order::kMove: entry = w.moveOrder[index]; break;
    case Order::kHit: entry = w.hitOrder[index]; break;
  }
  return true;
}

void Blit(const EffectSprite& s, MapPoint at) { BlitSprite(s.blit, s.sprite, at.x, at.y); }

// The standard picture of the effect's phase; `hitAllowed` false keeps the
// hit sprite back.
void DrawPhases(const EffectRecord& e, const WeaponRecord& w, int32_t first, int32_t sizeGroup, MapPoint at,
                bool hitAllowed = true) {
  if (first < 0) return;
  if ((e.state & EFFECT_HIT_PHASE) && !hitAllowed) return;
  EffectSprite s;
  if (EffectPhaseSprite(e, w, first, sizeGroup, s)) Blit(s, at);
}

MapPoint ScreenOf(int32_t x, int32_t y) { return {x - gViewX, y - gViewY}; }

// ---- magic kinds -----------------------------------------------------------

using MagicDraw = void (*)(uint32_t effect, int32_t magicKind, MapPoint at);

// A hit on a target that is out of the world shows no picture; the start and flight phases do not
// look at the target.
void MagicStandard(uint32_t effect, int32_t magicKind, MapPoint at) {
  const EffectRecord& e = EffectAt(effect);
  const WeaponRecord& m = gMagicTable[magicKind];
  const bool outOfWorld = (e.state & EFFECT_HIT_PHASE) && (UnitAt(e.target).life & LIFE_OUT_OF_WORLD) != 0;
  DrawPhases(e, m, gMagicFirstSprite[magicKind], HitSizeOf(e, m), at, !outOfWorld);
}

void MagicNothing(uint32_t, int32_t, MapPoint) {}

void MagicMeteor(uint32_t effect, int32_t magicKind, MapPoint at) {
  const EffectRecord& e = EffectAt(effect);
  if (!(e.state & EFFECT_HIT_PHASE)) return MagicStandard(effect, magicKind, at);
  if (e.errorX != 0) return;
  // The size group comes from the screen position instead of the target: at (101, 64) it is 1 + 0
  // = 1, at (101, 65) it is 2. It stays within 0 to 2 like a real size and counts only where
  // sizedHits is nonzero.
  DrawPhases(e, gMagicTable[magicKind], gMagicFirstSprite[magicKind], (at.x & 1) + (at.y & 1), at);
}

// The shake is part of drawing, so every draw in the hit phase can move the view again. Only
// quakes near the view do so: on a screen 640 pixels wide, up to 320 + 150 = 470 pixels from its
// centre. The point passed in was fixed before the shake, so the quake's own picture does not
// follow it.
void MagicQuake(uint32_t effect, int32_t magicKind, MapPoint at) {
  const EffectRecord& e = EffectAt(effect);
  if ((e.state & EFFECT_HIT_PHASE) && !gEffectDrawEditor) {
    const int32_t halfW = gDisplayState.width / 2, halfH = gDisplayState.height / 2;
    const int32_t dx = e.x - (gViewX + halfW), dy = e.y - (gViewY + halfH);
    if (std::abs(dx) <= halfW + kQuakeReach && std::abs(dy) <= halfH + kQuakeReach) {
      const int32_t limitX = gMapProperties.width * 32 - gDisplayState.width;
      const int32_t limitY = gMapProperties.height * 32 - gDisplayState.height;
      const int32_t sx = static_cast<int32_t>(LocalRandom(32)) - 16;
      const int32_t sy = static_cast<int32_t>(LocalRandom(32)) - 16;
      // The upper bound is applied first and 0 last, so a map smaller than the screen, whose limit
      // is negative, ends at 0. A map 64 cells wide on a 640 pixel screen gives 2048 - 640 = 1408
      // and a largest view x of 1407.
      gViewX = std::max(0, std::min(gViewX + sx, limitX - 1));
      gViewY = std::max(0, std::min(gViewY + sy, limitY - 1));
    }
  }
  MagicStandard(effect, magicKind, at);
}

// The rising unit: frame `frame` of the type's death order, read backwards
// by the effect's countdown, in the target owner's colours.
void MagicRise(uint32_t effect, int32_t magicKind, MapPoint at) {
  const EffectRecord& e = EffectAt(effect);
  if (!(e.state & EFFECT_HIT_PHASE)) return MagicStandard(effect, magicKind, at);
  if (gWorldGameHooks.blitRleTeam == nullptr || e.frame < 0 || e.frame >= 64) return;
  const int32_t type = kRiseTypes[magicKind == 25 ? 0 : 1];
  const UnitTypeRecord& t = gUnitTypes[type];
  const int32_t first = gWorldGameHooks.unitSpriteGroupFirst != nullptr ? gWorldGameHooks.unitSpriteGroupFirst(type)
                                                                        : gUnitFirstSprite[type][0];
  if (first < 0) return;
  const int32_t sprite = first + t.aniSequence[UNIT_DEATH_ACTION][e.frame] + t.directionStart[UNIT_DEATH_ACTION][0];
  gWorldGameHooks.blitRleTeam(sprite, at.x, at.y, UnitAt(e.target).owner);
}

bool CasterShown(const EffectRecord& e) {
  return !(UnitAt(e.source).life & LIFE_OUT_OF_WORLD) && UnitVisibleTo(e.source, LocalPlayer());
}

void MagicWithCaster(uint32_t effect, int32_t magicKind, MapPoint at) {
  if (CasterShown(EffectAt(effect))) MagicStandard(effect, magicKind, at);
}

void MagicSequence(uint32_t effect, int32_t magicKind, MapPoint at) {
  const EffectRecord& e = EffectAt(effect);
  // Before the hit the effect is hidden unless its source's owner shares vision with the local
  // player or the cell carries that player's detection bit. A negative coordinate becomes a huge
  // unsigned cell number and fails the 256 test.
  if (!(e.state & EFFECT_HIT_PHASE)) {
    const uint32_t cx = static_cast<uint32_t>(e.x) / 32, cy = static_cast<uint32_t>(e.y) / 32;
    const bool cellSeen = cx < 256 && cy < 256 && LocalPlayer() < 9 &&
                          (gFogGrid1[cy * MAP_MAX_CELLS + cx] >> (FOG_DETECTION_SHIFT + LocalPlayer()) & 1);
    if (!SharesVisionWithLocal(UnitAt(e.source).owner) && !cellSeen) return;
  }
  MagicStandard(effect, magicKind, at);
}

void MagicCarrier(uint32_t effect, int32_t magicKind, MapPoint at) {
  const EffectRecord& e = EffectAt(effect);
  if (e.state & (EFFECT_HIT_PHASE | EFFECT_START_PHASE)) return MagicStandard(effect, magicKind, at);
  const MagicRecord& m = gMagicTable[magicKind];
  const int32_t first = gMagicFirstSprite[magicKind];
  int32_t entry = 0;
  // Flight is looked up by frame here instead of through EffectPhaseSprite, because a fading
  // carrier needs the blending hook in place of the record's own blit. Without that hook a fading
  // carrier is not drawn.
  if (first < 0 || e.frame >= m.moveFrames || !OrderEntry(m, Order::kMove, e.frame, entry)) return;
  if (e.state & EFFECT_FADING) {
    if (gWorldGameHooks.blitRleBlend != nullptr) gWorldGameHooks.blitRleBlend(first + entry, at.x, at.y, e.value);
  } else {
    BlitSprite(m.moveBlit, first + entry, at.x, at.y);
  }
}

void MagicSelfOnly(uint32_t effect, int32_t magicKind, MapPoint at) {
  const EffectRecord& e = EffectAt(effect);
  if (e.target == e.source) MagicStandard(effect, magicKind, at);
}

void MagicLightning(uint32_t effect, int32_t, MapPoint at) {
  const EffectRecord& e = EffectAt(effect);
  // The error fields hold the bolt's other end in map pixels, so the view origin has to come off
  // them first. Walk takes new random numbers on every call, so the bolt changes shape each time
  // it is drawn.
  const MapPoint end = ScreenOf(e.errorX, e.errorY);
  if (e.state == 0) DrawBoltThick(at, end, gEffectBoltColoursA);
  else DrawBoltThin(at, end, gEffectBoltColoursA);
}

void MagicLevelUp(uint32_t effect, int32_t magicKind, MapPoint at) {
  if (UnitVisibleTo(EffectAt(effect).source, LocalPlayer())) MagicStandard(effect, magicKind, at);
}

// Indexed by magic kind, so the order of the entries matters. An entry left off at the end would
// be a null pointer, and DrawMagicEffect checks the index but not the pointer.
constexpr MagicDraw kMagicDraw[MAGIC_COUNT] = {
    MagicStandard, MagicStandard, MagicStandard, MagicStandard, MagicStandard,    // 0-4
    MagicStandard, MagicStandard, MagicStandard, MagicStandard, MagicMeteor,      // 5-9
    MagicStandard, MagicStandard, MagicStandard, MagicStandard, MagicQuake,       // 10-14
    MagicStandard, MagicStandard, MagicStandard, MagicStandard, MagicStandard,    // 15-19
    MagicStandard, MagicStandard, MagicStandard, MagicStandard, MagicStandard,    // 20-24
    MagicRise,     MagicStandard, MagicStandard, MagicRise,     MagicStandard,    // 25-29
    MagicNothing,  MagicNothing,  MagicWithCaster, MagicWithCaster, MagicWithCaster,  // 30-34
    MagicWithCaster, MagicWithCaster, MagicSequence, MagicCarrier, MagicStandard,  // 35-39
    MagicStandard, MagicStandard, MagicSelfOnly, MagicStandard, MagicLightning,   // 40-44
    MagicLevelUp,                                                                 // 45
};

}  // namespace

// The hit bit is tested before the start bit, and flight is what remains when neither is set.
// False means there is no picture, because the frame or facing is out of range or the index falls
// outside the order; out is then left untouched.
bool EffectPhaseSprite(const EffectRecord& e, const WeaponRecord& w, int32_t firstSprite, int32_t sizeGroup,
                       EffectSprite& out) {
  int32_t entry = 0;
  if (e.state & EFFECT_HIT_PHASE) {
    if (e.frame >= w.hitFrames || !OrderEntry(w, Order::kHit, e.frame, entry)) return false;
    // With first sprite 100, entry 3, 10 sprites per size, sizedHits 1 and size group 2 this gives
    // 100 + 3 + 20 = 123; sizedHits 0 cancels the size part.
    out = {firstSprite + entry + w.hitSpritesPerSize * w.sizedHits * sizeGroup, w.hitBlit};
    return true;
  }
  if (e.state & EFFECT_START_PHASE) {
    if (e.frame >= w.startFrames || !OrderEntry(w, Order::kStart, e.frame, entry)) return false;
    out = {firstSprite + entry, w.startBlit};
    return true;
  }
  if (w.arrowSprites == 1 && w.moveFrames != 0) {
    // Eight direction groups of moveFrames / 8 sprites; a facing outside 1-8
    // reads past the groups and shows nothing.
    if (e.facing < 1 || e.facing > 8) return false;
    // With 40 move frames each direction has 5, so facing 3 at frame 2 reads index 5 * 2 + 2 = 12.
    if (!OrderEntry(w, Order::kMove, (w.moveFrames / 8) * (e.facing - 1) + e.frame, entry)) return false;
  } else if (e.frame >= w.moveFrames || !OrderEntry(w, Order::kMove, e.frame, entry)) {
    return false;
  }
  out = {firstSprite + entry, w.moveBlit};
  return true;
}

uint32_t EffectDrawFlags(uint32_t effect) {
  const EffectRecord& e = EffectAt(effect);
  // The start test wants the whole state to equal the phase bit, unlike the bit test for the hit,
  // so a start with another flag set is not layered as a start.
  const bool hit = (e.state & EFFECT_HIT_PHASE) != 0, start = e.state == EFFECT_START_PHASE;
  if (e.kind == kTrailShot || e.kind > LAST_EFFECT_KIND) return EFFECT_LAYER_LOW;
  if (e.kind >= FIRST_MAGIC_EFFECT_KIND) {
    switch (e.kind - FIRST_MAGIC_EFFECT_KIND) {
      case 3: case 5: case 22: case 26: return start ? SourceLayer(e) : EFFECT_LAYER_GROUND;
      case 37: return hit ? EFFECT_LAYER_LOW : EFFECT_LAYER_GROUND;
      default: break;
    }
  }
  switch (RecordOf(e.kind).orderTarget) {
    case 0: return SourceLayer(e);
    case 1: return EFFECT_LAYER_HIGH;
    case 2:
      if (e.target == 0) return EFFECT_LAYER_HIGH;
      [[fallthrough]];
    case 3: return hit ? TargetLayer(e) : start ? SourceLayer(e) : EFFECT_LAYER_HIGH;
    default: return EFFECT_LAYER_LOW;
  }
}

void DrawEffects() {
  const uint32_t width = static_cast<uint32_t>(std::max(gMapProperties.width, 0));
  const uint32_t height = static_cast<uint32_t>(std::max(gMapProperties.height, 0));
  const uint32_t fogOption = FogOption();
  for (uint32_t effect = EffectActiveHead(); effect != 0; effect = EffectAt(effect).next) {
    const EffectRecord& e = EffectAt(effect);
    if (!ViewCullRectContains(e.x, e.y)) continue;
    if (e.x < 0 || e.y < 0) continue;
    const uint32_t cx = static_cast<uint32_t>(e.x) / 32, cy = static_cast<uint32_t>(e.y) / 32;
    if (cx >= width || cy >= height || cx >= MAP_MAX_CELLS || cy >= MAP_MAX_CELLS) continue;
    const uint32_t fog = gFogGrid1[cy * MAP_MAX_CELLS + cx];
    const bool seen = (fog & FOG_EXPLORED) && (!fogOption || (fog & FOG_VISIBLE));
    if (!seen && (!gEffectDrawEditor || fogOption)) continue;
    // Row first, then column: with at most 256 cells of 32 pixels x stays below 8192 and cannot
    // run into the next row. At x 320, y 99 the key is 100 * 8192 + 320 = 819520 plus the layer.
    const uint32_t key = static_cast<uint32_t>(e.y + 1) * 8192u + static_cast<uint32_t>(e.x) + EffectDrawFlags(effect);
    DrawListAdd(DRAW_KIND_EFFECT, effect, key, 0, e.x - gViewX, e.y + 1 - gViewY, 0);
  }
}

void DrawEffect(uint32_t effect, int32_t x, int32_t y) {
  const uint32_t kind = EffectAt(effect).kind;
  if (kind < FIRST_MAGIC_EFFECT_KIND) DrawWeaponEffect(effect, {x, y});
  else if (kind <= LAST_EFFECT_KIND) DrawMagicEffect(effect, static_cast<int32_t>(kind - FIRST_MAGIC_EFFECT_KIND), {x, y});
}

void DrawWeaponEffect(uint32_t effect, MapPoint at) {
  const EffectRecord& e = EffectAt(effect);
  const WeaponRecord& w = gWeaponTable[e.kind];
  const int32_t first = gWeaponFirstSprite[e.kind];
  // A beam's hit is a bolt from the effect to the point in its error fields, with the hit picture
  // drawn afterwards so that it covers the far end. Both ends come from map positions, so the
  // point passed in is not used.
  if ((e.state & EFFECT_HIT_PHASE) && e.kind == kBeam) {
    const MapPoint end = ScreenOf(e.errorX, e.errorY);
    DrawBoltThick(ScreenOf(e.x, e.y), end, gEffectBoltColoursB);
    DrawPhases(e, w, first, HitSizeOf(e, w), end);
    return;
  }
  DrawPhases(e, w, first, HitSizeOf(e, w), at);
}

void DrawMagicEffect(uint32_t effect, int32_t magicKind, MapPoint at) {
  if (magicKind < 0 || magicKind >= MAGIC_COUNT) return;
  kMagicDraw[magicKind](effect, magicKind, at);
}
