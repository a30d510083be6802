// What the builders of the record archives share: records read from their
// text in records/, the palette and shades the record pictures are drawn
// with, short synthesised sounds, and the record module's checked writers.
#pragma once

#include <cstdint>
#include <string>

#include "content/builder/canvas.h"
#include "content/builder/content_builder.h"
#include "content/builder/synth.h"
#include "world/records/unit_bundle.h"
#include "world/records/weapon_bundle.h"

namespace content {

// Every direction of every action a unit has pictures for holds this many
// frames (the alternative death frames too).
inline constexpr int kUnitFramesPerDirection = 2;

// The record of records/<file>, starting from an empty record of the current
// version; throws naming the file and line of a field it cannot apply.
UnitTypeRecord UnitSource(const BuildPaths& paths, const char* file);
WeaponRecord WeaponSource(const BuildPaths& paths, const char* file);
// `base` with the fields records/<file> names set over it.
UnitTypeRecord UnitSourceOver(const BuildPaths& paths, const char* file, const UnitTypeRecord& base);

// Palette of the record pictures: 1-15 greys, then six hues of 40 shades
// (16 + 40h ..), whose last ten entries of hue 5 (245-254) are the ones the
// game's team blitters replace by the owner's colours.
PaletteFile RecordPalette();
// Shade `s` (0-39) of hue `h` (0-5).
uint8_t RecordHue(int h, int s);
// The canvas as a sprite drawn around its centre.
std::string CentredSprite(const Canvas& canvas);
// A tone of `seconds` gliding down from `pitch` (a MIDI note), 22050 Hz mono.
std::string ToneWave(int pitch, double seconds, Wave wave);

// The bundles, written by the record module's writers; throws on a part the
// loaders would refuse.
std::string UnitBundleBytes(const UnitBundleParts& parts);
std::string WeaponBundleBytes(const WeaponBundleParts& parts, WeaponBundleKind kind);

}  // namespace content
