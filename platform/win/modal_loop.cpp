/*
 * Pumps messages on the window thread until End sets a flag, which Run tests between messages, or
 * until WM_QUIT is taken.
 */
#include "platform/win/modal_loop.h"

#include "platform/win/accelerators.h"
#include "platform/win/messages.h"
#include "platform/win/message_pump.h"
#include "platform/win/window_system_state.h"

namespace plat {

intptr_t ModalLoop::Run() {
  detail::State& s = detail::S();
  if (running_ || !IsWindowThread()) return -1;
  running_ = true;
  ended_ = false;
  ++s.modalDepth;
  bool quit = false;
  MSG msg;
  while (!ended_) {
    if (!PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      // A send served while peeking may have ended the loop.
      if (ended_) break;
      // Without a backend nothing can block, so the loop gives up with -1 instead of spinning.
      if (!WaitMessage()) {
        quit = true;
        break;
      }
      continue;
    }
    if (msg.message == WM_QUIT) {
      // The loops further out end too.
      PostQuitMessage(static_cast<int>(msg.wParam));
      quit = true;
      break;
    }
    if (accelWindow_ && accelTable_ && TranslateAccelerator(accelWindow_, accelTable_, &msg)) continue;
    if (preTranslate_ && preTranslate_(msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  --s.modalDepth;
  running_ = false;
  // A send served inside the peek can call End just before WM_QUIT is taken; End's result then
  // wins over -1.
  return (quit && !ended_) ? -1 : result_;
}

void ModalLoop::End(intptr_t result) {
  result_ = result;
  ended_ = true;
}

int ModalLoopDepth() { return detail::S().modalDepth; }

}  // namespace plat
