#include "platform/win/cursor.h"

#include "platform/win/window_system_state.h"

namespace plat {

HCURSOR LoadCursor(uintptr_t instance, uintptr_t name) {
  if (instance != 0 || name != IDC_ARROW) return 0;
  return static_cast<HCURSOR>(name);
}

HCURSOR SetCursor(HCURSOR cursor) {
  detail::State& s = detail::S();
  const HCURSOR previous = s.cursor;
  if (cursor != previous) {
    s.cursor = cursor;
    if (s.backend) s.backend->SetPointerShape(cursor);
  }
  return previous;
}

HCURSOR GetCursor() { return detail::S().cursor; }

}  // namespace plat
