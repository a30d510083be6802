// The players' colours. Each of the eight players has one hue, and every
// picture that shows a player takes it from here: the team colours of units,
// buildings and effects, the minimap's dots, the colour marks of the
// statistics overlay and the in-game pages, and the map editor's start
// markers.
//
// The game reads them from the main palette (colour table 0): entries
// 16 x player .. 16 x player + 9 are that player's ten team colours, darkest
// first. The team blitters copy them into entries 245-254 of the sprite they
// draw, the minimap takes entry 0 of a player's ten for its units and entry 3
// for its buildings, and the colour marks are drawn through the main palette
// in entry kMarkShade.
#pragma once

#include <cstdint>

#include "content/builder/canvas.h"

namespace content {

// Red, blue, green, yellow, purple, orange, cyan and pink, as the marks show
// them (team colour kMarkShade).
inline const PaletteEntry kPlayerColours[8] = {Rgb(225, 40, 40),  Rgb(40, 100, 235), Rgb(40, 190, 60),
                                               Rgb(235, 210, 40), Rgb(150, 70, 225), Rgb(240, 130, 30),
                                               Rgb(40, 200, 210), Rgb(230, 80, 170)};

// Team-colour slots of the main palette, sixteen entries each (the first ten
// used); the slots past the eight players are grey.
constexpr int kTeamSlots = 16;
constexpr int kTeamShades = 10;
constexpr int kMarkShade = 7;
// The entries of a sprite's own palette that the team blitters fill with the
// owner's ten colours.
constexpr uint8_t kTeamEntryFirst = 245;

// Entry `shade` (0-9) of team-colour slot `slot` in the main palette.
constexpr uint8_t TeamColourEntry(int slot, int shade) { return static_cast<uint8_t>(16 * slot + shade); }

}  // namespace content
