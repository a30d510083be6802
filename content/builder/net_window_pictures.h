// The pictures of the Connect window (0-17) and the login window (90-99) in
// the UI archive, drawn from the archive's shared pieces.
#pragma once

#include <cstdint>
#include <functional>
#include <map>

#include "content/builder/canvas.h"
#include "content/builder/room_window_layouts.h"

namespace content {

std::map<uint32_t, std::function<Canvas()>> NetWindowPictures(const UiPieces& pieces);

}  // namespace content
