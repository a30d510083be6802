/*
 * Checks windows from creation to destruction through the public calls: message order,
 * front-to-back order, focus, capture, pointer shape, texts and repainting. A test builds a few
 * windows, makes one change, and compares the message log, the window state or what the null
 * backend recorded with the expected result. Some effects come at once and others only when
 * PumpWaiting looks into the queue, so where the pump stands in a test is part of what it checks.
 * The log and the other globals outlive a test and are cleared or set again before use.
 */
#include <gtest/gtest.h>

#include <functional>
#include <thread>

#include "platform/win/cursor.h"
#include "platform/win/tests/win_fixture.h"

namespace {

using namespace plat;
using wintest::gSeen;
using wintest::MakeChild;
using wintest::MakePopup;
using wintest::Seen;

// The base SetUp runs first because a class can be registered only in a running window system. The
// log is emptied because messages of the previous test may still be in it.
class Windows : public wintest::WinFixture {
 protected:
  void SetUp() override {
    WinFixture::SetUp();
    gSeen.clear();
    wintest::RegisterLoggingClass();
  }
};

// An answer of -1 to WM_CREATE refuses the window, and CreateWindowEx then returns 0.
LRESULT RefuseCreate(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m == WM_CREATE) return -1;
  return DefWindowProc(h, m, w, l);
}

void* gCreateParam = nullptr;
// While WM_CREATE is handled, lParam points to the CREATESTRUCT that carries the last argument of
// CreateWindowEx. Only the pointer is kept, for the test to compare with the address it passed.
LRESULT KeepCreateParam(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m == WM_CREATE) gCreateParam = reinterpret_cast<CREATESTRUCT*>(l)->lpCreateParams;
  return DefWindowProc(h, m, w, l);
}

TEST_F(Windows, CreationPassesItsParameterAndCanBeRefused) {
  WNDCLASS keep;
  keep.lpfnWndProc = KeepCreateParam;
  keep.lpszClassName = "Keep";
  ASSERT_TRUE(RegisterClass(keep));
  EXPECT_FALSE(RegisterClass(keep)) << "a class name is registered once";
  int marker = 0;
  HWND h = CreateWindowEx(0, "KEEP", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, &marker);
  ASSERT_NE(h, 0u) << "class names compare without regard to case";
  EXPECT_EQ(gCreateParam, &marker);

  WNDCLASS refuse;
  refuse.lpfnWndProc = RefuseCreate;
  refuse.lpszClassName = "Refuse";
  ASSERT_TRUE(RegisterClass(refuse));
  EXPECT_EQ(CreateWindowEx(0, "Refuse", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0u);
  // No class of this name is registered, so there is no procedure to give the window.
  EXPECT_EQ(CreateWindowEx(0, "Missing", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr), 0u);
  EXPECT_EQ(CreateWindowEx(0, "Log", "", WS_CHILD, 0, 0, 10, 10, 0, 0, 0, nullptr), 0u) << "a child needs a parent";
}

// The owned window goes completely before its owner's tree starts. In the tree, WM_DESTROY runs
// from parent to child, and WM_NCDESTROY comes back from the deepest child to the top.
TEST_F(Windows, DestructionGoesDownThenUpAndTakesOwnedWindowsFirst) {
  HWND main = MakePopup(0, 0, 800, 600);
  HWND child = MakeChild(main, 7, 10, 10, 50, 50);
  HWND grandchild = MakeChild(child, 8, 1, 1, 5, 5);
  HWND owned = MakePopup(100, 100, 200, 200, 0, child);  // owned by the child's top-level window
  // Drops what the creation of the four windows logged.
  gSeen.clear();

  ASSERT_TRUE(DestroyWindow(main));
  std::vector<Seen> destroyOrder;
  // Destruction may also log focus and activation changes, which this test leaves out of the
  // comparison.
  for (const Seen& s : gSeen) {
    if (s.message == WM_DESTROY || s.message == WM_NCDESTROY) destroyOrder.push_back(s);
  }
  std::vector<Seen> expected = {
      {owned, WM_DESTROY},      {owned, WM_NCDESTROY},      {main, WM_DESTROY},    {child, WM_DESTROY},
      {grandchild, WM_DESTROY}, {grandchild, WM_NCDESTROY}, {child, WM_NCDESTROY}, {main, WM_NCDESTROY},
  };
  EXPECT_EQ(destroyOrder, expected);
  for (HWND h : {main, child, grandchild, owned}) EXPECT_FALSE(IsWindow(h));
  // The handle is dead by now, so a second destruction reports failure.
  EXPECT_FALSE(DestroyWindow(main));
}

// A handle kept after its window is gone must not come to name a later window, or a late post
// would reach the wrong one.
TEST_F(Windows, HandlesAreNeverReused) {
  HWND a = MakePopup(0, 0, 10, 10);
  DestroyWindow(a);
  HWND b = MakePopup(0, 0, 10, 10);
  EXPECT_NE(a, b);
  EXPECT_FALSE(PostMessage(a, WM_USER, 0, 0)) << "a post to a destroyed window is refused";
}

TEST_F(Windows, ZOrderKeepsTopMostWindowsInFront) {
  HWND main = MakePopup(0, 0, 800, 600, WS_EX_TOPMOST);
  HWND popup = MakePopup(100, 100, 300, 300);
  // Both windows contain the point and the pop-up was made later, so only the top-most style keeps
  // the main window in front.
  EXPECT_EQ(WindowFromPoint(Point{150, 150}), main) << "a normal window stays behind a top-most one";
  // Takes the window out of the top-most group. The four zeros are ignored because of SWP_NOMOVE
  // and SWP_NOSIZE.
  SetWindowPos(main, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  BringWindowToTop(popup);
  EXPECT_EQ(WindowFromPoint(Point{150, 150}), popup);
  // The pop-up starts at 100,100, so this point lies in the main window alone.
  EXPECT_EQ(WindowFromPoint(Point{50, 50}), main);
  SetWindowPos(popup, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint(Point{150, 150}), main);
  EXPECT_EQ(GetTopWindow(0), main);
  // GW_HWNDNEXT steps towards the back, where the pop-up has just been put.
  EXPECT_EQ(GetWindow(main, GW_HWNDNEXT), popup);
}

// Ownership outranks the missing style: a window opens in front of its owner even when the owner
// is top-most and the window itself is not.
TEST_F(Windows, AWindowOwnedByATopMostWindowOpensOverIt) {
  HWND main = MakePopup(0, 0, 800, 600, WS_EX_TOPMOST);
  HWND window = MakePopup(0, 0, 400, 300, WS_EX_TOPMOST, main);
  HWND box = MakePopup(100, 100, 100, 100, 0, window);  // a box without a style of its own
  EXPECT_EQ(WindowFromPoint(Point{150, 150}), box);
  EXPECT_EQ(GetTopWindow(0), box);
  // A window of its own still stays behind the top-most ones.
  HWND other = MakePopup(100, 100, 100, 100);
  // The other window has the same rectangle as the box and is newer, but it has no owner to lift
  // it over the top-most group.
  EXPECT_EQ(WindowFromPoint(Point{150, 150}), box);
  EXPECT_NE(GetTopWindow(0), other);
}

TEST_F(Windows, PointsFindTheDeepestVisibleEnabledChild) {
  HWND main = MakePopup(0, 0, 800, 600);
  HWND panel = MakeChild(main, 1, 100, 100, 200, 200);
  HWND button = MakeChild(panel, 2, 10, 10, 50, 20);
  struct Case {
    Point at;
    HWND expected;
  };
  // On the desktop the panel covers 100 to 300 both ways and the button 110 to 160 by 110 to 130.
  // So 115,115 hits the button, 170,115 passes to its right, and 900,50 lies outside all three
  // windows.
  const Case cases[] = {{{115, 115}, button}, {{170, 115}, panel}, {{50, 50}, main}, {{900, 50}, 0}};
  for (const Case& c : cases) EXPECT_EQ(WindowFromPoint(c.at), c.expected) << c.at.x << "," << c.at.y;

  EnableWindow(button, false);
  EXPECT_EQ(WindowFromPoint(Point{115, 115}), panel) << "a disabled child lets its parent take the point";
  EnableWindow(button, true);
  ShowWindow(panel, SW_HIDE);
  // Hiding the panel takes its enabled button out of the search as well, so the point falls
  // through to the main window.
  EXPECT_EQ(WindowFromPoint(Point{115, 115}), main);
  EXPECT_FALSE(IsWindowVisible(button)) << "a window is visible only with its parents";
}

// Offsets add up through the parents: left is 40 + 100 = 140, top 30 + 50 = 80, and right 140 +
// 200 = 340. The client rectangle starts at 0 again, and the two point conversions undo each
// other.
TEST_F(Windows, GeometryAcrossNestedWindows) {
  HWND main = MakePopup(40, 30, 700, 500);
  HWND child = MakeChild(main, 1, 100, 50, 200, 100);
  Rect r;
  ASSERT_TRUE(GetWindowRect(child, &r));
  EXPECT_EQ(r.left, 140);
  EXPECT_EQ(r.top, 80);
  EXPECT_EQ(r.right, 340);
  ASSERT_TRUE(GetClientRect(child, &r));
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.right, 200);
  Point p{0, 0};
  ClientToScreen(child, &p);
  EXPECT_EQ(p.x, 140);
  ScreenToClient(child, &p);
  EXPECT_EQ(p.x, 0);
  EXPECT_EQ(GetDlgItem(main, 1), child);
  EXPECT_EQ(GetDlgCtrlID(child), 1);
  EXPECT_EQ(GetParent(child), main);
}

TEST_F(Windows, FocusMovesWithAPairOfMessagesAndActivationComesFirst) {
  HWND main = MakePopup(0, 0, 800, 600);
  HWND edit = MakeChild(main, 1, 0, 0, 10, 10);
  EXPECT_EQ(GetActiveWindow(), main) << "showing a top-level window activates it";
  EXPECT_EQ(GetFocus(), main) << "an activated window takes the focus";
  // Made without WS_VISIBLE, so creating it does not activate it and the main window keeps the
  // focus for the first step.
  HWND popup = CreateWindowEx(0, "Log", "", WS_POPUP, 0, 0, 100, 100, main, 0, 0, nullptr);
  HWND field = MakeChild(popup, 2, 0, 0, 10, 10);
  gSeen.clear();

  // Both windows are in the active top-level window, so only the focus pair is logged. The return
  // value is the window that had the focus before.
  EXPECT_EQ(SetFocus(edit), main);
  std::vector<Seen> expected = {{main, WM_KILLFOCUS}, {edit, WM_SETFOCUS}};
  EXPECT_EQ(gSeen, expected);

  gSeen.clear();
  // The field belongs to another top-level window, so that one is activated first: the main window
  // hears that it loses activation, then the pop-up that it gains it, and the field's WM_SETFOCUS
  // comes last.
  SetFocus(field);
  EXPECT_EQ(GetActiveWindow(), popup);
  EXPECT_EQ(GetFocus(), field);
  // The next lines index the log, so a shorter one must end the test here.
  ASSERT_GE(gSeen.size(), 2u);
  EXPECT_EQ(gSeen[0], (Seen{main, WM_ACTIVATE}));
  EXPECT_EQ(gSeen[1], (Seen{popup, WM_ACTIVATE}));
  EXPECT_EQ(gSeen.back(), (Seen{field, WM_SETFOCUS}));

  DestroyWindow(popup);
  EXPECT_EQ(GetActiveWindow(), main) << "the owner becomes active again";
  // The focus goes to the owner itself, not back to the edit child that had it before.
  EXPECT_EQ(GetFocus(), main);
}

TEST_F(Windows, CaptureTakesTheMouseInItsOwnCoordinates) {
  HWND main = MakePopup(0, 0, 800, 600);
  HWND button = MakeChild(main, 1, 100, 100, 50, 20);
  SetCapture(button);
  DeliverMouseInput(WM_LBUTTONDOWN, Point{10, 20}, MK_LBUTTON);
  MSG msg;
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(msg.hwnd, button);
  // The button starts at 100,100, so the point 10,20 becomes 10 - 100 = -90 and 20 - 100 = -80.
  // Under capture the coordinates can be negative and have to be read as signed values.
  EXPECT_EQ(GET_X_LPARAM(msg.lParam), -90);
  EXPECT_EQ(GET_Y_LPARAM(msg.lParam), -80);
  gSeen.clear();
  ReleaseCapture();
  // WM_CAPTURECHANGED is already logged when ReleaseCapture returns, with no pump in between.
  EXPECT_EQ(gSeen, (std::vector<Seen>{{button, WM_CAPTURECHANGED}}));
  DeliverMouseInput(WM_LBUTTONDOWN, Point{10, 20}, MK_LBUTTON);
  ASSERT_TRUE(PeekMessage(&msg, 0, 0, 0, PM_REMOVE));
  // Without the capture the same point goes to the window under it, and the main window's origin
  // of 0,0 leaves it at 10,20.
  EXPECT_EQ(msg.hwnd, main);
  EXPECT_EQ(GET_X_LPARAM(msg.lParam), 10);
  Point p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 10);
}

// A window that draws its own pointer: it shows none over itself.
LRESULT NoPointerProc(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m == WM_SETCURSOR) {
    SetCursor(0);
    // A nonzero answer says that the shape is settled. For a child that asked this window as its
    // parent, it also keeps the child's class shape from being set.
    return 1;
  }
  return DefWindowProc(h, m, w, l);
}

TEST_F(Windows, TheWindowUnderThePointerChoosesItsShapeAndAChildAsksItsParentFirst) {
  const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  ASSERT_NE(arrow, 0u);
  ASSERT_TRUE(wintest::RegisterWindowClass("OwnPointer", NoPointerProc, arrow));
  ASSERT_TRUE(wintest::RegisterWindowClass("Arrow", DefWindowProc, arrow));

  HWND main = MakePopup(0, 0, 800, 600, 0, 0, "OwnPointer");
  MakeChild(main, 1, 10, 10, 50, 50, "Arrow");
  // The main window is the owner here, not the parent, so it is not asked and the class arrow
  // applies.
  HWND popup = MakePopup(100, 100, 300, 200, 0, main, "Arrow");
  MakeChild(popup, 2, 10, 10, 50, 50, "Arrow");
  HWND disabled = MakePopup(500, 400, 100, 100);  // a class without a shape
  EnableWindow(disabled, false);
  // A known start, different from the shape that the first case expects.
  SetCursor(IDC_ARROW);
  struct Case {
    const char* over;
    Point at;
    HCURSOR shape;
  };
  // The expected shapes alternate between none and the arrow, so each case must change the shape
  // and cannot pass on what the previous one left. The disabled window's class has no shape, yet
  // the arrow has to come back there.
  const Case cases[] = {
      {"the window that draws its own", {700, 50}, 0},
      {"a pop-up of a class with the arrow", {200, 250}, IDC_ARROW},
      {"a child whose parent answers with none", {20, 20}, 0},
      {"a disabled window", {550, 450}, IDC_ARROW},
      {"the main window again", {700, 50}, 0},
      {"a child of the pop-up", {120, 120}, IDC_ARROW},
  };
  for (const Case& c : cases) {
    DeliverMouseInput(WM_MOUSEMOVE, c.at, 0);
    EXPECT_EQ(GetCursor(), c.shape) << c.over;
    // Checked apart from GetCursor because the chosen shape must also have reached the backend.
    EXPECT_EQ(backend.pointerShape(), c.shape) << c.over;
  }
  SetCapture(main);
  // This point lies over the pop-up, whose class would give the arrow. The main window holds the
  // capture and answers with no pointer.
  DeliverMouseInput(WM_MOUSEMOVE, Point{200, 250}, 0);
  EXPECT_EQ(GetCursor(), 0u) << "the window with the capture chooses";
}

// The pointer rests at 200,250 throughout, inside the box at 100,100 to 400,300 and also inside
// the main window. Whatever changes the window there, or the capture, must lead to a new choice of
// shape.
TEST_F(Windows, AnotherWindowComingUnderThePointerChoosesTheShapeWithoutAMove) {
  const HCURSOR arrow = LoadCursor(0, IDC_ARROW);
  ASSERT_TRUE(wintest::RegisterWindowClass("OwnPointer", NoPointerProc, arrow));
  ASSERT_TRUE(wintest::RegisterWindowClass("Arrow", DefWindowProc, arrow));
  HWND main = MakePopup(0, 0, 800, 600, 0, 0, "OwnPointer");
  HWND box = MakePopup(100, 100, 300, 200, 0, main, "Arrow");
  HWND aside = MakePopup(600, 400, 100, 100, 0, main, "Arrow");  // never under the pointer
  DeliverMouseInput(WM_MOUSEMOVE, Point{200, 250}, 0);
  PumpWaiting();
  ASSERT_EQ(backend.pointerShape(), IDC_ARROW) << "over the box";
  // The steps build on one another and must run in this order. Their functions hold the box
  // variable by reference, so the later ones act on the box that the second step opens.
  struct Step {
    const char* what;
    std::function<void()> change;
    HCURSOR shape;  // after the next look into the queue, the pointer unmoved
  };
  // The shape alternates from step to step here too. The move puts the box at 300,300, clear of
  // the pointer. The window aside never lies under the pointer, so it can choose the shape only
  // through the capture.
  const Step steps[] = {
      {"the box closes over the window that draws its own", [&] { DestroyWindow(box); }, 0},
      {"a box opens under the pointer", [&] { box = MakePopup(100, 100, 300, 200, 0, main, "Arrow"); }, IDC_ARROW},
      {"the box hides", [&] { ShowWindow(box, SW_HIDE); }, 0},
      {"it shows again", [&] { ShowWindow(box, SW_SHOW); }, IDC_ARROW},
      {"it moves away", [&] { SetWindowPos(box, 0, 300, 300, 0, 0, SWP_NOSIZE | SWP_NOZORDER); }, 0},
      {"a window aside takes the capture", [&] { SetCapture(aside); }, IDC_ARROW},
      {"and gives it up", [&] { ReleaseCapture(); }, 0},
  };
  for (const Step& step : steps) {
    step.change();
    // The new choice is made during this look into the queue, not inside the call that changed the
    // windows.
    PumpWaiting();
    EXPECT_EQ(GetCursor(), step.shape) << step.what;
    EXPECT_EQ(backend.pointerShape(), step.shape) << step.what;
  }
}

TEST_F(Windows, APointerWarpFromAnotherThreadIsDoneOnTheWindowThread) {
  SetCursorPos(5, 6);
  EXPECT_EQ(backend.pointer().x, 5) << "on the window thread at once";
  std::thread other([] {
    SetCursorPos(300, 200);
    SetCursorPos(310, 210);  // replaces the request not yet done
  });
  // Joined before anything is checked, so both requests have been made and no pump has run yet.
  other.join();
  Point p;
  GetCursorPos(&p);
  EXPECT_EQ(p.x, 310) << "the position is stored at once";
  EXPECT_EQ(backend.pointer().x, 5) << "but the pointer moves only on the window thread";
  PumpWaiting();
  // One pump carries out the last request alone: the pointer goes from 5 to 310.
  EXPECT_EQ(backend.pointer().x, 310);
  EXPECT_EQ(backend.pointer().y, 210);
}

// Subclassing: a chain of procedures, each passing on to the one it replaced.
WNDPROC gPrevious = nullptr;
std::string gTrail;
// The end of the chain: its 10 is the value that the subclass adds to.
LRESULT Base(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 1) {
    gTrail += "base";
    return 10;
  }
  return DefWindowProc(h, m, w, l);
}
// Takes the place of the window's procedure, so it must pass on each message it does not handle.
// For WM_USER + 1 it adds 1 to the result of the procedure beneath, giving 10 + 1 = 11.
LRESULT Sub(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m == WM_USER + 1) {
    gTrail += "sub>";
    return CallWindowProc(gPrevious, h, m, w, l) + 1;
  }
  return CallWindowProc(gPrevious, h, m, w, l);
}

TEST_F(Windows, SubclassingReplacesTheProcedureAndCallsThePreviousOne) {
  WNDCLASS wc;
  wc.lpfnWndProc = Base;
  wc.lpszClassName = "Base";
  RegisterClass(wc);
  HWND h = CreateWindowEx(0, "Base", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  gTrail.clear();
  // The returned procedure is the only link to the one replaced, and Sub calls through it.
  gPrevious = SubclassWindow(h, Sub);
  EXPECT_EQ(gPrevious, &Base);
  EXPECT_EQ(SendMessage(h, WM_USER + 1, 0, 0), 11);
  EXPECT_EQ(gTrail, "sub>base");
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowLongPtr(h, GWLP_WNDPROC)), &Sub);
  SetWindowLongPtr(h, GWLP_USERDATA, 1234);
  EXPECT_EQ(GetWindowLongPtr(h, GWLP_USERDATA), 1234);
}

TEST_F(Windows, TextsAreKeptAsBytes) {
  HWND h = MakePopup(0, 0, 10, 10);
  // These bytes are not valid UTF-8, so a conversion on the way in or out would show. The space
  // also ends the last hex escape, which would otherwise take the letters abc as more digits.
  const std::string cp949 = "\xC7\xD1\xB1\xDB abc";  // two Hangul syllables, then ASCII
  ASSERT_TRUE(SetWindowText(h, cp949));
  EXPECT_EQ(GetWindowText(h), cp949);
  EXPECT_TRUE(SetWindowText(h, ""));
  EXPECT_EQ(GetWindowText(h), "");
}

// The desktop window follows the primary window: shown once that is set, minimised and restored
// with it, and gone when it is destroyed.
TEST_F(Windows, MinimisingThePrimaryWindowMinimisesTheDesktop) {
  HWND main = MakePopup(0, 0, 800, 600, WS_EX_TOPMOST);
  SetPrimaryWindow(main);
  EXPECT_TRUE(backend.desktopShown());
  CloseWindow(main);
  EXPECT_TRUE(IsIconic(main));
  EXPECT_TRUE(IsWindow(main)) << "CloseWindow minimises, it does not close";
  EXPECT_TRUE(backend.desktopMinimized());
  ShowWindow(main, SW_RESTORE);
  EXPECT_FALSE(backend.desktopMinimized());
  DestroyWindow(main);
  EXPECT_FALSE(backend.desktopShown());
}

// The update rectangle a window waits to paint, or an empty one.
Rect Pending(HWND h) {
  Rect r;
  GetUpdateRect(h, &r);
  return r;
}

// Spelled out so that a failure prints both rectangles instead of only saying that they differ.
testing::AssertionResult SameRect(const Rect& got, const Rect& want) {
  if (got.left == want.left && got.top == want.top && got.right == want.right && got.bottom == want.bottom) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "(" << got.left << "," << got.top << ")-(" << got.right << "," << got.bottom
                                     << "), want (" << want.left << "," << want.top << ")-(" << want.right << ","
                                     << want.bottom << ")";
}

// Windows paint into one picture: what a window stops covering must be painted
// again by the window beneath, exactly there, or its old picture stays.
TEST_F(Windows, WhatAWindowStopsCoveringIsPaintedByTheWindowBeneath) {
  enum class Change { Destroy, Hide, Move, Shrink, Grow, MoveAway };
  struct Case {
    const char* name;
    Change change;
    Rect parentPaints;  // in the parent's client area
    Rect childPaints;   // in the child's own
  };
  // The child starts at 50,40 to 150,100 in its parent. Moved to x 100 it still covers the right
  // half, so the parent paints 50 to 100 and the child all of itself. Shrunk to width 50 it
  // uncovers 100 to 150. Grown to 130 it uncovers nothing and paints only its new strip, 100 to
  // 130.
  const Case cases[] = {
      {"destroyed", Change::Destroy, {50, 40, 150, 100}, {}},
      {"hidden", Change::Hide, {50, 40, 150, 100}, {}},
      {"moved right by half", Change::Move, {50, 40, 100, 100}, {0, 0, 100, 60}},
      {"shrunk to its left half", Change::Shrink, {100, 40, 150, 100}, {}},
      {"grown to the right", Change::Grow, {}, {100, 0, 130, 60}},
      {"moved off its old place", Change::MoveAway, {50, 40, 150, 100}, {0, 0, 100, 60}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    HWND behind = MakePopup(0, 0, 800, 600);
    HWND parent = MakePopup(10, 10, 400, 300);
    HWND child = MakeChild(parent, 1, 50, 40, 100, 60);
    // Paints all that creation left pending, so that what is pending later comes from the change
    // alone.
    PumpWaiting();
    ASSERT_FALSE(GetUpdateRect(parent, nullptr));
    switch (c.change) {
      case Change::Destroy: DestroyWindow(child); break;
      case Change::Hide: ShowWindow(child, SW_HIDE); break;
      // Asks for no repaint, yet the uncovered part and the moved child are still expected to be
      // pending.
      case Change::Move: MoveWindow(child, 100, 40, 100, 60, false); break;
      case Change::Shrink: SetWindowPos(child, 0, 0, 0, 50, 60, SWP_NOMOVE | SWP_NOZORDER); break;
      case Change::Grow: SetWindowPos(child, 0, 0, 0, 130, 60, SWP_NOMOVE | SWP_NOZORDER); break;
      case Change::MoveAway: SetWindowPos(child, 0, 250, 200, 0, 0, SWP_NOSIZE | SWP_NOZORDER); break;
    }
    EXPECT_TRUE(SameRect(Pending(parent), c.parentPaints)) << "the parent";
    // Only the destroyed child is skipped. A hidden one is still checked and must have nothing to
    // paint.
    if (IsWindow(child)) {
      EXPECT_TRUE(SameRect(Pending(child), c.childPaints)) << "the child";
    }
    EXPECT_FALSE(GetUpdateRect(behind, nullptr)) << "the parent still covers the window behind it";
    // The next case starts without these windows, which would otherwise lie behind its own.
    DestroyWindow(parent);
    DestroyWindow(behind);
  }
}

TEST_F(Windows, AClosedBoxIsRepaintedByEveryWindowItCoveredBackToFront) {
  HWND main = MakePopup(0, 0, 800, 600);
  HWND panel = MakeChild(main, 1, 300, 200, 100, 100);
  HWND box = MakePopup(250, 150, 200, 150, 0, main);
  HWND front = MakePopup(420, 100, 100, 100, WS_EX_TOPMOST);  // overlaps the box's right edge
  HWND aside = MakePopup(600, 400, 50, 50);
  PumpWaiting();
  gSeen.clear();

  DestroyWindow(box);
  // The box covered 250,150 to 450,300, which is also the main window's client area since that
  // starts at 0,0. The panel at 300,200 lay wholly under it and is due in full.
  EXPECT_TRUE(SameRect(Pending(main), Rect{250, 150, 450, 300}));
  EXPECT_TRUE(SameRect(Pending(panel), Rect{0, 0, 100, 100}));
  // The front window did not lose its picture, but the main window's paint is
  // not clipped by it, so it paints over that paint again.
  EXPECT_TRUE(SameRect(Pending(front), Rect{0, 50, 30, 100}));
  EXPECT_FALSE(GetUpdateRect(aside, nullptr));

  PumpWaiting();
  std::vector<Seen> paints;
  for (const Seen& s : gSeen) {
    if (s.message == WM_PAINT) paints.push_back(s);
  }
  // Later paints land on top of earlier ones, so another order would leave the wrong window
  // showing in the shared area.
  EXPECT_EQ(paints, (std::vector<Seen>{{main, WM_PAINT}, {panel, WM_PAINT}, {front, WM_PAINT}}));
}

}  // namespace
