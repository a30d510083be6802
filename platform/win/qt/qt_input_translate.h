// Qt input as the messages that the game's window procedures and its input
// hook expect, the way the platform made them:
//  - key presses and releases as key messages (the system forms while Alt is
//    held, and for F10) with the virtual key, the set-1 scan code, the
//    extended-key and Alt bits; auto-repeated presses are dropped, and Print
//    Screen gives only its release;
//  - the characters a press types as one character message per CP949 byte (a
//    Hangul syllable as lead byte, then trail byte);
//  - the pointer coming over the view (it appeared under a resting pointer,
//    or the pointer entered it) as a mouse move to where the pointer is;
//  - mouse moves and buttons at desktop pixels, a second left or right press
//    soon enough after the first and near it becoming a double click, so a
//    double click reads down, up, double click, up;
//  - input-method composition as WM_IME_COMPOSITION (the character being
//    composed in wParam, GCS_COMPSTR while composing), and committed text as
//    character messages after a composition message with GCS_RESULTSTR.
// Keyboard, character and composition messages go to the focus window.
#pragma once

#include <QEnterEvent>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/win/letterbox.h"
#include "platform/win/messages.h"
#include "platform/win/win_types.h"

namespace plat {

// One message for the window system.
struct TranslatedInput {
  uint32_t message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  bool mouse = false;  // a mouse message at `desktop`; else one for the focus window
  Point desktop;
  bool operator==(const TranslatedInput&) const = default;
};

// Keeps what a translation depends on from one event to the next: the last
// press (for double clicks), the buttons held and whether a composition is
// under way.
class QtInputTranslator {
 public:
  std::vector<TranslatedInput> Key(const QKeyEvent& event);
  // `box` maps the view's pixels to the desktop's.
  std::vector<TranslatedInput> Mouse(const QMouseEvent& event, const Letterbox& box);
  std::vector<TranslatedInput> Enter(const QEnterEvent& event, const Letterbox& box);
  std::vector<TranslatedInput> InputMethod(const QInputMethodEvent& event);

  // What a close request during a game becomes: Alt+F4 pressed and released.
  static std::vector<TranslatedInput> AltF4();

 private:
  struct Press {
    Qt::MouseButton button = Qt::NoButton;
    uint64_t time = 0;
    QPointF at;
    bool wasDouble = false;
  };
  Press lastPress_;
  Qt::MouseButtons held_;  // pressed and not yet released
  bool composing_ = false;
};

// Window thread: hands the messages to the window system.
void DeliverTranslatedInput(const std::vector<TranslatedInput>& messages);

// The program says when a close request of the Qt window is routed as Alt+F4
// (during a game); otherwise, and until it says, the close request goes to the
// main window as WM_CLOSE.
void SetCloseRequestAsAltF4(std::function<bool()> duringGame);
// Window thread: the user asked to close the Qt window.
void DeliverQtCloseRequest();

}  // namespace plat
