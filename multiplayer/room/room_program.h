// The program's room: the room and Create Game windows on screen over the
// main window, painted from their faces and driven by clicks, timers and the
// room's socket notifications; the room's session on the process-wide TCP
// server, session object and UDP endpoint; and the entries of the room's
// call tables that these answer. Window thread only.
#pragma once

#include <cstdint>

#include "multiplayer/room/create_game_face.h"
#include "multiplayer/room/room_screen_controls.h"
#include "multiplayer/room/room_window_face.h"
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
// True when a room opened from the Create Game window last opened has
// started its game (false after that window's or the room's Cancel).
bool CreateGameScreenStarted();
// How often the Create Game window was opened in this run.
uint32_t CreateGameScreenOpens();

// Where on each window a click lands on `spot` (window coordinates);
// (-1, -1) while the window is closed or shows no such spot.
plat::Point CreateGameScreenPoint(CreateGameSpot spot);
plat::Point RoomScreenPoint(RoomWindowSpot spot);

// The room's chat list and edit (empty while no room is open).
const RoomChatControls& RoomScreenChat();

// The open room's window (made when its session is set up), or 0.
plat::HWND RoomScreen();
void RoomScreenDestroy();
