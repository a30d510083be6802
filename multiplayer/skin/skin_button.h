// Skinned buttons and combo boxes of the network, lobby and replay windows:
// owner-drawn standard controls that show pictures of the UI archive. The
// controls have no window procedure of their own: the owning window
// subclasses the control, calls the saved class procedure for every
// message, and hands WM_DRAWITEM (and for a combo box WM_PAINT) to the
// object's drawing. The windows keep these objects for the program's life
// and create and destroy their windows with every opening.
#pragma once

#include <cstdint>

#include "multiplayer/skin/skin_picture_control.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/win_types.h"

class SkinButton {
 public:
  SkinButton() = default;
  virtual ~SkinButton();
  SkinButton(const SkinButton&) = delete;
  SkinButton& operator=(const SkinButton&) = delete;

  // A visible owner-drawn "button" child with the caption and control id,
  // with the parent's instance; the pictures are freed. The window, or 0.
  plat::HWND Create(plat::HWND parent, const char* caption, int id, int32_t x, int32_t y, int32_t width,
                    int32_t height);
  // Frees both pictures, then loads each whose member is not 0.
  void LoadImages(uint16_t normal, uint16_t pressed);
  // WM_DRAWITEM: the pressed picture when the action is ODA_SELECT and the
  // state is anything but exactly ODS_FOCUS, else the normal one, at (0, 0).
  void Draw(const plat::DRAWITEMSTRUCT* item) const;
  plat::HWND GetHwnd() const { return window_; }
  // Frees the pictures and destroys the window when there is one.
  void Destroy();
  // Destroys; with bit 0 of `flags` also frees the object (made with new).
  void Delete(uint32_t flags);

  plat::WNDPROC classProc() const { return classProc_; }
  const DibPicture& normal() const { return normal_; }
  const DibPicture& pressed() const { return pressed_; }

 private:
  plat::WNDPROC classProc_ = nullptr;
  int32_t x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  DibPicture normal_;
  DibPicture pressed_;
  plat::HWND parent_ = 0;
  plat::HWND window_ = 0;
};

class SkinComboBox {
 public:
  SkinComboBox() = default;
  virtual ~SkinComboBox();
  SkinComboBox(const SkinComboBox&) = delete;
  SkinComboBox& operator=(const SkinComboBox&) = delete;

  // A "combobox" child with the given style (the windows pass a drop-down
  // list, owner-drawn fixed, with strings) and a height that includes the
  // dropped list; emptied; the pictures are freed. The window, or 0.
  plat::HWND Create(plat::HWND parent, const char* caption, int id, uint32_t style, int32_t x, int32_t y,
                    int32_t width, int32_t height);
  // As SkinButton's: the closed box's picture and a second one never drawn.
  void LoadImages(uint16_t closedBox, uint16_t second);
  void SetFrameColours(plat::COLORREF colour1, plat::COLORREF colour2);
  // WM_DRAWITEM of the box and of its dropped list.
  void DrawItem(const plat::DRAWITEMSTRUCT* item) const;
  // The height of a dropped list's item in `font`: its text drawn 2 pixels
  // down, and 2 pixels below it that the list's frame may cover on the last.
  static int32_t ItemHeight(plat::HFONT font);
  // Sizes the dropped list's items and the closed field for the box's font;
  // the owner's subclass calls it after the box took a WM_SETFONT.
  void FitItems();
  // The owner's subclass calls it on the box's WM_PAINT, before passing the
  // message on: the closed box's picture, then the selection drawn over it.
  void Paint();
  plat::HWND GetHwnd() const { return window_; }
  void Destroy();
  void Delete(uint32_t flags);

  plat::WNDPROC classProc() const { return classProc_; }

 private:
  plat::WNDPROC classProc_ = nullptr;
  int32_t x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  DibPicture closedBox_;
  DibPicture second_;
  plat::HWND parent_ = 0;
  plat::HWND window_ = 0;
  uint32_t style_ = 0;
  int32_t currentSelection_ = -1;
  plat::COLORREF frame1_ = 0x3D5463;
  plat::COLORREF frame2_ = 0x2B4150;
};
