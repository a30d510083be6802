// The UI archive's members of the game list windows: the layouts of the game
// server list (357), the local-network name window (358) and game list (359)
// and the Join Game window (360), the name window's information text (346),
// and their pictures, drawn from the archive's shared pieces.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>

#include "content/builder/room_window_layouts.h"

namespace content {

std::map<uint32_t, std::string> GameListTexts();
std::map<uint32_t, std::function<Canvas()>> GameListPictures(const UiPieces& pieces);

}  // namespace content
