// List boxes and combo boxes: selection by keys and clicks, owner drawing
// and measuring, the buffer bounds of the text they hand out, and the
// combo box's dropped list as a top-most popup chosen from by mouse and keys.
#include <cstring>

#include "platform/win/controls/tests/control_fixture.h"
#include "platform/win/desktop.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

namespace {

using namespace controltest;

class ListTest : public ControlTest {
 protected:
  // Neither pumps nor clears the log, so a test can look at what the parent was asked while the
  // list was being filled. Painting waits until the test pumps.
  HWND MakeList(uint32_t style, std::initializer_list<const char*> items, int h = 100) {
    HWND l = Child("listbox", "", style | LBS_NOTIFY | WS_TABSTOP, 20, 10, 10, 150, h);
    for (const char* item : items) SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item));
    return l;
  }
  // Takes std::string so that texts made by K stay alive while they are added. The height of 100
  // includes the room for the dropped list, not just the field.
  HWND MakeCombo(uint32_t style, std::initializer_list<std::string> items) {
    HWND c = Child("combobox", "", style | WS_TABSTOP, 30, 10, 150, 150, 100);
    for (const std::string& item : items) SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    Pump();
    return c;
  }
  static LRESULT Cur(HWND l) { return SendMessage(l, LB_GETCURSEL, 0, 0); }
};

TEST_F(ListTest, KeysAndClicksMoveTheSelectionAndTellTheParent) {
  // Created with height 0 because the row height has to be asked from the list before it can be
  // sized to whole rows.
  HWND l = MakeList(0, {"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}, 0);
  const int32_t rowHeight = static_cast<int32_t>(SendMessage(l, LB_GETITEMHEIGHT, 0, 0));
  MoveWindow(l, 10, 10, 150, rowHeight * 4 + 2, false);  // four whole rows
  SetFocus(l);
  Pump();
  gLog.Clear();
  struct Step {
    WPARAM key;
    LRESULT cur;
    LRESULT top;
  };
  // Four rows show at a time. Page Down goes from 1 to 4 and scrolls just far enough, so rows 1 to
  // 4 are in view; End selects 9 with rows 6 to 9 in view. Of the seven keys, the second Down at
  // the end and the Up at the start move nothing, which leaves five notifications.
  const Step steps[] = {{VK_DOWN, 0, 0}, {VK_DOWN, 1, 0}, {VK_NEXT, 4, 1}, {VK_END, 9, 6},
                        {VK_DOWN, 9, 6}, {VK_HOME, 0, 0}, {VK_UP, 0, 0}};
  for (const Step& s : steps) {
    Press(s.key);
    EXPECT_EQ(Cur(l), s.cur) << "key " << s.key;
    EXPECT_EQ(SendMessage(l, LB_GETTOPINDEX, 0, 0), s.top) << "key " << s.key;
  }
  EXPECT_EQ(gLog.CodesFrom(l).size(), 5u) << "a key that moves nothing tells nothing";
  gLog.Clear();
  const int h = static_cast<int>(SendMessage(l, LB_GETITEMHEIGHT, 0, 0));
  // Home has scrolled the list back to the top, so three pixels below two full rows is the third
  // item, index 2.
  Click(l, 10, h * 2 + 3);
  EXPECT_EQ(Cur(l), 2);
  Chars("g");
  EXPECT_EQ(Cur(l), 6) << "a letter finds the next text that starts with it";
  EXPECT_EQ(gLog.CodesFrom(l), (std::vector<uint16_t>{LBN_SELCHANGE, LBN_SELCHANGE}));
  MouseAt(WM_LBUTTONDBLCLK, l, 10, 3, MK_LBUTTON);
  EXPECT_EQ(gLog.CodesFrom(l).back(), LBN_DBLCLK);
}

TEST_F(ListTest, MultipleSelectionTogglesByClicksAndSpace) {
  HWND l = MakeList(LBS_MULTIPLESEL, {"a", "b", "c"});
  const int h = static_cast<int>(SendMessage(l, LB_GETITEMHEIGHT, 0, 0));
  Click(l, 10, 3);
  Click(l, 10, h * 2 + 3);
  EXPECT_EQ(SendMessage(l, LB_GETSELCOUNT, 0, 0), 2);
  // The last click left the caret on item 2. Up moves it to item 1 without touching the selection,
  // and Space then adds that item, which makes three.
  Press(VK_UP);
  Press(VK_SPACE);
  int32_t items[3] = {};
  ASSERT_EQ(SendMessage(l, LB_GETSELITEMS, 3, reinterpret_cast<LPARAM>(items)), 3);
  // Item 0 was already selected, so this second click takes it out again.
  Click(l, 10, 3);
  EXPECT_EQ(SendMessage(l, LB_GETSEL, 0, 0), 0);
  EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 0, 0), LB_ERR) << "a multi-selection list has no single selection";
}

TEST_F(ListTest, SortedListsInsertInOrderAndOperationsRefuseBadIndexes) {
  HWND l = MakeList(LBS_SORT, {"pear", "Apple", "fig"});
  char text[16];
  TextBuffer buffer{text, sizeof text};
  const char* expected[] = {"Apple", "fig", "pear"};
  for (int i = 0; i < 3; ++i) {
    ASSERT_GE(SendMessage(l, LB_GETTEXT, i, reinterpret_cast<LPARAM>(&buffer)), 0);
    EXPECT_STREQ(text, expected[i]);
  }
  // Index -1 starts the search at the first item. The capital "F" finds "fig", so case does not
  // count and a beginning is enough, whereas the exact search below refuses "fi".
  EXPECT_EQ(SendMessage(l, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("F")), 1);
  EXPECT_EQ(SendMessage(l, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("fi")), LB_ERR);
  // With three items the valid indexes are 0 to 2, so 3 is the first one past the end.
  EXPECT_EQ(SendMessage(l, LB_GETTEXTLEN, 3, 0), LB_ERR);
  EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 5, 0), LB_ERR);
  EXPECT_EQ(SendMessage(l, LB_SETCURSEL, 3, 0), LB_ERR);
  // A deletion returns how many items remain. With two left, the insertion at 7 below is beyond
  // the end and must fail rather than append.
  EXPECT_EQ(SendMessage(l, LB_DELETESTRING, 0, 0), 2);
  EXPECT_EQ(SendMessage(l, LB_INSERTSTRING, 7, reinterpret_cast<LPARAM>("x")), LB_ERR);
}

TEST_F(ListTest, ListTextsNeverPassTheCallersBuffer) {
  HWND l = MakeList(0, {});
  HWND c = MakeCombo(CBS_DROPDOWNLIST, {});
  const std::string item = "ab" + K("가나");  // 6 bytes
  SendMessage(l, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  SendMessage(c, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  struct Case {
    size_t size;
    LRESULT copied;
    std::string text;
  };
  // The size counts the closing zero, so size 4 cannot take half a syllable and gives 2. A size of
  // 0 is an error here. The same table serves both classes, so the combo box must return the same
  // values as the list.
  const Case cases[] = {{0, LB_ERR, ""}, {1, 0, ""}, {3, 2, "ab"}, {4, 2, "ab"},
                        {5, 4, "ab" + K("가")}, {7, 6, item}};
  for (auto [window, message] : {std::pair{l, LB_GETTEXT}, std::pair{c, CB_GETLBTEXT}}) {
    for (const Case& k : cases) {
      char bytes[16];
      std::memset(bytes, '#', sizeof bytes);
      TextBuffer buffer{bytes, k.size};
      EXPECT_EQ(SendMessage(window, message, 0, reinterpret_cast<LPARAM>(&buffer)), k.copied) << k.size;
      if (k.size > 0) { EXPECT_EQ(std::string(bytes), k.text) << k.size; }
      for (size_t i = k.size; i < sizeof bytes; ++i) ASSERT_EQ(bytes[i], '#') << "byte " << i << " of " << k.size;
    }
  }
}

TEST_F(ListTest, OwnerDrawnListsAreMeasuredAndDrawnByTheirParent) {
  HWND fixed = MakeList(LBS_OWNERDRAWFIXED | LBS_HASSTRINGS, {"one", "two"});
  // The parent was asked once, for item 0, although the list has two items; the height it gave
  // holds for every row.
  EXPECT_EQ(gLog.measured, (std::vector<uint32_t>{0})) << "a fixed list asks once";
  EXPECT_EQ(SendMessage(fixed, LB_GETITEMHEIGHT, 0, 0), 18);
  gLog.Clear();
  HWND variable = Child("listbox", "", LBS_OWNERDRAWVARIABLE, 21, 200, 10, 150, 100);
  // Without LBS_HASSTRINGS the parameter is the item's value and not a pointer to a text. The
  // heights expected below are 18 plus that value: 21 for the first item and 23 for the second.
  for (LPARAM data : {3, 5}) SendMessage(variable, LB_ADDSTRING, 0, data);
  EXPECT_EQ(gLog.measured, (std::vector<uint32_t>{0, 1}));
  EXPECT_EQ(SendMessage(variable, LB_GETITEMHEIGHT, 1, 0), 23);
  EXPECT_EQ(SendMessage(variable, LB_GETITEMDATA, 1, 0), 5) << "without strings an item is its value";
  SendMessage(variable, LB_SETCURSEL, 1, 0);
  gLog.Clear();
  Pump();
  std::vector<std::pair<uint32_t, uint32_t>> drawn;  // item, state of the variable list
  for (const DRAWITEMSTRUCT& d : gLog.draws) {
    // The fixed list has not been painted until now either, so its drawings are in the log as well
    // and are passed over.
    if (d.hwndItem != variable) continue;
    EXPECT_EQ(d.CtlType, ODT_LISTBOX);
    EXPECT_EQ(d.itemAction, ODA_DRAWENTIRE);
    drawn.push_back({d.itemID, d.itemState});
    // The second row starts where the first one ends, at 21.
    if (d.itemID == 1) { EXPECT_EQ(d.rcItem.top, 21); }
  }
  EXPECT_EQ(drawn, (std::vector<std::pair<uint32_t, uint32_t>>{{0, 0}, {1, ODS_SELECTED}}));
}

TEST_F(ListTest, AComboDropsATopMostListChosenFromByClickAndByKeys) {
  HWND c = MakeCombo(CBS_DROPDOWNLIST, {K("하나"), K("둘"), K("셋")});
  Rect box;
  GetWindowRect(c, &box);
  const int h = static_cast<int>(SendMessage(c, CB_GETITEMHEIGHT, 0, 0));
  EXPECT_EQ(box.height(), h + 6) << "the window is the field; the rest was the list's height";
  gLog.Clear();

  Click(c, 10, 10);
  ASSERT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), 1);
  const HWND drop = GetTopWindow(0);
  EXPECT_NE(GetWindowLongPtr(drop, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
  Rect list;
  GetWindowRect(drop, &list);
  EXPECT_EQ(list.top, box.bottom);
  EXPECT_EQ(GetFocus(), c) << "the field keeps the focus";
  // Hover over the third item, release on it.
  MouseAt(WM_MOUSEMOVE, drop, 20, 1 + h * 2 + 4, 0);
  MouseAt(WM_LBUTTONDOWN, drop, 20, 1 + h * 2 + 4, MK_LBUTTON);
  MouseAt(WM_LBUTTONUP, drop, 20, 1 + h * 2 + 4, 0);
  EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), 0);
  EXPECT_FALSE(IsWindow(drop));
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(GetWindowText(c), K("셋"));
  // The choice is confirmed and the change reported before the list closes, so a parent that
  // reacts to CBN_SELCHANGE can already read the new selection.
  EXPECT_EQ(gLog.CodesFrom(c), (std::vector<uint16_t>{CBN_SETFOCUS, CBN_DROPDOWN, CBN_SELENDOK, CBN_SELCHANGE, CBN_CLOSEUP}));

  // Keys: F4 drops, Up moves, Escape puts the selection back.
  gLog.Clear();
  Press(VK_F4);
  // The combo box reports the item under the keys as its selection while the list is still open,
  // so Escape has to bring back the 2 from before the drop.
  Press(VK_UP);
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
  Press(VK_ESCAPE);
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 2);
  // Alt+Down drops, Up twice, Enter chooses.
  DeliverKeyInput(WM_SYSKEYDOWN, VK_DOWN, KF_ALTDOWN_BIT);
  Pump();
  Press(VK_UP);
  Press(VK_UP);
  // The selection has gone from 2 to 1 to 0. Enter confirms it and sends one more CBN_SELCHANGE
  // after CBN_SELENDOK, as the click did; Escape sends CBN_SELENDCANCEL with no further change.
  Press(VK_RETURN);
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(gLog.CodesFrom(c),
            (std::vector<uint16_t>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDCANCEL, CBN_CLOSEUP, CBN_DROPDOWN,
                                   CBN_SELCHANGE, CBN_SELCHANGE, CBN_SELENDOK, CBN_SELCHANGE, CBN_CLOSEUP}));
  // Closed: arrows move the selection directly; a press outside a dropped list cancels.
  Press(VK_DOWN);
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
  Click(c, 10, 10);
  // The point lies in the parent, away from both field and list. The press alone closes the list,
  // without waiting for the release.
  MouseAt(WM_LBUTTONDOWN, parent, 390, 290, MK_LBUTTON);
  EXPECT_EQ(SendMessage(c, CB_GETDROPPEDSTATE, 0, 0), 0);
  EXPECT_EQ(SendMessage(c, CB_GETCURSEL, 0, 0), 1);
}

// Index -1 is the closed field: its item takes the height given, the list's
// items and the room below the field for the dropped list stay.
TEST_F(ListTest, AComboFieldTakesTheItemHeightOfIndexMinusOne) {
  HWND c = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, {"a", "b"});
  SendMessage(c, CB_SETCURSEL, 1, 0);
  const auto item = SendMessage(c, CB_GETITEMHEIGHT, 0, 0);
  Rect box, dropped;
  GetWindowRect(c, &box);
  SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  // The room is measured from the bottom of the field to the bottom of the dropped list. It is
  // compared again at the end, when the field has grown and both edges have moved.
  const int32_t room = dropped.bottom - box.bottom;
  const auto minusOne = static_cast<WPARAM>(-1);
  // Both values are refused without changing anything: no height at all, and one too large.
  for (LPARAM refused : {0, 256}) EXPECT_EQ(SendMessage(c, CB_SETITEMHEIGHT, minusOne, refused), CB_ERR) << refused;
  ASSERT_EQ(SendMessage(c, CB_SETITEMHEIGHT, minusOne, 25), 0);
  gLog.Clear();
  Pump();
  // Points into the log, so the log must not be cleared or added to between the search and the
  // last use of the pointer.
  const DRAWITEMSTRUCT* field = nullptr;
  for (const DRAWITEMSTRUCT& d : gLog.draws)
    if (d.hwndItem == c && (d.itemState & ODS_COMBOBOXEDIT)) field = &d;
  ASSERT_NE(field, nullptr) << "the field was drawn again";
  EXPECT_EQ(field->rcItem.height(), 25);
  EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, minusOne, 0), 25);
  EXPECT_EQ(SendMessage(c, CB_GETITEMHEIGHT, 0, 0), item) << "the list's items keep theirs";
  GetWindowRect(c, &box);
  // The field's window is six pixels higher than its item, the same margin as for a combo box
  // whose height was never set.
  EXPECT_EQ(box.height(), 25 + 6);
  SendMessage(c, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
  EXPECT_EQ(dropped.bottom - box.bottom, room);
}

// The dropped list is a top-level window and not a child of the parent, so destroying the parent's
// children does not reach it by itself. It has to go together with its combo box.
TEST_F(ListTest, DestroyingTheWindowUnderADroppedComboTakesTheListWithIt) {
  HWND c = MakeCombo(CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, {"a", "b"});
  SendMessage(c, CB_SHOWDROPDOWN, 1, 0);
  const HWND drop = GetTopWindow(0);
  // Makes sure the list was really opened. Otherwise the top window would be the parent itself,
  // and the checks below would pass without testing anything.
  ASSERT_NE(drop, parent);
  DestroyWindow(parent);
  EXPECT_FALSE(IsWindow(drop));
  EXPECT_FALSE(IsWindow(c));
}

}  // namespace
