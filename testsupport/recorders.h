// Recorders: stand-ins installed for one test that keep what the code under test
// asked for instead of acting on it.
#pragma once

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/win/window_send.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/app/lib_hooks.h"

namespace testsupport {

// Records every fatal archive report made through the library's hook table,
// with the caption line asked for and the failing archive and member that the
// application record holds at that moment.
class FatalReportRecorder {
 public:
  struct Report {
    int captionLine;
    std::string file;
    uint32_t member;
  };

  FatalReportRecorder() : previous_(gLibHooks.FatalArchiveReport) {
    active_ = this;
    gLibHooks.FatalArchiveReport = [](int captionLine) {
      active_->reports.push_back({captionLine, gAppContext.failingFileName, gAppContext.failingFileNumber});
    };
  }
  ~FatalReportRecorder() {
    gLibHooks.FatalArchiveReport = previous_;
    active_ = nullptr;
  }
  FatalReportRecorder(const FatalReportRecorder&) = delete;
  FatalReportRecorder& operator=(const FatalReportRecorder&) = delete;

  std::vector<Report> reports;

 private:
  void (*previous_)(int);
  static inline FatalReportRecorder* active_ = nullptr;
};

// Records every send to a window made through plat::SendMessageA instead of
// delivering it, and answers each with 0. Private message WM_USER+1 carries a
// file name in lParam; its text is copied while the send is made.
class WindowSendRecorder final : public plat::WindowSender {
 public:
  struct Sent {
    plat::HWND window;
    uint32_t message;
    uintptr_t wParam;
    intptr_t lParam;
    std::string text;  // the name at lParam, for WM_USER+1
  };

  WindowSendRecorder() : previous_(plat::SetWindowSender(this)) {}
  ~WindowSendRecorder() override { plat::SetWindowSender(previous_); }
  WindowSendRecorder(const WindowSendRecorder&) = delete;
  WindowSendRecorder& operator=(const WindowSendRecorder&) = delete;

  intptr_t Send(plat::HWND window, uint32_t message, uintptr_t wParam, intptr_t lParam) override {
    std::string text;
    if (message == plat::WM_USER + 1 && lParam != 0) text = reinterpret_cast<const char*>(lParam);
    std::lock_guard lock(mutex_);
    sent_.push_back({window, message, wParam, lParam, std::move(text)});
    return 0;
  }

  std::vector<Sent> sent() const {
    std::lock_guard lock(mutex_);
    return sent_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<Sent> sent_;
  plat::WindowSender* previous_;
};

}  // namespace testsupport
