// Buttons and dialogs: what presses and clicks a button, owner-drawn button
// states, dialog units, Tab through a dialog and Enter on its default button.
#include "platform/win/controls/tests/control_fixture.h"
#include "platform/win/controls/tests/scripted_steps.h"
#include "platform/win/desktop.h"
#include "platform/win/message_box.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/modal_loop.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

namespace {

using namespace controltest;

class ButtonTest : public ControlTest {};

// Each case works on a new button 80 pixels wide, so x = 200 is well outside it and x = 5 or 6
// inside. The lambdas capture nothing, which lets them be stored as plain function pointers.
TEST_F(ButtonTest, AButtonClicksOnlyWhenLetGoOverIt) {
  struct Case {
    const char* name;
    void (*act)(HWND);
    size_t clicks;
  };
  const Case cases[] = {
      {"press and release over it", [](HWND b) { Click(b, 5, 5); }, 1},
      {"release outside it",
       [](HWND b) {
         MouseAt(WM_LBUTTONDOWN, b, 5, 5, MK_LBUTTON);
         MouseAt(WM_MOUSEMOVE, b, 200, 5, MK_LBUTTON);
         MouseAt(WM_LBUTTONUP, b, 200, 5, 0);
       },
       0},
      {"out and back in",
       [](HWND b) {
         MouseAt(WM_LBUTTONDOWN, b, 5, 5, MK_LBUTTON);
         MouseAt(WM_MOUSEMOVE, b, 200, 5, MK_LBUTTON);
         MouseAt(WM_MOUSEMOVE, b, 6, 6, MK_LBUTTON);
         MouseAt(WM_LBUTTONUP, b, 6, 6, 0);
       },
       1},
      {"Space while focused",
       [](HWND b) {
         SetFocus(b);
         Press(VK_SPACE);
       },
       1},
      {"BM_CLICK", [](HWND b) { SendMessage(b, BM_CLICK, 0, 0); }, 1},
  };
  for (const Case& c : cases) {
    HWND b = Child("button", "OK", BS_PUSHBUTTON, 1, 10, 10, 80, 24);
    gLog.Clear();
    c.act(b);
    // Counts every notification of the button, not just clicks, so an additional code of another
    // kind would fail the case too.
    EXPECT_EQ(gLog.CodesFrom(b).size(), c.clicks) << c.name;
    // However the press ended, the button must not stay drawn as pressed.
    EXPECT_EQ(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED, 0u) << c.name;
    DestroyWindow(b);
  }
}

TEST_F(ButtonTest, OwnerDrawnButtonsAreToldEachChangeOfState) {
  HWND b = Child("button", "", BS_OWNERDRAW, 7, 10, 10, 80, 24);
  // The first complete drawing is done here and then cleared from the log, so that only the
  // drawings caused by the click are compared.
  Pump();
  gLog.Clear();
  Click(b, 5, 5);
  std::vector<std::pair<uint32_t, uint32_t>> seen;  // action, state
  for (const DRAWITEMSTRUCT& d : gLog.draws) {
    EXPECT_EQ(d.CtlType, ODT_BUTTON);
    EXPECT_EQ(d.CtlID, 7u);
    seen.push_back({d.itemAction, d.itemState});
  }
  EXPECT_EQ(seen, (std::vector<std::pair<uint32_t, uint32_t>>{
                      {ODA_FOCUS, ODS_FOCUS},
                      {ODA_SELECT, ODS_SELECTED | ODS_FOCUS},
                      {ODA_SELECT, ODS_FOCUS},  // let go over the focused button
                  }));
}

// WS_GROUP on r1 and on other divides the radio buttons into r1 to r3 and other alone. The groups
// follow from the order of creation, so the order of these lines matters.
TEST_F(ButtonTest, CheckBoxesToggleAndRadioButtonsClearTheirGroup) {
  HWND check = Child("button", "check", BS_AUTOCHECKBOX, 1, 10, 10, 100, 20);
  HWND r1 = Child("button", "one", BS_AUTORADIOBUTTON | WS_GROUP, 2, 10, 40, 100, 20);
  HWND r2 = Child("button", "two", BS_AUTORADIOBUTTON, 3, 10, 60, 100, 20);
  HWND r3 = Child("button", "three", BS_AUTORADIOBUTTON, 4, 10, 80, 100, 20);
  HWND other = Child("button", "other", BS_AUTORADIOBUTTON | WS_GROUP, 5, 10, 100, 100, 20);
  Click(check, 3, 3);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_CHECKED);
  Click(check, 3, 3);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  // This one is checked first, so the later clicks on r1 and r3 would clear it if they reached
  // beyond their own group.
  Click(other, 3, 3);
  Click(r1, 3, 3);
  Click(r3, 3, 3);
  EXPECT_EQ(SendMessage(r1, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(r2, BM_GETCHECK, 0, 0), BST_UNCHECKED);
  EXPECT_EQ(SendMessage(r3, BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessage(other, BM_GETCHECK, 0, 0), BST_CHECKED) << "another group";
}

// A dialog that records its commands and ends on OK and Cancel.
std::vector<uint16_t> gCommands;
// Returning 1 for WM_INITDIALOG leaves the choice of the first focus to the dialog code. Commands
// other than BN_CLICKED are ignored, which keeps the edits' notifications out of gCommands. The
// added 100 shows that the result came through EndDialog and is not just the button's id. The list
// is global, so a test that reads it has to clear it first.
intptr_t RecordingDialog(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM) {
  if (message == WM_INITDIALOG) return 1;
  if (message != WM_COMMAND || HIWORD(wParam) != BN_CLICKED) return 0;
  gCommands.push_back(LOWORD(wParam));
  if (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL) EndDialog(hwnd, LOWORD(wParam) + 100);
  return 1;
}

// Sizes are in dialog units. The static has no tab stop and edit 12 is disabled, so Tab has both
// kinds of control to pass over and goes through 11, 13, OK and Cancel.
DialogTemplate Form() {
  DialogTemplate t;
  t.style = WS_POPUP | WS_VISIBLE | DS_CENTER;
  t.cx = 160;
  t.cy = 100;
  t.items = {
      {"static", "Name", 10, SS_LEFT, 0, 5, 5, 40, 10},
      {"edit", "", 11, WS_TABSTOP | ES_AUTOHSCROLL, 0, 50, 5, 100, 12},
      {"edit", "", 12, WS_TABSTOP | ES_AUTOHSCROLL | WS_DISABLED, 0, 50, 20, 100, 12},
      {"button", "Apply", 13, WS_TABSTOP | BS_PUSHBUTTON, 0, 5, 80, 40, 14},
      {"button", "OK", IDOK, WS_TABSTOP | BS_DEFPUSHBUTTON, 0, 60, 80, 40, 14},
      {"button", "Cancel", IDCANCEL, WS_TABSTOP | BS_PUSHBUTTON, 0, 110, 80, 40, 14},
  };
  return t;
}

// DialogBoxIndirectParam does not return until the dialog ends, so a test must queue all its keys
// and checks before calling Run. The last step has to close the dialog.
class DialogTest : public ControlTest {
 protected:
  // Runs the dialog with the scripted input already waiting in the queue.
  intptr_t Run() { return DialogBoxIndirectParam(0, Form(), parent, RecordingDialog, 0); }
  static void Later(std::function<void()> step) { scripted::Later(std::move(step)); }
  // Steps that were never run are dropped before the base class takes the windows down, so none is
  // left for the next test.
  void TearDown() override {
    scripted::Reset();
    ControlTest::TearDown();
  }
  // The step runs later, so it copies the key and direction. WM_KEYDOWN + 1 is WM_KEYUP; a press
  // carries a repeat count of 1, a release the key-up bit.
  static void PostKey(WPARAM vk, bool up = false) {
    Later([=] { DeliverKeyInput(up ? WM_KEYDOWN + 1 : WM_KEYDOWN, vk, up ? static_cast<LPARAM>(KF_UP_BIT) : 1); });
  }
};

TEST_F(DialogTest, DialogUnitsBecomePixelsByTheSystemFontRule) {
  // Both directions double here: the edges 10 and 130 become 20 and 260, a width of 240, and 10
  // and 45 become 20 and 90, a height of 70.
  const Rect r = DialogUnitsToPixels(Rect{10, 10, 130, 45});
  EXPECT_EQ(r.left, 20);
  EXPECT_EQ(r.top, 20);
  EXPECT_EQ(r.width(), 240);
  EXPECT_EQ(r.height(), 70);
  // This dialog has no modal loop, so the call returns at once, and the test has to destroy the
  // window itself.
  HWND dialog = CreateDialogIndirectParam(0, Form(), parent, RecordingDialog, 0);
  Rect frame;
  GetWindowRect(dialog, &frame);
  EXPECT_EQ(frame.width(), 320);
  EXPECT_EQ(frame.height(), 200);
  EXPECT_EQ(frame.left, (800 - 320) / 2) << "centred on the desktop";
  EXPECT_EQ(GetFocus(), GetDlgItem(dialog, 11)) << "the first control with a tab stop";
  DestroyWindow(dialog);
}

TEST_F(DialogTest, TabWalksTheTabStopsInTemplateOrderAndEnterPressesTheDefault) {
  gCommands.clear();
  std::vector<int> focused;
  // Holds a reference to the local vector. That is valid because the steps run inside Run, while
  // this function is still active.
  auto note = [&focused] { focused.push_back(GetDlgCtrlID(GetFocus())); };
  Later(note);
  // Four Tabs go from 11 through 13, OK and Cancel and wrap back to 11.
  for (int i = 0; i < 4; ++i) {
    PostKey(VK_TAB);
    Later(note);
  }
  // Shift stays down for just one Tab, which goes back from 11 to Cancel. It must be released
  // before the next Tab, or that would go backwards too.
  Later([] { DeliverKeyInput(WM_KEYDOWN, VK_SHIFT, 1); });
  PostKey(VK_TAB);
  Later(note);
  Later([] { DeliverKeyInput(WM_KEYUP, VK_SHIFT, static_cast<LPARAM>(KF_UP_BIT)); });
  PostKey(VK_TAB);
  Later(note);
  PostKey(VK_TAB);
  Later(note);
  // On the Apply button, Enter presses Apply; in the edit, the default OK.
  PostKey(VK_RETURN);
  // Apply does not end the dialog, so these three Tabs continue from 13 through OK and Cancel to
  // edit 11.
  PostKey(VK_TAB);
  PostKey(VK_TAB);
  PostKey(VK_TAB);
  Later(note);
  // Has to be checked as a step, because the button no longer exists once Run has returned.
  Later([] {
    HWND button = GetDlgItem(GetParent(GetFocus()), IDOK);
    EXPECT_EQ(GetWindowLongPtr(button, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON)
        << "the default button looks like it while an edit has the focus";
  });
  PostKey(VK_RETURN);
  EXPECT_EQ(Run(), IDOK + 100);
  EXPECT_EQ(focused, (std::vector<int>{11, 13, IDOK, IDCANCEL, 11, IDCANCEL, 11, 13, 11}))
      << "the disabled edit and the static are skipped";
  EXPECT_EQ(gCommands, (std::vector<uint16_t>{13, IDOK})) << "Enter on the focused Apply, then on the default OK";
  EXPECT_TRUE(IsWindowEnabled(parent)) << "the owner is enabled again";
}

TEST_F(DialogTest, EscapeCancels) {
  gCommands.clear();
  // No button has been pressed, yet the dialog procedure must see the same command that a click on
  // Cancel gives, since that is what makes it return this result.
  PostKey(VK_ESCAPE);
  EXPECT_EQ(Run(), IDCANCEL + 100);
}

}  // namespace
