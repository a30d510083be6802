#include "platform/win/qt/qt_backend.h"

#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QGuiApplication>
#include <QInputMethod>
#include <QKeyEvent>
#include <QMessageBox>
#include <QMetaObject>
#include <QScreen>

#include "platform/cp949/cp949.h"
#include "platform/win/cursor.h"
#include "platform/win/desktop.h"
#include "platform/win/message_box.h"
#include "platform/win/qt/desktop_view.h"

namespace plat {

QEvent::Type QtBackend::WakeEventType() {
  static const QEvent::Type type = static_cast<QEvent::Type>(QEvent::registerEventType());
  return type;
}

namespace {

// The screen is painted at most once a frame of a 60 Hz display: presents
// that come faster replace the picture waiting to be painted, so the window
// thread does not scale and copy frames nobody could see, nor a picture the
// same as the one it shows.
constexpr int64_t kDisplayFrameMs = 16;

}  // namespace

QtBackend::QtBackend() : view_(std::make_unique<DesktopView>(repaintPending_)) {
  timeout_.setSingleShot(true);
  timeout_.setTimerType(Qt::PreciseTimer);
  repaintTimer_.setSingleShot(true);
  repaintTimer_.setTimerType(Qt::PreciseTimer);
  QObject::connect(&repaintTimer_, &QTimer::timeout, this, [this] { RepaintIfChanged(); });
  // The program's activation as the window system's messages.
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, this, [](Qt::ApplicationState state) {
    if (state == Qt::ApplicationActive) {
      DeliverActivation(true);
    } else if (state == Qt::ApplicationInactive) {
      DeliverActivation(false);
    }
  });
}

QtBackend::~QtBackend() = default;

bool QtBackend::event(QEvent* event) {
  if (event->type() == WakeEventType()) {
    wakePending_.store(false, std::memory_order_release);
    return true;
  }
  return QObject::event(event);
}

void QtBackend::BlockUntilEvent(int32_t timeoutMs, DescriptorWait* descriptors) {
  if (descriptors) descriptors_.Arm(*descriptors);
  if (timeoutMs >= 0) timeout_.start(timeoutMs);
  QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
  timeout_.stop();
  if (descriptors) descriptors_.Disarm(*descriptors);
}

namespace {

// Alt+F4 closes a message box as the system's own boxes close on it: like
// Escape, with the box's way out (OK alone, Cancel, or No).
class AltF4ClosesBox final : public QObject {
 public:
  explicit AltF4ClosesBox(QMessageBox& box) : box_(box) { qApp->installEventFilter(this); }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<const QKeyEvent*>(event);
    if (key->key() != Qt::Key_F4 || !(key->modifiers() & Qt::AltModifier)) return false;
    if (QApplication::activeModalWidget() != &box_) return false;
    box_.close();
    return true;
  }

 private:
  QMessageBox& box_;
};

}  // namespace

void QtBackend::Wake() {
  if (!wakePending_.exchange(true, std::memory_order_acq_rel)) {
    QCoreApplication::postEvent(this, new QEvent(WakeEventType()));
  }
}

void QtBackend::RequestRepaint() {
  if (!repaintPending_.exchange(true, std::memory_order_acq_rel)) {
    QMetaObject::invokeMethod(this, [this] { ScheduleRepaint(); }, Qt::QueuedConnection);
  }
}

void QtBackend::ScheduleRepaint() {
  if (repaintTimer_.isActive()) return;
  const int64_t since = view_->SinceLastPaint();
  if (since >= kDisplayFrameMs) {
    RepaintIfChanged();
  } else {
    repaintTimer_.start(static_cast<int>(kDisplayFrameMs - since));
  }
}

void QtBackend::RepaintIfChanged() {
  // A present from now on asks for the next repaint; a picture the same as
  // the one on the screen is not painted again.
  repaintPending_.store(false, std::memory_order_release);
  if (view_->ComposeChanged()) view_->update();
}

void QtBackend::InputMethodSetNative(bool native) {
  QMetaObject::invokeMethod(
      view_.get(),
      [view = view_.get(), native] {
        view->setAttribute(Qt::WA_InputMethodEnabled, native);
        if (QInputMethod* method = QGuiApplication::inputMethod()) method->update(Qt::ImEnabled);
      },
      Qt::QueuedConnection);
}

int QtBackend::ShowMessageBox(std::string_view text, std::string_view caption, uint32_t type) {
  QMessageBox::Icon icon = QMessageBox::NoIcon;
  switch (type & MB_ICONMASK) {
    case MB_ICONERROR:
      icon = QMessageBox::Critical;
      break;
    case MB_ICONQUESTION:
      icon = QMessageBox::Question;
      break;
    case MB_ICONWARNING:
      icon = QMessageBox::Warning;
      break;
    case MB_ICONINFORMATION:
      icon = QMessageBox::Information;
      break;
  }
  QMessageBox::StandardButtons buttons = QMessageBox::Ok;
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      buttons = QMessageBox::Ok | QMessageBox::Cancel;
      break;
    case MB_YESNO:
      buttons = QMessageBox::Yes | QMessageBox::No;
      break;
  }
  // Before the desktop is shown, or while it is minimised, the box stands alone.
  QWidget* parent = (view_->isVisible() && !view_->isMinimized()) ? view_.get() : nullptr;
  QMessageBox box(icon, QString::fromStdString(cp949::ToUtf8(caption)), QString::fromStdString(cp949::ToUtf8(text)),
                  buttons, parent);
  box.setWindowModality(Qt::ApplicationModal);
  const AltF4ClosesBox altF4(box);
  switch (box.exec()) {
    case QMessageBox::Ok:
      return IDOK;
    case QMessageBox::Cancel:
      return IDCANCEL;
    case QMessageBox::Yes:
      return IDYES;
    case QMessageBox::No:
      return IDNO;
    default:
      return (type & MB_TYPEMASK) == MB_OK ? IDOK : IDCANCEL;
  }
}

void QtBackend::SetDesktopShown(bool shown) {
  if (shown) {
    // The whole screen, also where no window manager grants full screen.
    if (QScreen* screen = QGuiApplication::primaryScreen()) view_->setGeometry(screen->geometry());
    view_->showFullScreen();
    view_->activateWindow();
    view_->setFocus();
    if (warpOnShow_) WarpPointer(*warpOnShow_);
  } else {
    view_->hide();
  }
}

void QtBackend::SetDesktopMinimized(bool minimized) {
  if (minimized) {
    view_->showMinimized();
  } else if (view_->isVisible()) {
    view_->showFullScreen();
  }
}

void QtBackend::DesktopResized(int32_t, int32_t) { RequestRepaint(); }

void QtBackend::WarpPointer(Point desktop) {
  if (!view_->isVisible()) {
    warpOnShow_ = desktop;
    return;
  }
  warpOnShow_.reset();
  Point at = view_->CurrentLetterbox().ToWindow(desktop);
  QCursor::setPos(view_->mapToGlobal(QPoint(at.x, at.y)));
}

void QtBackend::SetPointerShape(HCURSOR cursor) {
  view_->setCursor(cursor == IDC_ARROW ? Qt::ArrowCursor : Qt::BlankCursor);
}

void QtBackend::SetClipboardText(std::string_view text) {
  if (QClipboard* clipboard = QGuiApplication::clipboard()) {
    clipboard->setText(QString::fromStdString(cp949::ToUtf8(text)));
  }
}

std::string QtBackend::ClipboardText() {
  QClipboard* clipboard = QGuiApplication::clipboard();
  return clipboard ? cp949::FromUtf8(clipboard->text().toStdString()) : std::string();
}

}  // namespace plat
