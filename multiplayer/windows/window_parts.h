// What the Connect, login and Change Password windows share: the window of
// the game's class at the main window's position sized by its layout, the
// main window's current dialog taken over and given back, the controls'
// colours and the windows' fonts.
#pragma once

#include <cstdint>
#include <initializer_list>

#include "multiplayer/skin/layout_table.h"
#include "multiplayer/skin/skin_scroll_bar.h"
#include "w95_lib/gdi/dib_picture.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/win_types.h"

// Registers the class `name` with `proc` and opens the window, captioned
// `name`, at the main window's position with the size of `rect`: a
// borderless pop-up at full screen, else an overlapped window. 0 (with a
// message) when it cannot be made.
plat::HWND SkinWindowOpen(const char* name, plat::WNDPROC proc, plat::HWND parent, uintptr_t instance,
                          const LayoutRect& rect, bool fullScreen);

// The main window's current dialog and accelerator table while a window is
// the current dialog.
struct SkinDialogSave {
  plat::HWND savedWindow = 0;
  plat::HACCEL savedTable = 0;
  plat::HACCEL table = 0;
  // Saves the current ones; `window` with its own `table` becomes current.
  void Become(plat::HWND window, plat::HACCEL ownTable);
  // Gives the saved ones back when `window` is still current; its own table
  // is destroyed in any case.
  void Restore(plat::HWND window);
};

// WM_CTLCOLOR*: `text` on black, opaque, with the stock brush `brush`.
plat::LRESULT SkinControlColours(plat::WPARAM dc, plat::COLORREF text, int brush);
// The GDI font of the given height (negative: character height).
plat::HFONT SkinFont(int32_t height);

// WM_PAINT: the background picture at (0, 0), the strips of those of the
// window's `bars` that are hidden black again over it, then the controls
// over it. A bar hidden before the window's first paint, or before any later
// one, thus looks as one hidden after it.
void SkinPaintBackground(plat::HWND window, const DibPicture& background,
                         std::initializer_list<const SkinScrollBar*> bars = {});
