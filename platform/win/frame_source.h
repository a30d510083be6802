// The desktop's background picture: what the game shows on its primary surface.
// The presenter asks the frame source for the latest picture on the window
// thread whenever it repaints; the picture's owner asks for a repaint after it
// changed it (RequestDesktopRepaint, platform/win/desktop.h).
#pragma once

#include <cstdint>
#include <mutex>
#include <vector>

namespace plat {

// A 16-bit picture of the whole desktop, as the presenter shows it.
struct DesktopFrame {
  int32_t width = 0;
  int32_t height = 0;
  bool rgb555 = false;  // 5-5-5 instead of 5-6-5
  std::vector<uint16_t> pixels;  // width * height, rows top to bottom

  void Resize(int32_t w, int32_t h) {
    width = w;
    height = h;
    pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
  }
};

class FrameSource {
 public:
  virtual ~FrameSource() = default;
  // Window thread: copies the latest picture into `frame`, sizing the frame
  // to the picture. The picture's size is the display mode's, so the desktop
  // takes it on; a source without a picture leaves the frame empty (0 x 0).
  virtual void CopyFrame(DesktopFrame& frame) = 0;
};

// A frame source over a picture in memory under one lock: a producer thread
// publishes whole pictures, the presenter copies the latest. It stands in for
// the display's primary surface where there is none.
class BufferFrameSource final : public FrameSource {
 public:
  // Any thread: replaces the picture and asks the desktop for a repaint (at
  // most one outstanding). Passes the caller's wait gate first, as every
  // present does.
  void Publish(const uint16_t* pixels, int32_t width, int32_t height, bool rgb555 = false);
  // Window thread.
  void CopyFrame(DesktopFrame& frame) override;
  // How many pictures were published (tests).
  uint64_t Published() const;

 private:
  mutable std::mutex mutex_;
  DesktopFrame picture_;
  uint64_t published_ = 0;
};

}  // namespace plat
