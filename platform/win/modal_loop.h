// Nested modal loops: a window procedure can run its own pump until the modal
// part it opened has ended (a message box, a dialog-like popup). Loops nest;
// WM_QUIT ends every loop it reaches and stays pending for the next one out.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/win/win_types.h"

namespace plat {

class ModalLoop {
 public:
  // The accelerator pair offered every message, as the main pump does.
  ModalLoop(HWND acceleratorWindow = 0, HACCEL acceleratorTable = 0)
      : accelWindow_(acceleratorWindow), accelTable_(acceleratorTable) {}

  // Pumps until End() is called or WM_QUIT arrives. Returns End's result, or
  // -1 when the loop was ended by WM_QUIT (which is posted again).
  intptr_t Run();
  // From a window procedure running inside the loop.
  void End(intptr_t result);
  // Offered every message before it is dispatched (after the accelerators);
  // true when it took the message (a dialog's keyboard handling).
  void SetPreTranslate(std::function<bool(MSG&)> filter) { preTranslate_ = std::move(filter); }
  bool Running() const { return running_; }

 private:
  HWND accelWindow_;
  HACCEL accelTable_;
  bool running_ = false;
  bool ended_ = false;
  intptr_t result_ = 0;
  std::function<bool(MSG&)> preTranslate_;
};

// How many modal loops are running now (window thread).
int ModalLoopDepth();

}  // namespace plat
