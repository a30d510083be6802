/*
 * Hands StartupRun the hook installer, the boot and front-end program and the release step; the
 * command line is ignored.
 */
#include "game/shell/win_main.h"

#include "game/session/front_end_flow.h"
#include "game/shell/boot_load.h"
#include "game/shell/library_hooks.h"
#include "w95_lib/input/software_cursor.h"

void BootAndFrontEnd() {
  // A failed load returns before the cursor and menus.
  if (!BootLoad()) return;
  CursorSetImage(0);
  CursorShow();
  FrontEndMenuLoop();
}

int WinMain(uintptr_t instance, std::string_view /*commandLine*/, int showCommand) {
  return StartupRun({InstallLibraryHooks, BootAndFrontEnd, BootLoadRelease}, instance, showCommand);
}
