// The Replay list window (choose a replay to watch) and the ReplaySave window
// (save the game just played as a replay), opened by the main window while
// the game thread waits, over the "Replays" folder beside the game. Window
// thread only.
#pragma once

#include <cstdint>

#include "game/replay/replay_file.h"
#include "game/replay/replay_window_message.h"
#include "platform/win/win_types.h"

// Control ids.
enum : int {
  REPLAY_LIST_PANEL = 1801,
  REPLAY_LIST_LIST = 1802,
  REPLAY_LIST_BAR = 1803,
  REPLAY_LIST_PATH = 1804,
  REPLAY_LIST_OK = 1805,
  REPLAY_LIST_FOCUS_LIST = 1806,
  REPLAY_SAVE_NAME = 1700,
  REPLAY_SAVE_PANEL = 1701,
  REPLAY_SAVE_LIST = 1702,
  REPLAY_SAVE_BAR = 1703,
  REPLAY_SAVE_PATH = 1704,
  REPLAY_SAVE_OK = 1705,
  REPLAY_SAVE_FOCUS_NAME = 1706,
  REPLAY_SAVE_FOCUS_INFO = 1707,
  REPLAY_SAVE_FOCUS_LIST = 1708,
  REPLAY_SAVE_NEXT_FOCUS = 40001,
  REPLAY_CANCEL = 2,
};

// The main window's hooks: each opens its window over the main window, or,
// when it cannot be made, lets the game thread go on at once.
void ReplayListWindowOpen();
void ReplaySaveWindowOpen();

// Each makes its window owned by `owner`; false when the layout or a control
// cannot be made.
bool ReplayListWindowCreate(plat::HWND owner);
bool ReplaySaveWindowCreate(plat::HWND owner);

// Closes whichever window is open without a resume (tests, program end).
void ReplayWindowsReset();

// The open windows (0 when closed) and what the list shows of its choice.
plat::HWND ReplayListWindow();
plat::HWND ReplaySaveWindow();
ReplayStatus ReplayListStatus();
