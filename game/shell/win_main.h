// fenhold's entry after main: start-up and exit (startup.h) with the game's
// own parts, its hooks, boot and front end.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/shell/startup.h"

// Start-up and exit of the game, as StartupRun returns them.
int WinMain(uintptr_t instance, std::string_view commandLine, int showCommand);

// The game thread's own program: boot loading, then cursor image 0 shown,
// then the front end; until the front-end menus arrive, the loading picture
// stays until the player quits (loading_picture.h).
void BootAndFrontEnd();
