// Steps that run one after the other from the message queue, so that a test
// can act inside the modal loops it opens. A step's successor is posted
// after it ran, so what the step posted (input) is handled first; a step
// that opens a modal loop posts its successor before it runs, so that the
// successor runs inside that loop. Window thread; one script per test.
#pragma once

#include <functional>
#include <vector>

#include "platform/win/message_pump.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

namespace scripted {

struct Step {
  std::function<void()> run;
  bool opensLoop = false;
};

inline std::vector<Step>& Steps() {
  static std::vector<Step> steps;
  return steps;
}

inline constexpr uint32_t kStepMessage = plat::WM_USER + 50;

inline plat::LRESULT RunnerProc(plat::HWND h, uint32_t m, plat::WPARAM w, plat::LPARAM l) {
  if (m != kStepMessage) return plat::DefWindowProc(h, m, w, l);
  if (w < Steps().size()) {
    const Step step = Steps()[w];
    if (step.opensLoop) plat::PostMessage(h, kStepMessage, w + 1, 0);
    step.run();
    if (!step.opensLoop) plat::PostMessage(h, kStepMessage, w + 1, 0);
  }
  return 0;
}

// Adds a step; the first one starts the script.
inline void Later(std::function<void()> step, bool opensLoop = false) {
  if (Steps().empty()) {
    plat::WNDCLASS wc;
    wc.lpfnWndProc = RunnerProc;
    wc.lpszClassName = "ScriptedSteps";
    plat::RegisterClass(wc);
    plat::HWND runner = plat::CreateWindowEx(0, "ScriptedSteps", "", plat::WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    plat::PostMessage(runner, kStepMessage, 0, 0);
  }
  Steps().push_back(Step{std::move(step), opensLoop});
}

// A step that opens a modal loop.
inline void LaterOpening(std::function<void()> step) { Later(std::move(step), true); }

// Forgets the script (at the end of a test).
inline void Reset() { Steps().clear(); }

}  // namespace scripted
