// What the display layer's tests share: a fresh desktop and display state,
// a mode set in one call, and the back surface and the screen as pixel lists.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/display/display_device.h"
#include "platform/display/test_hooks.h"
#include "testsupport/golden.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/display/display.h"

namespace displaylayertest {

constexpr plat::HWND kWindow = 1;

class DisplayLayerFixture : public ::testing::Test {
 protected:
  void SetUp() override { ResetAll(); }
  void TearDown() override { ResetAll(); }

  static void ResetAll() {
    DisplayStateReset();
    plat::display_test::Reset();
    LibHooksReset();
    gDisplayPresentFrame = DisplayFlip;
  }

  // Sets the layout and the stored mode and starts the display.
  static void Start(bool windowed, int32_t width = 800, int32_t height = 600,
                    plat::PixelLayout layout = plat::PixelLayout::Rgb565) {
    plat::DisplaySelectPixelLayout(layout);
    gDisplayState.windowed = windowed ? 1 : 0;
    gDisplayState.width = width;
    gDisplayState.height = height;
    gDisplayState.bitsPerPixel = 16;
    ASSERT_EQ(DisplayInit(kWindow), plat::DD_OK);
    ASSERT_EQ(gDisplayState.ready.load(), 1);
  }

  static uint16_t* Back() { return reinterpret_cast<uint16_t*>(gDisplayState.backPixels); }
  static size_t PixelCount() { return static_cast<size_t>(gDisplayState.width) * gDisplayState.height; }

  static std::vector<uint16_t> BackPixels() { return std::vector<uint16_t>(Back(), Back() + PixelCount()); }

  // Writes value(x, y) into every pixel of the back surface, through the row table.
  template <typename F>
  static void PaintBack(F value) {
    for (int32_t y = 0; y < gDisplayState.height; ++y) {
      auto* row = reinterpret_cast<uint16_t*>(gDisplayState.backPixels + gDisplayState.rowOffset[y]);
      for (int32_t x = 0; x < gDisplayState.width; ++x) row[x] = static_cast<uint16_t>(value(x, y));
    }
  }

  // The screen as the presenter sees it.
  static std::vector<uint16_t> Screen() {
    plat::PrimaryFrame frame;
    return std::vector<uint16_t>(frame.pixels(),
                                 frame.pixels() + static_cast<size_t>(frame.pitchPixels()) * frame.height());
  }

  static testsupport::PixelLayout Layout() {
    return gDisplayState.is555 ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565;
  }
};

}  // namespace displaylayertest
