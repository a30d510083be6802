// The window system's backend on Qt (used by qt_desktop.cpp and the tests).
#pragma once

#include <QEvent>
#include <QObject>
#include <QTimer>
#include <atomic>
#include <memory>
#include <optional>

#include "platform/win/backend.h"
#include "platform/win/qt/descriptor_notifier.h"

namespace plat {

class DesktopView;

class QtBackend final : public QObject, public Backend {
 public:
  QtBackend();
  ~QtBackend() override;

  void Wake() override;
  void RequestRepaint() override;
  int ShowMessageBox(std::string_view text, std::string_view caption, uint32_t type) override;
  void SetDesktopShown(bool shown) override;
  void SetDesktopMinimized(bool minimized) override;
  void DesktopResized(int32_t width, int32_t height) override;
  void WarpPointer(Point desktop) override;
  // The arrow, or a blank pointer while the program draws its own.
  void SetPointerShape(HCURSOR cursor) override;
  // The system clipboard; texts converted between CP949 and Unicode.
  void SetClipboardText(std::string_view text) override;
  std::string ClipboardText() override;
  // The platform's input method: on for the view while the native bit is
  // set, off otherwise so that letters reach the game as keys.
  bool InputMethodAvailable() const override { return true; }
  void InputMethodSetNative(bool native) override;

  DesktopView& view() { return *view_; }

 protected:
  bool event(QEvent* event) override;
  void BlockUntilEvent(int32_t timeoutMs, DescriptorWait* descriptors) override;

 private:
  static QEvent::Type WakeEventType();
  // Window thread: the asked-for repaint, at once when a display frame has
  // passed since the last one, else when it has; and then only when the
  // picture differs from the one painted last.
  void ScheduleRepaint();
  void RepaintIfChanged();

  // The flags outlive the view, which refers to the repaint flag.
  std::atomic<bool> wakePending_{false};
  std::atomic<bool> repaintPending_{false};
  QTimer timeout_;
  QTimer repaintTimer_;
  DescriptorNotifier descriptors_;
  std::unique_ptr<DesktopView> view_;
  // A pointer move asked for while the view was hidden, made when it shows:
  // the window system already counts the pointer there.
  std::optional<Point> warpOnShow_;
};

}  // namespace plat
