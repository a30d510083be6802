// The UI archive's members of the barter window: its layout (369) and its
// pictures (298-312).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "content/builder/room_window_layouts.h"

namespace content {

std::map<uint32_t, std::string> BarterWindowTexts();
std::map<uint32_t, std::function<Canvas()>> BarterWindowPictures(const UiPieces& pieces);

}  // namespace content
