/*
 * Checks the loan of a device context over a DirectDraw surface. SurfaceGetDC locks the surface
 * and hands out a context that draws into its pixels; SurfaceReleaseDC ends both the loan and the
 * lock, after which the surface can be locked and read directly.
 */
#include <gtest/gtest.h>

#include <memory>

#include "platform/display/direct_draw.h"
#include "platform/display/display_device.h"
#include "platform/display/test_hooks.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/dc_surface.h"
#include "platform/win/gdi/gdi_types.h"

namespace {

using namespace plat;

class DcSurfaceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    display_test::Reset();
    ASSERT_EQ(DirectDrawCreateEx(&directDraw_), DD_OK);
    SurfaceDesc desc;
    desc.flags = DDSD_CAPS | DDSD_WIDTH | DDSD_HEIGHT;
    desc.caps = DDSCAPS_OFFSCREENPLAIN | DDSCAPS_SYSTEMMEMORY;
    desc.width = 16;
    desc.height = 8;
    ASSERT_EQ(directDraw_->CreateSurface(desc, &surface_), DD_OK);
  }
  void TearDown() override {
    // The surface goes before the object that created it, and both before the display state is
    // reset.
    surface_.reset();
    directDraw_.reset();
    display_test::Reset();
  }
  std::shared_ptr<DirectDraw> directDraw_;
  std::shared_ptr<DirectDrawSurface> surface_;
};

TEST_F(DcSurfaceTest, ALentContextDrawsIntoTheSurfaceWhileItIsLocked) {
  HDC dc = nullptr;
  ASSERT_EQ(SurfaceGetDC(*surface_, &dc), DD_OK);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(dc->target().width, 16);
  EXPECT_EQ(dc->target().height, 8);
  // The surface is locked while the context is out.
  SurfaceDesc desc;
  EXPECT_EQ(surface_->Lock(nullptr, &desc, 0), DDERR_SURFACEBUSY);
  EXPECT_TRUE(PatBlt(dc, 0, 0, 16, 8, WHITENESS));
  EXPECT_EQ(SurfaceReleaseDC(*surface_, dc), DD_OK);

  ASSERT_EQ(surface_->Lock(nullptr, &desc, 0), DD_OK);
  const auto* pixels = static_cast<const uint16_t*>(desc.surface);
  EXPECT_EQ(pixels[0], 0xFFFF);
  // The pitch counts bytes and is halved for 16-bit pixels. This is the last pixel, (15, 7): with
  // a pitch of 32 its index is 16 * 7 + 15 = 127.
  EXPECT_EQ(pixels[(desc.pitch / 2) * 7 + 15], 0xFFFF);
  surface_->Unlock(nullptr);
}

TEST_F(DcSurfaceTest, ALostSurfaceLendsNoContext) {
  MarkSurfaceLostForTest(*surface_);
  // Starts as a non-null value, so the null below proves that the failing call wrote it.
  HDC dc = reinterpret_cast<HDC>(1);
  EXPECT_EQ(SurfaceGetDC(*surface_, &dc), DDERR_SURFACELOST);
  EXPECT_EQ(dc, nullptr);
}

}  // namespace
