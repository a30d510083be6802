// What the display tests share: a display object over a fresh desktop, and
// helpers that make and read system-memory surfaces.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/direct_draw.h"
#include "platform/display/display_device.h"
#include "platform/display/test_hooks.h"

namespace displaytest {

// Gives each test the same starting desktop. A derived class that overrides SetUp calls this one
// first, because Reset removes callbacks installed before it.
class DisplayFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    plat::display_test::Reset();
    ASSERT_EQ(plat::DirectDrawCreateEx(&dd), plat::DD_OK);
    // Without a level, CreateSurface fails with DDERR_NOCOOPERATIVELEVELSET, so the surface
    // helpers below depend on this.
    ASSERT_EQ(dd->SetCooperativeLevel(1, plat::DDSCL_NORMAL), plat::DD_OK);
  }
  // Runs before the test object is destroyed, so callbacks that captured it are dropped while it
  // still exists.
  void TearDown() override { plat::display_test::Reset(); }

  std::shared_ptr<plat::DirectDrawSurface> MakeSurface(uint32_t width, uint32_t height) {
    plat::SurfaceDesc desc;
    desc.flags = plat::DDSD_CAPS | plat::DDSD_WIDTH | plat::DDSD_HEIGHT;
    desc.caps = plat::DDSCAPS_SYSTEMMEMORY;
    desc.width = width;
    desc.height = height;
    std::shared_ptr<plat::DirectDrawSurface> surface;
    // EXPECT and not ASSERT, because an ASSERT cannot be used in a function that returns a value;
    // after a failure the caller gets a null pointer.
    EXPECT_EQ(dd->CreateSurface(desc, &surface), plat::DD_OK);
    return surface;
  }

  std::shared_ptr<plat::DirectDrawSurface> MakePrimary() {
    plat::SurfaceDesc desc;
    // No size flags: the primary takes its size from the desktop, and giving one is refused. An
    // earlier primary must be released before this is called again.
    desc.flags = plat::DDSD_CAPS;
    desc.caps = plat::DDSCAPS_PRIMARYSURFACE;
    std::shared_ptr<plat::DirectDrawSurface> surface;
    EXPECT_EQ(dd->CreateSurface(desc, &surface), plat::DD_OK);
    return surface;
  }

  // Every pixel of a surface, row by row.
  static std::vector<uint16_t> Pixels(plat::DirectDrawSurface& surface) {
    plat::SurfaceDesc desc;
    std::vector<uint16_t> out;
    // A failed lock yields an empty vector and no test failure of its own.
    if (surface.Lock(nullptr, &desc, plat::DDLOCK_WAIT) != plat::DD_OK) return out;
    for (uint32_t y = 0; y < desc.height; ++y) {
      // The pitch counts bytes, so the row offset is added to a byte pointer before the cast to
      // 16-bit pixels.
      const auto* row = reinterpret_cast<const uint16_t*>(static_cast<const uint8_t*>(desc.surface) +
                                                          static_cast<size_t>(y) * desc.pitch);
      out.insert(out.end(), row, row + desc.width);
    }
    surface.Unlock(nullptr);
    return out;
  }

  // Writes `value(x, y)` into every pixel.
  template <typename F>
  static void Paint(plat::DirectDrawSurface& surface, F value) {
    plat::SurfaceDesc desc;
    // A failed ASSERT leaves only Paint; the calling test goes on.
    ASSERT_EQ(surface.Lock(nullptr, &desc, plat::DDLOCK_WAIT), plat::DD_OK);
    for (uint32_t y = 0; y < desc.height; ++y) {
      auto* row =
          reinterpret_cast<uint16_t*>(static_cast<uint8_t*>(desc.surface) + static_cast<size_t>(y) * desc.pitch);
      for (uint32_t x = 0; x < desc.width; ++x) row[x] = static_cast<uint16_t>(value(x, y));
    }
    ASSERT_EQ(surface.Unlock(nullptr), plat::DD_OK);
  }

  // The desktop as the presenter sees it.
  static std::vector<uint16_t> Desktop(int* width = nullptr, int* height = nullptr) {
    // The frame holds the desktop's lock until return, so size and pixels belong together. The
    // pending mark is not taken, so a test can still check it afterwards.
    plat::PrimaryFrame frame;
    if (width) *width = frame.width();
    if (height) *height = frame.height();
    return std::vector<uint16_t>(frame.pixels(),
                                 frame.pixels() + static_cast<size_t>(frame.pitchPixels()) * frame.height());
  }

  std::shared_ptr<plat::DirectDraw> dd;
};

}  // namespace displaytest
