// The splash window: bitmap 215 in a borderless popup centred over the
// frame while it comes up. It goes after 750 ms or at the first key press,
// system key or mouse button press anywhere in the program, which it takes.
#pragma once

#include <QImage>
#include <QWidget>

class CSplashWnd : public QWidget {
  Q_OBJECT

 public:
  // Set from the command line at start-up; off unless enabled.
  static void Enable(bool enable);
  // Shows the splash over `parent` when enabled and none is showing.
  static void ShowSplashScreen(QWidget* parent);
  // The program's message filter: a key or button press ends the splash and
  // is taken (true); anything else, or no splash, passes (false).
  static bool HandleAppMessage(const QEvent& event);
  static CSplashWnd* Current();

 protected:
  void paintEvent(QPaintEvent* event) override;
  void timerEvent(QTimerEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  CSplashWnd(QWidget* parent, QImage bitmap);
  ~CSplashWnd() override;
  void HideSplashScreen();

  QImage bitmap_;
};
