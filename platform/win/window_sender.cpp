// The window system's answer to the library's send interface
// (platform/win/window_send.h): the library's requests to the main window
// become messages of this window system, with its cross-thread rules.
#include "platform/win/window_sender.h"

#include "platform/win/message_pump.h"

namespace plat {

namespace {
class SystemSender final : public WindowSender {
 public:
  intptr_t Send(HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    return SendMessage(window, message, wParam, lParam);
  }
};
SystemSender gSystemSender;
}  // namespace

WindowSender& WindowSystemSender() { return gSystemSender; }

}  // namespace plat
