#include "platform/win/message_pump.h"

#include "platform/clock/wait_gate.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/window_system_state.h"

namespace plat {

using detail::Find;
using detail::S;

namespace detail {

bool MatchesRange(uint32_t message, uint32_t first, uint32_t last) {
  if (first == 0 && last == 0) return true;
  return message >= first && message <= last;
}

void CompleteSend(SendRequest& request, LRESULT result) {
  request.result = result;
  std::lock_guard lock(request.wakerMutex);
  request.done.store(true, std::memory_order_release);
  if (request.waker) request.waker->Wake();
}

int ServeIncomingSends() {
  State& s = S();
  for (int served = 0;; ++served) {
    std::shared_ptr<SendRequest> request;
    {
      std::lock_guard lock(s.shared.mutex);
      if (s.shared.sends.empty()) return served;
      request = std::move(s.shared.sends.front());
      s.shared.sends.pop_front();
    }
    LRESULT result = 0;
    if (WindowRecord* w = Find(request->hwnd)) {
      if (request->work) {
        request->work(request->hwnd);
      } else {
        WNDPROC proc = w->proc;
        result = proc(request->hwnd, request->message, request->wParam, request->lParam);
      }
    }
    CompleteSend(*request, result);
  }
}

}  // namespace detail

namespace {

// The window thread's key state follows the key messages as they are taken.
void NoteKeyTaken(const MSG& msg) {
  uint8_t* keys = S().keyState;
  uint8_t vk = static_cast<uint8_t>(msg.wParam);
  if (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) {
    if (!(keys[vk] & 0x80)) keys[vk] = static_cast<uint8_t>(0x80 | ((keys[vk] & 1) ^ 1));
  } else if (msg.message == WM_KEYUP || msg.message == WM_SYSKEYUP) {
    keys[vk] = static_cast<uint8_t>(keys[vk] & 1);
  }
}

// The back-most visible window (depth first, parents before children) that
// waits for a paint and matches the filter. Windows paint into one picture,
// so those behind paint first and those in front over them.
HWND FindInvalid(const std::vector<HWND>& list, HWND filter) {
  for (auto it = list.rbegin(); it != list.rend(); ++it) {
    const HWND h = *it;
    detail::WindowRecord* w = Find(h);
    if (!w || !(w->style & WS_VISIBLE)) continue;
    if (w->invalid && detail::MatchesWindowFilter(h, filter)) return h;
    if (HWND child = FindInvalid(w->children, filter)) return child;
  }
  return 0;
}

bool HasWork() {
  detail::State& s = S();
  {
    std::lock_guard lock(s.shared.mutex);
    if (!s.shared.sends.empty() || !s.shared.posted.empty()) return true;
  }
  if (s.quitPending) return true;
  if (s.invalidWindows > 0 && FindInvalid(s.topLevel, 0)) return true;
  return detail::NextTimerDelay() == 0;
}

}  // namespace

namespace {

// Queues a request for the window thread and waits until it has been served;
// 0 at once when the window is gone or the service has ended.
LRESULT SendAndWait(const std::shared_ptr<detail::SendRequest>& request) {
  detail::State& s = S();
  const HWND hwnd = request->hwnd;
  WaitSlot slot;
  request->waker = &slot.waker();
  // However this call is left (a stop thrown at the gate included), the window
  // thread must not wake a waiter that has gone.
  struct Leave {
    detail::SendRequest& r;
    ~Leave() {
      std::lock_guard lock(r.wakerMutex);
      r.waker = nullptr;
    }
  } leave{*request};

  Backend* backend = nullptr;
  {
    std::lock_guard lock(s.shared.mutex);
    if (s.shared.serving && s.shared.live.count(hwnd)) {
      s.shared.sends.push_back(request);
      backend = s.backend;
    }
  }
  if (!backend) {
    WaitPoint();
    return 0;
  }
  backend->Wake();
  slot.Wait([&] { return request->done.load(std::memory_order_acquire); });
  return request->result;
}

}  // namespace

LRESULT SendMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  if (IsWindowThread()) {
    detail::WindowRecord* w = Find(hwnd);
    if (!w) return 0;
    WNDPROC proc = w->proc;
    return proc(hwnd, message, wParam, lParam);
  }
  auto request = std::make_shared<detail::SendRequest>();
  request->hwnd = hwnd;
  request->message = message;
  request->wParam = wParam;
  request->lParam = lParam;
  return SendAndWait(request);
}

void CallOnWindowThread(HWND hwnd, void (*work)(HWND)) {
  if (work == nullptr) return;
  if (IsWindowThread()) {
    if (Find(hwnd)) work(hwnd);
    return;
  }
  auto request = std::make_shared<detail::SendRequest>();
  request->hwnd = hwnd;
  request->work = work;
  SendAndWait(request);
}

bool PostMessage(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  detail::State& s = S();
  MSG msg;
  msg.hwnd = hwnd;
  msg.message = message;
  msg.wParam = wParam;
  msg.lParam = lParam;
  msg.pt = Point{s.cursorX.load(std::memory_order_relaxed), s.cursorY.load(std::memory_order_relaxed)};
  Backend* backend = nullptr;
  {
    std::lock_guard lock(s.shared.mutex);
    if (!s.shared.serving) return false;
    if (hwnd && !s.shared.live.count(hwnd)) return false;
    s.shared.posted.push_back(msg);
    backend = s.backend;
  }
  if (backend && !(IsWindowThread() && s.handingOver)) backend->Wake();
  return true;
}

void PostQuitMessage(int exitCode) {
  detail::State& s = S();
  if (!IsWindowThread()) return;
  s.quitPending = true;
  s.quitCode = exitCode;
  if (s.backend) s.backend->Wake();
}

namespace {

// PeekMessage's look, on the window thread. `pollSource`: what the wait
// source's descriptors have to say is posted before the look.
bool TakeMessage(MSG* msg, HWND hwnd, uint32_t first, uint32_t last, uint32_t remove, bool pollSource) {
  detail::State& s = S();
  detail::ServeIncomingSends();
  detail::ServePointerWarp();
  detail::ServePointerShape();
  if (pollSource) detail::PollWaitSource();

  bool found = false;
  {
    std::lock_guard lock(s.shared.mutex);
    for (auto it = s.shared.posted.begin(); it != s.shared.posted.end(); ++it) {
      if (!detail::MatchesRange(it->message, first, last)) continue;
      if (hwnd && !detail::MatchesWindowFilter(it->hwnd, hwnd)) continue;
      *msg = *it;
      if (remove & PM_REMOVE) s.shared.posted.erase(it);
      found = true;
      break;
    }
  }
  if (found) {
    if (remove & PM_REMOVE) NoteKeyTaken(*msg);
    return true;
  }

  if (s.quitPending) {
    *msg = MSG{};
    msg->message = WM_QUIT;
    msg->wParam = static_cast<WPARAM>(s.quitCode);
    if (remove & PM_REMOVE) s.quitPending = false;
    return true;
  }

  if (s.invalidWindows > 0 && detail::MatchesRange(WM_PAINT, first, last)) {
    if (HWND invalid = FindInvalid(s.topLevel, hwnd)) {
      *msg = MSG{};
      msg->hwnd = invalid;
      msg->message = WM_PAINT;
      return true;
    }
  }

  return detail::TakeDueTimer(msg, hwnd, first, last, (remove & PM_REMOVE) != 0);
}

}  // namespace

bool PeekMessage(MSG* msg, HWND hwnd, uint32_t first, uint32_t last, uint32_t remove) {
  if (!msg || !IsWindowThread()) return false;
  return TakeMessage(msg, hwnd, first, last, remove, true);
}

bool GetMessage(MSG* msg, HWND hwnd, uint32_t first, uint32_t last) {
  if (!msg || !IsWindowThread()) return false;
  for (;;) {
    // With nothing at all waiting, the look finds nothing but what the
    // descriptors may have to say, and the wait that follows watches them
    // anyway: they are polled once, by the wait, not first by the look.
    if (TakeMessage(msg, hwnd, first, last, PM_REMOVE, HasWork())) return msg->message != WM_QUIT;
    WaitMessage();
  }
}

bool WaitMessage() {
  detail::State& s = S();
  if (!IsWindowThread() || !s.backend) return false;
  detail::ServePointerWarp();
  // A send served here may have changed what the caller waits for.
  if (detail::ServeIncomingSends() > 0 || HasWork()) return true;
  WaitHooks hooks = s.hooks;
  if (hooks.beforeWait) hooks.beforeWait();
  s.backend->WaitForEvents(detail::NextTimerDelay());
  if (hooks.afterWait) hooks.afterWait();
  return true;
}

bool TranslateMessage(const MSG* msg) { return msg && IsKeyMessage(msg->message); }

LRESULT DispatchMessage(const MSG* msg) {
  if (!msg || !IsWindowThread()) return 0;
  if (msg->message == WM_TIMER && msg->lParam) {
    auto proc = reinterpret_cast<TIMERPROC>(msg->lParam);
    proc(msg->hwnd, WM_TIMER, msg->wParam, 0);
    return 0;
  }
  detail::WindowRecord* w = Find(msg->hwnd);
  if (!w) return 0;
  WNDPROC proc = w->proc;
  LRESULT result = proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
  // A paint that the procedure left unanswered must not come back forever.
  if (msg->message == WM_PAINT) ValidateRect(msg->hwnd, nullptr);
  return result;
}

bool PumpWaiting(int* exitCode) {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {
      if (exitCode) *exitCode = static_cast<int>(msg.wParam);
      return false;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return true;
}

}  // namespace plat
