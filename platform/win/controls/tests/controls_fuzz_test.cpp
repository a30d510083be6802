// Random messages with random parameters to every control class: nothing may
// crash, leak or write outside the buffers handed in (the sanitizers watch),
// and the controls keep answering sensibly afterwards.
#include <cstring>
#include <random>

#include "platform/win/controls/chat_edit.h"
#include "platform/win/controls/tests/control_fixture.h"
#include "platform/win/desktop.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

namespace {

using namespace controltest;

// How a message's parameters are made.
enum class Params { Numbers, TextIn, TextOut, ListText, SelPointers, RectOut, ItemsOut, RangeOut };

// Ties a message to the kind of parameters Send must build for it. A control takes the parameters
// of some messages as pointers, so the kind has to suit the message: under Numbers such a message
// would carry a random address.
struct Fuzzed {
  uint32_t message;
  Params params;
};

// Each control gets messages from the whole table, including those meant for another class, so a
// button also sees LB_ and CB_ messages. With 66 entries, 1500 draws send each about 23 times on
// average. An entry whose message reads or writes through a parameter must not be marked Numbers.
const Fuzzed kMessages[] = {
    {WM_SETTEXT, Params::TextIn},       {WM_GETTEXT, Params::TextOut},       {WM_GETTEXTLENGTH, Params::Numbers},
    {WM_SETFOCUS, Params::Numbers},     {WM_KILLFOCUS, Params::Numbers},     {WM_ENABLE, Params::Numbers},
    {WM_PAINT, Params::Numbers},        {WM_CHAR, Params::Numbers},          {WM_KEYDOWN, Params::Numbers},
    {WM_KEYUP, Params::Numbers},        {WM_SYSKEYDOWN, Params::Numbers},    {WM_IME_COMPOSITION, Params::Numbers},
    {WM_LBUTTONDOWN, Params::Numbers},  {WM_LBUTTONUP, Params::Numbers},     {WM_LBUTTONDBLCLK, Params::Numbers},
    {WM_MOUSEMOVE, Params::Numbers},    {WM_MOUSEWHEEL, Params::Numbers},    {WM_CAPTURECHANGED, Params::Numbers},
    {WM_CUT, Params::Numbers},          {WM_COPY, Params::Numbers},          {WM_PASTE, Params::Numbers},
    {WM_CLEAR, Params::Numbers},        {WM_GETDLGCODE, Params::Numbers},    {BM_SETCHECK, Params::Numbers},
    {BM_SETSTATE, Params::Numbers},     {BM_CLICK, Params::Numbers},         {BM_SETSTYLE, Params::Numbers},
    {EM_SETSEL, Params::Numbers},       {EM_GETSEL, Params::SelPointers},    {EM_REPLACESEL, Params::TextIn},
    {EM_LIMITTEXT, Params::Numbers},    {EM_SETREADONLY, Params::Numbers},   {EM_SETPASSWORDCHAR, Params::Numbers},
    {EM_LINESCROLL, Params::Numbers},   {EM_GETLINECOUNT, Params::Numbers},  {EM_SCROLLCARET, Params::Numbers},
    {LB_ADDSTRING, Params::TextIn},     {LB_INSERTSTRING, Params::TextIn},   {LB_DELETESTRING, Params::Numbers},
    {LB_SETCURSEL, Params::Numbers},    {LB_SETSEL, Params::Numbers},        {LB_GETTEXT, Params::ListText},
    {LB_GETTEXTLEN, Params::Numbers},   {LB_SETTOPINDEX, Params::Numbers},   {LB_GETITEMRECT, Params::RectOut},
    {LB_SETITEMDATA, Params::Numbers},  {LB_SETITEMHEIGHT, Params::Numbers}, {LB_FINDSTRING, Params::TextIn},
    {LB_SELECTSTRING, Params::TextIn},  {LB_GETSELITEMS, Params::ItemsOut},  {LB_RESETCONTENT, Params::Numbers},
    {LB_SETCARETINDEX, Params::Numbers}, {LB_ITEMFROMPOINT, Params::Numbers}, {CB_ADDSTRING, Params::TextIn},
    {CB_INSERTSTRING, Params::TextIn},  {CB_DELETESTRING, Params::Numbers},  {CB_SETCURSEL, Params::Numbers},
    {CB_GETLBTEXT, Params::ListText},   {CB_SHOWDROPDOWN, Params::Numbers},  {CB_RESETCONTENT, Params::Numbers},
    {CB_SELECTSTRING, Params::TextIn},  {CB_SETITEMHEIGHT, Params::Numbers}, {CB_GETDROPPEDCONTROLRECT, Params::RectOut},
    {SBM_SETPOS, Params::Numbers},      {SBM_SETRANGE, Params::Numbers},     {SBM_GETRANGE, Params::RangeOut},
};

class ControlsFuzzTest : public ControlTest {
 protected:
  // The fixed seed makes a run of the same build repeat the same draws, so a failure can be
  // replayed. Number, Text, Send and the test body share this generator, and one draw more or less
  // anywhere changes everything that follows it.
  std::mt19937 random{20};

  // Picks one of four ranges with equal chance: 0 to 7, which often hits a real index; -50 to 349,
  // around the size of the windows; -1, which several messages treat specially; and any 32-bit
  // value.
  int32_t Number() {
    switch (random() % 4) {
      case 0: return static_cast<int32_t>(random() % 8);
      case 1: return static_cast<int32_t>(random() % 400) - 50;
      case 2: return -1;
      default: return static_cast<int32_t>(random());
    }
  }
  // One text in twelve is 300 bytes long, the others 0 to 11. A quarter of the bytes lie in 0x81
  // to 0xFE and the rest in 0x20 to 0x7F, so a first byte of a double-byte character may stand
  // last or before an unfitting second byte. No byte is zero, so c_str() hands over the whole
  // text.
  std::string Text() {
    std::string t;
    const size_t n = random() % 12 == 0 ? 300 : random() % 12;
    for (size_t i = 0; i < n; ++i) t += static_cast<char>(random() % 4 == 0 ? 0x81 + random() % 0x7E : 0x20 + random() % 0x60);
    return t;
  }

  // Sends one message and checks what came back. The size told to the control is 0 to 63 while the
  // array has 72 bytes, so at least nine bytes past the stated size are watched. With size 5, for
  // example, bytes 5 to 71 must still hold '#'.
  void Send(HWND control, const Fuzzed& f) {
    constexpr size_t kGuard = 8;
    char bytes[64 + kGuard];
    std::memset(bytes, '#', sizeof bytes);
    const size_t size = random() % 64;
    const std::string text = Text();
    switch (f.params) {
      case Params::Numbers:
        SendMessage(control, f.message, static_cast<WPARAM>(Number()), static_cast<LPARAM>(Number()));
        break;
      case Params::TextIn:
        SendMessage(control, f.message, static_cast<WPARAM>(Number()), reinterpret_cast<LPARAM>(text.c_str()));
        break;
      case Params::TextOut:
        SendMessage(control, f.message, size, reinterpret_cast<LPARAM>(bytes));
        break;
      case Params::ListText: {
        // The index takes up wParam, so the capacity travels with the pointer in a TextBuffer.
        TextBuffer buffer{bytes, size};
        SendMessage(control, f.message, static_cast<WPARAM>(Number()), reinterpret_cast<LPARAM>(&buffer));
        break;
      }
      case Params::SelPointers: {
        uint32_t s = 0, e = 0;
        // A control that does not answer this message leaves both at 0, which also satisfies the
        // check below.
        SendMessage(control, f.message, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&e));
        EXPECT_LE(s, e);
        return;
      }
      case Params::RectOut: {
        // From here on the cases return early, because the byte array was not handed to the
        // control and has nothing to show.
        Rect r;
        SendMessage(control, f.message, static_cast<WPARAM>(Number()), reinterpret_cast<LPARAM>(&r));
        return;
      }
      case Params::ItemsOut: {
        int32_t items[8];
        // The count is 0 to 8 and so never exceeds the eight elements of the array.
        SendMessage(control, f.message, random() % 9, reinterpret_cast<LPARAM>(items));
        return;
      }
      case Params::RangeOut: {
        int32_t lo = 0, hi = 0;
        SendMessage(control, f.message, reinterpret_cast<WPARAM>(&lo), reinterpret_cast<LPARAM>(&hi));
        EXPECT_LE(lo, hi);
        return;
      }
    }
    // ASSERT_EQ leaves only Send, so the caller's loop goes on with the next message. The trace
    // set in the test names the class and style of the control concerned.
    for (size_t i = size; i < sizeof bytes; ++i) ASSERT_EQ(bytes[i], '#') << "message " << f.message << " size " << size;
  }
};

// Takes each class and style in turn through creation, 1500 random messages mixed with real input,
// a last reading of the text, and destruction.
TEST_F(ControlsFuzzTest, EveryClassSurvivesRandomMessages) {
  struct Class {
    const char* name;
    uint32_t style;
  };
  // A class is listed once for each style to be tried. The generator runs on from row to row, so
  // adding or moving a row also changes the messages that later rows receive.
  const Class classes[] = {
      {"button", BS_PUSHBUTTON},       {"button", BS_AUTOCHECKBOX},     {"button", BS_AUTORADIOBUTTON},
      {"button", BS_GROUPBOX},         {"button", BS_OWNERDRAW},        {"static", SS_CENTER},
      {"static", SS_OWNERDRAW},        {"edit", ES_AUTOHSCROLL},        {"edit", ES_MULTILINE | ES_WANTRETURN},
      {"edit", ES_PASSWORD | ES_NUMBER}, {"chatedit", ES_AUTOHSCROLL},  {"listbox", LBS_NOTIFY | LBS_SORT},
      {"listbox", LBS_MULTIPLESEL},    {"listbox", LBS_OWNERDRAWVARIABLE}, {"listbox", LBS_OWNERDRAWFIXED | LBS_HASSTRINGS},
      {"combobox", CBS_DROPDOWNLIST},  {"combobox", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS},
      {"scrollbar", SBS_VERT},         {"scrollbar", SBS_HORZ},
  };
  for (const Class& c : classes) {
    SCOPED_TRACE(std::string(c.name) + " style " + std::to_string(c.style));
    HWND control = Child(c.name, "start", c.style | WS_TABSTOP, 5, 20, 20, 160, 90);
    // Without a window the rest would prove nothing, and this assertion stands in the test body,
    // so it ends the whole test and not just this row.
    ASSERT_NE(control, 0u);
    // The window is checked before each round, because a message or the delivered input may lead
    // to its destruction.
    for (int i = 0; i < 1500 && IsWindow(control); ++i) {
      Send(control, kMessages[random() % std::size(kMessages)]);
      // About one round in fifty puts in a picture of 2 by 2 pixels with the four values that size
      // requires. The name is compared first, so the other classes spend no draw here.
      if (std::string_view(c.name) == "chatedit" && random() % 50 == 0) {
        ChatEditInsertPicture(control, 2, 2, std::vector<uint32_t>(4, 0xFF00FF), random() % 31);
      }
      if (i % 100 == 0) {
        // Input as the backend delivers it, and the paints it causes.
        Point p{static_cast<int32_t>(random() % 400), static_cast<int32_t>(random() % 300)};
        // The point is drawn in the parent's client area, 0 to 399 by 0 to 299, and has to become
        // a screen position for DeliverMouseInput. The control covers 20 to 179 by 20 to 109, so
        // many points fall beside it.
        ClientToScreen(parent, &p);
        DeliverMouseInput(random() % 2 ? WM_LBUTTONDOWN : WM_LBUTTONUP, p, random() % 2);
        DeliverKeyInput(WM_KEYDOWN, random() % 0x80, 1);
        Pump();
      }
    }
    // Still answering: the text reads back whole and within its length.
    const LRESULT length = SendMessage(control, WM_GETTEXTLENGTH, 0, 0);
    EXPECT_GE(length, 0);
    // Compares two separate ways of asking, the length message and the text itself. The text may
    // be shorter than the length reported but not longer.
    EXPECT_LE(GetWindowText(control).size(), static_cast<size_t>(length));
    // The control goes before the next row makes its own with the same id and place, and the pump
    // deals with whatever the destruction left waiting.
    DestroyWindow(control);
    Pump();
  }
}

}  // namespace
