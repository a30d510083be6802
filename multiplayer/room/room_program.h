// The program's room: the room and Create Game windows on screen over the
// main window, painted from their faces and driven by clicks, timers and the
// room's socket notifications; the room's session on the process-wide TCP
// server, session object and UDP endpoint; and the entries of the room's
// call tables that these answer. Window thread only.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

// Fills the room's transport entries, its boxes and clock, the Create Game
// and room openers, and the outer calls that destroy the room's window and
// discard a partial download.
void RoomProgramInstall();

// Opens the Create Game window for network mode `mode` with the session
// header's name; false when its layout is missing.
bool CreateGameScreenOpen(uint32_t mode);
void CreateGameScreenDestroy();
plat::HWND CreateGameScreen();

// The open room's window (made when its session is set up), or 0.
plat::HWND RoomScreen();
void RoomScreenDestroy();
