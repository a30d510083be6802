/*
 * Builds, fills, paints and takes down the window that the replay dialogs share, with a
 * ReplayWindowDesign giving the differences. ReplayWindowCreate places the controls from a layout
 * table, subclasses them, installs the accelerators and fills the list from the browsed folder.
 * The dialog's own procedure then hands messages to ReplayWindowCommonMessage and handles what
 * that refuses. List rows and parts.items share one index, which drawing and selection rely on.
 * ReplayWindowDestroy undoes the creation, and ReplayWindowClose also tells the owner to resume.
 */
#include "game/replay/replay_window_parts.h"
#include "game/replay/replay_windows.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <span>

#include "multiplayer/skin/layout_table.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "platform/cp949/cp949.h"
#include "platform/win/cursor.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/gdi/dc_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/text/line_fill.h"
#include "world/state/player_setup_block.h"

using namespace plat;

ReplayWindowCalls gReplayWindowCalls;
ReplayWindowCounts gReplayWindowCounts;

namespace {

constexpr uint16_t kFolderPicture = 111, kParentPicture = 112;
constexpr int32_t kInsetX = 4, kInsetY = 2, kFolderStep = 18, kReplayStep = 20, kTextGap = 2;
constexpr int32_t kLineGap = 4;
constexpr COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kSelected = RGB(0, 0, 255);
constexpr COLORREF kDetailColour = RGB(210, 210, 210);
constexpr uint32_t kVersionLine = 187, kDateLine = 188, kMapLine = 142, kGameTypeLine = 141, kFirstGameType = 109,
                   kPlayersLine = 189;

// The class procedure under each control's Alt-key subclass.
std::map<HWND, WNDPROC> gControlProcs;

// Alt keys go to the main window (its accelerators); everything else to the
// control's own procedure.
LRESULT ControlProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  // There is no return here: after being passed on, the key also goes through the control's own
  // procedure.
  if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) SkinPassToMainWindow(message, wParam, lParam);
  auto it = gControlProcs.find(hwnd);
  if (it == gControlProcs.end()) return DefWindowProc(hwnd, message, wParam, lParam);
  const WNDPROC proc = it->second;
  // WM_NCDESTROY is the last message a window gets, so its entry goes now. The procedure was
  // copied out first because erasing invalidates the iterator.
  if (message == WM_NCDESTROY) gControlProcs.erase(it);
  return CallWindowProc(proc, hwnd, message, wParam, lParam);
}

// The scroll bar's own subclass: the kit paints it and moves the list.
ReplayWindowParts* gBarOwner = nullptr;
LRESULT BarProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  // A window procedure gets no context of its own, so the owner comes from this one pointer; it
  // serves one replay window at a time.
  ReplayWindowParts* parts = gBarOwner;
  if (parts != nullptr && hwnd == parts->bar.GetHwnd()) {
    if (message == WM_PAINT) {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      parts->bar.Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    if (message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_MOUSEMOVE ||
        message == WM_LBUTTONDBLCLK) {
      // A result of 1 makes the bar's position the list's top row. The mouse message still goes on
      // to ControlProc afterwards.
      if (parts->bar.HandleMouse(hwnd, message, wParam, lParam) == 1)
        SendMessage(parts->list, LB_SETTOPINDEX, static_cast<WPARAM>(parts->bar.GetPosition()), 0);
    }
  }
  return ControlProc(hwnd, message, wParam, lParam);
}

void Subclass(HWND control, WNDPROC proc = ControlProc) {
  // The name field is 0 in a design without one, and ReplayWindowCreate passes it in regardless.
  if (control == 0) return;
  gControlProcs[control] = SubclassWindow(control, proc);
}

HWND Child(HWND parent, const char* className, const char* text, uint32_t style, const LayoutRect& r, int id) {
  return CreateWindowEx(0, className, text, WS_CHILD | WS_VISIBLE | style, r.x, r.y, r.width, r.height, parent, id,
                        gAppContext.instance, nullptr);
}

// A field of fixed size as text (up to its first zero byte).
template <size_t N>
std::string ReplayFieldText(const char (&field)[N]) {
  return std::string(field, strnlen(field, N));
}

void DrawListItem(const ReplayWindowParts& parts, const DRAWITEMSTRUCT* item) {
  // An empty list box can ask for item -1, which as an unsigned number is beyond any size and is
  // dropped here.
  if (item->itemID >= parts.items.size()) return;
  const ReplayListItem& entry = parts.items[item->itemID];
  HDC dc = item->hDC;
  const bool selected = (item->itemState & ODS_SELECTED) != 0;
  HBRUSH brush = CreateSolidBrush(selected ? kSelected : kBlack);
  FillRect(dc, &item->rcItem, brush);
  DeleteObject(brush);
  // x moves right past each picture drawn. With the row's left edge at 0, a folder's text starts
  // at 4 + 18 = 22 and that of a replay with both tracks at 4 + 3 * 20 + 2 = 66.
  int32_t x = item->rcItem.left + kInsetX;
  const int32_t y = item->rcItem.top + kInsetY;
  if ((entry.flags & REPLAY_ITEM_FOLDER) != 0) {
    DibPictureDraw(entry.text == ".." ? parts.parent : parts.folder, dc, x, y);
    x += kFolderStep;
  } else {
    DibPictureDraw(parts.replay, dc, x, y);
    x += kReplayStep;
    if ((entry.flags & REPLAY_ITEM_SOUND_TRACK) != 0) {
      DibPictureDraw(parts.sound, dc, x, y);
      x += kReplayStep;
    }
    if ((entry.flags & REPLAY_ITEM_VIEW_TRACK) != 0) {
      DibPictureDraw(parts.view, dc, x, y);
      x += kReplayStep;
    }
    x += kTextGap;
  }
  SetBkMode(dc, TRANSPARENT);
  SetTextColor(dc, kWhite);
  // The text may reach to the same inset from the right edge, so more pictures leave less room for
  // the name.
  const std::string text = TextFittedWithEllipsis(dc, entry.text, item->rcItem.right - kInsetX - x);
  TextOutA(dc, x, y, text.c_str(), static_cast<int32_t>(text.size()));
}

void PanelBackground(const DRAWITEMSTRUCT* item) {
  FillRect(item->hDC, &item->rcItem, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetBkMode(item->hDC, TRANSPARENT);
}

}  // namespace

bool ReplayWindowCreate(ReplayWindowParts& parts, const ReplayWindowDesign& design, HWND owner, WNDPROC proc) {
  // Takes down what an earlier opening left, which also gives back the accelerators it had
  // replaced.
  ReplayWindowDestroy(parts);
  // The design is kept by pointer and read again by each fill, so it has to outlive the window.
  parts.design = &design;
  // The first window of the program that uses the standard controls may be
  // this one (registering again does nothing).
  RegisterStandardControls();
  WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.lpszClassName = design.className;
  RegisterClass(wc);

  LayoutTable layout;
  // The layout holds the frame at 0 and then the controls, so a window with a name field needs at
  // least 8 rectangles and one without needs 7.
  const int32_t controls = design.nameId != 0 ? 7 : 6;
  if (!layout.LoadFromArchive(kUiArchive, design.layout) || layout.Count() < controls + 1) {
    std::fprintf(stderr, "fenhold: %s member %u: no layout of %d controls for the %s window\n", kUiArchive,
                 design.layout, controls, design.caption);
    return false;
  }
  auto at = [&](int32_t i) { return *layout.GetRect(i); };
  Rect ownerRect;
  GetWindowRect(owner, &ownerRect);
  const LayoutRect frame = at(0);
  parts.browsed = ReplayRootOpen();
  // Over the main window, which is a top-most window: so is what it owns.
  parts.window = CreateWindowEx(WS_EX_TOPMOST, design.className, design.caption, WS_POPUP | WS_VISIBLE, ownerRect.left,
                                ownerRect.top, frame.width, frame.height, owner, 0, gAppContext.instance, nullptr);
  if (parts.window == 0) {
    std::fprintf(stderr, "fenhold: the %s window cannot be made\n", design.caption);
    return false;
  }

  // The rectangles are taken in creation order: path, list, bar, name if the design has one,
  // panel, OK, cancel. Moving one creation step shifts the places of those after it.
  int32_t i = 1;
  parts.pathEdit = Child(parts.window, "edit", parts.browsed.c_str(), WS_DISABLED | ES_LEFT | ES_AUTOHSCROLL, at(i++),
                         design.pathId);
  const LayoutRect listRect = at(i++);
  parts.list = Child(parts.window, "listbox", "",
                     LBS_NOTIFY | LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOINTEGRALHEIGHT, listRect, design.listId);
  // A list lower than one row still counts as one line; ReplayWindowFill subtracts this number to
  // get the scroll range.
  parts.visibleLines = std::max(1, listRect.height / REPLAY_ITEM_HEIGHT);
  const LayoutRect barRect = at(i++);
  const HWND bar = parts.bar.Create(parts.window, "", design.barId, 0, barRect.x, barRect.y, barRect.width,
                                    barRect.height);
  if (design.nameId != 0) parts.nameEdit = Child(parts.window, "edit", "", ES_LEFT | ES_AUTOHSCROLL, at(i++), design.nameId);
  parts.panel = Child(parts.window, "button", "Replay infos", BS_OWNERDRAW, at(i++), design.panelId);
  const LayoutRect okRect = at(i++), cancelRect = at(i++);
  const HWND ok = parts.ok.Create(parts.window, design.okCaption, design.okId, okRect.x, okRect.y, okRect.width,
                                  okRect.height);
  const HWND cancel = parts.cancel.Create(parts.window, "&Cancel", 2, cancelRect.x, cancelRect.y, cancelRect.width,
                                          cancelRect.height);
  // A missing name field is a failure just for a design that asked for one.
  if (parts.pathEdit == 0 || parts.list == 0 || bar == 0 || parts.panel == 0 || ok == 0 || cancel == 0 ||
      (design.nameId != 0 && parts.nameEdit == 0)) {
    std::fprintf(stderr, "fenhold: a control of the %s window cannot be made\n", design.caption);
    ReplayWindowDestroy(parts);
    return false;
  }
  for (HWND control : {parts.pathEdit, parts.list, parts.nameEdit, parts.panel, ok, cancel}) Subclass(control);
  // Set before the bar is subclassed, so that BarProc knows its owner from the first message on.
  gBarOwner = &parts;
  Subclass(bar, BarProc);
  parts.ok.LoadImages(design.okPictures[0], design.okPictures[1]);
  parts.cancel.LoadImages(design.cancelPictures[0], design.cancelPictures[1]);
  parts.bar.LoadImages(design.barPictures[0], 0, design.barPictures[1], 0, design.barPictures[2],
                       design.barPictures[3]);
  parts.bar.SetVisible(1);
  SkinLoadPicture(parts.background, design.background);
  SkinLoadPicture(parts.folder, kFolderPicture);
  SkinLoadPicture(parts.parent, kParentPicture);
  SkinLoadPicture(parts.replay, design.replayPicture);
  SkinLoadPicture(parts.sound, design.soundPicture);
  SkinLoadPicture(parts.view, design.viewPicture);

  // The former accelerators are kept for ReplayWindowDestroy to put back. Windows that replace
  // them in turn therefore have to close in the reverse order of opening.
  parts.previousAcceleratorWindow = gAppContext.acceleratorWindow;
  parts.previousAcceleratorTable = gAppContext.acceleratorTable;
  parts.accelerators = CreateAcceleratorTable(std::span<const ACCEL>(design.accelerators, design.acceleratorCount));
  gAppContext.acceleratorWindow = parts.window;
  gAppContext.acceleratorTable = parts.accelerators;
  // Comes last because filling uses the list, the bar and the path field, and for the play list
  // sends a command to the finished window.
  ReplayWindowFill(parts);
  return true;
}

// Also clears up after a creation that failed halfway, and may be called again: handles are tested
// before use and set to 0 afterwards.
void ReplayWindowDestroy(ReplayWindowParts& parts) {
  // A table exists just when the former accelerators were saved; without this test a half-made
  // window would overwrite the program's with stale values.
  if (parts.accelerators != 0) {
    gAppContext.acceleratorWindow = parts.previousAcceleratorWindow;
    gAppContext.acceleratorTable = parts.previousAcceleratorTable;
    DestroyAcceleratorTable(parts.accelerators);
    parts.accelerators = 0;
  }
  parts.ok.Destroy();
  parts.cancel.Destroy();
  parts.bar.Delete(0);
  // An owned window goes down with its owner, so the handle may be set although the window no
  // longer exists. The child controls go with their parent and need no calls of their own.
  if (parts.window != 0 && IsWindow(parts.window)) DestroyWindow(parts.window);
  // Another replay window may have become the bar's owner since; its pointer is left alone.
  if (gBarOwner == &parts) gBarOwner = nullptr;
  parts.window = parts.pathEdit = parts.list = parts.nameEdit = parts.panel = 0;
  parts.items.clear();
  for (DibPicture* p : {&parts.background, &parts.folder, &parts.parent, &parts.replay, &parts.sound, &parts.view})
    DibPictureFree(*p);
}

// The window is gone and the former accelerators are back before the owner hears of it.
// SendMessage waits, so the owner has handled the resume when this returns.
void ReplayWindowClose(ReplayWindowParts& parts, HWND owner, LPARAM resume) {
  ReplayWindowDestroy(parts);
  ++gReplayWindowCounts.frontEndIdle;
  if (gReplayWindowCalls.frontEndIdle) gReplayWindowCalls.frontEndIdle();
  SendMessage(owner, WM_USER_REPLAY_WINDOWS, 0, resume);
}

// Reads the browsed folder anew and replaces parts.items, so item pointers taken before a fill
// must not be used after it.
void ReplayWindowFill(ReplayWindowParts& parts) {
  SendMessage(parts.list, LB_RESETCONTENT, 0, 0);
  parts.items = ReplayListFill(parts.browsed, parts.design->kind);
  // Strings are added in the order of parts.items to a list box made without sorting, which keeps
  // each row's index equal to its item's.
  for (size_t i = 0; i < parts.items.size(); ++i) {
    SendMessage(parts.list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(parts.items[i].text.c_str()));
    SendMessage(parts.list, LB_SETITEMDATA, i, parts.items[i].flags);
  }
  // Setting the selection by message sends no LBN_SELCHANGE, which is why the play list gets one
  // by hand below.
  SendMessage(parts.list, LB_SETCURSEL, 0, 0);
  SetWindowText(parts.pathEdit, parts.browsed);
  const int32_t count = static_cast<int32_t>(parts.items.size());
  // The position is the top row, so the range ends where the last row is at the bottom: 30 items
  // with 12 visible lines give 0 to 18, and 5 items give 0 to 0.
  parts.bar.SetRange(0, std::max(0, count - parts.visibleLines), true);
  parts.bar.SetPosition(0, true);
  // The Replay list judges its first item at once.
  if (parts.design->kind == ReplayListKind::kPlay)
    SendMessage(parts.window, WM_COMMAND, MAKEWPARAM(parts.design->listId, LBN_SELCHANGE),
                static_cast<LPARAM>(parts.list));
}

// Null when nothing is selected, as LB_GETCURSEL then answers -1. The pointer leads into
// parts.items and holds until the next fill.
const ReplayListItem* ReplayWindowSelected(const ReplayWindowParts& parts) {
  const LRESULT i = SendMessage(parts.list, LB_GETCURSEL, 0, 0);
  return i >= 0 && static_cast<size_t>(i) < parts.items.size() ? &parts.items[static_cast<size_t>(i)] : nullptr;
}

// False means the item is no folder or could not be opened, and the list stays as it was. After
// true, an item that came from parts.items is no longer valid.
bool ReplayWindowOpenFolder(ReplayWindowParts& parts, const ReplayListItem& item) {
  if ((item.flags & REPLAY_ITEM_FOLDER) == 0) return false;
  const std::optional<std::string> next = ReplayOpenFolder(parts.browsed, item.text);
  if (!next) return false;
  parts.browsed = *next;
  ReplayWindowFill(parts);
  return true;
}

std::string ReplayWindowItemPath(const ReplayWindowParts& parts, const ReplayListItem& item) {
  return parts.browsed + "\\" + item.text;
}

// True means the message is dealt with and *result is what the procedure has to return; false
// leaves both to the caller.
bool ReplayWindowCommonMessage(ReplayWindowParts& parts, uint32_t message, WPARAM wParam, LPARAM lParam,
                               LRESULT* result) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(parts.window, &ps);
      DibPictureDraw(parts.background, dc, 0, 0);
      EndPaint(parts.window, &ps);
      *result = 0;
      return true;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORSCROLLBAR: {
      // These messages carry the control's device context in wParam and expect the background
      // brush as the answer. A stock brush is shared and is not deleted.
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, kWhite);
      SetBkColor(dc, kBlack);
      *result = reinterpret_cast<LRESULT>(GetStockObject(BLACK_BRUSH));
      return true;
    }
    case WM_MEASUREITEM: {
      // The same height that visibleLines is worked out with; if the two differed, the scroll
      // range would not fit the list.
      reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->itemHeight = REPLAY_ITEM_HEIGHT;
      *result = 1;
      return true;
    }
    case WM_DRAWITEM: {
      // Other owner-drawn controls, here the details panel, are refused so that each dialog can
      // draw its own.
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->hwndItem == parts.list) DrawListItem(parts, item);
      else if (item->hwndItem == parts.ok.GetHwnd()) parts.ok.Draw(item);
      else if (item->hwndItem == parts.cancel.GetHwnd()) parts.cancel.Draw(item);
      else return false;
      *result = 1;
      return true;
    }
    default:
      return false;
  }
}

void ReplayPanelDrawText(const DRAWITEMSTRUCT* item, uint32_t line, COLORREF colour) {
  PanelBackground(item);
  SetTextColor(item->hDC, colour);
  Rect r = item->rcItem;
  DrawTextA(item->hDC, MenuText(line), -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
}

void ReplayPanelDrawDetails(const DRAWITEMSTRUCT* item, const ReplayHeader& header, uint32_t note,
                            COLORREF noteColour) {
  PanelBackground(item);
  HDC dc = item->hDC;
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  const int32_t width = item->rcItem.width();
  int32_t y = item->rcItem.top;
  // Each call draws at y and moves it down, so the calls below stand in display order. With a text
  // height of 12 the lines are 12 + 4 = 16 pixels apart.
  auto line = [&](const std::string& text, COLORREF colour) {
    SetTextColor(dc, colour);
    const std::string shown = TextFittedWithEllipsis(dc, text, width);
    TextOutA(dc, item->rcItem.left, y, shown.c_str(), static_cast<int32_t>(shown.size()));
    y += metrics.tmHeight + kLineGap;
  };
  const uint32_t version = header.version;
  // The version packs three numbers: 0x02010005 gives 5 from the low 16 bits, 1 from the next 8
  // and 2 from the top 8.
  line(FillLine(MenuText(kVersionLine), {version & 0xFFFF, version >> 16 & 0xFF, version >> 24}), kDetailColour);
  line(FillLine(MenuText(kDateLine), {ReplayFieldText(header.date), ReplayFieldText(header.time)}), kDetailColour);
  const RoomSettings room = ReplayRoom(header);
  const std::string mapPath = ReplayFieldText(room.mapPath);
  // Just the file name is shown: "maps\x\a.map" becomes "a.map", and a path without a separator
  // stays whole.
  const size_t slash = mapPath.find_last_of("\\/");
  line(std::string(MenuText(kMapLine)) + (slash == std::string::npos ? mapPath : mapPath.substr(slash + 1)),
       kDetailColour);
  // The type names are consecutive menu texts starting at 109, so game type 2 shows text 111.
  line(std::string(MenuText(kGameTypeLine)) + MenuText(kFirstGameType + room.gameType), kDetailColour);
  line(MenuText(kPlayersLine), kDetailColour);
  // Empty names take a line too, which keeps the note at the same height whatever the number of
  // players.
  for (uint32_t p = 0; p < REPLAY_PLAYERS; ++p) line("  " + ReplayFieldText(header.names[p]), kDetailColour);
  if (note != 0) line(MenuText(note), noteColour);
}
