/*
 * Blocks the game thread on one atomic flag while a front-end window runs.
 */
#include "game/shell/front_end_handover.h"

#include "platform/clock/wait_gate.h"
#include "platform/win/window_send.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/display/display.h"
#include "w95_lib/input/software_cursor.h"

std::atomic<uint32_t> gFrontEndBusy{0};

void FrontEndHandOver(uint32_t message, plat::LPARAM lParam) {
  // Set before the send: a later store could overwrite the window's clear, and the spin would not
  // end.
  gFrontEndBusy.store(1, std::memory_order_release);
  CursorHide();
  DisplayClear();
  // The window procedure suspends this thread before the send returns.
  plat::SendMessageA(gAppContext.mainWindow, message, 0, lParam);
  while (gFrontEndBusy.load(std::memory_order_acquire) != 0) plat::SpinWait();
}
