// A window's paint: BeginPaint lends a device context over the window's part
// of the desktop's picture (the display's primary, which the desktop shows
// behind its windows), clipped to what was invalid, and marks the window
// valid; EndPaint frees the context. The desktop's lock is held in between,
// so a paint must be short. Window thread only.
#pragma once

#include <memory>
#include <optional>

#include "platform/display/display_device.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/win_types.h"

namespace plat {

struct PAINTSTRUCT {
  HDC hdc = nullptr;  // the context below, for the paint's length
  // The paint's own context, kept here rather than allocated: each paint has
  // its own and nested paints stay independent. It cannot move, so neither
  // can the paint.
  std::optional<DeviceContext> context;
  // What is to be painted, in client coordinates (empty: nothing).
  Rect rcPaint;
  // The desktop's picture, held from BeginPaint to EndPaint.
  std::unique_ptr<DesktopPaint> desktop;
  bool held = false;  // the picture is held (or shared) until EndPaint
};

// The context, never null for a window of this thread: without anything
// invalid, for a window that is not visible, or while this thread holds the
// primary through its Lock, it is a context that draws nothing. Null for an
// unknown window, a missing record or another thread.
HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps);
// Ends the context and lets go of the desktop's picture, which then asks
// for a repaint.
bool EndPaint(HWND hwnd, PAINTSTRUCT* ps);

// A context over the window's whole client area, for drawing outside
// WM_PAINT (a control that shows a new state at once). Like BeginPaint it
// holds the desktop's picture until ReleaseDC, but it validates nothing. A
// context asked for while this thread already paints (inside BeginPaint ..
// EndPaint or GetDC .. ReleaseDC) shares the picture that is held, so paints
// may nest. Null for an unknown window or another thread.
HDC GetDC(HWND hwnd);
bool ReleaseDC(HWND hwnd, HDC dc);

}  // namespace plat
