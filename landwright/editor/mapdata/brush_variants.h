// The editor's own pseudo-random generator for the variants of terrain and
// hill pieces. It is local to the editor and never touches the game's
// synchronised generator. The main frame seeds it with the time once when it
// is made; tests seed it with a number so that strokes repeat bit for bit.
#pragma once

#include <cstdint>

void BrushVariantSeed(uint32_t seed);
// The next value, 0 to 32767.
int32_t BrushVariantNext();
