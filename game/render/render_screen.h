// The size of the view the frame is drawn into: the display's back surface.
#pragma once

#include <cstdint>

#include "w95_lib/display/display_state.h"

inline int32_t RenderScreenWidth() { return gDisplayState.width; }
inline int32_t RenderScreenHeight() { return gDisplayState.height; }
