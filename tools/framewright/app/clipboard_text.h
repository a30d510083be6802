// The texts of the two clipboard commands: the position or the size of what
// the current output kind writes, as four numbers.
#pragma once

#include <string>

#include "tools/framewright/core/framewright_core.h"

// "  1,   2,   3,   4 ": the sprite box, the grid's anchor and start cells
// or the bitmap rectangle; "None position " for the palette and screen kinds.
// With `size` the last two numbers are the width and height.
std::string ClipboardText(FramewrightCore& core, bool size);
