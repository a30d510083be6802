// The skinned message box and the notice popup: one box at a time, what its
// buttons and keys do, its text, and the popup's placement and answers.
#include <cstring>
#include <memory>

#include "multiplayer/skin/tests/skin_fixture.h"
#include "platform/win/controls/tests/scripted_steps.h"
#include "platform/win/desktop.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

namespace {

using namespace skintest;
using scripted::Later;
using scripted::LaterOpening;

class SkinBoxTest : public SkinTest {
 protected:
  void TearDown() override {
    scripted::Reset();
    SkinTest::TearDown();
  }
  // Presses and releases at the same point, 3 pixels inside the control, converted to screen
  // coordinates. A missing control ends only this helper, because ASSERT_NE returns from the
  // function it stands in; the calling test goes on with its failure recorded.
  static void ClickControl(HWND dialog, int id) {
    HWND control = GetDlgItem(dialog, id);
    ASSERT_NE(control, 0u) << id;
    Point p{3, 3};
    ClientToScreen(control, &p);
    DeliverMouseInput(WM_LBUTTONDOWN, p, MK_LBUTTON);
    DeliverMouseInput(WM_LBUTTONUP, p, 0);
  }
  // Sends a full stroke. The 1 in the first lParam is the repeat count, and the up bit in the
  // second marks a release.
  static void Key(WPARAM vk) {
    DeliverKeyInput(WM_KEYDOWN, vk, 1);
    DeliverKeyInput(WM_KEYUP, vk, static_cast<LPARAM>(KF_UP_BIT));
  }
};

TEST_F(SkinBoxTest, AnOkBoxOpenedWhileACancelBoxWaitsEndsItWithZero) {
  HWND cancelBox = 0;
  intptr_t inner = -5;
  // This step opens a second box from inside the wait of the first, so its own call returns only
  // after the OK click of the next step. Both steps must be queued before the outer call, which
  // blocks the test body.
  LaterOpening([&] {
    cancelBox = gSkinMessageBox.window;
    inner = SkinMessageBoxShowOk(owner, K("연결되었습니다").c_str(), kSkinInfoColour);
  });
  Later([&] {
    EXPECT_NE(gSkinMessageBox.window, cancelBox);
    EXPECT_FALSE(IsWindowVisible(cancelBox)) << "the ended box is out of sight";
    ClickControl(gSkinMessageBox.window, kSkinBoxOkButton);
  });
  const intptr_t outer = SkinMessageBoxShowCancel(owner, K("연결 중...").c_str(), kSkinWaitColour);
  // The inner box returns 1 for its OK button, while the outer one returns 0 because it was ended
  // and not answered.
  EXPECT_EQ(inner, 1);
  EXPECT_EQ(outer, 0);
  EXPECT_EQ(gSkinMessageBox.window, 0u);
  EXPECT_FALSE(IsWindow(cancelBox));
  Pump();
  // Only the OK box answers the owner. Ending the waiting cancel box sends no WM_SKIN_CANCEL.
  EXPECT_EQ(gSeen.answers, (std::vector<std::pair<uint32_t, WPARAM>>{{WM_SKIN_OK, 0}}));
  EXPECT_FALSE(gSkinMessageBox.pictures[0].loaded) << "the pictures go with the last box";
}

TEST_F(SkinBoxTest, CancelAnswersTheOwnerAndSpaceNeitherPressesNorReachesTheMainWindow) {
  Later([&] {
    // The OK button has the focus, the state in which Space would press an ordinary button. That
    // makes the following key a real trial.
    EXPECT_EQ(GetFocus(), GetDlgItem(gSkinMessageBox.window, kSkinBoxOkButton));
    Key(VK_SPACE);
  });
  Later([&] {
    // The check waits for a step of its own, so that whatever the key set off has had a turn to
    // run.
    EXPECT_TRUE(gSeen.mainKeys.empty());
    EXPECT_TRUE(gSeen.answers.empty()) << "Space pressed nothing";
    Key(VK_F1);
    // The character is sent after the F1 stroke. The next step expects only F1's down and up at
    // the main window, so a forwarded WM_CHAR would show as a third entry.
    DeliverKeyInput(WM_CHAR, 'a', 1);
  });
  Later([&] {
    EXPECT_EQ(gSeen.mainKeys, (std::vector<uint32_t>{WM_KEYDOWN, WM_KEYUP})) << "other keys go on, characters not";
    ClickControl(gSkinMessageBox.window, kSkinBoxCancelButton);
  });
  // Cancel gives the caller 2 and also sends the owner WM_SKIN_CANCEL; the pump below lets that
  // message arrive before it is checked.
  EXPECT_EQ(SkinMessageBoxShowOkCancel(owner, K("나가시겠습니까?").c_str(), kSkinInfoColour), 2);
  Pump();
  EXPECT_EQ(gSeen.answers, (std::vector<std::pair<uint32_t, WPARAM>>{{WM_SKIN_CANCEL, 0}}));
}

TEST_F(SkinBoxTest, TheBoxKeepsItsOwnCopyOfTheText) {
  // The text lives on the heap so that a step can free it while the show call is still waiting.
  auto text = std::make_unique<char[]>(64);
  std::strcpy(text.get(), K("받는 중 10%").c_str());
  const std::string before = gSkinMessageBox.text;
  SkinMessageBoxSetText("ignored");
  EXPECT_EQ(gSkinMessageBox.text, before) << "no box: nothing changes";
  Later([&] {
    text.reset();  // the caller lets go of its text while the box is open
    // The repaint is asked for after the text is freed, so a box that still drew from the caller's
    // pointer would be reading released memory.
    InvalidateRect(gSkinMessageBox.window, nullptr, true);
  });
  Later([&] {
    EXPECT_EQ(gSkinMessageBox.text, K("받는 중 10%"));
    char progress[32];
    std::strcpy(progress, K("받는 중 50%").c_str());
    SkinMessageBoxSetText(progress);
    // Overwriting the buffer straight after the call shows that SkinMessageBoxSetText copied it
    // and did not keep the pointer.
    std::strcpy(progress, "changed");
    EXPECT_EQ(gSkinMessageBox.text, K("받는 중 50%"));
    SkinMessageBoxEnd(7);
  });
  // text.get() is evaluated before the box opens, so the call starts with a valid pointer, and the
  // first step frees it later. The 7 is the value passed to SkinMessageBoxEnd.
  EXPECT_EQ(SkinMessageBoxShowText(owner, text.get(), kSkinWaitColour), 7);
}

// Rows of the box that hold ink of the text's colour, once the box and its
// controls have painted.
std::pair<int, int> InkRows(HWND box, COLORREF colour) {
  UpdateWindow(box);
  for (HWND child = GetWindow(box, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) UpdateWindow(child);
  Rect r;
  GetWindowRect(box, &r);
  // The probe context turns the COLORREF into the 16-bit value it has in the current layout, so
  // the pixels below can be compared exactly.
  DcTarget t;
  t.rgb555 = DisplayPixelLayout() == PixelLayout::Rgb555;
  DeviceContext probe(t);
  const uint16_t ink = probe.Colour(colour);
  PrimaryFrame frame;
  int first = -1, last = -1;
  // The frame is read in screen coordinates, and the rows are returned relative to the box's top.
  // If no pixel matches, the result is {-1, -1}.
  for (int y = r.top; y < r.bottom; ++y)
    for (int x = r.left; x < r.right; ++x)
      if (frame.pixels()[y * frame.pitchPixels() + x] == ink) {
        // The first hit fixes the top row, while each later hit moves the bottom row down.
        if (first < 0) first = y - r.top;
        last = y - r.top;
      }
  return {first, last};
}

TEST_F(SkinBoxTest, AShortTextIsCentredAndAWideOneWordWrapsOverTheWholeControl) {
  // The measurement works only while nothing else in the box is drawn in exactly this colour.
  constexpr COLORREF kGreen = RGB(0, 255, 0);
  std::pair<int, int> shortRows, wideRows;
  Later([&] {
    shortRows = InkRows(gSkinMessageBox.window, kGreen);
    // The long text replaces the short one only after the short one has been measured; its own
    // rows are taken in the next step.
    SkinMessageBoxSetText(K("서버에 연결할 수 없습니다. 네트워크 설정을 확인한 뒤 다시 시도하세요.").c_str());
  });
  Later([&] {
    wideRows = InkRows(gSkinMessageBox.window, kGreen);
    SkinMessageBoxEnd(0);
  });
  SkinMessageBoxShowText(owner, K("대기 중").c_str(), kGreen);
  // Template 930's text control: (10, 10) 120 x 55 in dialog units, (20, 20)
  // 240 x 110 pixels; a line of the -12 font is 14 pixels high or so.
  ASSERT_GE(shortRows.first, 0);
  // The control covers rows 20 to 130 with its middle at 75. One centred line of 14 pixels takes
  // about rows 68 to 82, which lies inside the limits 60 and 90.
  EXPECT_GT(shortRows.first, 60);
  EXPECT_LT(shortRows.second, 90);
  EXPECT_LT(wideRows.first, 26) << "from the control's top";
  // A single line spans about 14 rows, so a spread above 16 needs a second line.
  EXPECT_GT(wideRows.second - wideRows.first, 16) << "more than one line";
}

TEST_F(SkinBoxTest, WindowsOpenAndEndBoxesOverThemselvesByMessage) {
  // The message carries only a pointer and is handled later, so the string has to outlive the
  // PostMessage call.
  static const std::string text = K("잠시만 기다리세요");
  PostMessage(owner, WM_SKIN_SHOW_CANCEL, reinterpret_cast<WPARAM>(text.c_str()), kSkinWaitColour);
  Later([&] {
    EXPECT_NE(gSkinMessageBox.window, 0u);
    EXPECT_EQ(gSkinMessageBox.text, text);
    EXPECT_EQ(gSkinMessageBox.colour, kSkinWaitColour);
    // WM_SKIN_END carries the result in wParam; the 4 is found again in gSkinMessageBox.result
    // after the pump.
    PostMessage(owner, WM_SKIN_END, 4, 0);
  });
  Later([&] { EXPECT_EQ(gSkinMessageBox.window, 0u); });
  Pump();
  EXPECT_EQ(gSkinMessageBox.result, 4);
  EXPECT_TRUE(IsWindowEnabled(owner));
}

TEST_F(SkinBoxTest, TheBoxesAreLaidOutByTheirTemplates) {
  struct Case {
    int id;
    int textHeight;
    int okX, cancelX;  // dialog units; -1: none
  };
  const Case cases[] = {{930, 55, -1, -1}, {931, 35, 52, -1}, {932, 35, -1, 48}, {933, 30, 24, 72}};
  for (const Case& c : cases) {
    const DialogTemplate t = SkinMessageBoxTemplate(c.id);
    EXPECT_EQ(t.cx, 140);
    EXPECT_EQ(t.cy, 76);
    ASSERT_FALSE(t.items.empty());
    EXPECT_EQ(t.items[0].id, kSkinBoxText);
    EXPECT_EQ(t.items[0].cy, c.textHeight);
    // Both start at -1, so a template without the button compares equal to the -1 in its case.
    int ok = -1, cancel = -1;
    for (const DialogItemTemplate& item : t.items) {
      if (item.id == kSkinBoxOkButton) ok = item.x;
      if (item.id == kSkinBoxCancelButton) cancel = item.x;
    }
    EXPECT_EQ(ok, c.okX) << c.id;
    EXPECT_EQ(cancel, c.cancelX) << c.id;
  }
}

// --- the notice popup -------------------------------------------------------

std::vector<HWND> gReturned;

TEST_F(SkinBoxTest, APopupIsCentredWithItsButtonsWhereTheyBelong) {
  ASSERT_TRUE(NoticePopupShow(owner, 0, K("새 쪽지가 왔습니다").c_str(), kSkinInfoColour, false, 1, 2));
  Rect popup;
  GetWindowRect(gNoticePopup.window, &popup);
  EXPECT_EQ(popup.width(), 280);
  EXPECT_EQ(popup.height(), 152);
  // The popup is centred on the point (400, 300). Half of 280 x 152 is 140 x 76, which puts its
  // corner at (260, 224).
  EXPECT_EQ(popup.left, 400 - 140);
  EXPECT_EQ(popup.top, 300 - 76);
  EXPECT_EQ(GetWindowText(gNoticePopup.window), "MyModeless");
  Rect button;
  GetWindowRect(gNoticePopup.ok.GetHwnd(), &button);
  EXPECT_EQ(button.left - popup.left, 105);
  EXPECT_EQ(button.top - popup.top, 96);
  EXPECT_EQ(gNoticePopup.cancel.GetHwnd(), 0u);

  // The popup is shown again without closing the first one. With two buttons, OK moves from 105 to
  // 50 and covers 50 to 126, and Cancel covers 150 to 226.
  ASSERT_TRUE(NoticePopupShow(owner, 0, "two", kSkinInfoColour, true, 1, 2));
  GetWindowRect(gNoticePopup.window, &popup);
  for (auto [b, x] : {std::pair{&gNoticePopup.ok, 50}, std::pair{&gNoticePopup.cancel, 150}}) {
    GetWindowRect(b->GetHwnd(), &button);
    EXPECT_EQ(button.left - popup.left, x);
    EXPECT_EQ(button.width(), 76);
    EXPECT_EQ(button.height(), 60);
  }
}

TEST_F(SkinBoxTest, APopupAnswersItsOwnerWithItsValuesAndCloses) {
  struct Case {
    const char* name;
    // The answers are lambdas without captures, so they fit a plain function pointer and can use
    // only the static helpers and globals.
    void (*answer)();
    uint32_t message;
  };
  const Case cases[] = {
      {"Enter", [] { Key(VK_RETURN); }, WM_SKIN_OK},
      {"OK button", [] { ClickControl(gNoticePopup.window, kNoticeOkButton); }, WM_SKIN_OK},
      {"Cancel button", [] { ClickControl(gNoticePopup.window, kNoticeCancelButton); }, WM_SKIN_CANCEL},
  };
  for (const Case& c : cases) {
    gSeen.answers.clear();
    gSeen.answerValues.clear();
    ASSERT_TRUE(NoticePopupShow(owner, 0, "?", kSkinInfoColour, true, 11, 22));
    Pump();
    c.answer();
    Pump();
    // OK and Cancel carry the same two caller values, 11 in wParam and 22 in lParam. Only the
    // message tells them apart.
    EXPECT_EQ(gSeen.answers, (std::vector<std::pair<uint32_t, WPARAM>>{{c.message, 11}})) << c.name;
    EXPECT_EQ(gSeen.answerValues, (std::vector<LPARAM>{22})) << c.name;
    EXPECT_EQ(gNoticePopup.window, 0u) << c.name;
  }
}

TEST_F(SkinBoxTest, CancelSentToThePopupItselfClosesItAndGoesBackToConnect) {
  gReturned.clear();
  ASSERT_TRUE(NoticePopupShow(owner, 0, "?", kSkinInfoColour, true, 0, 0));
  // Here the message goes to the popup and not to its owner. It is sent, so its effect can be
  // checked without a pump.
  SendMessage(gNoticePopup.window, WM_SKIN_CANCEL, 0, 0);  // the default hook does nothing
  EXPECT_EQ(gNoticePopup.window, 0u);
  SetNoticeReturnToConnectHook([](HWND o) { gReturned.push_back(o); });
  ASSERT_TRUE(NoticePopupShow(owner, 0, "?", kSkinInfoColour, true, 0, 0));
  // The handle is kept because gNoticePopup.window is 0 once the popup has closed.
  const HWND popup = gNoticePopup.window;
  SendMessage(popup, WM_SKIN_CANCEL, 0, 0);
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(gReturned, (std::vector<HWND>{owner}));
  Pump();
  EXPECT_TRUE(gSeen.answers.empty()) << "the owner is not answered";
}

TEST_F(SkinBoxTest, APopupTextOf260BytesOrMoreIsCutAtAWholeCharacter) {
  std::string hangul;
  for (int i = 0; i < 140; ++i) hangul += K("한");
  struct Case {
    std::string text;
    size_t kept;
  };
  // At most 259 bytes are kept, and a Hangul syllable takes two. 140 syllables make 280 bytes, of
  // which 129 whole ones fit in 258, as a 130th would need 260. With the leading "a" the same 129
  // syllables end at 1 + 258 = 259.
  const Case cases[] = {{hangul, 258}, {"a" + hangul, 259}, {std::string(259, 'x'), 259}, {std::string(400, 'y'), 259}};
  for (const Case& c : cases) {
    ASSERT_TRUE(NoticePopupShow(owner, 0, c.text.c_str(), kSkinInfoColour, false, 0, 0));
    EXPECT_EQ(std::string(gNoticePopup.text), c.text.substr(0, c.kept));
  }
}

}  // namespace
