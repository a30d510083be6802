// The UI archive's members of the avatar window: its layout (368) and its
// pictures (273, 276-297; the slots 274, 275 are the room window's).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "content/builder/room_window_layouts.h"

namespace content {

std::map<uint32_t, std::string> AvatarWindowTexts();
std::map<uint32_t, std::function<Canvas()>> AvatarWindowPictures(const UiPieces& pieces);

}  // namespace content
