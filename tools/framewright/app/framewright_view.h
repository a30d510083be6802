// The sprite tool's picture view: the current picture at 1:1 with what the
// output kind will write drawn over it (sprite box and anchors, grids and
// their marks, cursor hot spots, bitmap rectangle), the status lines under
// the picture, selection with the mouse, and stepping and playing the frames
// of an animation on timer 1.
#pragma once

#include <QImage>
#include <QTimer>
#include <QWidget>

#include "tools/framewright/core/framewright_core.h"

class CFramewrightView : public QWidget {
  Q_OBJECT
 public:
  explicit CFramewrightView(FramewrightCore& core, QWidget* parent = nullptr);

  // A picture is shown while the current picture has a display copy.
  bool PictureLoaded() const { return !core_.picture.displayCopy.empty(); }

  // The frame commands; each does nothing unless an animation is open.
  void GoTop();
  void GoPrevious();
  void Stop();
  void GoNext();
  void GoLast();
  void Play();
  // Timer 1: the next frame, after the last frame the first.
  void OnTimer();
  bool Playing() const { return playing_; }
  int Fps() const { return fps_; }
  // Frames a second, 1 to 64; restarts the timer while playing.
  void SetFps(int fps);
  int TimerPeriod() const { return 1000 / fps_; }
  // The play timer runs on its own unless this is off (tests call OnTimer).
  void SetTimerRunning(bool running) { timerRunning_ = running; }

  // The mouse, in picture coordinates.
  void PointerMove(int x, int y, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
  void ButtonPress(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  void ButtonRelease(int x, int y, Qt::MouseButton button, Qt::KeyboardModifiers modifiers);
  bool Dragging() const { return dragging_; }

  // The current picture as an image for drawing (null without a picture).
  QImage PictureImage() const;

 signals:
  // The pointer moved to (x, y) of the picture.
  void PointerAt(int x, int y);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  bool Animation() const;
  void GoToFrame(int32_t n);
  void Clamp(int& x, int& y) const;

  FramewrightCore& core_;
  QTimer timer_;
  bool timerRunning_ = true;
  bool playing_ = false;
  int fps_ = 16;
  bool dragging_ = false;
  int pointerX_ = 0, pointerY_ = 0;
};
