// The game's six font slots, registered from the system archive at boot (and
// by the map editor at its resource load):
//   slot 0  member 0, narrow with widths, 8 x 9
//   slot 1  member 1, narrow with widths, 10 x 11 (the single-byte text font)
//   slot 2  member 2, narrow with widths, 12 x 15
//   slot 3  member 3, KS X 1001 syllables, 15 x 15 (the double-byte text font)
//   slot 4  GDI text, 8 x 16, no glyph data of its own
//   slot 5  member 14, KS X 1001 syllables, 10 x 10 (the status panel's rows)
#pragma once

#include <cstdint>

inline constexpr int32_t GAME_FONT_NARROW = 1;
inline constexpr int32_t GAME_FONT_WIDE = 3;
inline constexpr int32_t GAME_FONT_SMALL_WIDE = 5;

// Frees the fonts loaded before, then reads members 0-3 and 14 whole into
// memory of their own and registers the six slots. False as soon as a member
// cannot be read or is shorter than the glyphs its slot draws (gArchiveReader
// names it); that member's memory is freed, and the slots registered before
// it stay.
bool GameFontsLoad();

// Empties slots 0-5, drops a selection of any of them and frees the glyphs.
void GameFontsFree();
