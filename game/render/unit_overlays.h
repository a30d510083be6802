// What the unit and building drawers put around a body: the two animated
// magic overlays under it, the selection marker in the colour of the owner's
// relation to the local player, and above it the control-group number, the
// hold mark, the health and mana bars and the custom name. Also the status
// colours and the three colour ramps of the glowing and brightened drawings,
// chosen for the display's pixel layout.
//
// Every overlay takes the unit (its pool offset) and the drawer's screen
// position of the unit.
#pragma once

#include <cstdint>

#include "game/render/local_player.h"
#include "world/records/unit_type_record.h"

// A type's box relative to the unit position (selection and overlays).
struct UnitBox {
  int32_t x, y, width, height;
};
inline UnitBox TypeBox(const UnitTypeRecord& t) {
  return {t.selectRect[0], t.selectRect[1], t.selectRect[2], t.selectRect[3]};
}

struct StatusColours {
  uint16_t barFrame = 0x18E3;
  uint16_t belowQuarter = 0x7800;
  uint16_t belowHalf = 0xF800;
  uint16_t belowThreeQuarters = 0xFFE0;
  uint16_t healthy = 0x03E0;
  uint16_t mana = 0x3C1F;
};
extern StatusColours gStatusColours;

// Brighten amounts in each channel's own bit position, 32 entries rising to
// entry 15 and falling back. Entry 15 passes the channel's maximum (the
// brightening blitter saturates it), hence 32 bits.
inline constexpr int COLOUR_RAMP_SIZE = 32;
extern uint32_t gRampRed[COLOUR_RAMP_SIZE];
extern uint32_t gRampGreen[COLOUR_RAMP_SIZE];
extern uint32_t gRampBlue[COLOUR_RAMP_SIZE];
// The ramp entry of an index taken into 0-31.
inline uint32_t RampEntry(const uint32_t* ramp, int64_t index) {
  return ramp[index < 0 ? 0 : index >= COLOUR_RAMP_SIZE ? COLOUR_RAMP_SIZE - 1 : index];
}

// Status colours and ramps for the display's current layout; run by the
// screen set-up after every mode set.
void InitStatusColours();

// Magic kind 43's animation (magic overlay) and kind 36's (effect overlay)
// at the unit's own phase: step (slot + tick) mod the magic's step count,
// frame set of the type's size class.
void DrawUnitMagicOverlay(uint32_t unit, int32_t x, int32_t y);
void DrawUnitEffectOverlay(uint32_t unit, int32_t x, int32_t y);
// The type's selection marker, shifted by 0 for the local player's units, 3
// for allies of the local player, 1 for every other owner.
void DrawUnitOwnerMarker(uint32_t unit, int32_t x, int32_t y);
// Control-group digit (groups 10-15 show 0), and 8 pixels above it the hold
// mark, at the bottom right of the type's box.
void DrawUnitStatusIcons(uint32_t unit, int32_t x, int32_t y);
// The health bar and, for the local player's units with mana, the mana bar
// under it.
void DrawUnitHealthBar(uint32_t unit, int32_t x, int32_t y);
// The unit's entry of the header block's name table, centred over its box.
void DrawUnitNameTag(uint32_t unit, int32_t x, int32_t y);
// What stands above a body, in order: the status icons, the health bar when
// the unit is selected, the name tag.
void DrawUnitOverlaysAbove(uint32_t unit, int32_t x, int32_t y);

// What the drawers read of the local player: its number, whether an owner
// is it or one of its allies, and whether it observes. A local number of 8
// or more (replay playback) reads no per-player entry: it owns no unit, has
// no allies and no slot type.
bool OwnerIsLocal(uint32_t owner);
bool OwnerIsLocalAlly(uint32_t owner);
bool LocalPlayerObserves();
