// The tribes' accent colours: a tribe's in-game pages are drawn in its
// accent, and the result screen shows the tribe's mark and background in it.
#pragma once

#include "content/builder/canvas.h"

namespace content {

inline const PaletteEntry kTribeAccents[4] = {Rgb(190, 130, 70), Rgb(90, 200, 100), Rgb(230, 200, 70),
                                              Rgb(200, 80, 230)};

}  // namespace content
