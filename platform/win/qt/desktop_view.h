// The one Qt window: paints the desktop (the primary's picture and the windows
// over it) scaled as a whole into its letterbox (by a whole factor, sharp, or
// smoothly to the largest centred rectangle of its shape; desktop_scaler.h),
// and turns Qt input into the window system's messages at desktop pixels.
#pragma once

#include <QElapsedTimer>
#include <QWidget>
#include <atomic>

#include "platform/win/desktop_scaler.h"
#include "platform/win/frame_source.h"
#include "platform/win/letterbox.h"
#include "platform/win/qt/qt_input_translate.h"

namespace plat {

class DesktopView final : public QWidget {
 public:
  explicit DesktopView(std::atomic<bool>& repaintPending);

  Letterbox CurrentLetterbox() const;
  uint64_t paints() const { return paints_; }
  // Composes the desktop as it stands; whether that differs from the
  // picture last painted.
  bool ComposeChanged();
  // Milliseconds since the last paint began (a large number before the first).
  int64_t SinceLastPaint() const { return lastPaint_.isValid() ? lastPaint_.elapsed() : INT64_MAX; }

 protected:
  void paintEvent(QPaintEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void enterEvent(QEnterEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void keyReleaseEvent(QKeyEvent* event) override;
  void inputMethodEvent(QInputMethodEvent* event) override;
  // Tab and Backtab are keys of the game, not moves along Qt's focus chain.
  bool focusNextPrevChild(bool next) override;

 private:
  std::atomic<bool>& repaintPending_;
  QtInputTranslator input_;
  DesktopFrame frame_;
  DesktopFrame painted_;  // the picture of the last paint
  DesktopScaler scaler_;
  uint64_t paints_ = 0;
  QElapsedTimer lastPaint_;
};

}  // namespace plat
