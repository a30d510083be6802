// One effect or missile object: a 168-byte record of the effect pool. The
// pool is stored in maps and saved games exactly as it lies in memory (the
// member "OBB"), so every offset and width here is a file format. An effect
// is named everywhere by the byte offset of its record in the pool
// (slot x 168); 0 means none and record 0 is never handed out.
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

// Kinds 0-60 are weapon shots (the weapon's number); 61-106 magic effects of
// magic kind `kind` - 61.
inline constexpr uint32_t FIRST_MAGIC_EFFECT_KIND = 61;
inline constexpr uint32_t LAST_EFFECT_KIND = 106;
inline constexpr uint32_t EFFECT_HIT_UNIT_COUNT = 16;

struct FEN_PACKED EffectRecord {
  uint32_t kind;
  int32_t facing;   // flight direction 1-8
  uint32_t state;   // EFFECT_* bits; magic kind 44 keeps a style 0-2 here
  int32_t frame;    // animation frame within the current phase
  int32_t steps;    // flight steps left, or the hit phase's step counter
  int32_t value;    // magic strength, shield points, carried amount ...
  uint32_t source;  // shooter or caster (unit offset)
  uint32_t target;  // target unit (unit offset)
  int32_t x, y;     // map pixels
  int32_t aimX, aimY;
  int32_t errorX, errorY;  // line-stepping accumulators; a beam's end point
  int32_t spanX, spanY;    // absolute extents of the flight line
  int32_t stepX, stepY;    // -2, 0 or 2
  uint32_t lastDistance;   // all ones at launch
  uint32_t hitCount;       // entries of hitUnits in use, at most 16
  // Units a piercing shot has struck. A bouncing shot (weapon 23) keeps its
  // bounces left in word 0 and the units it struck in words 1-3.
  uint32_t hitUnits[EFFECT_HIT_UNIT_COUNT];
  uint8_t reserved[16];    // carried through loads and saves unchanged
  uint32_t prev;           // list links (pool offsets), 0 none
  uint32_t next;
};
FEN_RECORD_SIZE(EffectRecord, 168);
FEN_RECORD_OFFSET(EffectRecord, kind, 0x00);
FEN_RECORD_OFFSET(EffectRecord, facing, 0x04);
FEN_RECORD_OFFSET(EffectRecord, state, 0x08);
FEN_RECORD_OFFSET(EffectRecord, frame, 0x0C);
FEN_RECORD_OFFSET(EffectRecord, steps, 0x10);
FEN_RECORD_OFFSET(EffectRecord, value, 0x14);
FEN_RECORD_OFFSET(EffectRecord, source, 0x18);
FEN_RECORD_OFFSET(EffectRecord, target, 0x1C);
FEN_RECORD_OFFSET(EffectRecord, x, 0x20);
FEN_RECORD_OFFSET(EffectRecord, y, 0x24);
FEN_RECORD_OFFSET(EffectRecord, aimX, 0x28);
FEN_RECORD_OFFSET(EffectRecord, aimY, 0x2C);
FEN_RECORD_OFFSET(EffectRecord, errorX, 0x30);
FEN_RECORD_OFFSET(EffectRecord, errorY, 0x34);
FEN_RECORD_OFFSET(EffectRecord, spanX, 0x38);
FEN_RECORD_OFFSET(EffectRecord, spanY, 0x3C);
FEN_RECORD_OFFSET(EffectRecord, stepX, 0x40);
FEN_RECORD_OFFSET(EffectRecord, stepY, 0x44);
FEN_RECORD_OFFSET(EffectRecord, lastDistance, 0x48);
FEN_RECORD_OFFSET(EffectRecord, hitCount, 0x4C);
FEN_RECORD_OFFSET(EffectRecord, hitUnits, 0x50);
FEN_RECORD_OFFSET(EffectRecord, reserved, 0x90);
FEN_RECORD_OFFSET(EffectRecord, prev, 0xA0);
FEN_RECORD_OFFSET(EffectRecord, next, 0xA4);

inline constexpr uint32_t EFFECT_RECORD_SIZE = sizeof(EffectRecord);

// The bouncing shot's words inside hitUnits.
inline constexpr int BOUNCES_LEFT = 0;
inline constexpr int BOUNCE_VICTIMS = 1;  // three words
inline constexpr int BOUNCE_VICTIM_COUNT = 3;

// state
inline constexpr uint32_t EFFECT_Y_MAJOR = 0x1;       // the flight line advances y every step
inline constexpr uint32_t EFFECT_START_PHASE = 0x2;   // muzzle or casting flash
inline constexpr uint32_t EFFECT_FADING = 0x40;       // magic kind 38 fades out
inline constexpr uint32_t EFFECT_HIT_PHASE = 0x80;    // arrived, or placed where it acts
inline constexpr uint32_t EFFECT_CLOSING_IN = 0x100;  // a homing shot is inside its target's box
inline constexpr uint32_t EFFECT_CLOSING = 0x200;     // closing animation of magic kind 39
inline constexpr uint32_t EFFECT_TRAIL = 0x400;       // trail copy of weapon 32
inline constexpr uint32_t EFFECT_ATTACHED = 0x800;    // copy of magic kind 22 held on one unit
