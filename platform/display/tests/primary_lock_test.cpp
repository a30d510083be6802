// The desktop's lock across threads: a game thread copying frames onto the
// primary, a window thread drawing a cursor onto it, and a presenter taking
// frames when asked. Run under ThreadSanitizer by `make tsan`.
#include <gtest/gtest.h>

#include <condition_variable>
#include <mutex>
#include <thread>

#include "platform/clock/wait_gate.h"
#include "platform/display/tests/display_fixture.h"

namespace {

using displaytest::DisplayFixture;

// The presenter's side: repaint requests wake it; it takes the frame under
// the desktop's lock and checks it.
class Presenter {
 public:
  void Request() {
    std::lock_guard<std::mutex> guard(mutex_);
    asked_ = true;
    wake_.notify_one();
  }
  // Waits for requests and takes frames until `done(frame)` says so.
  template <typename Check>
  void Run(Check done) {
    for (;;) {
      {
        std::unique_lock<std::mutex> guard(mutex_);
        wake_.wait(guard, [this] { return asked_; });
        asked_ = false;
      }
      plat::PrimaryFrame frame;
      frame.TakeFramePending();
      if (done(frame)) return;
    }
  }

 private:
  std::mutex mutex_;
  std::condition_variable wake_;
  bool asked_ = false;
};

class PrimaryLockTest : public DisplayFixture {};

TEST_F(PrimaryLockTest, ThePresenterNeverSeesAHalfCopiedFrame) {
  constexpr int kFrames = 300;
  auto primary = MakePrimary();
  Presenter presenter;
  plat::DisplaySetRepaintRequest([&presenter] { presenter.Request(); });

  int framesSeen = 0;
  std::thread window([&] {
    presenter.Run([&](const plat::PrimaryFrame& frame) {
      // Every frame is one colour, so a torn copy would show two.
      const uint16_t first = frame.pixels()[0];
      const size_t count = static_cast<size_t>(frame.width()) * frame.height();
      for (size_t i = 1; i < count; ++i) {
        if (frame.pixels()[i] != first) {
          ADD_FAILURE() << "frame mixes " << first << " and " << frame.pixels()[i];
          return true;
        }
      }
      ++framesSeen;
      return first == kFrames;
    });
  });

  auto back = MakeSurface(800, 600);
  for (int k = 1; k <= kFrames; ++k) {
    const plat::BltFx fx{static_cast<uint32_t>(k)};
    ASSERT_EQ(back->Blt(nullptr, nullptr, nullptr, plat::DDBLT_COLORFILL, &fx), plat::DD_OK);
    ASSERT_EQ(primary->BltFast(0, 0, back.get(), nullptr, plat::DDBLTFAST_WAIT), plat::DD_OK);
  }
  window.join();
  EXPECT_GE(framesSeen, 1);
}

TEST_F(PrimaryLockTest, CursorDrawingAndFrameCopiesTakeTurns) {
  constexpr int kRounds = 200;
  auto primary = MakePrimary();
  auto back = MakeSurface(800, 600);
  Paint(*back, [](uint32_t, uint32_t) { return 0x1111; });

  // The window thread draws a keyed 32 x 32 cursor at moving places and puts
  // back what was under it, as the software cursor does.
  std::thread window([&] {
    auto image = MakeSurface(32, 32);
    auto under = MakeSurface(32, 32);
    Paint(*image, [](uint32_t x, uint32_t y) { return (x + y) % 4 == 0 ? 0 : 0xF800; });
    const plat::ColorKey transparent{0, 0};
    image->SetColorKey(plat::DDCKEY_SRCBLT, &transparent);
    for (int i = 0; i < kRounds; ++i) {
      const int x = (i * 37) % 768, y = (i * 23) % 568;
      const plat::Rect at{x, y, x + 32, y + 32};
      ASSERT_EQ(under->BltFast(0, 0, primary.get(), &at, 0), plat::DD_OK);
      ASSERT_EQ(primary->BltFast(x, y, image.get(), nullptr, plat::DDBLTFAST_SRCCOLORKEY), plat::DD_OK);
      ASSERT_EQ(primary->BltFast(x, y, under.get(), nullptr, 0), plat::DD_OK);
    }
  });
  // The game thread presents frames and locks the primary to read it back.
  for (int i = 0; i < kRounds; ++i) {
    ASSERT_EQ(primary->BltFast(0, 0, back.get(), nullptr, plat::DDBLTFAST_WAIT), plat::DD_OK);
    plat::SurfaceDesc desc;
    ASSERT_EQ(primary->Lock(nullptr, &desc, plat::DDLOCK_WAIT), plat::DD_OK);
    volatile uint16_t corner = static_cast<uint16_t*>(desc.surface)[0];
    (void)corner;
    ASSERT_EQ(primary->Unlock(nullptr), plat::DD_OK);
  }
  window.join();
  // Each save-draw-restore of the cursor is three separate copies, so a frame
  // copy may land between them; the last frame copy and the last restore leave
  // only the frame's colour or what the cursor saved, never a cursor pixel.
  ASSERT_EQ(primary->BltFast(0, 0, back.get(), nullptr, plat::DDBLTFAST_WAIT), plat::DD_OK);
  for (uint16_t p : Desktop()) ASSERT_EQ(p, 0x1111);
}

// Whoever holds the desktop's lock is noted as holding a lock that others wait
// on, so that a wait gate in a debug build refuses to hold that thread.
TEST_F(PrimaryLockTest, HoldingTheDesktopsLockIsNotedForTheWaitGates) {
  auto primary = MakePrimary();
  auto back = MakeSurface(800, 600);
  ASSERT_EQ(plat::HeldGateLocks(), 0);
  plat::SurfaceDesc desc;
  ASSERT_EQ(primary->Lock(nullptr, &desc, plat::DDLOCK_WAIT), plat::DD_OK);
  EXPECT_EQ(plat::HeldGateLocks(), 1) << "from Lock";
  ASSERT_EQ(primary->Unlock(nullptr), plat::DD_OK);
  EXPECT_EQ(plat::HeldGateLocks(), 0) << "until Unlock";
  {
    plat::PrimaryFrame frame;
    EXPECT_EQ(plat::HeldGateLocks(), 1) << "while the presenter copies";
  }
  {
    plat::DesktopPaint paint;
    EXPECT_EQ(plat::HeldGateLocks(), 1) << "while a window paints";
  }
  ASSERT_EQ(primary->BltFast(0, 0, back.get(), nullptr, plat::DDBLTFAST_WAIT), plat::DD_OK);
  EXPECT_EQ(plat::HeldGateLocks(), 0) << "a blit holds it only inside the call";
  // Another thread's hold is its own.
  ASSERT_EQ(primary->Lock(nullptr, &desc, plat::DDLOCK_WAIT), plat::DD_OK);
  int other = -1;
  std::thread([&other] { other = plat::HeldGateLocks(); }).join();
  EXPECT_EQ(other, 0);
  ASSERT_EQ(primary->Unlock(nullptr), plat::DD_OK);
}

}  // namespace
