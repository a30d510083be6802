/*
 * Passes the request on to the active backend and leaves the owner window out of it.
 */
#include "platform/win/message_box.h"

#include "platform/win/desktop.h"

namespace plat {

int MessageBox(HWND, std::string_view text, std::string_view caption, uint32_t type) {
  Backend* backend = ActiveBackend();
  if (!backend || !IsWindowThread()) return 0;
  return backend->ShowMessageBox(text, caption, type);
}

}  // namespace plat
