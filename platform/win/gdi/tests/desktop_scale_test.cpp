// The desktop as the window shows it: a picture with the game's kinds of
// detail (Hangul text in several sizes, one-pixel lines, gradients, a
// checkerboard) scaled to two common window sizes, against golden pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/cp949/cp949.h"
#include "platform/win/desktop_scaler.h"
#include "platform/win/gdi/tests/dc_fixture.h"
#include "testsupport/golden.h"
#include "testsupport/checkout_paths.h"

namespace {

using namespace plat;

constexpr int kWidth = 800;
constexpr int kHeight = 600;

class DesktopScaleTest : public dctest::DcTest {
 protected:
  // The test desktop, drawn once per test.
  DesktopFrame Desktop() {
    Make(kWidth, kHeight);
    for (int y = 0; y < kHeight; ++y) {
      for (int x = 0; x < kWidth; ++x) {
        uint16_t& p = pixels_[static_cast<size_t>(y) * kWidth + x];
        if (y < 200) {
          // Red across, blue down: the steps of 5-6-5 colour.
          p = static_cast<uint16_t>(((x * 32 / kWidth) << 11) | ((y * 32 / 200) & 31));
        } else if (y < 260) {
          p = static_cast<uint16_t>(((x / 4 + y / 4) & 1) ? 0xFFFF : 0x0000);
        } else {
          p = 0x0841;
        }
      }
    }
    HPEN pen = CreatePen(0, 1, RGB(255, 255, 0));
    HGDIOBJ oldPen = SelectObject(dc_, pen);
    for (int x = 20; x < kWidth; x += 37) {
      MoveToEx(dc_, x, 270, nullptr);
      LineTo(dc_, x + 60, 330);
    }
    SelectObject(dc_, oldPen);
    DeleteObject(pen);
    SetBkMode(dc_, TRANSPARENT);
    SetTextColor(dc_, RGB(255, 255, 255));
    const std::string text = cp949::FromUtf8("게임을 시작합니다 - 새 게임, 불러오기, 설정 ABC 0123");
    int32_t y = 350;
    for (int32_t h : {-11, -12, -14, -16, -18}) {
      LOGFONTA lf;
      lf.lfHeight = h;
      lf.lfCharSet = DEFAULT_CHARSET;
      lf.lfPitchAndFamily = VARIABLE_PITCH;
      HFONT font = CreateFontIndirectA(&lf);
      HGDIOBJ old = SelectObject(dc_, font);
      TextOutA(dc_, 10, y, text.data(), static_cast<int32_t>(text.size()));
      y += 40;
      SelectObject(dc_, old);
      DeleteObject(font);
    }
    DesktopFrame frame;
    frame.Resize(kWidth, kHeight);
    frame.pixels = pixels_;
    return frame;
  }

  static testsupport::RgbImage AsRgb(const std::vector<uint32_t>& pixels, int width, int height) {
    testsupport::RgbImage image{width, height, {}};
    image.rgb.reserve(pixels.size() * 3);
    for (uint32_t p : pixels) {
      image.rgb.push_back(static_cast<uint8_t>(p >> 16));
      image.rgb.push_back(static_cast<uint8_t>(p >> 8));
      image.rgb.push_back(static_cast<uint8_t>(p));
    }
    return image;
  }
};

TEST_F(DesktopScaleTest, TheDesktopScaledToCommonWindowSizesMatchesItsGoldenPictures) {
  struct Case {
    const char* name;
    int windowWidth, windowHeight;
    int factor;
  };
  const Case cases[] = {
      {"desktop_1024x768", 1024, 768, 0},   // 1.28: area averaging
      {"desktop_1600x1200", 1600, 1200, 2},  // a whole factor: every pixel a 2 x 2 square
  };
  const DesktopFrame desktop = Desktop();
  DesktopScaler scaler;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Letterbox box = Letterbox::Fit(c.windowWidth, c.windowHeight, kWidth, kHeight);
    ASSERT_EQ(box.factor, c.factor);
    const std::vector<uint32_t>& scaled = scaler.Scale(desktop, box);
    const std::filesystem::path golden = testsupport::SourcePath(FEN_GDI_GOLDEN_DIR) / (std::string(c.name) + ".png");
    EXPECT_TRUE(testsupport::MatchesGoldenPng(c.name, AsRgb(scaled, box.target.width(), box.target.height()), golden));
  }
}

TEST(DesktopScaler, AveragingKeepsFlatColoursAndTotalsAndAWholeFactorRepeatsPixels) {
  // A one-pixel white line on black, 4 pixels wide, scaled to 5 and to 8.
  DesktopFrame frame;
  frame.Resize(4, 1);
  frame.pixels = {0x0000, 0xFFFF, 0x0000, 0x0000};
  DesktopScaler scaler;
  Letterbox smooth{{0, 0, 5, 1}, 4, 1, 0};
  // Source pixel 1 covers [1.25, 2.5) of the five: 3/4 of pixel 1, 1/2 of pixel 2.
  const std::vector<uint32_t> five = scaler.Scale(frame, smooth);
  EXPECT_EQ(five, (std::vector<uint32_t>{0xFF000000, 0xFFBFBFBF, 0xFF808080, 0xFF000000, 0xFF000000}));
  Letterbox whole{{0, 0, 8, 2}, 4, 1, 2};
  frame.Resize(4, 1);
  frame.pixels = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  const std::vector<uint32_t> eight = scaler.Scale(frame, whole);
  const std::vector<uint32_t> row{0xFFFF0000, 0xFFFF0000, 0xFF00FF00, 0xFF00FF00,
                                  0xFF0000FF, 0xFF0000FF, 0xFFFFFFFF, 0xFFFFFFFF};
  EXPECT_EQ(std::vector<uint32_t>(eight.begin(), eight.begin() + 8), row);
  EXPECT_EQ(std::vector<uint32_t>(eight.begin() + 8, eight.end()), row);
}

}  // namespace
