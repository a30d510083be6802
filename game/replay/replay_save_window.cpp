/*
 * Lets the player save the current recording under a typed name. The design table tells
 * ReplayWindowCreate which controls to build, and SaveProc then takes the window's messages in a
 * fixed order: an open message box first, the details panel next, the handling shared with the
 * other replay window, and last the commands of buttons, list and accelerators. A save goes from
 * the typed name through ReplaySavePath to FinishReplay. Saving and cancelling both end in
 * ReplayWindowClose, which tells the owner to resume.
 */
#include <iterator>

#include "game/media/sound_requests.h"
#include "game/replay/replay_recorder.h"
#include "game/replay/replay_window_parts.h"
#include "game/replay/replay_windows.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_message_box.h"
#include "platform/win/controls/controls.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"

using namespace plat;

namespace {

constexpr uint32_t kSaveFailedLine = 194;
constexpr COLORREF kSaveFailedColour = RGB(250, 10, 10);

const ACCEL kSaveAccelerators[] = {
    {FVIRTKEY | FALT, 'S', REPLAY_SAVE_OK},
    {FVIRTKEY, VK_RETURN, REPLAY_SAVE_OK},
    {FVIRTKEY | FALT, 'C', REPLAY_CANCEL},
    {FVIRTKEY | FALT, 'N', REPLAY_SAVE_FOCUS_NAME},
    {FVIRTKEY | FALT, 'I', REPLAY_SAVE_FOCUS_INFO},
    {FVIRTKEY | FALT, 'R', REPLAY_SAVE_FOCUS_LIST},
    {FVIRTKEY, VK_TAB, REPLAY_SAVE_NEXT_FOCUS},
};

// The nonzero nameId makes ReplayWindowCreate ask for seven controls and add the name field.
const ReplayWindowDesign kSaveDesign{
    .caption = "ReplaySave",
    .className = "ReplaySaveWindow",
    .layout = 372,
    .kind = ReplayListKind::kSave,
    .pathId = REPLAY_SAVE_PATH,
    .listId = REPLAY_SAVE_LIST,
    .barId = REPLAY_SAVE_BAR,
    .nameId = REPLAY_SAVE_NAME,
    .panelId = REPLAY_SAVE_PANEL,
    .okId = REPLAY_SAVE_OK,
    .okCaption = "&Save",
    .background = 263,
    .replayPicture = 268,
    .soundPicture = 0,
    .viewPicture = 0,
    .okPictures = {264, 265},
    .cancelPictures = {266, 267},
    .barPictures = {269, 270, 271, 272},
    .accelerators = kSaveAccelerators,
    .acceleratorCount = std::size(kSaveAccelerators),
};

struct SaveWindow {
  ReplayWindowParts parts;
  HWND owner = 0;
};
SaveWindow gSave;

void Save() {
  SaveWindow& w = gSave;
  const std::string typed = GetWindowText(w.parts.nameEdit);
  const std::optional<std::string> path = ReplaySavePath(w.parts.browsed, typed);
  // Without a usable path the window stays open, so that another name can be typed.
  if (!path) return;
  // The window closes either way; a failed save says so first (the replay
  // saved before under that name, if any, is kept).
  if (!FinishReplay(*path)) SkinMessageBoxShowOk(w.parts.window, MenuText(kSaveFailedLine), kSaveFailedColour);
  ReplayWindowClose(w.parts, w.owner, REPLAY_RESUME_AFTER_SAVE);
}

LRESULT SaveProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  SaveWindow& w = gSave;
  // Creating the window sends messages before parts.window holds its handle; those get the default
  // treatment.
  if (hwnd != w.parts.window) return DefWindowProc(hwnd, message, wParam, lParam);
  if (SkinMessageBoxRequest(hwnd, message, wParam, lParam)) return 0;
  LRESULT result = 0;
  // ReplayWindowCommonMessage draws the list and the two buttons but not the panel, so it is drawn
  // here; the zero note leaves out the note line.
  if (message == WM_DRAWITEM && reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem == w.parts.panel) {
    ReplayPanelDrawDetails(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam), ReplayRecordingHeader(), 0, 0);
    return 1;
  }
  if (ReplayWindowCommonMessage(w.parts, message, wParam, lParam, &result)) return result;
  if (message != WM_COMMAND) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (LOWORD(wParam)) {
    case REPLAY_SAVE_LIST: {
      const ReplayListItem* item = ReplayWindowSelected(w.parts);
      if (item == nullptr) return 0;
      // Picking a replay offers its name for overwriting, cut to the length the field accepts.
      // Picking a folder leaves the typed name alone.
      if (HIWORD(wParam) == LBN_SELCHANGE && (item->flags & REPLAY_ITEM_FOLDER) == 0 && w.parts.nameEdit != 0)
        SetWindowText(w.parts.nameEdit, item->text.substr(0, WholeCharPrefix(item->text, REPLAY_SAVE_NAME_LIMIT)));
      // A double click on a replay does nothing here, since ReplayWindowOpenFolder refuses items
      // that are not folders.
      if (HIWORD(wParam) == LBN_DBLCLK) ReplayWindowOpenFolder(w.parts, *item);
      return 0;
    }
    case REPLAY_SAVE_OK:
      PlayButtonSound();
      Save();
      return 0;
    case REPLAY_CANCEL:
      PlayButtonSound();
      ReplayWindowClose(w.parts, w.owner, REPLAY_RESUME_AFTER_SAVE);
      return 0;
    case REPLAY_SAVE_FOCUS_NAME:
      SetFocus(w.parts.nameEdit);
      return 0;
    case REPLAY_SAVE_FOCUS_LIST:
      SetFocus(w.parts.list);
      return 0;
    case REPLAY_SAVE_NEXT_FOCUS:
      // Tab swaps between the name and the list; from any other control it goes to the name.
      SetFocus(GetFocus() == w.parts.nameEdit ? w.parts.list : w.parts.nameEdit);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

bool ReplaySaveWindowCreate(HWND owner) {
  gSave.owner = owner;
  if (!ReplayWindowCreate(gSave.parts, kSaveDesign, owner, SaveProc)) return false;
  // The name starts empty, selected and focused.
  SetWindowText(gSave.parts.nameEdit, "");
  SendMessage(gSave.parts.nameEdit, EM_LIMITTEXT, REPLAY_SAVE_NAME_LIMIT, 0);
  // The range from 0 to -1 selects the whole text.
  SendMessage(gSave.parts.nameEdit, EM_SETSEL, 0, -1);
  SetFocus(gSave.parts.nameEdit);
  return true;
}

void ReplaySaveWindowOpen() {
  const HWND owner = gAppContext.mainWindow;
  // A window that could not be made is closed all the same, because the owner waits for the resume
  // message that closing sends.
  if (!ReplaySaveWindowCreate(owner)) ReplayWindowClose(gSave.parts, owner, REPLAY_RESUME_AFTER_SAVE);
}

// Takes the window down without the resume message.
void ReplaySaveWindowReset() { ReplayWindowDestroy(gSave.parts); }

HWND ReplaySaveWindow() { return gSave.parts.window; }
