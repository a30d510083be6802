/*
 * Shows at most one splash window and removes it on a timer or on input. gSplash points to the
 * showing window, and both creation and closing depend on it. Enable must come before
 * ShowSplashScreen, which otherwise does nothing. An application-wide event filter passes input to
 * HandleAppMessage, which closes the splash and swallows the event.
 */
#include "landwright/editor/app/splash_wnd.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

#include "landwright/editor/app/editor_bitmaps.h"

namespace {

constexpr int kSplashMilliseconds = 750;

bool gSplashEnabled = false;
CSplashWnd* gSplash = nullptr;

}  // namespace

void CSplashWnd::Enable(bool enable) { gSplashEnabled = enable; }

CSplashWnd* CSplashWnd::Current() { return gSplash; }

CSplashWnd::CSplashWnd(QWidget* parent, QImage bitmap)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), bitmap_(std::move(bitmap)) {
  setObjectName(QStringLiteral("Splash"));
  setAttribute(Qt::WA_DeleteOnClose);
  setCursor(Qt::ArrowCursor);
  setFixedSize(bitmap_.size());
  const QRect area = parent && parent->isVisible() ? parent->geometry()
                     : screen()                    ? screen()->availableGeometry()
                                                   : QRect(0, 0, 800, 600);
  // Lines up the two centres: a 400x200 bitmap in an 800x600 area at the origin moves to (399 -
  // 199, 299 - 99) = (200, 200).
  move(area.center() - rect().center());
  qApp->installEventFilter(this);
  startTimer(kSplashMilliseconds);
}

CSplashWnd::~CSplashWnd() {
  qApp->removeEventFilter(this);
  // Covers destruction without HideSplashScreen, for instance by the parent, which would leave the
  // pointer dangling.
  if (gSplash == this) gSplash = nullptr;
}

void CSplashWnd::ShowSplashScreen(QWidget* parent) {
  if (!gSplashEnabled || gSplash) return;
  QImage bitmap = EditorBitmap(kSplashBitmap);
  if (bitmap.isNull()) return;
  gSplash = new CSplashWnd(parent, std::move(bitmap));
  gSplash->show();
}

bool CSplashWnd::HandleAppMessage(const QEvent& event) {
  if (!gSplash) return false;
  switch (event.type()) {
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::MouseButtonPress:
    case QEvent::NonClientAreaMouseButtonPress: {
      gSplash->HideSplashScreen();
      return true;
    }
    default: return false;
  }
}

bool CSplashWnd::eventFilter(QObject*, QEvent* event) {
  // Presses of other buttons, such as back and forward, pass through and leave the splash up.
  if (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::NonClientAreaMouseButtonPress) {
    const auto button = static_cast<QMouseEvent*>(event)->button();
    if (button != Qt::LeftButton && button != Qt::RightButton && button != Qt::MiddleButton) return false;
  }
  return HandleAppMessage(*event);
}

void CSplashWnd::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.drawImage(0, 0, bitmap_);
}

void CSplashWnd::timerEvent(QTimerEvent*) { HideSplashScreen(); }

void CSplashWnd::HideSplashScreen() {
  // Once: the filter may see several events before the close is done.
  if (gSplash != this) return;
  // Cleared before close so that an event arriving meanwhile finds no splash and is not swallowed.
  gSplash = nullptr;
  qApp->removeEventFilter(this);
  // Fetched before close, which gives this window up for deletion.
  QWidget* main = parentWidget();
  close();
  if (main) main->update();
}
