// Pictures of a window holding each skinned control (its combo box dropped)
// and of the skinned message box, with Korean texts, in both pixel layouts.
#include <filesystem>

#include "multiplayer/skin/tests/skin_fixture.h"
#include "platform/win/controls/tests/control_golden.h"
#include "platform/win/controls/tests/scripted_steps.h"
#include "platform/win/message_pump.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"
#include "testsupport/checkout_paths.h"

namespace {

using namespace skintest;

// Each test in this fixture runs once per pixel layout. The layout is selected after the base
// SetUp has run, so code in that SetUp does not see it yet.
class SkinGoldenTest : public SkinTest, public ::testing::WithParamInterface<PixelLayout> {
 protected:
  void SetUp() override {
    SkinTest::SetUp();
    DisplaySelectPixelLayout(GetParam());
  }
  void TearDown() override {
    scripted::Reset();
    SkinTest::TearDown();
  }
  ::testing::AssertionResult Matches(const char* name, HWND window) {
    Rect r;
    GetWindowRect(window, &r);
    // Both layouts compare with the same file, name.txt. The last argument tells the comparison
    // which of the two 16-bit formats the captured pixels have.
    return controlgolden::Matches(testsupport::SourcePath(FEN_SKIN_GOLDEN_DIR) / (std::string(name) + ".txt"),
                                  Capture(window), r.width(), r.height(), GetParam() == PixelLayout::Rgb555);
  }
};

TEST_P(SkinGoldenTest, AWindowOfSkinnedControls) {
  SkinButton button;
  SkinComboBox combo;
  SkinScrollBar bar;
  SpinList spin;
  // The globals point at objects on this test's stack, so they hold good only until the body
  // returns.
  gButton = &button;
  gCombo = &combo;
  gBar = &bar;
  gSpin = &spin;
  button.Create(owner, K("만들기").c_str(), kButtonId, 10, 10, 96, 32);
  button.LoadImages(107, 108);
  HWND box = combo.Create(owner, "", kComboId, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                          120, 10, 160, 120);
  SubclassWindow(box, ComboSubclass);
  combo.LoadImages(102, 0);
  // As the windows give their boxes their font, and fit the box to it.
  SendMessage(box, WM_SETFONT, reinterpret_cast<WPARAM>(MenuSizeFont()), 0);
  combo.FitItems();
  for (const char* item : {"자유 대전", "팀 대전", "협동"})
    SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(K(item).c_str()));
  // Combo box indices count from 0, so 1 selects the second item, "팀 대전".
  SendMessage(box, CB_SETCURSEL, 1, 0);
  HWND barWindow = bar.Create(owner, "", kBarId, 0, 300, 10, 14, 150);
  SubclassWindow(barWindow, BarSubclass);
  bar.LoadImages(103, 0, 104, 0, 105, 106);
  bar.SetRange(0, 20, false);
  bar.SetPosition(7, false);
  bar.SetVisible(1);
  HWND host = spin.Create(owner, "", kSpinId, 10, 200, 120, 24, 16);
  SubclassWindow(host, SpinSubclass);
  spin.LoadUpImages(276, 276);
  spin.LoadDownImages(277, 277);
  for (const char* t : {"쉬움", "보통", "어려움"}) spin.AddString(K(t).c_str());
  spin.SetIndex(1);
  Pump();
  // The list is dropped only after a pump has let the controls settle. The pump after it gives the
  // open list its turn to paint before the capture.
  SendMessage(box, CB_SHOWDROPDOWN, 1, 0);
  Pump();
  EXPECT_TRUE(Matches("skinned_controls", owner));
}

TEST_P(SkinGoldenTest, AMessageBoxWithBothButtons) {
  // The step is queued before the box opens because the show call at the end does not return until
  // the box is ended. The step therefore has to end the box itself.
  scripted::Later([&] {
    HWND box = gSkinMessageBox.window;
    UpdateWindow(box);
    // UpdateWindow paints one window at once, without waiting for the queue. The children are
    // windows of their own, so each gets its own call before the capture.
    for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) UpdateWindow(child);
    EXPECT_TRUE(Matches("skinned_message_box", box));
    SkinMessageBoxEnd(0);
  });
  SkinMessageBoxShowOkCancel(owner, K("방을 나가시겠습니까?").c_str(), kSkinInfoColour);
}

// The generator turns the parameter into the suffix of the test name, such as
// AWindowOfSkinnedControls/Rgb565. The suffixes have to be unique and made of letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(Layouts, SkinGoldenTest, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555),
                         [](const auto& info) { return info.param == PixelLayout::Rgb565 ? "Rgb565" : "Rgb555"; });

}  // namespace
