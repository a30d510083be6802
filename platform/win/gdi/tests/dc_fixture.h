// A small 16-bit surface with a device context over it, for the tests of the
// device context.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_dib.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/dc_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"
#include "w95_lib/fonts/tests/text_golden.h"

namespace dctest {

constexpr uint16_t kUntouched = 0x0001;  // no colour a context draws gives this value

class DcTest : public ::testing::Test {
 protected:
  void Make(int width, int height, plat::Point origin = {}, plat::Rect clip = {}) {
    width_ = width;
    height_ = height;
    pixels_.assign(static_cast<size_t>(width) * height, kUntouched);
    if (dc_ != nullptr) plat::DeleteDC(dc_);
    plat::DcTarget target;
    target.pixels = pixels_.data();
    target.pitch = width;
    target.width = width;
    target.height = height;
    target.origin = origin;
    target.clip = clip;
    dc_ = plat::CreateSurfaceDC(target);
  }
  void TearDown() override {
    if (dc_ != nullptr) plat::DeleteDC(dc_);
    dc_ = nullptr;
  }
  uint16_t At(int x, int y) const { return pixels_[static_cast<size_t>(y) * width_ + x]; }
  int Count(uint16_t colour) const {
    int n = 0;
    for (uint16_t p : pixels_) n += p == colour;
    return n;
  }

  int width_ = 0, height_ = 0;
  std::vector<uint16_t> pixels_;
  plat::HDC dc_ = nullptr;
};

}  // namespace dctest
