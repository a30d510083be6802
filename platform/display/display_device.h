// The display device: one desktop of 16-bit pixels the size of the current
// display mode. Primary surfaces are views of it. Every read or write of the
// desktop's pixels happens under one lock, which the game thread's copies,
// the window thread's cursor drawing and the presenter's paint all take.
//
// The presenter (the window system) does not poll: every change of the desktop
// marks a frame pending and, when no frame was pending yet, calls the repaint
// request it installed, so at most one repaint is asked for until the
// presenter takes the frame. The request runs on the thread that changed the
// desktop, after the lock is released; it must only post or signal.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/display/dd_types.h"
#include "platform/win/win_types.h"

namespace plat {

// Chooses the layout of the desktop and of every surface created from now on.
// The device starts in 5-6-5. Existing surfaces keep the layout they were made
// with; select before creating them.
void DisplaySelectPixelLayout(PixelLayout layout);
PixelLayout DisplayPixelLayout();

// Installs the presenter's repaint request (an empty function removes it).
// When a frame is already pending, the new request is called at once.
void DisplaySetRepaintRequest(std::function<void()> request);

// The desktop as the presenter reads it: holds the desktop's lock while it
// lives, so keep it only as long as a copy takes.
class PrimaryFrame {
 public:
  PrimaryFrame();
  ~PrimaryFrame();
  PrimaryFrame(const PrimaryFrame&) = delete;
  PrimaryFrame& operator=(const PrimaryFrame&) = delete;

  const uint16_t* pixels() const;
  int width() const;
  int height() const;
  int pitchPixels() const;  // pixels from one row to the next
  PixelLayout layout() const;

  // True when the desktop changed since the frame was last taken; clears the
  // mark, so the next change asks for a repaint again.
  bool TakeFramePending();
};

// The desktop as the window system's painting writes it (a window's paint
// context): holds the desktop's lock while it lives, so keep it only as long
// as a paint takes. What was written is a change of the picture: a repaint is
// asked for when it ends. A thread that holds the primary through its Lock
// gets no pixels (nullptr) and nothing is locked.
class DesktopPaint {
 public:
  DesktopPaint();
  ~DesktopPaint();
  DesktopPaint(const DesktopPaint&) = delete;
  DesktopPaint& operator=(const DesktopPaint&) = delete;

  uint16_t* pixels() const { return pixels_; }
  int width() const { return width_; }
  int height() const { return height_; }
  int pitchPixels() const { return width_; }  // pixels from one row to the next
  PixelLayout layout() const { return layout_; }

 private:
  bool held_ = false;
  uint16_t* pixels_ = nullptr;
  int width_ = 0;
  int height_ = 0;
  PixelLayout layout_ = PixelLayout::Rgb565;
};

// Where a window's client area lies on the desktop: its client rectangle
// (left and top 0) and the desktop position of the client area's top-left.
struct WindowPlacement {
  Rect client;
  Point clientOrigin;
};

// The window system answers for its windows; false for an unknown window.
// Without a provider every window's client area fills the desktop.
using WindowPlacementProvider = std::function<bool(HWND window, WindowPlacement* placement)>;
void DisplaySetWindowPlacementProvider(WindowPlacementProvider provider);
bool DisplayGetWindowPlacement(HWND window, WindowPlacement* placement);

}  // namespace plat
