// The lobby window (layout 366, pictures 18-76), the Change Lobby window
// (layout 353, pictures 194-202) and the emoticon sheet (328) of the UI
// archive.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "content/builder/canvas.h"
#include "content/builder/room_window_layouts.h"

namespace content {

std::map<uint32_t, std::string> LobbyWindowTexts();
std::map<uint32_t, std::function<Canvas()>> LobbyWindowPictures(const UiPieces& pieces);

}  // namespace content
