#include "platform/win/qt/desktop_view.h"

#include <QCloseEvent>
#include <QImage>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/win/desktop.h"
#include "platform/win/messages.h"

namespace plat {

DesktopView::DesktopView(std::atomic<bool>& repaintPending) : repaintPending_(repaintPending) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setFocusPolicy(Qt::StrongFocus);
  setMouseTracking(true);
  // Hangul is typed through the input method; its text arrives here.
  setAttribute(Qt::WA_InputMethodEnabled);
  // No pointer until a window sets one (the library draws its own cursor
  // over the picture).
  setCursor(Qt::BlankCursor);
}

Letterbox DesktopView::CurrentLetterbox() const {
  return Letterbox::Fit(width(), height(), DesktopWidth(), DesktopHeight());
}

void DesktopView::paintEvent(QPaintEvent*) {
  // A change from now on asks for the next repaint.
  repaintPending_.store(false, std::memory_order_release);
  lastPaint_.start();
  ComposeDesktop(frame_);
  painted_ = frame_;
  ++paints_;
  // The picture is scaled here, the same way on every machine; Qt only
  // copies it into place.
  const Letterbox box = CurrentLetterbox();
  const std::vector<uint32_t>& scaled = scaler_.Scale(frame_, box);
  const QImage image(reinterpret_cast<const uchar*>(scaled.data()), box.target.width(), box.target.height(),
                     box.target.width() * static_cast<int>(sizeof(uint32_t)), QImage::Format_RGB32);
  QPainter painter(this);
  painter.fillRect(rect(), Qt::black);
  painter.drawImage(QPoint(box.target.left, box.target.top), image);
}

bool DesktopView::ComposeChanged() {
  ComposeDesktop(frame_);
  return frame_.width != painted_.width || frame_.height != painted_.height || frame_.rgb555 != painted_.rgb555 ||
         frame_.pixels != painted_.pixels;
}

void DesktopView::closeEvent(QCloseEvent* event) {
  // Closing is the main window's decision (it may refuse during a game).
  event->ignore();
  DeliverQtCloseRequest();
}

void DesktopView::enterEvent(QEnterEvent* event) {
  DeliverTranslatedInput(input_.Enter(*event, CurrentLetterbox()));
}

void DesktopView::mouseMoveEvent(QMouseEvent* event) {
  DeliverTranslatedInput(input_.Mouse(*event, CurrentLetterbox()));
}

void DesktopView::mousePressEvent(QMouseEvent* event) {
  DeliverTranslatedInput(input_.Mouse(*event, CurrentLetterbox()));
}

void DesktopView::mouseReleaseEvent(QMouseEvent* event) {
  DeliverTranslatedInput(input_.Mouse(*event, CurrentLetterbox()));
}

void DesktopView::mouseDoubleClickEvent(QMouseEvent* event) {
  DeliverTranslatedInput(input_.Mouse(*event, CurrentLetterbox()));
}

void DesktopView::keyPressEvent(QKeyEvent* event) { DeliverTranslatedInput(input_.Key(*event)); }

void DesktopView::keyReleaseEvent(QKeyEvent* event) { DeliverTranslatedInput(input_.Key(*event)); }

void DesktopView::inputMethodEvent(QInputMethodEvent* event) { DeliverTranslatedInput(input_.InputMethod(*event)); }

bool DesktopView::focusNextPrevChild(bool) { return false; }

}  // namespace plat
