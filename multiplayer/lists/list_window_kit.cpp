/*
 * Makes the windows, child controls, fonts and colours that list windows share, and sends their
 * controls through one subclass procedure. That procedure finds a control's class procedure,
 * scroll bar or combo box by its handle in three maps, which the subclass functions fill and
 * WM_NCDESTROY empties. Paging reads the list box, fits its top row and brings the scroll bar into
 * line, while bar movements go back to the list through the subclass procedure. Accelerator keys
 * are lent to one window at a time through the application context.
 */
#include "multiplayer/lists/list_window_kit.h"

#include <algorithm>
#include <cstdio>
#include <map>

#include "multiplayer/lists/game_list.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/controls/controls.h"
#include "platform/win/cursor.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/gdi/dib_picture.h"

using namespace plat;

GameListCalls gGameListCalls;

namespace {

// The class procedure under each subclassed control, and each bar's list.
std::map<HWND, WNDPROC> gKitProcs;
// The bar and combo box objects are borrowed, not owned: each must outlive its entry, which goes
// when its control receives WM_NCDESTROY.
std::map<HWND, std::pair<SkinScrollBar*, HWND>> gKitBars;
std::map<HWND, SkinComboBox*> gKitCombos;

LRESULT KitControlProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  // A focused control receives the system keys itself, so they are passed to the main window here;
  // the control still gets them afterwards.
  if (message == WM_SYSKEYDOWN || message == WM_SYSKEYUP) SkinPassToMainWindow(message, wParam, lParam);
  auto bar = gKitBars.find(hwnd);
  if (bar != gKitBars.end()) {
    SkinScrollBar& skin = *bar->second.first;
    // The skin replaces the class procedure's painting altogether. BeginPaint and EndPaint are
    // still needed, as they mark the area as painted and stop WM_PAINT from coming again.
    if (message == WM_PAINT) {
      PAINTSTRUCT ps;
      const HDC dc = BeginPaint(hwnd, &ps);
      skin.Paint(dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    if ((message == WM_LBUTTONDOWN || message == WM_LBUTTONUP || message == WM_MOUSEMOVE ||
         message == WM_LBUTTONDBLCLK) &&
        skin.HandleMouse(hwnd, message, wParam, lParam) == 1)
      SendMessage(bar->second.second, LB_SETTOPINDEX, static_cast<WPARAM>(skin.GetPosition()), 0);
  }
  // Unlike the bar, a combo box does not return here, so the class procedure receives WM_PAINT as
  // well.
  if (message == WM_PAINT) {
    if (auto combo = gKitCombos.find(hwnd); combo != gKitCombos.end()) combo->second->Paint();
  }
  auto it = gKitProcs.find(hwnd);
  // Messages that arrive after the entry was erased end up here.
  if (it == gKitProcs.end()) return DefWindowProc(hwnd, message, wParam, lParam);
  // Copied because the erase below makes the iterator invalid before the last call.
  const WNDPROC proc = it->second;
  // The class procedure must take the new font first, since FitItems is meant to work with it in
  // place.
  if (message == WM_SETFONT) {
    const LRESULT result = CallWindowProc(proc, hwnd, message, wParam, lParam);
    if (auto combo = gKitCombos.find(hwnd); combo != gKitCombos.end()) combo->second->FitItems();
    return result;
  }
  // The system may give the same handle value to a later control. A stale entry would make
  // ListKitSubclass pass over that control and leave it with the old procedure.
  if (message == WM_NCDESTROY) {
    gKitProcs.erase(it);
    gKitBars.erase(hwnd);
    gKitCombos.erase(hwnd);
  }
  return CallWindowProc(proc, hwnd, message, wParam, lParam);
}

}  // namespace

bool ListKitLayout(LayoutTable& layout, uint32_t member, int32_t items, const char* caption) {
  if (layout.LoadFromArchive(kUiArchive, member) && layout.Count() > items) return true;
  std::fprintf(stderr, "fenhold: %s member %u: no layout of %d controls for the %s window\n", kUiArchive, member,
               items, caption);
  return false;
}

// Only the width and height of the frame are used; the position comes from the main window's top
// left corner.
HWND ListKitWindow(const char* className, const char* caption, WNDPROC proc, const LayoutRect& frame, HWND parent) {
  RegisterStandardControls();
  WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hInstance = gAppContext.instance;
  wc.lpszClassName = className;
  RegisterClass(wc);
  Rect mainRect;
  if (gAppContext.mainWindow != 0) GetWindowRect(gAppContext.mainWindow, &mainRect);
  const uint32_t style = gGameListCalls.fullScreen() ? WS_POPUP : WS_OVERLAPPED;
  const HWND window = CreateWindowEx(WS_EX_TOPMOST, className, caption, style | WS_VISIBLE, mainRect.left,
                                     mainRect.top, frame.width, frame.height, parent, 0, gAppContext.instance, nullptr);
  if (window == 0) std::fprintf(stderr, "fenhold: the %s window cannot be made\n", caption);
  return window;
}

HWND ListKitChild(HWND parent, const char* className, uint32_t style, const LayoutRect& r, int id) {
  return CreateWindowEx(0, className, "", WS_CHILD | WS_VISIBLE | style, r.x, r.y, r.width, r.height, parent, id,
                        gAppContext.instance, nullptr);
}

// A second subclassing would record KitControlProc as the control's own class procedure, and each
// message would then call itself without end. The lookup prevents this.
void ListKitSubclass(HWND control) {
  if (control != 0 && gKitProcs.find(control) == gKitProcs.end())
    gKitProcs[control] = SubclassWindow(control, KitControlProc);
}

// The bar is entered in the map before the procedure is put in place, so the first message already
// finds it. Calling again for the same control changes its list but does not subclass it twice.
void ListKitSubclassBar(SkinScrollBar& bar, HWND list) {
  if (bar.GetHwnd() == 0) return;
  gKitBars[bar.GetHwnd()] = {&bar, list};
  ListKitSubclass(bar.GetHwnd());
}

void ListKitSubclassCombo(SkinComboBox& box) {
  if (box.GetHwnd() == 0) return;
  gKitCombos[box.GetHwnd()] = &box;
  ListKitSubclass(box.GetHwnd());
}

// With keepTop, 20 items in 8 rows and a top row of 15 move the list to 12, which is also the
// bar's maximum.
ListPage ListKitPage(HWND list, SkinScrollBar& bar, int32_t rows, bool keepTop) {
  const int32_t count = static_cast<int32_t>(SendMessage(list, LB_GETCOUNT, 0, 0));
  const int32_t top = static_cast<int32_t>(SendMessage(list, LB_GETTOPINDEX, 0, 0));
  const ListPage page = ListPageFor(count, rows, keepTop ? top : 0);
  if (keepTop) SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(page.top), 0);
  bar.SetRange(0, page.barMaximum, true);
  // The position is read back from the list, so the bar shows the row the list really took, held
  // within the range just set.
  bar.SetPosition(std::clamp(static_cast<int32_t>(SendMessage(list, LB_GETTOPINDEX, 0, 0)), 0, page.barMaximum), true);
  bar.SetVisible(page.barShown ? 1 : 0);
  InvalidateRect(list, nullptr, true);
  return page;
}

// Only list boxes get a transparent text background; other controls draw theirs in opaque black.
LRESULT ListKitGameColours(uint32_t message, WPARAM dc) {
  return ListKitColours(dc, kListText, message == WM_CTLCOLORLISTBOX, BLACK_BRUSH);
}

// A negative height, such as the name window's -12, asks for character height rather than cell
// height. The caller owns the font and must delete it.
HFONT ListKitFont(int32_t height) {
  LOGFONTA lf;
  lf.lfHeight = height;
  lf.lfCharSet = DEFAULT_CHARSET;
  return CreateFontIndirectA(&lf);
}

// The returned brush is the answer to the control colour message and fills the control's
// background. It is a stock object, so nobody has to delete it.
LRESULT ListKitColours(WPARAM wParam, COLORREF text, bool transparent, int brush) {
  const HDC dc = reinterpret_cast<HDC>(wParam);
  SetTextColor(dc, text);
  SetBkColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, transparent ? TRANSPARENT : OPAQUE);
  return reinterpret_cast<LRESULT>(GetStockObject(brush));
}

// Returns the y below the last line, so the caller can go on drawing there. With a text height of
// 12 each line takes 19, and the four together move y by 76.
int32_t ListKitPanelLines(HDC dc, const Rect& panel, const MapInfo& map, int32_t y) {
  constexpr const char* kSizes[4] = {"Free Size", "640x480", "800x600", "1024x768"};
  TEXTMETRICA metrics;
  GetTextMetricsA(dc, &metrics);
  // Game type 2 picks text 111. A type of 9 or more, or a screen size of 4 or more, leaves its
  // label without a value instead of reading past the table.
  const std::string lines[4] = {
      MenuText(134) + ListFieldText(map.hostName),
      MenuText(141) + std::string(map.gameType < 9 ? MenuText(109 + map.gameType) : ""),
      MenuText(135) + std::string(map.screenSize < 4 ? kSizes[map.screenSize] : ""),
      MenuText(136) + ListFieldText(map.createdAt),
  };
  for (const std::string& line : lines) {
    // The 10 taken off the width keeps 5 free on either side, matching the offset of the text.
    const std::string shown = TextFittedWithEllipsis(dc, line, panel.width() - 10);
    TextOutA(dc, panel.left + 5, y, shown.c_str(), static_cast<int32_t>(shown.size()));
    y += metrics.tmHeight + 7;
  }
  return y;
}

// An icon without a picture draws nothing.
void ListKitDrawIcon(HDC dc, uint32_t icon, int32_t x, int32_t y) {
  if (const DibPicture* picture = gGameListCalls.iconGet(icon)) DibPictureDraw(*picture, dc, x, y);
}

void ListKitBox(HWND window, uint32_t kind, const std::string& text, COLORREF colour) {
  switch (kind) {
    case WM_SKIN_SHOW_OK: SkinMessageBoxShowOk(window, text.c_str(), colour); return;
    case WM_SKIN_SHOW_CANCEL: SkinMessageBoxShowCancel(window, text.c_str(), colour); return;
    case WM_SKIN_SHOW_OK_CANCEL: SkinMessageBoxShowOkCancel(window, text.c_str(), colour); return;
    default: SkinMessageBoxShowText(window, text.c_str(), colour); return;
  }
}

void ListKitAccelerators::Install(HWND window, std::span<const ACCEL> table) {
  // Giving back an earlier installation first keeps this object from saving its own window and
  // table as the previous ones.
  Restore();
  window_ = window;
  savedWindow_ = gAppContext.acceleratorWindow;
  savedTable_ = gAppContext.acceleratorTable;
  table_ = CreateAcceleratorTable(table);
  gAppContext.acceleratorWindow = window;
  gAppContext.acceleratorTable = table_;
}

void ListKitAccelerators::Restore() {
  // An empty table is no table (0), yet installing it still took the keys
  // from the previous window: the window, not the table, says it was done.
  if (window_ == 0) return;
  // If another window has taken the slots since, they are left to it and only this object's own
  // table is destroyed.
  if (gAppContext.acceleratorWindow == window_) {
    gAppContext.acceleratorWindow = savedWindow_;
    gAppContext.acceleratorTable = savedTable_;
  }
  DestroyAcceleratorTable(table_);
  table_ = 0;
  window_ = 0;
}
