// What the Replay list and ReplaySave windows share: their controls made from
// a layout of the UI archive, the folder list they browse and its owner-drawn
// items, the "Replay infos" panel's details of a replay, the colours of their
// controls, the Alt keys their controls pass to the main window, and the
// accelerator pair each installs while it is open. Window thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/replay/replay_browser.h"
#include "game/replay/replay_file.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_scroll_bar.h"
#include "platform/win/accelerators.h"
#include "platform/win/controls/controls.h"
#include "platform/win/win_types.h"
#include "w95_lib/gdi/dib_picture.h"
#include "platform/records/table_entries.h"

// The resume each window sends to the main window when it closes
// (WM_USER+9): 1 after ReplaySave, 3 after the Replay list.
inline constexpr plat::LPARAM REPLAY_RESUME_AFTER_SAVE = 1;
inline constexpr plat::LPARAM REPLAY_RESUME_AFTER_LIST = 3;

// What the windows call outside the replay module; each call is counted.
// `frontEndIdle` clears the game thread's wait for a front-end window
// before the resume is sent; the program fills it.
struct ReplayWindowCalls {
  void (*frontEndIdle)() = nullptr;
};
TABLE_ENTRIES(ReplayWindowCalls, frontEndIdle)
extern ReplayWindowCalls gReplayWindowCalls;
struct ReplayWindowCounts {
  uint64_t frontEndIdle = 0;
};
extern ReplayWindowCounts gReplayWindowCounts;

// The ids and pictures of one window's controls, in layout order after the
// window's own rectangle.
struct ReplayWindowDesign {
  const char* caption;
  const char* className;
  uint32_t layout;      // member of the UI archive
  ReplayListKind kind;  // which files the list shows
  int pathId, listId, barId, nameId, panelId, okId;
  const char* okCaption;
  uint16_t background, replayPicture, soundPicture, viewPicture;
  uint16_t okPictures[2], cancelPictures[2], barPictures[4];  // bar: arrows, thumb, track
  const plat::ACCEL* accelerators;
  size_t acceleratorCount;
};

struct ReplayWindowParts {
  const ReplayWindowDesign* design = nullptr;
  plat::HWND window = 0, pathEdit = 0, list = 0, nameEdit = 0, panel = 0;
  SkinScrollBar bar;
  SkinButton ok, cancel;
  DibPicture background, folder, parent, replay, sound, view;
  std::string browsed;                // the folder shown, below "Replays"
  std::vector<ReplayListItem> items;  // as the list holds them
  int32_t visibleLines = 1;
  plat::HACCEL accelerators = 0;
  plat::HWND previousAcceleratorWindow = 0;
  plat::HACCEL previousAcceleratorTable = 0;
};

// The height of a list item in pixels.
inline constexpr int32_t REPLAY_ITEM_HEIGHT = 20;

// Registers the window's class with `proc`, loads the layout and makes the
// window at the owner's top-left corner with every control, fills the list at
// the root of "Replays" and installs the accelerators. False, with nothing
// left open, when the layout or a control cannot be made.
bool ReplayWindowCreate(ReplayWindowParts& parts, const ReplayWindowDesign& design, plat::HWND owner,
                        plat::WNDPROC proc);
// Destroys the window (when there is one) and frees what it held; the
// previous accelerators come back.
void ReplayWindowDestroy(ReplayWindowParts& parts);
// The ReplaySave window destroyed without a resume (ReplayWindowsReset).
void ReplaySaveWindowReset();
// Closes the window and lets the game thread go on: idle, then the resume.
void ReplayWindowClose(ReplayWindowParts& parts, plat::HWND owner, plat::LPARAM resume);

// Refills the list with the browsed folder's items, selects item 0 and
// sets the bar's range; the path edit shows the folder.
void ReplayWindowFill(ReplayWindowParts& parts);
// The selected item (nullptr when none).
const ReplayListItem* ReplayWindowSelected(const ReplayWindowParts& parts);
// Opens a folder item; false for a file.
bool ReplayWindowOpenFolder(ReplayWindowParts& parts, const ReplayListItem& item);
// The file an item names, below the game folder.
std::string ReplayWindowItemPath(const ReplayWindowParts& parts, const ReplayListItem& item);

// The messages both windows answer alike (paint, colours, the list's items,
// the scroll bar). True when `message` was handled, with its result.
bool ReplayWindowCommonMessage(ReplayWindowParts& parts, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam,
                               plat::LRESULT* result);

// The panel: one status text centred, or the details of a replay (and a
// line under them in `noteColour` when `note` is not 0).
void ReplayPanelDrawText(const plat::DRAWITEMSTRUCT* item, uint32_t line, plat::COLORREF colour);
void ReplayPanelDrawDetails(const plat::DRAWITEMSTRUCT* item, const ReplayHeader& header, uint32_t note,
                            plat::COLORREF noteColour);

