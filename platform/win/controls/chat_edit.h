// The chat input's pictures: the "chatedit" class is an edit whose text may
// hold pictures, each one position long, each carrying a value (the
// emoticon's cell). The window text shows a picture as a blank; callers turn
// pictures into text of their own (select the picture, EM_REPLACESEL) before
// they read it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/win/win_types.h"

namespace plat {

// Inserts a picture (pixels 0x00RRGGBB, top row first, width x height) in
// place of the selection, the caret after it. False for another window, a
// picture whose pixels do not match its size, or a full input.
bool ChatEditInsertPicture(HWND chat, int32_t width, int32_t height, const std::vector<uint32_t>& rgb,
                           uint32_t value);
// The number of pictures, in the order of their positions.
int32_t ChatEditPictureCount(HWND chat);
// The position and value of picture `index`; false when there is none.
bool ChatEditGetPicture(HWND chat, int32_t index, uint32_t* position, uint32_t* value);

}  // namespace plat
