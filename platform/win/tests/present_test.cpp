// Presenting: a producer publishes whole pictures flat out while the window
// thread paints the desktop from them.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "platform/win/frame_source.h"
#include "platform/win/suspension_gate.h"
#include "platform/win/tests/win_fixture.h"

namespace {

using namespace plat;

class Present : public wintest::WinFixture {};

// Neighbouring pixels differ, so a shifted or badly strided copy fails the comparison. Values wrap
// at 16 bits: with seed 7, pixel 65529 is 0 again.
std::vector<uint16_t> Picture(int w, int h, uint16_t seed) {
  std::vector<uint16_t> p(static_cast<size_t>(w) * h);
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint16_t>(seed + i);
  return p;
}

TEST_F(Present, TheDesktopShowsThePublishedPicture) {
  BufferFrameSource source;
  SetFrameSource(&source);
  std::vector<uint16_t> picture = Picture(800, 600, 7);
  source.Publish(picture.data(), 800, 600);
  ASSERT_TRUE(backend.ServeRepaint());
  ASSERT_EQ(backend.frame().width, 800);
  EXPECT_EQ(backend.frame().pixels, picture);
  EXPECT_FALSE(backend.ServeRepaint()) << "one repaint for one change";

  // A mode set (640 x 480 during movies) changes the picture's size, and the
  // desktop follows it.
  std::vector<uint16_t> small = Picture(640, 480, 1);
  source.Publish(small.data(), 640, 480, true);
  backend.ServeRepaint();
  EXPECT_EQ(DesktopWidth(), 640);
  EXPECT_EQ(DesktopHeight(), 480);
  EXPECT_EQ(backend.resizedWidth(), 640);
  EXPECT_EQ(backend.resizedHeight(), 480);
  EXPECT_EQ(backend.frame().pixels, small);
  EXPECT_TRUE(backend.frame().rgb555);

  // Without a picture the desktop is black at its size.
  SetFrameSource(nullptr);
  // No picture is left to give a size, so the frame keeps the 640 x 480 of the last mode set.
  backend.ServeRepaint();
  EXPECT_EQ(backend.frame().width, 640);
  EXPECT_EQ(std::count(backend.frame().pixels.begin(), backend.frame().pixels.end(), 0), 640 * 480);
}

TEST_F(Present, PresentingFlatOutWhileTheWindowThreadPaints) {
  BufferFrameSource source;
  SetFrameSource(&source);
  // Serves a repaint that may be pending from installing the source, before the baseline count is
  // read.
  backend.ServeRepaint();
  const uint64_t requestsBefore = backend.repaintRequests();
  constexpr int kFrames = 300;
  std::atomic<bool> finished{false};
  std::thread game([&] {
    // One buffer is refilled for each frame, so a source that kept the pointer instead of the
    // pixels could show a mixture of two frames. Within a frame the pixels share one value, which
    // makes such a mixture visible.
    std::vector<uint16_t> picture(static_cast<size_t>(800) * 600);
    for (int i = 1; i <= kFrames; ++i) {
      std::fill(picture.begin(), picture.end(), static_cast<uint16_t>(i));
      source.Publish(picture.data(), 800, 600);
    }
    // Must be set before the wake. Woken first, the window thread could find the flag still false
    // and go back to waiting with nobody left to wake it.
    finished = true;
    Backend* b = ActiveBackend();
    b->Wake();
  });
  while (!finished.load()) {
    WaitMessage();
    PumpWaiting();
  }
  game.join();
  // The loop can end with the last repaint still unserved; this paints it, so at least one frame
  // is there to check.
  backend.ServeRepaint();
  EXPECT_GE(backend.framesPainted(), 1u);
  // Only an upper bound holds: 300 publishes may ask for fewer than 300 repaints, since how they
  // fall between the paints depends on timing.
  EXPECT_LE(backend.repaintRequests() - requestsBefore, static_cast<uint64_t>(kFrames));
  EXPECT_LE(backend.framesPainted(), backend.repaintRequests()) << "one paint at most per request";
  const DesktopFrame& f = backend.frame();
  // Every painted frame is one whole picture: all its pixels agree.
  EXPECT_EQ(std::count(f.pixels.begin(), f.pixels.end(), f.pixels[0]), static_cast<long>(f.pixels.size()));
  EXPECT_EQ(source.Published(), static_cast<uint64_t>(kFrames));
  // The source is a local, so it is uninstalled before it goes out of scope.
  SetFrameSource(nullptr);
}

TEST_F(Present, APresentIsAWaitingPoint) {
  BufferFrameSource source;
  SuspensionGate gate;
  // The stop is requested before the gate is installed on this thread, so Publish meets it at
  // once. It throws before the picture counts, which leaves Published at 0.
  gate.RequestStop();
  ScopedWaitGate install(&gate);
  uint16_t pixel = 1;
  EXPECT_THROW(source.Publish(&pixel, 1, 1), GameThreadStop);
  EXPECT_EQ(source.Published(), 0u);
}

}  // namespace
