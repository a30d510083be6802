/*
 * Treats a picture in the chat input as one character whose value is its cell index.
 * ChatEditGetText replaces pictures by three-character codes, which changes the input itself.
 * Copying stores offsets in gRememberedEmoticons and pasting reads them back, so the plain text
 * must already be pasted when ChatEditPasteEmoticons runs.
 */
#include "online/lobby/chat_edit_emoticons.h"

#include "online/lobby/emoticon_sheet.h"
#include "platform/win/controls/chat_edit.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/message_pump.h"
#include "platform/win/window.h"

using namespace plat;

std::vector<RememberedEmoticon> gRememberedEmoticons;

namespace {

void Selection(HWND chat, uint32_t* start, uint32_t* end) {
  SendMessage(chat, EM_GETSEL, reinterpret_cast<WPARAM>(start), reinterpret_cast<LPARAM>(end));
}

}  // namespace

bool InsertPictureObject(HWND chat, int32_t index) {
  const auto cell = gEmoticonSheet.MakeCellBitmap(index);
  if (!cell) return false;
  return ChatEditInsertPicture(chat, kEmoticonCellWidth, kEmoticonCellHeight, *cell, static_cast<uint32_t>(index));
}

std::string ChatEditGetText(HWND chat) {
  // From the last picture to the first, so that the positions before each
  // replacement stay where they were.
  for (int32_t i = ChatEditPictureCount(chat) - 1; i >= 0; --i) {
    uint32_t position = 0, value = 0;
    if (!ChatEditGetPicture(chat, i, &position, &value)) break;
    // Cell 0 becomes (a) and cell 2 becomes (c), two characters longer than the picture.
    const char code[4] = {'(', static_cast<char>('a' + value), ')', '\0'};
    SendMessage(chat, EM_SETSEL, position, position + 1);
    SendMessage(chat, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(code));
  }
  return GetWindowText(chat);
}

void ChatEditCopyEmoticons(HWND chat) {
  uint32_t start = 0, end = 0;
  Selection(chat, &start, &end);
  gRememberedEmoticons.clear();
  // The list is already cleared here, so copying an empty selection also forgets the earlier
  // pictures.
  if (start == end) return;
  const int32_t count = ChatEditPictureCount(chat);
  for (int32_t i = 0; i < count; ++i) {
    uint32_t position = 0, value = 0;
    if (!ChatEditGetPicture(chat, i, &position, &value)) break;
    if (position >= start && position < end) gRememberedEmoticons.push_back({position - start, value});
  }
}

void ChatEditPasteEmoticons(HWND chat, uint32_t start) {
  uint32_t selStart = 0, selEnd = 0;
  Selection(chat, &selStart, &selEnd);
  for (const RememberedEmoticon& e : gRememberedEmoticons) {
    // Offsets count the earlier pictures too, hence the stored order: for a, picture, b, picture
    // they are 1 and 3, and a paste at 10 inserts at 11 and then 13.
    SendMessage(chat, EM_SETSEL, start + e.position, start + e.position);
    InsertPictureObject(chat, static_cast<int32_t>(e.index));
  }
  const auto moved = static_cast<uint32_t>(gRememberedEmoticons.size());
  SendMessage(chat, EM_SETSEL, selStart + moved, selEnd + moved);
}
