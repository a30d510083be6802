/*
 * Keeps the timers as records in the window system's state, each with an interval and the clock
 * time when it is next due. Nothing fires by itself: a look for messages turns a due record into
 * WM_TIMER, and the delay until the earliest one tells how long a wait may last.
 */
#include "platform/win/timers.h"

#include <algorithm>

#include "platform/clock/clock.h"
#include "platform/win/messages.h"
#include "platform/win/window_system_state.h"

namespace plat {

using detail::S;

namespace detail {

void KillWindowTimers(HWND hwnd) {
  auto& timers = S().timers;
  timers.erase(std::remove_if(timers.begin(), timers.end(), [&](const TimerRecord& t) { return t.hwnd == hwnd; }),
               timers.end());
}

int32_t NextTimerDelay() {
  auto& timers = S().timers;
  if (timers.empty()) return -1;
  uint32_t now = ActiveClock().Now();
  int32_t best = -1;
  for (const TimerRecord& t : timers) {
    // The signed difference stays right when the 32-bit clock wraps: due 5 at now 0xFFFFFFFE gives
    // 7. An overdue timer counts as 0.
    int32_t delay = std::max<int32_t>(0, static_cast<int32_t>(t.due - now));
    if (best < 0 || delay < best) best = delay;
  }
  return best;
}

bool TakeDueTimer(MSG* msg, HWND filter, uint32_t first, uint32_t last, bool remove) {
  if (!MatchesRange(WM_TIMER, first, last)) return false;
  auto& timers = S().timers;
  if (timers.empty()) return false;
  uint32_t now = ActiveClock().Now();
  for (TimerRecord& t : timers) {
    if (!MatchesWindowFilter(t.hwnd, filter) || !TimeReached(now, t.due)) continue;
    *msg = MSG{};
    msg->hwnd = t.hwnd;
    msg->message = WM_TIMER;
    msg->wParam = t.id;
    msg->lParam = reinterpret_cast<LPARAM>(t.proc);
    // Counted from now, so missed intervals give one message: due at 100 with interval 10 and
    // taken at 135, it is next due at 145. Without removal it stays due.
    if (remove) t.due = now + t.elapse;
    return true;
  }
  return false;
}

}  // namespace detail

uintptr_t SetTimer(HWND hwnd, uintptr_t id, uint32_t elapseMs, TIMERPROC proc) {
  if (!IsWindowThread() || !detail::Find(hwnd)) return 0;
  uint32_t elapse = std::max<uint32_t>(1, elapseMs);
  uint32_t due = ActiveClock().Now() + elapse;
  auto& timers = S().timers;
  for (detail::TimerRecord& t : timers) {
    if (t.hwnd == hwnd && t.id == id) {
      t.elapse = elapse;
      t.due = due;
      t.proc = proc;
      return id ? id : 1;
    }
  }
  timers.push_back(detail::TimerRecord{hwnd, id, elapse, due, proc});
  if (Backend* backend = S().backend) backend->Wake();
  return id ? id : 1;
}

bool KillTimer(HWND hwnd, uintptr_t id) {
  auto& timers = S().timers;
  auto it = std::find_if(timers.begin(), timers.end(),
                         [&](const detail::TimerRecord& t) { return t.hwnd == hwnd && t.id == id; });
  if (it == timers.end()) return false;
  timers.erase(it);
  return true;
}

}  // namespace plat
