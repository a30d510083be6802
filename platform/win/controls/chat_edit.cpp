/*
 * Puts pictures into a chat input and finds them again by index, working on the window's
 * EditBuffer inside callbacks given to ChatEditWith. A picture is one kPictureByte in the text
 * plus an entry in the buffer's list, and the nth such byte belongs to the nth entry. Results
 * start as false or 0, which is what remains if the callback does not run.
 */
#include "platform/win/controls/chat_edit.h"

#include "platform/win/controls/edit_buffer.h"

namespace plat {

bool ChatEditInsertPicture(HWND chat, int32_t width, int32_t height, const std::vector<uint32_t>& rgb,
                           uint32_t value) {
  // The sign is tested first, since a negative number would become a huge size_t. The product is
  // taken in size_t because 65536 x 65536 does not fit int32_t.
  if (width <= 0 || height <= 0 || rgb.size() != static_cast<size_t>(width) * static_cast<size_t>(height)) {
    return false;
  }
  bool inserted = false;
  controls::ChatEditWith(chat, [&](controls::EditBuffer& buf) {
    inserted = buf.InsertPicture(controls::EditPicture{width, height, rgb, value});
  });
  if (inserted) controls::ChatEditChanged(chat);
  return inserted;
}

int32_t ChatEditPictureCount(HWND chat) {
  int32_t count = 0;
  controls::ChatEditWith(chat, [&](controls::EditBuffer& buf) { count = static_cast<int32_t>(buf.pictures().size()); });
  return count;
}

bool ChatEditGetPicture(HWND chat, int32_t index, uint32_t* position, uint32_t* value) {
  bool found = false;
  controls::ChatEditWith(chat, [&](controls::EditBuffer& buf) {
    if (index < 0 || static_cast<size_t>(index) >= buf.pictures().size()) return;
    const std::string& t = buf.text();
    int32_t seen = -1;
    for (size_t i = 0; i < t.size(); ++i) {
      // `seen` starts at -1, so the first picture byte makes it 0 and matches index 0.
      if (t[i] == controls::kPictureByte && ++seen == index) {
        if (position) *position = static_cast<uint32_t>(i);
        if (value) *value = buf.pictures()[static_cast<size_t>(index)].value;
        found = true;
        return;
      }
    }
  });
  return found;
}

}  // namespace plat
