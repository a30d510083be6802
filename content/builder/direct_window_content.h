// The UI archive's members of the direct connection window: its layout
// (363), its information text (347) and its pictures (83-89).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "content/builder/room_window_layouts.h"

namespace content {

std::map<uint32_t, std::string> DirectWindowTexts();
std::map<uint32_t, std::function<Canvas()>> DirectWindowPictures(const UiPieces& pieces);

}  // namespace content
