// The skinned button, combo box, scroll bar and spin list at their edges.
#include <cstring>

#include "multiplayer/skin/tests/skin_fixture.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

namespace {

using namespace skintest;

// A context over a buffer of its own, to see what a drawing leaves.
struct Canvas {
  // The fill value 0x1234 marks pixels that nothing has drawn on. The context draws straight into
  // the vector, so the vector must keep its size while dc lives, and a Canvas must not be copied,
  // as both would delete the same dc.
  explicit Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h, 0x1234) {
    DcTarget t;
    t.pixels = pixels.data();
    t.pitch = w;
    t.width = w;
    t.height = h;
    dc = CreateSurfaceDC(t);
  }
  ~Canvas() { DeleteDC(dc); }
  bool Untouched() const {
    for (uint16_t p : pixels)
      if (p != 0x1234) return false;
    return true;
  }
  int width, height;
  std::vector<uint16_t> pixels;
  HDC dc;
};

// Makes the expected pixels with the same picture code the controls use, so a comparison tells
// which picture was drawn, not whether it was decoded well. Pixels the picture leaves alone hold
// the same fill value as in any other Canvas.
std::vector<uint16_t> PictureOf(uint16_t member, int w, int h) {
  DibPicture picture;
  SkinLoadPicture(picture, member);
  Canvas c(w, h);
  DibPictureDraw(picture, c.dc, 0, 0);
  return c.pixels;
}

class SkinControlsTest : public SkinTest {};

TEST_F(SkinControlsTest, AButtonDrawsItsPressedPictureOnlyForASelectionThatIsNotJustTheFocus) {
  SkinButton button;
  ASSERT_NE(button.Create(owner, "b", kButtonId, 10, 10, 72, 48), 0u);
  struct Case {
    uint32_t action, state;
    bool pressed;
  };
  // The pressed picture needs ODA_SELECT and a state other than exactly ODS_FOCUS. So a selection
  // change with state 0 draws it too, while ODA_DRAWENTIRE with ODS_SELECTED draws the normal one.
  const Case cases[] = {
      {ODA_DRAWENTIRE, 0, false},        {ODA_DRAWENTIRE, ODS_SELECTED, false}, {ODA_FOCUS, ODS_FOCUS, false},
      {ODA_SELECT, ODS_FOCUS, false},    {ODA_SELECT, ODS_SELECTED | ODS_FOCUS, true},
      {ODA_SELECT, 0, true},             {ODA_SELECT, ODS_SELECTED, true},
  };
  const std::vector<uint16_t> normal = PictureOf(174, 72, 48);
  const std::vector<uint16_t> pressed = PictureOf(175, 72, 48);
  // If the two pictures were alike, the comparisons below could not tell which one was drawn.
  ASSERT_NE(normal, pressed);
  // The second round gives 0 as the pressed picture, meaning none. The same draws must then leave
  // the canvas alone and not fall back to the normal picture.
  for (uint16_t second : {uint16_t{175}, uint16_t{0}}) {
    button.LoadImages(174, second);
    for (const Case& c : cases) {
      Canvas canvas(72, 48);
      DRAWITEMSTRUCT item;
      item.itemAction = c.action;
      item.itemState = c.state;
      item.hDC = canvas.dc;
      button.Draw(&item);
      if (!c.pressed) {
        EXPECT_EQ(canvas.pixels, normal) << c.action << "/" << c.state;
      } else if (second == 0) {
        EXPECT_TRUE(canvas.Untouched()) << "no pressed picture draws nothing: " << c.action << "/" << c.state;
      } else {
        EXPECT_EQ(canvas.pixels, pressed) << c.action << "/" << c.state;
      }
    }
  }
  button.Destroy();
  EXPECT_EQ(button.GetHwnd(), 0u);
  button.Destroy();  // without a window: only the pictures, again
  EXPECT_FALSE(button.normal().loaded);
}

TEST_F(SkinControlsTest, LettingGoOverTheFocusedButtonShowsTheNormalPictureAgain) {
  SkinButton button;
  // OwnerProc passes WM_DRAWITEM on to this button, so here the drawing comes from real window
  // messages and not from direct calls to Draw.
  gButton = &button;
  button.Create(owner, "b", kButtonId, 10, 10, 72, 48);
  button.LoadImages(174, 175);
  Pump();
  MouseAt(WM_LBUTTONDOWN, button.GetHwnd(), 5, 5, MK_LBUTTON);
  EXPECT_EQ(Capture(button.GetHwnd()), PictureOf(175, 72, 48));
  MouseAt(WM_LBUTTONUP, button.GetHwnd(), 5, 5, 0);
  ASSERT_FALSE(gSeen.draws.empty());
  EXPECT_EQ(gSeen.draws.back().itemAction, ODA_SELECT);
  // The state is exactly ODS_FOCUS because the press gave the button the focus and the release
  // ended the selection. That is the one ODA_SELECT state for which Draw picks the normal picture.
  EXPECT_EQ(gSeen.draws.back().itemState, ODS_FOCUS);
  EXPECT_EQ(Capture(button.GetHwnd()), PictureOf(174, 72, 48));
  EXPECT_EQ(gSeen.commands, (std::vector<uint16_t>{kButtonId}));
}

TEST_F(SkinControlsTest, ADroppedComboFramesItsListOnceWhenItsTopItemIsDrawnWhole) {
  SkinComboBox combo;
  gCombo = &combo;
  HWND box = combo.Create(owner, "", kComboId, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                          10, 10, 160, 120);
  ASSERT_NE(box, 0u);
  // ComboSubclass calls the combo's Paint on WM_PAINT before the class procedure, and it reaches
  // the combo through gCombo, which must therefore be set first.
  SubclassWindow(box, ComboSubclass);
  combo.LoadImages(102, 0);
  for (const char* item : {"하나", "둘", "셋"}) SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(K(item).c_str()));
  SendMessage(box, CB_SETCURSEL, 1, 0);
  Pump();
  // Drops the draws made while the box was set up, so only those caused by opening the list are
  // counted.
  gSeen.draws.clear();
  SendMessage(box, CB_SHOWDROPDOWN, 1, 0);
  Pump();
  // The list that has just dropped down is the topmost window on the desktop.
  const HWND drop = GetTopWindow(0);
  int frames = 0;
  for (const DRAWITEMSTRUCT& d : gSeen.draws) {
    // The closed field is drawn with the same window handle and is told apart by ODS_COMBOBOXEDIT.
    if (d.hwndItem != box || (d.itemState & ODS_COMBOBOXEDIT)) continue;
    if (static_cast<LRESULT>(d.itemID) == SendMessage(box, CB_GETTOPINDEX, 0, 0) && (d.itemAction & ODA_DRAWENTIRE)) ++frames;
  }
  EXPECT_EQ(frames, 1);
  // The list's area inside the drop-down's black border: colour 1, then colour 2.
  const std::vector<uint16_t> list = Capture(drop);
  Rect r;
  GetWindowRect(drop, &r);
  const bool rgb555 = DisplayPixelLayout() == PixelLayout::Rgb555;
  auto at = [&](int x, int y) { return list[static_cast<size_t>(y) * r.width() + x]; };
  // Turns a COLORREF into the 16-bit value the display would hold, by asking a context with the
  // display's own pixel layout, so the checks hold whichever layout is in use.
  auto colour = [&](COLORREF c) {
    DcTarget t;
    t.rgb555 = rgb555;
    DeviceContext probe(t);
    return probe.Colour(c);
  };
  // Pixel 0 is the border, so 1 and width - 2 lie on the outer frame at opposite corners, and 2 is
  // on the inner frame.
  EXPECT_EQ(at(1, 1), colour(0x3D5463));
  EXPECT_EQ(at(r.width() - 2, r.height() - 2), colour(0x3D5463));
  EXPECT_EQ(at(2, 2), colour(0x2B4150));
  EXPECT_EQ(at(0, 0), colour(0)) << "the drop-down's own border";
}

// The closed field draws the chosen item as the list draws its items, text
// 2 pixels in: fitted to a font given after creation (as the windows give
// theirs), the field's item is as tall as a list item, so the text is whole.
TEST_F(SkinControlsTest, AFittedComboFieldHoldsItsChosenTextWhole) {
  SkinComboBox combo;
  gCombo = &combo;
  HWND box = combo.Create(owner, "", kComboId, WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS,
                          10, 10, 160, 20 + 100);
  ASSERT_NE(box, 0u);
  SubclassWindow(box, ComboSubclass);
  combo.LoadImages(102, 0);
  for (const char* item : {"자유 대전", "팀 대전"}) SendMessage(box, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(K(item).c_str()));
  SendMessage(box, CB_SETCURSEL, 1, 0);
  HFONT font = MenuSizeFont();
  ASSERT_NE(font, nullptr);
  SendMessage(box, WM_SETFONT, reinterpret_cast<WPARAM>(font), 0);
  // Must follow WM_SETFONT, since the item height is taken from the font the box has at this
  // moment.
  combo.FitItems();
  gSeen.draws.clear();
  Pump();
  // Ends at the last draw of the closed field. It points into gSeen.draws, so nothing that could
  // record another draw may run before its last use.
  const DRAWITEMSTRUCT* field = nullptr;
  for (const DRAWITEMSTRUCT& d : gSeen.draws)
    if (d.hwndItem == box && (d.itemState & ODS_COMBOBOXEDIT)) field = &d;
  ASSERT_NE(field, nullptr) << "the field was drawn";
  EXPECT_EQ(field->rcItem.height(), SkinComboBox::ItemHeight(font));
  EXPECT_EQ(SendMessage(box, CB_GETITEMHEIGHT, 0, 0), SkinComboBox::ItemHeight(font));
}

TEST_F(SkinControlsTest, ScrollBarGeometryFollowsThePartSizes) {
  SkinScrollBar bar;
  gBar = &bar;
  ASSERT_NE(bar.Create(owner, "", kBarId, 0, 10, 10, 14, 100), 0u);
  EXPECT_EQ(bar.visible(), 0);
  // The height of 100 less two arrows of 14.
  EXPECT_EQ(bar.trackLength(), 72);
  bar.LoadImages(103, 0, 104, 0, 105, 106);
  bar.SetVisible(1);
  struct Case {
    int32_t minimum, maximum, position;
    int32_t thumb;
  };
  // The thumb of 14 can travel 72 - 14 = 58 pixels, starting below the first arrow at 14. Position
  // 50 of 0..100 gives 14 + 50 * 58 / 100 = 43, and 100 gives 72. An empty range has nothing to
  // divide by: 0..0 puts the thumb at the start and 10..10 at the end.
  const Case cases[] = {{0, 100, 50, 43}, {0, 0, 0, 14}, {0, 100, 0, 14}, {0, 100, 100, 72}, {0, 10, 10, 72}};
  for (const Case& c : cases) {
    bar.SetRange(c.minimum, c.maximum, false);
    ASSERT_TRUE(bar.SetPosition(c.position, true));
    EXPECT_EQ(bar.thumbOffset(), c.thumb) << c.minimum << ".." << c.maximum << " at " << c.position;
  }
  bar.SetRange(0, 100, false);
  EXPECT_FALSE(bar.SetPosition(101, false));
  EXPECT_FALSE(bar.SetPosition(-1, false));
  // The 10 comes from the last case above: a refused position changes nothing.
  EXPECT_EQ(bar.GetPosition(), 10);
  bar.SetRange(20, 30, false);
  EXPECT_EQ(bar.GetPosition(), 20) << "raised to the minimum";
  // The parts: arrows, track before the thumb, thumb, track after it.
  bar.SetRange(0, 100, false);
  bar.SetPosition(50, true);
  // Pairs of y and part number, giving the first and last row of each part. With the thumb at 43,
  // the parts cover 0-13, 14-42, 43-56, 57-85 and 86-99.
  const int32_t hits[][2] = {{0, 1}, {13, 1}, {14, 3}, {42, 3}, {43, 5}, {56, 5}, {57, 4}, {85, 4}, {86, 2}, {99, 2}};
  for (const auto& h : hits) EXPECT_EQ(bar.HitTest(5, h[0]), h[1]) << "y " << h[0];
}

TEST_F(SkinControlsTest, ScrollBarClicksAndDragsStayInTheRange) {
  SkinScrollBar bar;
  gBar = &bar;
  HWND window = bar.Create(owner, "", kBarId, 0, 10, 10, 14, 100);
  SubclassWindow(window, BarSubclass);
  bar.SetVisible(1);
  // Calls HandleMouse directly. The cast keeps a negative y as a signed 16-bit value in the high
  // word, as a real message above the window would carry it.
  auto mouse = [&](uint32_t message, int y, WPARAM keys) {
    return bar.HandleMouse(window, message, keys, MAKELPARAM(5, static_cast<uint16_t>(y)));
  };
  struct Step {
    int32_t start;
    uint32_t message;
    int y;
    WPARAM keys;
    int32_t result, position;
  };
  // An arrow moves by 1 and a click on the track by 10, within the bar's starting range of 0 to
  // 100. The result is 1 even when the position is already at the end and stays there.
  const Step steps[] = {
      {95, WM_LBUTTONDOWN, 90, MK_LBUTTON, 1, 96},   // second arrow
      {100, WM_LBUTTONDOWN, 90, MK_LBUTTON, 1, 100},  // not past the maximum
      {95, WM_LBUTTONDOWN, 50, MK_LBUTTON, 1, 85},    // page up from 95 (thumb at 69)
      {0, WM_LBUTTONDOWN, 5, MK_LBUTTON, 1, 0},       // first arrow at the minimum
      {5, WM_LBUTTONDOWN, 40, MK_LBUTTON, 1, 15},     // page down (thumb at 16)
  };
  for (const Step& s : steps) {
    bar.SetPosition(s.start, true);
    EXPECT_EQ(mouse(s.message, s.y, s.keys), s.result) << s.start << " y " << s.y;
    EXPECT_EQ(bar.GetPosition(), s.position) << s.start << " y " << s.y;
  }
  // Page down near the end stops exactly at the maximum.
  bar.SetPosition(95, true);
  // At 95 the thumb starts at 14 + 95 * 58 / 100 = 69 and ends at 83, so the click lands on 84,
  // between the thumb and the second arrow at 86. A full page would reach 105, which is held to
  // 100.
  const int32_t thumbEnd = bar.thumbOffset() + 14;
  EXPECT_EQ(mouse(WM_LBUTTONDOWN, thumbEnd + 1 < 86 ? thumbEnd + 1 : 85, MK_LBUTTON), 1);
  EXPECT_EQ(bar.GetPosition(), 100);
  // Drags beyond both ends.
  bar.SetPosition(50, true);
  // At position 50 the thumb covers 43 to 56, so 45 grabs it. The result 2 marks the start of a
  // drag, and the moves that follow return 1.
  EXPECT_EQ(mouse(WM_LBUTTONDOWN, 45, MK_LBUTTON), 2);
  EXPECT_TRUE(bar.dragging());
  EXPECT_EQ(mouse(WM_MOUSEMOVE, -40, MK_LBUTTON), 1);
  EXPECT_EQ(bar.GetPosition(), 0);
  EXPECT_EQ(mouse(WM_MOUSEMOVE, 400, MK_LBUTTON), 1);
  EXPECT_EQ(bar.GetPosition(), 100);
  EXPECT_EQ(mouse(WM_MOUSEMOVE, 40, 0), 0) << "moving without the button ends the drag";
  EXPECT_FALSE(bar.dragging());
  EXPECT_EQ(bar.GetPosition(), 100);
}

TEST_F(SkinControlsTest, AScrollBarWhoseTrackIsNoLongerThanItsThumbDoesNotMoveOnADrag) {
  SkinScrollBar bar;
  HWND window = bar.Create(owner, "", kBarId, 0, 10, 10, 14, 42);  // track 14, thumb 14
  bar.SetVisible(1);
  bar.SetPosition(30, true);
  // With no room to travel the thumb sits at 14 whatever the position, so y 15 hits it and the
  // drag does start. Only the moves have no effect.
  ASSERT_EQ(bar.HandleMouse(window, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 15)), 2);
  EXPECT_EQ(bar.HandleMouse(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 20)), 0);
  EXPECT_EQ(bar.GetPosition(), 30);
  // The drag begun above is still on, so this checks a negative travel, 14 - 20 = -6, in the
  // middle of a drag.
  bar.SetPartSizes(14, 14, 14, 20);  // a thumb longer than the track
  EXPECT_EQ(bar.HandleMouse(window, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(5, 20)), 0);
  EXPECT_EQ(bar.GetPosition(), 30);
}

// A spin list on the owner, its host subclassed as the windows do.
HWND SpinOn(HWND owner, SpinList& spin) {
  // Set before the host is subclassed, because SpinSubclass reaches the list through it for every
  // message. A failed Create returns 0, which the tests check.
  gSpin = &spin;
  HWND host = spin.Create(owner, "", kSpinId, 10, 10, 120, 24, 16);
  if (host != 0) SubclassWindow(host, SpinSubclass);
  return host;
}

TEST_F(SkinControlsTest, SpinListStopsAtBothEndsAndRefusesWhatItCannotHold) {
  SpinList spin;
  ASSERT_NE(SpinOn(owner, spin), 0u);
  spin.LoadUpImages(276, 276);
  spin.LoadDownImages(277, 277);
  EXPECT_EQ(spin.GetText(), nullptr);
  for (const char* t : {"초급", "중급", "고급"}) ASSERT_TRUE(spin.AddString(K(t).c_str()));
  auto click = [&](HWND button) {
    MouseAt(WM_LBUTTONDOWN, button, 3, 3, MK_LBUTTON);
    MouseAt(WM_LBUTTONUP, button, 3, 3, 0);
  };
  // Down lowers the index and Up raises it, so Down has nowhere to go from 0.
  click(spin.downButton().GetHwnd());
  EXPECT_EQ(spin.GetIndex(), 0) << "Down on the first keeps the first";
  // Three clicks over three texts go 0, 1, 2 and stay at 2.
  for (int i = 0; i < 3; ++i) click(spin.upButton().GetHwnd());
  EXPECT_EQ(spin.GetIndex(), 2) << "Up on the last keeps the last";
  EXPECT_STREQ(spin.GetText(), K("고급").c_str());
  // With three texts the last valid index is 2, so 3 is the first one refused. 100 is the
  // capacity, which does not count here.
  for (int32_t index : {3, -1, 100}) EXPECT_FALSE(spin.SetIndex(index)) << index;
  EXPECT_TRUE(spin.SetIndex(1));
  while (spin.GetCount() < SpinList::kCapacity) ASSERT_TRUE(spin.AddString("x"));
  EXPECT_FALSE(spin.AddString("one too many"));
}

// A year among eighty is typed, not clicked to: the characters typed in a row
// choose the first text they begin; a miss starts again from its character;
// the Up and Down keys step as the buttons do.
TEST_F(SkinControlsTest, SpinListTakesTypedTextsAndTheArrowKeys) {
  SpinList spin;
  const HWND host = SpinOn(owner, spin);
  ASSERT_NE(host, 0u);
  ASSERT_TRUE(spin.AddString("Year"));
  // "Year" has index 0 and 1930 index 1, so the Up key moves to the next later year.
  for (int year = 1930; year < 2010; ++year) ASSERT_TRUE(spin.AddString(std::to_string(year).c_str()));
  auto type = [&](const char* keys) {
    // The cast keeps bytes above 127 from becoming negative and filling the upper bits of wParam.
    for (const char* k = keys; *k; ++k) SendMessage(host, WM_CHAR, static_cast<unsigned char>(*k), 0);
    return std::string(spin.GetText());
  };
  struct Case {
    const char* keys;
    const char* shown;
  } cases[] = {
      {"1995", "1995"}, {"2", "2000"}, {"007", "2007"}, {"1", "1930"},
      {"9", "1930"},    {"y", "Year"}, {"1", "1930"},   {"x", "1930"}, {"198", "1980"},
  };
  // The cases run on from one another without a reset. After "1995", a "2" makes "19952", which
  // begins no text, so the search restarts from "2" and shows 2000; "007" then extends it to 2007.
  // "y" finds "Year" in spite of its case. "x" begins nothing even alone, so 1930 stays.
  for (const Case& c : cases) EXPECT_EQ(type(c.keys), c.shown) << c.keys;
  SendMessage(host, WM_KEYDOWN, VK_UP, 0);
  EXPECT_STREQ(spin.GetText(), "1981");
  SendMessage(host, WM_KEYDOWN, VK_DOWN, 0);
  SendMessage(host, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_STREQ(spin.GetText(), "1979");
  // The two Down keys went from 1981 to 1979 and dropped the typed "198". So "5" stands alone,
  // begins no text and leaves 1979 shown.
  EXPECT_EQ(type("5"), "1979") << "a step ends the typing before it (1985 else)";
}

TEST_F(SkinControlsTest, SpinListCutsALongTextBeforeTheCharacterThatWouldPass254Bytes) {
  SpinList spin;
  std::string hangul;
  for (int i = 0; i < 150; ++i) hangul += K("가");
  struct Case {
    std::string text;
    size_t kept;
  };
  // K gives two bytes for each Hangul character here, so 127 of them fill 254 bytes exactly. After
  // the "a", 126 fit, 1 + 252 = 253, and one more would reach 255. A text of exactly 254 bytes is
  // kept whole, as the 255-byte slot still has room for the final null.
  const Case cases[] = {{hangul, 254}, {"a" + hangul, 253}, {std::string(300, 'z'), 254}, {std::string(254, 'y'), 254}};
  for (const Case& c : cases) {
    // A fresh list for each case, so index 0 is always the text just added. It has no window:
    // adding and choosing texts do not need one.
    SpinList s;
    ASSERT_TRUE(s.AddString(c.text.c_str()));
    s.SetIndex(0);
    EXPECT_EQ(std::strlen(s.GetText()), c.kept);
    // The length alone would not show that the bytes kept are the unchanged start of the text.
    EXPECT_EQ(std::string(s.GetText()), c.text.substr(0, c.kept));
  }
}

}  // namespace
