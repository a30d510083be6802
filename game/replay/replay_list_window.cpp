/*
 * Runs the window in which a replay is picked and started. A selection change makes Choose read
 * the file's header and keep its status, which DrawPanel turns into details or a message. Play
 * then opens a folder or loads the whole replay into ReplayLoaded(), names it as the current map
 * and closes the window. All handlers share the one gList, so there is a single list window at a
 * time.
 */
#include <iterator>

#include "game/media/sound_requests.h"
#include "game/replay/replay_outside.h"
#include "game/replay/replay_player.h"
#include "game/replay/replay_window_parts.h"
#include "game/replay/replay_windows.h"
#include "game/session/map_container.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_message_box.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"

using namespace plat;

namespace {

constexpr uint32_t kNothingLine = 190, kUnreadableLine = 191, kNotReplayLine = 192, kOtherVersionLine = 193,
                   kLoadFailedLine = 195;
constexpr COLORREF kGrey = RGB(210, 210, 210), kRed = RGB(210, 10, 10), kYellow = RGB(210, 210, 10),
                   kLoadFailedColour = RGB(250, 10, 10);

// Enter counts as OK, so on a folder it opens the folder.
const ACCEL kAccelerators[] = {
    {FVIRTKEY | FALT, 'O', REPLAY_LIST_OK},
    {FVIRTKEY, VK_RETURN, REPLAY_LIST_OK},
    {FVIRTKEY | FALT, 'C', REPLAY_CANCEL},
    {FVIRTKEY | FALT, 'R', REPLAY_LIST_FOCUS_LIST},
};

const ReplayWindowDesign kDesign{
    .caption = "Replay",
    .className = "ReplayListWindow",
    .layout = 371,
    .kind = ReplayListKind::kPlay,
    .pathId = REPLAY_LIST_PATH,
    .listId = REPLAY_LIST_LIST,
    .barId = REPLAY_LIST_BAR,
    .nameId = 0,
    .panelId = REPLAY_LIST_PANEL,
    .okId = REPLAY_LIST_OK,
    .okCaption = "&OK",
    .background = 251,
    .replayPicture = 256,
    .soundPicture = 261,
    .viewPicture = 262,
    .okPictures = {252, 253},
    .cancelPictures = {254, 255},
    .barPictures = {257, 258, 259, 260},
    .accelerators = kAccelerators,
    .acceleratorCount = std::size(kAccelerators),
};

struct ListWindow {
  ReplayWindowParts parts;
  HWND owner = 0;
  ReplayStatus status = REPLAY_NONE;
  // Kept apart from ReplayLoaded(), so browsing does not disturb the replay held for playback.
  LoadedReplay shown;  // the chosen replay's header, for the panel
};
ListWindow gList;

void Choose() {
  ListWindow& w = gList;
  // Cleared first, so a folder or an empty selection shows the "nothing chosen" line and cannot be
  // played.
  w.status = REPLAY_NONE;
  const ReplayListItem* item = ReplayWindowSelected(w.parts);
  if (item != nullptr && (item->flags & REPLAY_ITEM_FOLDER) == 0)
    w.status = ReplayRead(ReplayWindowItemPath(w.parts, *item), fs::Origin::kOutside, ReplayGameVersion(), &w.shown,
                          false);
  InvalidateRect(w.parts.panel, nullptr, true);
  InvalidateRect(w.parts.list, nullptr, true);
}

// Serves both the OK button and a double click; without a selection it does nothing.
void Play() {
  ListWindow& w = gList;
  const ReplayListItem* item = ReplayWindowSelected(w.parts);
  if (item == nullptr) return;
  // A folder is entered and the window stays open; a file goes on only if Choose found it valid.
  if (ReplayWindowOpenFolder(w.parts, *item) || w.status != REPLAY_VALID) return;
  const std::string path = ReplayWindowItemPath(w.parts, *item);
  // Read again, now with the records: the file may have changed since it was chosen, so the result
  // is judged anew. On failure the window stays open for another choice.
  if (ReplayRead(path, fs::Origin::kOutside, ReplayGameVersion(), &ReplayLoaded(), true) != REPLAY_VALID) {
    SkinMessageBoxShowOk(w.parts.window, MenuText(kLoadFailedLine), kLoadFailedColour);
    return;
  }
  // The replay file is itself a copy of the starting map, so it is loaded as the map. Map and
  // flags are set before the close, so the waiting game thread finds them ready.
  gCurrentMap = {path, 0, fs::Origin::kOutside};
  gReplayPlaying.store(true);
  gReplayPaused.store(false);
  ReplayWindowClose(w.parts, w.owner, REPLAY_RESUME_AFTER_LIST);
}

void DrawPanel(const DRAWITEMSTRUCT* item) {
  // Only these first two statuses come with a header filled by ReplayRead; the others may leave an
  // older one in `shown`, so they draw text alone.
  switch (gList.status) {
    case REPLAY_VALID: ReplayPanelDrawDetails(item, gList.shown.header, 0, 0); break;
    case REPLAY_OTHER_VERSION: ReplayPanelDrawDetails(item, gList.shown.header, kOtherVersionLine, kYellow); break;
    case REPLAY_UNREADABLE: ReplayPanelDrawText(item, kUnreadableLine, kRed); break;
    case REPLAY_NOT_A_REPLAY: ReplayPanelDrawText(item, kNotReplayLine, kRed); break;
    default: ReplayPanelDrawText(item, kNothingLine, kGrey); break;
  }
}

LRESULT ListProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  ListWindow& w = gList;
  // Until parts.window holds this handle, messages get the default handling and do not touch
  // gList's controls.
  if (hwnd != w.parts.window) return DefWindowProc(hwnd, message, wParam, lParam);
  if (SkinMessageBoxRequest(hwnd, message, wParam, lParam)) return 0;
  LRESULT result = 0;
  // Handled before the common messages because the panel's content depends on this window's
  // status; 1 tells Windows the item was drawn.
  if (message == WM_DRAWITEM && reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)->hwndItem == w.parts.panel) {
    DrawPanel(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam));
    return 1;
  }
  if (ReplayWindowCommonMessage(w.parts, message, wParam, lParam, &result)) return result;
  if (message != WM_COMMAND) return DefWindowProc(hwnd, message, wParam, lParam);
  switch (LOWORD(wParam)) {
    case REPLAY_LIST_LIST:
      if (HIWORD(wParam) == LBN_SELCHANGE) Choose();
      if (HIWORD(wParam) == LBN_DBLCLK) Play();
      return 0;
    case REPLAY_LIST_OK:
      PlayButtonSound();
      Play();
      return 0;
    case REPLAY_CANCEL:
      PlayButtonSound();
      // Cancelling clears the flag, so the game resumes without a replay to play.
      gReplayPlaying.store(false);
      ReplayWindowClose(w.parts, w.owner, REPLAY_RESUME_AFTER_LIST);
      return 0;
    case REPLAY_LIST_FOCUS_LIST:
      SetFocus(w.parts.list);
      return 0;
    default:
      return 0;
  }
}

}  // namespace

bool ReplayListWindowCreate(HWND owner) {
  gList.owner = owner;
  gList.status = REPLAY_NONE;
  return ReplayWindowCreate(gList.parts, kDesign, owner, ListProc);
}

void ReplayListWindowOpen() {
  const HWND owner = gAppContext.mainWindow;
  // A window that could not be created still goes through the close with the same resume code, so
  // the game is not left waiting for it.
  if (!ReplayListWindowCreate(owner)) ReplayWindowClose(gList.parts, owner, REPLAY_RESUME_AFTER_LIST);
}

void ReplayWindowsReset() {
  ReplayWindowDestroy(gList.parts);
  gList.status = REPLAY_NONE;
  ReplaySaveWindowReset();
}

HWND ReplayListWindow() { return gList.parts.window; }
ReplayStatus ReplayListStatus() { return gList.status; }
