// Drawing of effects, in two steps like every object of the map: once per
// frame DrawEffects culls the active effects to the view and the fog and adds
// one draw record (kind 9) per visible effect with a depth layer chosen by
// kind and phase; when the renderer flushes the sorted list it calls
// DrawEffect, which picks the sprite of the effect's phase and frame, or draws
// a zigzag bolt. Drawing changes nothing of the world: its only random
// numbers come from the local generator.
#pragma once

#include <cstdint>

#include "world/effects/effect_record.h"
#include "world/map/map_layers.h"
#include "world/records/weapon_record.h"

inline constexpr uint32_t DRAW_KIND_EFFECT = 9;

// Depth layers (the top bits of the draw key).
inline constexpr uint32_t EFFECT_LAYER_GROUND = 0x10000000;
inline constexpr uint32_t EFFECT_LAYER_LOW = 0x50000000;
inline constexpr uint32_t EFFECT_LAYER_TARGET = 0x70000000;
inline constexpr uint32_t EFFECT_LAYER_SKY_SOURCE = 0x80000000;
inline constexpr uint32_t EFFECT_LAYER_HIGH = 0x90000000;

// The bolt colours for the display's pixel layout: set A (magic lightning)
// and set B (weapon beam), three shades each.
extern uint16_t gEffectBoltColoursA[3];
extern uint16_t gEffectBoltColoursB[3];
// Recomputes them; part of the screen set-up after every mode set.
void EffectColoursInit();

// The map editor shows the effects of a loaded file: the fog test only while
// the fog option is on, and the quake does not shake its view.
extern bool gEffectDrawEditor;

// The layer of an effect: by kind, phase and what its weapon or magic aims at.
uint32_t EffectDrawFlags(uint32_t effect);
// One pass over the active list: the draw records of the visible effects.
void DrawEffects();
// The draw-list handler of kind 9: the effect at screen (x, y).
void DrawEffect(uint32_t effect, int32_t x, int32_t y);
void DrawWeaponEffect(uint32_t effect, MapPoint at);
void DrawMagicEffect(uint32_t effect, int32_t magicKind, MapPoint at);

// A sprite of the record's orders and the blit routine of its phase; false
// when the frame lies past its order (nothing is drawn then). `sizeGroup`
// picks the hit sprites' size group (0-2).
struct EffectSprite {
  int32_t sprite;
  int32_t blit;
};
bool EffectPhaseSprite(const EffectRecord& e, const WeaponRecord& w, int32_t firstSprite, int32_t sizeGroup,
                       EffectSprite& out);

// Zigzag bolts from a to b in screen pixels: segments of 8 pixels on the
// major axis, each vertex jittered by the local generator (y first); the
// thick bolt draws five lines a segment in colours c[0], c[1], c[1], c[2],
// c[2], the thin one two in c[1] and c[2].
void DrawBoltThick(MapPoint a, MapPoint b, const uint16_t (&c)[3]);
void DrawBoltThin(MapPoint a, MapPoint b, const uint16_t (&c)[3]);
