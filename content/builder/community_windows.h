// The UI archive's members of the account, rank view, profile, memo and user
// search windows (layouts 362, 364, 365, 370, 373; pictures 178-193,
// 208-233, 313-327, 329-338; texts 349-352), and the built-in icons the
// icon table reads from the game folder ("Icons\Icon00.bmp" to
// "Icons\Icon29.bmp").
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "content/builder/canvas.h"
#include "content/builder/room_window_layouts.h"

namespace content {

std::map<uint32_t, std::function<Canvas()>> CommunityWindowPictures(const UiPieces& pieces);
std::map<uint32_t, std::string> CommunityWindowTexts();
// Writes the 30 icons below `out`, each encoded by `bitmap`.
void WriteCommunityIcons(const std::filesystem::path& out, const std::function<std::string(const Canvas&)>& bitmap,
                         const UiPieces& pieces);

}  // namespace content
