/*
 * Draws a building as rubble, a construction stage or a completed frame with animation, and keeps
 * a record of its look in the fog grids. DrawBuilding handles the live unit: DrawCompleted and
 * DrawConstruction write frame, alpha and construction bits to grid 2, and DrawDamageFires writes
 * the fire level to grid 1. DrawRememberedBuilding decodes the same bit fields from a draw record,
 * so writers and reader must change together. Sprite lookups return -1 for nothing to draw. The
 * blitters take alpha, team slot and brightening from the shared gGameBlit, which must be set
 * before the call.
 */
#include "game/render/building_draw.h"

#include <algorithm>

#include "game/render/game_blitters.h"
#include "game/render/magic_frames.h"
#include "game/render/unit_draw.h"
#include "game/render/unit_frames.h"
#include "game/render/unit_overlays.h"
#include "w95_lib/sprites/system_sprite_groups.h"
#include "w95_lib/blit/blit_table.h"
#include "world/fog/fog_grids.h"
#include "world/orders/state_tables.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

// Types with this fireDrawMode are blended by their hit points instead of drawn solid.
constexpr int32_t kFadingType = 1;
constexpr int32_t kBuildingCloakAlpha = 15;
constexpr int32_t kOpaque = 31;
constexpr int32_t kConstructionMagic = 39;
// Building actions.
constexpr int32_t kStages = 0, kLooping = 1, kAttack = 2, kFireTypes = 3, kFireX = 4, kFireY = 5,
                  kExplosionTypes = 7, kExplosionX = 8, kExplosionY = 9, kRubble = 10, kProduction = 11;
// Sprite groups.
constexpr int32_t kFireTypeCount = 9, kFireFrames = 63, kFireLevelFrames = 21;
constexpr int32_t kExplosionTypeCount = 5, kExplosionFrames = 19;
constexpr int32_t kRubbleTypeCount = 22, kRubbleStages = 3;
// Note fields.
constexpr uint32_t kNoteFrame = 0xFu << NOTE_FRAME_SHIFT;
constexpr uint32_t kNoteAlpha = 0x1Fu << NOTE_ALPHA_SHIFT;
// Six bits hold 0-63, just enough for the 63 fire frames stored as base + 1 with 0 left for no
// fire.
constexpr uint32_t kNoteFire = 0x3Fu << NOTE_FIRE_SHIFT;

const UnitTypeRecord& TypeOf(const UnitRecord& u) { return gUnitTypes[u.type]; }

// Null when the unit's position has no fog cell; WriteNote then skips the note while the drawing
// goes on.
uint32_t* NoteOf(const UnitRecord& u) {
  const int32_t cell = FogCellAt(u.cellX, u.cellY);
  return cell < 0 ? nullptr : &gFogGrid2[cell];
}

// Writes the frame, alpha and construction fields of the note; `clear` names
// the bits emptied first.
void WriteNote(const UnitRecord& u, uint32_t clear, int32_t frame, uint32_t more) {
  // The new bits are combined by OR, so whatever `more` may carry must also be in `clear` or be
  // set on each write, or old bits would mix in.
  if (uint32_t* note = NoteOf(u)) {
    *note = (*note & ~clear) | (static_cast<uint32_t>(frame) & 0xF) << NOTE_FRAME_SHIFT | more;
  }
}

uint32_t AlphaBits(int32_t alpha) { return static_cast<uint32_t>(alpha & 0x1F) << NOTE_ALPHA_SHIFT; }

// The sprite of `action`'s frame `frame`, or -1 outside its sprites.
int32_t ActionSprite(uint32_t type, int32_t action, int64_t frame) {
  // The frame arrives as 64 bits so that a large computed stage fails the range check instead of
  // being cut down to a valid one.
  const int32_t first = gUnitFirstSprite[type][action];
  if (first < 0 || frame < 0 || frame >= gUnitTypes[type].frameCount[action]) return -1;
  return first + static_cast<int32_t>(frame);
}

bool Tinted(const UnitRecord& u) { return (u.flashTimer & TINT_ON) != 0; }

void DrawTinted(const UnitRecord& u, int32_t sprite, int32_t x, int32_t y) {
  if (u.flashTimer & TINT_RED) BlitRleTintRed(sprite, x, y);
  else BlitRleTintBlue(sprite, x, y);
}

// The blending team blitter at `alpha`, the plain one when opaque.
void DrawFaded(int32_t sprite, int32_t x, int32_t y, int32_t alpha) {
  // Only the blended path sets gGameBlit.alpha; the opaque one leaves the shared value as it was.
  if (alpha >= kOpaque) {
    BlitRleTeam(sprite, x, y);
    return;
  }
  gGameBlit.alpha = alpha;
  BlitRleTeamBlend(sprite, x, y);
}

// The completed frame (last of action 0), noted in the memory grid.
void DrawCompleted(const UnitRecord& u, int32_t x, int32_t y) {
  const UnitTypeRecord& t = TypeOf(u);
  const int32_t n = t.frameCount[kStages] - 1;
  const int32_t sprite = ActionSprite(u.type, kStages, n);
  if (sprite < 0) return;
  // Includes the construction bit, so the first completed drawing removes the mark left by the
  // building stages.
  const uint32_t clear = kNoteFrame | kNoteAlpha | NOTE_UNDER_CONSTRUCTION;
  // The order sets the precedence: a tint hides the cloak, and the cloak hides the damage fade.
  if (Tinted(u)) {
    WriteNote(u, clear, n, 0);
    DrawTinted(u, sprite, x, y);
  } else if (u.status & STATUS_CLOAK) {
    WriteNote(u, clear, n, 0);
    gGameBlit.alpha = kBuildingCloakAlpha;
    BlitRleTeamBlend(sprite, x, y);
  } else if (t.fireDrawMode == kFadingType) {
    // The same alpha goes to the note and to the blitter, so the remembered picture matches this
    // one. At 50 of 100 hit points it is 15 + 6 = 21.
    const int32_t alpha = BuildingFadeAlpha(u.hp, u.maxHp);
    WriteNote(u, clear, n, AlphaBits(alpha));
    DrawFaded(sprite, x, y, alpha);
  } else {
    WriteNote(u, clear, n, 0);
    BlitRleTeam(sprite, x, y);
  }
}

void DrawAnimation(const UnitRecord& u, int32_t action, int32_t step, uint8_t blitMode, int32_t x, int32_t y) {
  const UnitTypeRecord& t = TypeOf(u);
  // The step indexes aniSequence, whose entry is the frame to show, so it must be in range before
  // the lookup.
  if (t.frameCount[action] == 0 || step < 0 || step >= UNIT_STEP_COUNT) return;
  const int32_t sprite = ActionSprite(u.type, action, t.aniSequence[action][step]);
  if (sprite < 0) return;
  if (Tinted(u)) DrawTinted(u, sprite, x, y);
  else if (t.fireDrawMode == kFadingType) DrawFaded(sprite, x, y, BuildingFadeAlpha(u.hp, u.maxHp));
  else if (blitMode != 0) BlitSprite(blitMode, sprite, x, y);
  else BlitRleTeam(sprite, x, y);
}

// A type with a single stage and a build time fades in with its hit points; other types step
// through their stages by progress.
void DrawConstruction(const UnitRecord& u, int32_t x, int32_t y) {
  const UnitTypeRecord& t = TypeOf(u);
  const int32_t n = t.frameCount[kStages] - 1;
  if (n < 0) return;
  // One mask over the fire, frame and alpha fields. Bit 31 is left out because both notes written
  // here set it.
  const uint32_t clear = 0x7FFFu << NOTE_FIRE_SHIFT;  // bits 12-26
  if (n == 0 && t.buildTime != 0) {
    const int32_t sprite = ActionSprite(u.type, kStages, 0);
    if (Tinted(u)) {
      DrawTinted(u, sprite, x, y);
      return;
    }
    // Unlike BuildingFadeAlpha this has no lower limit, so a building starts invisible: 100 of 400
    // hit points give 7, and 0 give 0.
    const int32_t alpha = u.maxHp == 0 ? kOpaque : std::clamp<int64_t>(int64_t{31} * u.hp / u.maxHp, 0, kOpaque);
    WriteNote(u, clear, 0, NOTE_UNDER_CONSTRUCTION | AlphaBits(alpha));
    DrawFaded(sprite, x, y, alpha);
    return;
  }
  // With 4 frames, n is 3; progress 250 of 600 gives 750 / 600 = 1, and the last frame appears
  // only when progress reaches the build time. A build time of 0 goes straight to the last frame
  // and avoids the division.
  const int64_t frame = t.buildTime == 0 ? n : int64_t{n} * u.progress / t.buildTime;
  const int32_t sprite = ActionSprite(u.type, kStages, frame);
  if (sprite < 0) return;
  WriteNote(u, clear, static_cast<int32_t>(frame), NOTE_UNDER_CONSTRUCTION);
  if (Tinted(u)) DrawTinted(u, sprite, x, y);
  else BlitRleTeam(sprite, x, y);
}

// Fires of the type at fire frame `base` (0-62).
void DrawFires(const UnitTypeRecord& t, int32_t base, int32_t x, int32_t y) {
  if (gSystemSpriteBases.fires < 0 || base < 0 || base >= kFireFrames) return;
  const int32_t count = std::min(t.aniLength[kFireTypes], UNIT_STEP_COUNT);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t kind = t.aniSequence[kFireTypes][i];
    if (kind < 0 || kind >= kFireTypeCount) continue;
    // Each fire type owns 63 consecutive sprites, so type 2 at base 25 is sprite 151 of the group.
    // The type and its two offsets share the index i across three parallel sequences.
    BlitSprite(t.fireBlend, gSystemSpriteBases.fires + kFireFrames * kind + base, x + t.aniSequence[kFireX][i],
               y + t.aniSequence[kFireY][i]);
  }
}

void DrawDamageFires(const UnitRecord& u, int32_t x, int32_t y) {
  const UnitTypeRecord& t = TypeOf(u);
  const int32_t m = u.maxHp;
  if (t.aniLength[kFireTypes] == 0 || m == 0 || u.hp >= m - m / 4) return;
  // For a maximum of 100, fires start below 75, the second level below 50 and the third below 25,
  // adding 0, 21 or 42 to the frame in bag[3]. At 40 hit points and frame 5 the base is 26.
  const int32_t level = u.hp < m - 3 * (m / 4) ? 2 * kFireLevelFrames : u.hp < m - 2 * (m / 4) ? kFireLevelFrames : 0;
  const int32_t base = u.bag[3] + level;
  if (base < 0 || base >= kFireFrames) return;
  const int32_t cell = FogCellAt(u.cellX, u.cellY);
  // Stored one higher, so base 26 is noted as 27 and DrawRememberedBuilding subtracts the one
  // again.
  if (cell >= 0) gFogGrid1[cell] = (gFogGrid1[cell] & ~kNoteFire) | static_cast<uint32_t>(base + 1) << NOTE_FIRE_SHIFT;
  DrawFires(t, base, x, y);
}

int32_t RubbleSprite(const UnitTypeRecord& t, int64_t stage) {
  // For this action aniLength is not a length but the rubble type, counted from 1. Type 4 at stage
  // 2 is sprite 3 * 3 + 2 = 11 of the group.
  const int32_t type = t.aniLength[kRubble];
  if (gSystemSpriteBases.rubble < 0 || type < 1 || type > kRubbleTypeCount) return -1;
  return gSystemSpriteBases.rubble + kRubbleStages * (type - 1) + static_cast<int32_t>(std::clamp<int64_t>(stage, 0, 2));
}

void DrawDestroyed(const UnitRecord& u, int32_t x, int32_t y) {
  const UnitTypeRecord& t = TypeOf(u);
  if (u.state & STATE_HOLD_RUNS) {
    // The rubble fades through its stages over the hold; a hold of no length
    // has reached the last stage.
    const int64_t total = static_cast<int32_t>(u.holdTicks);
    // For a hold of 90 ticks, stage 1 starts at 30 and stage 2 at 60; at 90 the quotient is 3,
    // which RubbleSprite clamps to 2.
    const int64_t stage = total <= 0 ? kRubbleStages - 1 : kRubbleStages * int64_t{static_cast<int32_t>(u.holdElapsed)} / total;
    const int32_t sprite = RubbleSprite(t, stage);
    if (sprite >= 0) BlitSpriteRleShadow(sprite, x, y);
    return;
  }
  // Before the hold runs, the first rubble stage lies under the explosions, which show frames 0-18
  // by stateTimer; later steps show rubble alone.
  if (const int32_t sprite = RubbleSprite(t, 0); sprite >= 0) BlitSpriteRleShadow(sprite, x, y);
  const int32_t step = static_cast<int32_t>(u.stateTimer);
  if (gSystemSpriteBases.explosions < 0 || step < 0 || step >= kExplosionFrames) return;
  const int32_t count = std::min(t.aniLength[kExplosionTypes], UNIT_STEP_COUNT);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t kind = t.aniSequence[kExplosionTypes][i];
    if (kind < 0 || kind >= kExplosionTypeCount) continue;
    BlitSprite(t.explosionBlend, gSystemSpriteBases.explosions + kExplosionFrames * kind + step,
               x + t.aniSequence[kExplosionX][i], y + t.aniSequence[kExplosionY][i]);
  }
}

}  // namespace

int32_t BuildingFadeAlpha(int32_t hp, int32_t maxHp) {
  if (maxHp == 0) return kOpaque;
  // The product is 64-bit so large hit points cannot overflow. At 10 of 100 the sum 3 + 6 = 9 is
  // raised to 10; at 90 of 100 the sum 27 + 6 = 33 is lowered to 31.
  const int64_t r = std::clamp<int64_t>(int64_t{31} * hp / maxHp, 0, 31);
  return static_cast<int32_t>(std::clamp<int64_t>(r + 6, 10, kOpaque));
}

void DrawBuilding(uint32_t unit, int32_t x, int32_t y) {
  const UnitRecord& u = UnitAt(unit);
  const UnitTypeRecord& t = TypeOf(u);
  // Death is tested first, so a destroyed building gets no marker, overlays or damage fires
  // whatever its other fields hold.
  if (u.life & LIFE_DEAD) {
    DrawDestroyed(u, x, y);
    return;
  }
  // Drawn before the building so that the picture covers the marker where they overlap.
  if (u.selection & SELECTION_SELECTED) DrawUnitOwnerMarker(unit, x, y);
  if (u.bag[0] == 1) {
    DrawConstruction(u, x, y);
    DrawUnitOverlaysAbove(unit, x, y);
    return;
  }
  // Shows the last stage brightened by the ramp entries at workX, and returns without a note,
  // fires or overlays.
  if (u.stateParam == 1) {
    const int32_t sprite = ActionSprite(u.type, kStages, t.frameCount[kStages] - 1);
    if (sprite < 0) return;
    gGameBlit.brightenRed = RampEntry(gRampRed, u.workX);
    gGameBlit.brightenGreen = RampEntry(gRampGreen, u.workX);
    gGameBlit.brightenBlue = RampEntry(gRampBlue, u.workX);
    BlitRleTeamBrighten(sprite, x, y);
    return;
  }
  // Fighting wins over working. The completeFlags bits 1, 2 and 4 say whether the completed frame
  // goes under the idle, attack or production animation; on this path only DrawCompleted writes
  // the frame note. Production takes its step from workY, the other two from stateTimer.
  const uint32_t flags = StateFlagsOf(u.state);
  const int32_t step = static_cast<int32_t>(u.stateTimer);
  if (flags & STATE_FLAG_FIGHTING) {
    if (t.completeFlags & 2) DrawCompleted(u, x, y);
    DrawAnimation(u, kAttack, step, t.completeBlend[1], x, y);
  } else if (flags & STATE_FLAG_WORKING) {
    if (t.completeFlags & 4) DrawCompleted(u, x, y);
    DrawAnimation(u, kProduction, u.workY, t.completeBlend[2], x, y);
  } else {
    if (t.completeFlags & 1) DrawCompleted(u, x, y);
    DrawAnimation(u, kLooping, step, t.completeBlend[0], x, y);
  }
  // Fires come after the body, and the overlays after the fires, so each stays visible on top.
  DrawDamageFires(u, x, y);
  DrawUnitOverlaysAbove(unit, x, y);
}

void DrawRememberedBuilding(const DrawRecord& record) {
  const uint32_t w = record.flags;
  const uint32_t type = w & 0xFF;
  // The low byte can reach 255, so it is checked before it indexes the type tables.
  if (type < static_cast<uint32_t>(FIRST_BUILDING_TYPE) || type >= static_cast<uint32_t>(UNIT_TYPE_COUNT)) return;
  const UnitTypeRecord& t = gUnitTypes[type];
  const int32_t first = gUnitFirstSprite[type][kStages];
  // Drops a record whose sprite is not one of this type's stages.
  if (first < 0 || record.sprite < first || record.sprite - first >= t.frameCount[kStages]) return;
  gGameBlit.teamSlot = static_cast<uint8_t>(w >> 8 & 0xF);
  const int32_t alpha = static_cast<int32_t>(w >> NOTE_ALPHA_SHIFT & 0x1F);
  const bool fading = t.fireDrawMode == kFadingType;
  if (fading) DrawFaded(record.sprite, record.x, record.y, alpha);
  else BlitRleTeam(record.sprite, record.x, record.y);
  // A building remembered under construction shows no fires; only a fading type gets the magic
  // sprite, centred on its box.
  if (w & NOTE_UNDER_CONSTRUCTION) {
    if (!fading) return;
    const UnitBox box = TypeBox(t);
    // The noted alpha picks one of eight steps, so alpha 21 shows step 5.
    const int32_t sprite = MagicStepSprite(kConstructionMagic, 0, t.size, false, alpha % 8);
    if (sprite >= 0) {
      BlitSprite(gMagicTable[kConstructionMagic].hitBlit, sprite, record.x + box.x + box.width / 2,
                 record.y + box.y + box.height / 2);
    }
    return;
  }
  const uint32_t fire = w >> NOTE_FIRE_SHIFT & 0x3F;
  if (fire != 0) DrawFires(t, static_cast<int32_t>(fire) - 1, record.x, record.y);
}

void DrawBuildingPreview(int32_t type, int32_t x, int32_t y) {
  if (type < 0 || type >= UNIT_TYPE_COUNT) return;
  const UnitTypeRecord& t = gUnitTypes[type];
  int32_t sprite = ActionSprite(static_cast<uint32_t>(type), kStages, t.frameCount[kStages] - 1);
  // A type without stages gave frame -1 and so no sprite above; its first looping frame stands in.
  if (t.frameCount[kStages] == 0) sprite = ActionSprite(static_cast<uint32_t>(type), kLooping, 0);
  if (sprite < 0) return;
  const uint32_t local = LocalPlayer();
  // The slot is a single byte, so a larger player number becomes 255 instead of wrapping onto
  // another player's colours.
  gGameBlit.teamSlot = static_cast<uint8_t>(local < 256 ? local : 255);
  BlitRleTeam(sprite, x, y);
}
