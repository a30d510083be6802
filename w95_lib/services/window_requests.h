// Requests of the library and the game thread to the main window. Only the
// window may show message boxes, close the program or run the network windows,
// so each request is a synchronous send to the main window handle of
// gAppContext; the main window procedure does the work on the window thread.
//
// The caller fills gAppContext first: the caption and message text before
// ReportFatalMessage, the failing file name and number before
// ReportFatalFileError. On the game thread the two fatal requests do not
// return: the window ends the program and the send stops the game thread
// (see platform/win/window_send.h). Elsewhere (tools, tests) they return once
// the window has handled them.
#pragma once

#include <cstdint>
#include <string>

#include "platform/win/win_types.h"

struct AppContext;

// The messages these requests send: the close request (WM_CLOSE's number)
// and private messages of the main window.
constexpr uint32_t MAIN_WINDOW_CLOSE_MESSAGE = 0x0010;
constexpr uint32_t WM_USER_FATAL_FILE_ERROR = plat::WM_USER + 1;  // wParam file number, lParam file name
constexpr uint32_t WM_USER_FATAL_MESSAGE = plat::WM_USER + 3;
constexpr uint32_t WM_USER_SUSPEND_GAME = plat::WM_USER + 4;
constexpr uint32_t WM_USER_RESUME_GAME = plat::WM_USER + 5;

// The fixed text of the fatal file box.
inline constexpr char kFatalFileErrorText[] = "FATAL ERROR - Reinstall the game.";

// WM_CLOSE: the window closes, which ends the program.
void MainWindowClose();
// WM_USER+1 with the failing file's number and name: the fatal file box, then close.
void ReportFatalFileError();
// WM_USER+3: the fatal box with gAppContext's message text, then close.
void ReportFatalMessage();
// WM_USER+4: the window stops the game thread and opens the network front end;
// sent from the game thread, it returns when the thread is resumed.
void SuspendGameThread();
// WM_USER+5: the window lets the game thread run again.
void ResumeGameThread();

// The text of the fatal file box for `context`'s failing file:
// "File = '<name>'\nFile No = <number>\n\nFATAL ERROR - Reinstall the game."
std::string FatalFileErrorText(const AppContext& context);
