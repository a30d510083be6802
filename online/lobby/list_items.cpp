/*
 * Asks a list box by window messages for an entry's text and for the number of rows that fit its
 * client area.
 */
#include "online/lobby/list_items.h"

#include <algorithm>

#include "platform/win/controls/control_messages.h"
#include "platform/win/message_pump.h"
#include "platform/win/window.h"

using namespace plat;

std::string ListItemText(HWND list, int32_t index) {
  const auto length = static_cast<int32_t>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0));
  if (length < 0) return {};
  // The extra byte holds the terminating NUL; the resize below drops it again.
  std::string text(static_cast<size_t>(length) + 1, '\0');
  TextBuffer buffer{text.data(), text.size()};
  const auto written = SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(&buffer));
  text.resize(written < 0 ? 0 : static_cast<size_t>(written));
  return text;
}

int32_t ListRows(HWND list) {
  Rect r;
  GetClientRect(list, &r);
  const auto itemHeight = static_cast<int32_t>(SendMessage(list, LB_GETITEMHEIGHT, 0, 0));
  // Height 100 with items of 16 gives 6. An item height of zero or an error gives 1.
  return itemHeight > 0 ? std::max(1, r.height() / itemHeight) : 1;
}
