// Pictures of a window holding each standard control with Korean texts, in
// both pixel layouts: one with an edit in the middle of a composition, one
// with a combo box dropped.
#include <filesystem>

#include "platform/win/controls/chat_edit.h"
#include "platform/win/controls/tests/control_fixture.h"
#include "platform/win/controls/tests/control_golden.h"
#include "platform/win/message_box.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"
#include "testsupport/checkout_paths.h"

namespace {

using namespace controltest;

// Runs each test once per pixel layout. Both runs compare with the same text file, which works
// because controlgolden reduces the colours to five bits a channel before it writes them.
class ControlsGoldenTest : public ControlTest, public ::testing::WithParamInterface<PixelLayout> {
 protected:
  // The layout is chosen after the base set-up and before Build makes a window, so everything in
  // the picture is drawn in the layout under test.
  void SetUp() override {
    ControlTest::SetUp();
    DisplaySelectPixelLayout(GetParam());
  }

  // Fills the parent with the controls at fixed places. Texts, places, states and order all show
  // in the stored pictures, so a change here means renewing the files of both tests.
  void Build() {
    Child("static", K("이름을 입력하세요"), SS_LEFT, 1, 8, 8, 180, 16);
    name_ = Child("edit", K("홍길"), ES_AUTOHSCROLL | WS_TABSTOP, 2, 8, 28, 180, 22);
    Child("edit", K("첫 줄\r\n둘째 줄"), ES_MULTILINE, 3, 8, 56, 180, 40);
    Child("edit", "secret", ES_PASSWORD, 4, 8, 102, 180, 22);
    HWND check = Child("button", K("저장"), BS_AUTOCHECKBOX, 5, 200, 8, 90, 20);
    SendMessage(check, BM_SETCHECK, BST_CHECKED, 0);
    Child("button", K("그룹"), BS_GROUPBOX, 6, 200, 32, 190, 60);
    // WS_GROUP starts a group that the next radio button joins. Checking this one leaves the
    // picture with one radio button set and one clear.
    HWND radio = Child("button", K("하나"), BS_AUTORADIOBUTTON | WS_GROUP, 7, 208, 50, 80, 18);
    Child("button", K("둘"), BS_AUTORADIOBUTTON, 8, 290, 50, 80, 18);
    SendMessage(radio, BM_SETCHECK, BST_CHECKED, 0);
    Child("button", K("확인"), BS_DEFPUSHBUTTON, IDOK, 200, 100, 90, 26);
    Child("button", K("취소"), BS_PUSHBUTTON, IDCANCEL, 300, 100, 90, 26);
    HWND list = Child("listbox", "", LBS_NOTIFY, 9, 8, 132, 150, 64);
    // The string made by K lives until the end of the SendMessage statement, which is long enough
    // because SendMessage returns only after the control has handled the message.
    for (const char* item : {"가나다", "라마바", "사아자", "차카타", "파하"})
      SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(K(item).c_str()));
    SendMessage(list, LB_SETCURSEL, 1, 0);
    combo_ = Child("combobox", "", CBS_DROPDOWNLIST, 10, 200, 140, 150, 100);
    for (const char* item : {"초급", "중급", "고급"})
      SendMessage(combo_, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(K(item).c_str()));
    SendMessage(combo_, CB_SETCURSEL, 0, 0);
    HWND bar = Child("scrollbar", "", SBS_VERT, 11, 162, 132, 16, 64);
    // With a range of 0 to 10 and position 4, the thumb stands away from both ends.
    SendMessage(bar, SBM_SETRANGE, 0, 10);
    SendMessage(bar, SBM_SETPOS, 4, 1);
    // No range is set here, so the bar keeps the one it was created with.
    HWND hbar = Child("scrollbar", "", SBS_HORZ, 12, 8, 276, 200, 16);
    SendMessage(hbar, SBM_SETPOS, 100, 1);
    HWND chat = Child("chatedit", "", ES_AUTOHSCROLL, 13, 8, 204, 180, 22);
    SendMessage(chat, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(K("안녕 ").c_str()));
    // The vector holds 12 * 8 = 96 pixels. The count must equal width times height, or the picture
    // is refused.
    std::vector<uint32_t> smile(12 * 8, 0xFFD020);
    ChatEditInsertPicture(chat, 12, 8, smile, 0);
    Pump();
  }

  // Turns the name into a file below the golden directory and compares the parent's pixels with
  // it. Width and height come from the window rectangle and must match the captured pixels, since
  // the comparison finds a pixel at y * width + x.
  void Check(const char* name) {
    const bool rgb555 = GetParam() == PixelLayout::Rgb555;
    Rect r;
    GetWindowRect(parent, &r);
    EXPECT_TRUE(controlgolden::Matches(testsupport::SourcePath(FEN_CONTROLS_GOLDEN_DIR) / (std::string(name) + ".txt"),
                                       Capture(parent), r.width(), r.height(), rgb555));
  }

  HWND name_ = 0;
  HWND combo_ = 0;
};

TEST_P(ControlsGoldenTest, AnEditInTheMiddleOfAComposition) {
  Build();
  SetFocus(name_);
  // The two syllables take two bytes each, so position 4 is the end of the text and the
  // composition appears behind them.
  SendMessage(name_, EM_SETSEL, 4, 4);
  // Nothing is committed, so the last syllable is still being composed when the picture is taken.
  Compose("ㄷ동");
  Check("controls_composing");
}

TEST_P(ControlsGoldenTest, AComboBoxDropped) {
  Build();
  Click(combo_, 10, 10);
  // The dropped list is now the top window of the desktop. The pointer moves over it with no
  // button held, so the picture shows a list being hovered over, with nothing chosen yet.
  MouseAt(WM_MOUSEMOVE, GetTopWindow(0), 20, 20, 0);
  Check("controls_dropped");
}

// The suffix names the layout in the test's name; without it the runs would be numbered.
INSTANTIATE_TEST_SUITE_P(Layouts, ControlsGoldenTest, ::testing::Values(PixelLayout::Rgb565, PixelLayout::Rgb555),
                         [](const auto& info) { return info.param == PixelLayout::Rgb565 ? "Rgb565" : "Rgb555"; });

}  // namespace
