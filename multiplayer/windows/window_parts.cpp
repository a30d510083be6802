/*
 * Helpers for the skinned windows, from opening through keyboard handling to painting.
 * SkinDialogSave swaps a window and its accelerator table into the application context and later
 * puts the earlier pair back, so Become must come before Restore. The colour, font and background
 * helpers serve the windows' message handlers and keep no state of their own.
 */
#include "multiplayer/windows/window_parts.h"

#include <cstdio>

#include "platform/win/accelerators.h"
#include "platform/win/controls/controls.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/paint.h"
#include "multiplayer/skin/skin_picture_control.h"
#include "platform/win/cursor.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"

using namespace plat;

HWND SkinWindowOpen(const char* name, WNDPROC proc, HWND parent, uintptr_t instance, const LayoutRect& rect,
                    bool fullScreen) {
  RegisterStandardControls();
  WNDCLASS wc;
  wc.lpfnWndProc = proc;
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  wc.hInstance = instance;
  wc.lpszClassName = name;
  RegisterClass(wc);
  Rect mainRect;
  if (gAppContext.mainWindow != 0) GetWindowRect(gAppContext.mainWindow, &mainRect);
  const uint32_t style = fullScreen ? WS_POPUP : WS_OVERLAPPED;
  const HWND window = CreateWindowEx(WS_EX_TOPMOST, name, name, style | WS_VISIBLE, mainRect.left, mainRect.top,
                                     rect.width, rect.height, parent, 0, instance, nullptr);
  if (window == 0) std::fprintf(stderr, "fenhold: the %s window cannot be made\n", name);
  return window;
}

void SkinDialogSave::Become(HWND window, HACCEL ownTable) {
  savedWindow = gAppContext.acceleratorWindow;
  savedTable = gAppContext.acceleratorTable;
  table = ownTable;
  gAppContext.acceleratorWindow = window;
  gAppContext.acceleratorTable = table;
}

void SkinDialogSave::Restore(HWND window) {
  // If another window has become current meanwhile, its entry is left alone, as restoring here
  // would take the keyboard from it.
  if (gAppContext.acceleratorWindow == window) {
    gAppContext.acceleratorWindow = savedWindow;
    gAppContext.acceleratorTable = savedTable;
  }
  if (table != 0) DestroyAcceleratorTable(table);
  // Cleared so that a second Restore does not destroy the same table twice.
  table = 0;
}

LRESULT SkinControlColours(WPARAM wParam, COLORREF text, int brush) {
  const HDC dc = reinterpret_cast<HDC>(wParam);
  SetTextColor(dc, text);
  SetBkColor(dc, RGB(0, 0, 0));
  // The returned brush paints the control's background; being a stock object, it needs no
  // deletion.
  return reinterpret_cast<LRESULT>(GetStockObject(brush));
}

HFONT SkinFont(int32_t height) {
  LOGFONTA lf;
  lf.lfHeight = height;
  lf.lfCharSet = DEFAULT_CHARSET;
  return CreateFontIndirectA(&lf);
}

void SkinPaintBackground(HWND window, const DibPicture& background, std::initializer_list<const SkinScrollBar*> bars) {
  PAINTSTRUCT ps;
  const HDC dc = BeginPaint(window, &ps);
  DibPictureDraw(background, dc, 0, 0);
  // Must follow the picture, which would otherwise cover the blackened strips.
  for (const SkinScrollBar* bar : bars) bar->BlackenWhenHidden(dc);
  EndPaint(window, &ps);
  SkinChildrenInvalidate(window);
}
