// The skinned scroll bar: an owner-drawn "button" child drawn from six
// pictures of the UI archive (two arrows, their pressed forms that are
// never drawn, a thumb and a track), beside an owner-drawn list whose top
// item the owner keeps at the bar's position. The owner subclasses the bar
// and hands it WM_PAINT (Paint) and the mouse (HandleMouse).
#pragma once

#include <cstdint>

#include "multiplayer/skin/skin_picture_control.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/win_types.h"

class SkinScrollBar {
 public:
  SkinScrollBar() = default;
  virtual ~SkinScrollBar();
  SkinScrollBar(const SkinScrollBar&) = delete;
  SkinScrollBar& operator=(const SkinScrollBar&) = delete;

  // The bar's window (not visible until SetVisible(1)); position 0, range
  // 0..100, page step 10; the pictures are freed. The window, or 0.
  plat::HWND Create(plat::HWND parent, const char* caption, int id, int32_t horizontal, int32_t x, int32_t y,
                    int32_t width, int32_t height);
  // Loads each picture whose member is not 0; a 0 keeps that picture.
  void LoadImages(uint16_t firstArrow, uint16_t firstArrowPressed, uint16_t secondArrow,
                  uint16_t secondArrowPressed, uint16_t thumb, uint16_t track);
  void SetPartSizes(int32_t arrowWidth, int32_t arrowHeight, int32_t thumbWidth, int32_t thumbHeight);
  void SetVisible(int32_t flag);
  // A hidden bar's strip is black (hiding blackens it once): an owner whose
  // background was painted again over the strip blackens it again on its own
  // context `parentDc`. Nothing for a visible bar, which draws itself.
  void BlackenWhenHidden(plat::HDC parentDc) const;
  // Refused (false) outside minimum..maximum.
  bool SetPosition(int32_t position, bool redraw);
  int32_t GetPosition() const { return position_; }
  void SetRange(int32_t minimum, int32_t maximum, bool redraw);
  void SetPageStep(int32_t step) { pageStep_ = step; }
  void Paint(plat::HDC dc);
  // 1 first arrow, 2 second arrow, 3 track before the thumb, 4 track after
  // it, 5 the thumb.
  int32_t HitTest(int32_t x, int32_t y) const;
  // 0 nothing changed, 1 the position changed (and was drawn), 2 a drag began.
  int32_t HandleMouse(plat::HWND window, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
  plat::HWND GetHwnd() const { return window_; }
  void Delete(uint32_t flags);

  plat::WNDPROC classProc() const { return classProc_; }
  int32_t trackLength() const { return trackLength_; }
  int32_t thumbOffset() const { return thumbOffset_; }
  int32_t visible() const { return visible_; }
  bool dragging() const { return dragging_ != 0; }
  int32_t minimum() const { return minimum_; }
  int32_t maximum() const { return maximum_; }

 private:
  void Recompute();
  void Redraw();
  void Destroy();
  int32_t Span() const { return maximum_ != minimum_ ? maximum_ - minimum_ : 1; }

  plat::WNDPROC classProc_ = nullptr;
  DibPicture pictures_[6];
  int32_t horizontal_ = 0;
  int32_t x_ = 0, y_ = 0, width_ = 0, height_ = 0;
  int32_t trackLength_ = 0;
  int32_t thumbOffset_ = 0;
  int32_t visible_ = 0;
  int32_t position_ = 0, minimum_ = 0, maximum_ = 100;
  int32_t pageStep_ = 10;
  int32_t dragging_ = 0;
  int32_t arrowWidth_ = 14, arrowHeight_ = 14, thumbWidth_ = 14, thumbHeight_ = 14;
  plat::HWND parent_ = 0;
  plat::HWND window_ = 0;
};
