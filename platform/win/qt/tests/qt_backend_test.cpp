// The Qt backend on Qt's offscreen platform.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QCursor>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMouseEvent>
#include <QTimer>
#include <atomic>
#include <chrono>
#include <thread>

#include "platform/win/cursor.h"
#include "platform/win/desktop.h"
#include "platform/win/message_box.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/qt/desktop_view.h"
#include "platform/win/qt/qt_backend.h"
#include "platform/win/styles.h"
#include "platform/win/tests/pipe_source.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"
#include "testsupport/desktop.h"

namespace {

using namespace plat;

// Gives each test a fresh window system on a real Qt backend, with one main window whose procedure
// is DefWindowProc. The tests act on the Qt view and read what arrives in the message queue, or
// act on the window system and look at the view.
class QtDesktop : public ::testing::Test {
 protected:
  // The backend has to exist before the window system starts on it, and the main window can be
  // made only after that.
  void SetUp() override {
    backend_ = std::make_unique<QtBackend>();
    WindowSystemInit(*backend_);
    main_ = testsupport::CreateMainWindow(DefWindowProc, WS_EX_TOPMOST, WS_POPUP);
  }
  // The window system was started on *backend_, so it is shut down before the backend is
  // destroyed.
  void TearDown() override {
    WindowSystemShutdown();
    backend_.reset();
  }
  // Empties the queue and returns what was in it, in order, without the paints. Tests also call it
  // just to drop what their preparation caused, so that later counts hold only what they provoke.
  std::vector<MSG> TakeMessages() {
    std::vector<MSG> out;
    MSG msg;
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
      // Passing over a paint without dispatching it would make PeekMessage find it again on the
      // next turn, and the loop would not end.
      if (msg.message == WM_PAINT) {
        DispatchMessage(&msg);  // paints stay until answered
        continue;
      }
      out.push_back(msg);
    }
    return out;
  }

  std::unique_ptr<QtBackend> backend_;
  HWND main_ = 0;
};

TEST_F(QtDesktop, AWakeFromAnotherThreadEndsTheWait) {
  std::thread other([this] { backend_->Wake(); });
  // Joining first makes sure that the wake comes before the wait begins; a wake that was lost
  // would leave the endless wait below hanging.
  other.join();
  backend_->WaitForEvents(-1);  // returns: the wake is waiting in Qt's queue
  // Written by the poster's thread and read by this one, hence atomic. It is set after
  // PostMessage, so once it reads true the message is already in the queue.
  std::atomic<bool> posted{false};
  std::thread poster([&] {
    PostMessage(main_, WM_USER, 1, 2);
    posted = true;
    backend_->Wake();  // so that the loop below sees `posted`
  });
  while (!posted.load()) backend_->WaitForEvents(-1);
  poster.join();
  auto messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, WM_USER);
}

TEST_F(QtDesktop, AWaitSourcesDescriptorEndsTheEventLoopsWaitAndIsHandedOverOnThisThread) {
  wintest::PipeSource source;
  source.window = main_;
  ASSERT_TRUE(SetWaitSource(source.Source()));
  for (int round = 0; round < 3; ++round) {  // the notifier is armed again for each wait
    // The pause gives GetMessage time to start waiting, so that the write has to end a wait that
    // is under way.
    std::thread writer([&] {
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
      source.Write();
    });
    MSG msg;
    ASSERT_TRUE(GetMessage(&msg, 0, 0, 0));
    writer.join();
    EXPECT_EQ(msg.message, wintest::kReadyMessage);
    EXPECT_EQ(source.readyOn, std::this_thread::get_id());
    // Takes the written bytes, so that the next round starts its wait with nothing to read.
    source.Drain();
    TakeMessages();
  }
  // Bytes taken in the same turn of Qt's loop that heard of them are not
  // reported: what the source hears is looked at after the loop's turn.
  source.Write();
  // Runs inside the turn of Qt's loop that the next line starts, and so takes the bytes before the
  // source is looked at.
  QTimer::singleShot(0, [&] { source.Drain(); });
  backend_->WaitForEvents(-1);
  EXPECT_TRUE(TakeMessages().empty());
  // A source that stops watching is not heard from, though its data waits.
  source.Write();
  source.watching = false;
  // A wait with a limit, because nothing is expected to end it; -1 could wait for ever here.
  backend_->WaitForEvents(20);
  EXPECT_TRUE(TakeMessages().empty());
  // The source is a local variable, so the window system has to let go of it before the test
  // returns.
  ClearWaitSource(&source);
}

TEST_F(QtDesktop, TheDesktopIsShownFullScreenWithItsWindowAndHiddenWithout) {
  ShowWindow(main_, SW_SHOW);
  EXPECT_TRUE(backend_->view().isVisible());
  EXPECT_TRUE(backend_->view().isFullScreen());
  ShowWindow(main_, SW_HIDE);
  EXPECT_FALSE(backend_->view().isVisible());
}

TEST_F(QtDesktop, ThePictureIsScaledIntoTheLetterboxWithoutSmoothing) {
  BufferFrameSource source;
  SetFrameSource(&source);
  // Pixels of 5, 6 and 5 bits. The left half is red (0xF800); in the right half even columns are
  // green (0x07E0) and odd ones blue (0x001F), the hardest pattern to keep sharp.
  std::vector<uint16_t> picture(800 * 600);
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) picture[y * 800 + x] = x < 400 ? 0xF800 : ((x & 1) ? 0x001F : 0x07E0);
  source.Publish(picture.data(), 800, 600);
  DesktopView& view = backend_->view();
  // Taken out of full screen so that the size set next holds. The width allows a scale of 1600 /
  // 800 = 2, the height 1400 / 600 = 2.33; the smaller one counts, which leaves 1400 - 1200 = 200
  // rows for the two bars.
  view.setWindowState(Qt::WindowNoState);
  view.resize(1600, 1400);  // 2 window pixels a desktop pixel, 100-pixel bars above and below
  view.show();
  QImage shot = view.grab().toImage();
  EXPECT_EQ(shot.pixelColor(10, 50), QColor(Qt::black)) << "the bar above";
  EXPECT_EQ(shot.pixelColor(10, 1350), QColor(Qt::black)) << "the bar below";
  // Window row 150 is desktop row (150 - 100) / 2 = 25, inside the red half.
  EXPECT_EQ(shot.pixelColor(10, 150).red(), 255);
  // Alternating columns stay sharp: each desktop column becomes two window columns.
  QColor green = shot.pixelColor(800, 700), blue = shot.pixelColor(802, 700);
  // Window columns 800 and 801 both show desktop column 400, which is green; 802 shows column 401,
  // which is blue. Smoothing would mix the two, and the exact values 0 and 255 would fail.
  EXPECT_EQ(shot.pixelColor(801, 700), green);
  EXPECT_EQ(green.green(), 255);
  EXPECT_EQ(green.blue(), 0);
  EXPECT_EQ(blue.blue(), 255);
  EXPECT_EQ(blue.green(), 0);
  // The frame source is local to the test and is detached before it goes away.
  SetFrameSource(nullptr);
}

TEST_F(QtDesktop, PointerPositionsArriveAsDesktopPixels) {
  ShowWindow(main_, SW_SHOWNA);
  DesktopView& view = backend_->view();
  view.setWindowState(Qt::WindowNoState);
  view.resize(1600, 1400);
  TakeMessages();
  // With a scale of 2 and a bar of 100 rows above, this is desktop pixel 800 / 2 = 400, (700 -
  // 100) / 2 = 300.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(800, 700), QPointF(800, 700), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &press);
  // Column 5 / 2 drops its fraction and gives 2. Row 20 lies in the upper bar and is held to row
  // 0.
  QMouseEvent outside(QEvent::MouseMove, QPointF(5, 20), QPointF(5, 20), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
  QCoreApplication::sendEvent(&view, &outside);
  auto messages = TakeMessages();
  ASSERT_EQ(messages.size(), 2u);
  EXPECT_EQ(messages[0].message, WM_LBUTTONDOWN);
  EXPECT_EQ(messages[0].hwnd, main_);
  EXPECT_EQ(GET_X_LPARAM(messages[0].lParam), 400);
  EXPECT_EQ(GET_Y_LPARAM(messages[0].lParam), 300);
  EXPECT_EQ(messages[0].wParam & MK_LBUTTON, MK_LBUTTON);
  EXPECT_EQ(messages[1].message, WM_MOUSEMOVE);
  EXPECT_EQ(GET_X_LPARAM(messages[1].lParam), 2);
  EXPECT_EQ(GET_Y_LPARAM(messages[1].lParam), 0) << "above the picture: its top edge";
}

// The game puts the pointer in the middle of the screen before its window
// shows: the real pointer must go there when it does, or the game counts it
// where it is not until it next moves (a button lit under no pointer).
TEST_F(QtDesktop, APointerMoveAskedForWhileTheDesktopIsHiddenIsMadeWhenItShows) {
  // A known starting place away from the target, so that the checks can tell a pointer that was
  // moved from one that was not.
  QCursor::setPos(3, 4);
  ASSERT_TRUE(SetCursorPos(400, 300));
  EXPECT_EQ(QCursor::pos(), QPoint(3, 4)) << "nothing to move the pointer over yet";
  ShowWindow(main_, SW_SHOW);
  DesktopView& view = backend_->view();
  // The expected place is worked out from the view's own letterbox, since its full-screen size
  // depends on the screen that the platform offers.
  const Point at = view.CurrentLetterbox().ToWindow(Point{400, 300});
  EXPECT_EQ(QCursor::pos(), view.mapToGlobal(QPoint(at.x, at.y)));
}

TEST_F(QtDesktop, TheViewShowsTheArrowOrNoPointerAsTheWindowsChoose) {
  DesktopView& view = backend_->view();
  EXPECT_EQ(view.cursor().shape(), Qt::BlankCursor) << "no pointer until a window sets one";
  SetCursor(LoadCursor(0, IDC_ARROW));
  EXPECT_EQ(view.cursor().shape(), Qt::ArrowCursor);
  SetCursor(0);
  EXPECT_EQ(view.cursor().shape(), Qt::BlankCursor);
}

TEST_F(QtDesktop, KeysBecomeKeyAndCp949CharacterMessages) {
  ShowWindow(main_, SW_SHOWNA);
  // Key and character messages go to the focus window, so without the focus there would be nothing
  // to read below.
  SetFocus(main_);
  TakeMessages();
  DesktopView& view = backend_->view();
  struct Case {
    const char* name;
    QKeyEvent event;
    std::vector<std::pair<uint32_t, WPARAM>> expected;
  };
  Case cases[] = {
      {"a", QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0, 0, "a"),
       {{WM_KEYDOWN, 'A'}, {WM_CHAR, 'a'}}},
      {"Hangul syllable", QKeyEvent(QEvent::KeyPress, 0, Qt::NoModifier, 0, 0, 0, QString::fromUtf8("한")),
       {{WM_CHAR, 0xC7}, {WM_CHAR, 0xD1}}},
      {"Alt+F4", QKeyEvent(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier, 70, 0, 0), {{WM_SYSKEYDOWN, VK_F4}}},
      {"a released", QKeyEvent(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, 38, 0, 0, "a"), {{WM_KEYUP, 'A'}}},
      {"auto-repeat", QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, 38, 0, 0, "a", true), {}},
  };
  // Not const, because sendEvent takes a pointer to an event that handlers may change.
  for (Case& c : cases) {
    SCOPED_TRACE(c.name);
    QCoreApplication::sendEvent(&view, &c.event);
    auto messages = TakeMessages();
    ASSERT_EQ(messages.size(), c.expected.size());
    for (size_t i = 0; i < messages.size(); ++i) {
      EXPECT_EQ(messages[i].message, c.expected[i].first);
      EXPECT_EQ(messages[i].wParam, c.expected[i].second);
    }
    // Picks out the plain letter. The Hangul case also gives two messages, but it starts with
    // WM_CHAR and has no key. The scan code sits in bits 16 to 23 of lParam; native keycode 38
    // gives 38 - 8 = 0x1E.
    if (c.expected.size() == 2 && c.expected[0].first == WM_KEYDOWN) {
      EXPECT_EQ((messages[0].lParam >> 16) & 0xFF, 0x1E) << "the set-1 scan code of A";
    }
  }
}

TEST_F(QtDesktop, ClosingTheQtWindowAsksTheMainWindow) {
  ShowWindow(main_, SW_SHOW);
  TakeMessages();
  backend_->view().close();
  // The WM_CLOSE is taken out of the queue but not dispatched, so no window procedure acts on it
  // and the view has to be still there.
  auto messages = TakeMessages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].message, WM_CLOSE);
  EXPECT_EQ(messages[0].hwnd, main_);
  EXPECT_TRUE(backend_->view().isVisible()) << "the main window decides";
}

TEST_F(QtDesktop, MessageBoxesShowCp949TextAsUnicode) {
  struct Case {
    uint32_t type;
    QMessageBox::StandardButton press;
    int expected;
  };
  const Case cases[] = {
      {MB_OK | MB_ICONWARNING, QMessageBox::Ok, IDOK},
      {MB_YESNO | MB_ICONQUESTION, QMessageBox::No, IDNO},
      {MB_OKCANCEL, QMessageBox::Cancel, IDCANCEL},
  };
  for (const Case& c : cases) {
    QString shownText, shownTitle;
    // MessageBox returns only when the box is answered, so the answer is prepared beforehand: the
    // timer fires once the box runs its own event loop. Capturing the locals by reference works
    // because they outlive that call.
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      shownText = box->text();
      shownTitle = box->windowTitle();
      box->button(c.press)->click();
    });
    // The bytes C7 D1 and B1 DB are the two syllables in CP949. The box has to show them as
    // Unicode, not as four single characters.
    EXPECT_EQ(MessageBox(0, "\xC7\xD1\xB1\xDB text", "\xC7\xD1", c.type), c.expected);
    EXPECT_EQ(shownText, QString::fromUtf8("한글 text"));
    EXPECT_EQ(shownTitle, QString::fromUtf8("한"));
  }
}

// Alt+F4 closes a box by its way out, as Escape does; F4 alone does nothing.
TEST_F(QtDesktop, AltF4ClosesAMessageBox) {
  struct Case {
    uint32_t type;
    int expected;
  };
  // The way out differs by type: a box with Cancel gives IDCANCEL, a Yes/No box gives IDNO, and a
  // box with OK alone gives IDOK.
  for (const Case& c : {Case{MB_OK | MB_ICONWARNING, IDOK}, Case{MB_OKCANCEL, IDCANCEL}, Case{MB_YESNO, IDNO}}) {
    SCOPED_TRACE(c.type);
    bool stayedOnF4 = false, closedByAltF4 = false;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      ASSERT_NE(box, nullptr);
      // The key goes where a real one would, to the child with the focus, and can pass from there
      // up to the box. The box itself serves when no child has the focus.
      QWidget* target = box->focusWidget() ? box->focusWidget() : box;
      QKeyEvent f4(QEvent::KeyPress, Qt::Key_F4, Qt::NoModifier);
      QApplication::sendEvent(target, &f4);
      // Noted between the two keys, since only here can F4 alone be told from Alt+F4.
      stayedOnF4 = box->isVisible();
      QKeyEvent altF4(QEvent::KeyPress, Qt::Key_F4, Qt::AltModifier);
      QApplication::sendEvent(target, &altF4);
      closedByAltF4 = !box->isVisible();
      if (!closedByAltF4) box->done(QMessageBox::Cancel);  // a box left open would wait for ever
    });
    const int answer = MessageBox(0, "text", "caption", c.type);
    EXPECT_TRUE(stayedOnF4);
    // Ends the test at this point if the box had to be closed by done(), because the answer would
    // then say nothing about Alt+F4.
    ASSERT_TRUE(closedByAltF4);
    EXPECT_EQ(answer, c.expected);
  }
}

}  // namespace
