// The "edit" class, single- and multi-line, and "chatedit", the chat input
// whose text may hold pictures (each one position). Typing, the input
// method's composition (shown in place at the caret until it is committed
// or given up), Backspace and Delete, caret moves with Shift extending the
// selection, the mouse, and the clipboard through the backend; changes are
// told to the parent as EN_UPDATE then EN_CHANGE, a change refused by the
// byte limit as EN_MAXTEXT.
#include "platform/win/controls/chat_edit.h"
#include "platform/win/controls/control_common.h"
#include "platform/win/controls/edit_buffer.h"
#include "platform/win/desktop.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_dib.h"
#include "platform/win/gdi/dc_draw.h"
#include "platform/win/gdi/dc_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/win_types.h"
#include "platform/win/window.h"

#include <algorithm>

namespace plat::controls {

namespace {

// What one edit window keeps between messages. The character being composed stays out of buf, so
// WM_GETTEXT and the byte limit don't count it until it arrives as WM_CHAR.
struct Edit {
  EditBuffer buf;
  HFONT font = nullptr;
  bool chat = false;
  char passwordChar = 0;
  bool focus = false;
  // Set from the button press until the release or the loss of the capture; WM_MOUSEMOVE extends
  // the selection only while it is set.
  bool tracking = false;
  uint8_t pendingLead = 0;  // a lead byte typed, waiting for its trail byte
  uint16_t composing = 0;   // the character being composed, lead byte high
  // Pixels by which the text is shifted left; 0 shows the start of the lines.
  int32_t scrollX = 0;
  // The line drawn at the top. It stays 0 in a single-line edit, where neither EnsureCaretVisible
  // nor EM_LINESCROLL touches it.
  size_t firstLine = 0;
};

Store<Edit> gEdits;

struct Line {
  size_t start = 0, end = 0;  // the line's bytes, without its line end
};

// One position of a line as drawn: a character or a picture.
struct Cell {
  size_t start = 0, end = 0;
  int32_t x = 0, width = 0;
};

uint32_t StyleOf(HWND hwnd) { return static_cast<uint32_t>(GetWindowLongPtr(hwnd, GWL_STYLE)); }
bool Multi(HWND hwnd) { return (StyleOf(hwnd) & ES_MULTILINE) != 0; }
bool ReadOnly(HWND hwnd) { return (StyleOf(hwnd) & ES_READONLY) != 0; }

// Splits at '\n' and leaves a '\r' right before it out of the line: "ab\r\nc" gives 0..2 and 4..5.
// There is at least one line even for empty text, and a final '\n' adds an empty one; callers rely
// on this when they take size() - 1.
std::vector<Line> LinesOf(const Edit& e, bool multi) {
  const std::string& t = e.buf.text();
  std::vector<Line> lines;
  if (!multi) return {Line{0, t.size()}};
  size_t start = 0;
  for (;;) {
    const size_t nl = t.find('\n', start);
    if (nl == std::string::npos) {
      lines.push_back(Line{start, t.size()});
      return lines;
    }
    // With nl == start the line is empty and the byte before belongs to the previous line or lies
    // before the text, so it is not looked at.
    lines.push_back(Line{start, (nl > start && t[nl - 1] == '\r') ? nl - 1 : nl});
    start = nl + 1;
  }
}

size_t LineOf(const std::vector<Line>& lines, size_t pos) {
  for (size_t i = 0; i < lines.size(); ++i)
    if (pos <= lines[i].end) return i;
  return lines.size() - 1;
}

// What a character shows: itself, or the password character.
std::string Shown(const Edit& e, std::string_view bytes) {
  // One password character stands for a whole character, so a double-byte one is shown as a single
  // mark and measured as such.
  if (e.passwordChar != 0) return std::string(1, e.passwordChar);
  return std::string(bytes);
}

// A context that measures with the edit's font.
struct Measure {
  // The font has to be selected here as in Paint, or the measured cells would not match the drawn
  // ones.
  explicit Measure(const Edit& e) : dc(CreateCompatibleDC(nullptr)) { SelectObject(dc, FontOr(e.font)); }
  ~Measure() { DeleteDC(dc); }
  HDC dc;
};

// Lays a line out from x = 0, before scrolling and without the character being composed.
// Characters are measured one by one because Paint also draws them one by one; caret, mouse and
// drawing thus agree on the same positions.
std::vector<Cell> CellsOf(HDC dc, const Edit& e, const Line& line) {
  std::vector<Cell> cells;
  const std::string& t = e.buf.text();
  int32_t x = 0;
  for (size_t i = line.start; i < line.end;) {
    // Never steps past the line's end, so a cell can't take in bytes of the line end.
    const size_t next = std::min(NextChar(t, i), line.end);
    Cell c{i, next, x, 0};
    if (t[i] == kPictureByte) {
      c.width = e.buf.pictures()[e.buf.PictureIndexAt(i)].width;
    } else {
      c.width = TextWidth(dc, Shown(e, std::string_view(t).substr(i, next - i)));
    }
    x += c.width;
    cells.push_back(c);
    i = next;
  }
  return cells;
}

// The left edge of the first cell at or after pos, or the right edge of the line when there is
// none. With cells at bytes 0..1 and 1..3, 6 and 12 pixels wide, pos 1 gives 6 and pos 3 gives 18.
int32_t XOf(const std::vector<Cell>& cells, size_t pos) {
  for (const Cell& c : cells)
    if (c.start >= pos) return c.x;
  return cells.empty() ? 0 : cells.back().x + cells.back().width;
}

// A value above 0xFF is two bytes, high one first: 0xB0A1 is measured as B0 A1. Otherwise only the
// low byte counts, since the high one would be a NUL.
int32_t CompositionWidth(HDC dc, const Edit& e) {
  if (e.composing == 0) return 0;
  char bytes[2] = {static_cast<char>(e.composing >> 8), static_cast<char>(e.composing & 0xFF)};
  return e.composing > 0xFF ? TextWidth(dc, std::string_view(bytes, 2)) : TextWidth(dc, std::string_view(bytes + 1, 1));
}

int32_t LineHeight(const Edit& e) { return FontHeight(e.font); }

// A single line is centred: a 12 pixel font in a 20 pixel window starts at 4. A font taller than
// the window starts at 0 instead of above it.
int32_t TextTop(HWND hwnd, const Edit& e) {
  if (Multi(hwnd)) return 0;
  Rect r;
  GetClientRect(hwnd, &r);
  return std::max(0, (r.height() - LineHeight(e)) / 2);
}

// Whole rows only, so 50 pixels with 16 pixel lines give 3. The minimum of 1 keeps
// EnsureCaretVisible from scrolling past the caret's line in a very low window.
size_t VisibleRows(HWND hwnd, const Edit& e) {
  Rect r;
  GetClientRect(hwnd, &r);
  return static_cast<size_t>(std::max(1, r.height() / std::max(1, LineHeight(e))));
}

// Scrolls as far as needed to show the caret, across and, in a multi-line edit, down. The width of
// the composed character is added because the caret is drawn after it.
void EnsureCaretVisible(HWND hwnd, Edit& e) {
  Rect r;
  GetClientRect(hwnd, &r);
  Measure m(e);
  const bool multi = Multi(hwnd);
  const std::vector<Line> lines = LinesOf(e, multi);
  const size_t li = LineOf(lines, e.buf.caret());
  const int32_t x = XOf(CellsOf(m.dc, e, lines[li]), e.buf.caret()) + CompositionWidth(m.dc, e);
  const int32_t visible = std::max(1, r.width() - 2);
  // With 100 visible pixels and the caret at 130, scrollX becomes 30, which puts the caret at the
  // right edge.
  if (x - e.scrollX > visible) e.scrollX = x - visible;
  // Going left, a third of the width is kept in front of the caret so that the text before it
  // shows: the caret at 60 with 100 visible pixels gives 60 - 33 = 27.
  if (x < e.scrollX) e.scrollX = std::max(0, x - visible / 3);
  if (multi) {
    const size_t rows = VisibleRows(hwnd, e);
    if (li < e.firstLine) e.firstLine = li;
    if (li >= e.firstLine + rows) e.firstLine = li - rows + 1;
  }
}

// Draws the lines from firstLine down, cell by cell, then the composed character and the caret on
// the caret's line.
void Paint(HWND hwnd, Edit& e, HDC dc) {
  Rect r;
  GetClientRect(hwnd, &r);
  const bool grey = ReadOnly(hwnd) || !IsWindowEnabled(hwnd);
  // The text and background colours are read from the context after this call and kept, because
  // the loop below overwrites both for its cells.
  HBRUSH brush = ControlColours(hwnd, dc, grey ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT);
  const COLORREF text = IsWindowEnabled(hwnd) ? dc->textColor : GetSysColor(COLOR_GRAYTEXT);
  const COLORREF back = dc->bkColor;
  FillRect(dc, &r, brush);
  SelectObject(dc, FontOr(e.font));
  const bool multi = Multi(hwnd);
  const std::vector<Line> lines = LinesOf(e, multi);
  const int32_t h = LineHeight(e);
  // One pixel of margin less the scrolling; HitTest undoes the same sum, so the two must change
  // together.
  const int32_t left = 1 - e.scrollX;
  const size_t s0 = e.buf.selStart(), s1 = e.buf.selEnd();
  const std::string& t = e.buf.text();
  for (size_t li = e.firstLine; li < lines.size(); ++li) {
    const int32_t y = TextTop(hwnd, e) + static_cast<int32_t>(li - e.firstLine) * h;
    if (y >= r.bottom) break;
    const bool caretLine = LineOf(lines, e.buf.caret()) == li;
    const std::vector<Cell> cells = CellsOf(dc, e, lines[li]);
    const int32_t caretX = left + XOf(cells, e.buf.caret());
    const int32_t comp = caretLine ? CompositionWidth(dc, e) : 0;
    for (const Cell& c : cells) {
      int32_t x = left + c.x;
      // Cells from the caret on move right to open a gap for the composed character, which is not
      // in the buffer.
      if (caretLine && c.start >= e.buf.caret()) x += comp;
      // The selection shows only while the window has the focus; without it the text is drawn
      // plain but stays selected.
      const bool selected = e.focus && c.start >= s0 && c.start < s1;
      if (t[c.start] == kPictureByte) {
        const EditPicture& p = e.buf.pictures()[e.buf.PictureIndexAt(c.start)];
        DibPixels bits{p.width, p.height, false, p.rgb.data()};
        // Centred on the line's height; a picture taller than the line gives a negative offset and
        // reaches beyond the line above and below.
        StretchDIBits(dc, x, y + (h - p.height) / 2, p.width, p.height, 0, 0, p.width, p.height, bits,
                      DIB_RGB_COLORS, SRCCOPY);
        continue;
      }
      const std::string shown = Shown(e, std::string_view(t).substr(c.start, c.end - c.start));
      // The highlight colour set next takes effect only in OPAQUE mode, so unselected characters
      // leave the filled background as it is.
      SetBkMode(dc, selected ? OPAQUE : TRANSPARENT);
      SetBkColor(dc, GetSysColor(COLOR_HIGHLIGHT));
      SetTextColor(dc, selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : text);
      TextOutA(dc, x, y, shown.data(), static_cast<int32_t>(shown.size()));
    }
    if (caretLine && e.composing != 0) {
      // The character being composed, in place, shown reversed.
      char bytes[2] = {static_cast<char>(e.composing >> 8), static_cast<char>(e.composing & 0xFF)};
      SetBkMode(dc, OPAQUE);
      SetBkColor(dc, text);
      SetTextColor(dc, back);
      if (e.composing > 0xFF) TextOutA(dc, caretX, y, bytes, 2);
      else TextOutA(dc, caretX, y, bytes + 1, 1);
    }
    // The caret is a line one pixel wide drawn with the text, not a system caret, and is left out
    // while something is selected.
    if (caretLine && e.focus && !e.buf.hasSelection()) {
      const uint16_t ink = dc->Colour(text);
      for (int32_t k = 0; k < h; ++k) dc->Plot(caretX + comp, y + k, ink);
    }
  }
}

void Redraw(HWND hwnd, Edit& e) {
  // The scroll offsets have to be settled before the repaint that uses them.
  EnsureCaretVisible(hwnd, e);
  InvalidateRect(hwnd, nullptr, true);
}

// Tells the parent about a change made by the user.
void Changed(HWND hwnd, Edit& e) {
  // The buffer must already hold the change, since the caret is brought into view from it.
  Redraw(hwnd, e);
  NotifyParent(hwnd, EN_UPDATE);
  NotifyParent(hwnd, EN_CHANGE);
}

// Inserts typed or pasted bytes in place of the selection.
void Insert(HWND hwnd, Edit& e, std::string_view bytes) {
  // Without a selection, bytes that don't fit whole are refused and the text stays as it was. With
  // one, the replacement goes on and is cut: at limit 10 with 8 bytes, 1 of them selected, 5
  // pasted bytes leave 3 in the text, and EN_MAXTEXT follows the change messages.
  if (!e.buf.HasRoom(bytes.size()) && !e.buf.hasSelection() && !bytes.empty()) {
    NotifyParent(hwnd, EN_MAXTEXT);
    return;
  }
  const bool whole = e.buf.ReplaceSelection(bytes);
  Changed(hwnd, e);
  if (!whole) NotifyParent(hwnd, EN_MAXTEXT);
}

void Copy(const Edit& e) {
  // Text shown as password characters never reaches the clipboard.
  if (!e.buf.hasSelection() || e.passwordChar != 0) return;
  if (Backend* backend = ActiveBackend()) {
    std::string text = e.buf.SelectedText();
    // A space stands for each picture, as its place byte means nothing outside this control.
    std::replace(text.begin(), text.end(), kPictureByte, ' ');
    backend->SetClipboardText(text);
  }
}

void Paste(HWND hwnd, Edit& e) {
  Backend* backend = ActiveBackend();
  if (backend == nullptr) return;
  std::string text = backend->ClipboardText();
  // A single-line edit takes the text up to the first line end: "12\r\n34" pastes "12". With no
  // line end the search gives npos and the whole text is kept.
  if (!Multi(hwnd)) text = text.substr(0, text.find_first_of("\r\n"));
  // One byte that is not a digit refuses the whole paste; nothing is filtered out.
  if ((StyleOf(hwnd) & ES_NUMBER) && text.find_first_not_of("0123456789") != std::string::npos) return;
  Insert(hwnd, e, text);
}

// Takes one WM_CHAR byte at a time, so a double-byte character comes in two calls: the lead byte
// waits in pendingLead and the pair is inserted with its trail byte.
void TypeChar(HWND hwnd, Edit& e, uint8_t byte) {
  const bool readOnly = ReadOnly(hwnd);
  if (e.pendingLead != 0) {
    const char pair[2] = {static_cast<char>(e.pendingLead), static_cast<char>(byte)};
    e.pendingLead = 0;
    // A byte below 0x41 is no trail byte: the lead is dropped and the byte handled as if typed
    // alone. B0 then A1 goes in as one character, B0 then '1' leaves just "1".
    if (byte >= 0x41 && !readOnly && !(StyleOf(hwnd) & ES_NUMBER)) {
      // Asked before Insert, which would replace a selection even when the pair doesn't fit: with
      // room for one byte it would erase the selected text and put nothing there.
      if (!e.buf.HasRoom(2)) NotifyParent(hwnd, EN_MAXTEXT);
      else Insert(hwnd, e, std::string_view(pair, 2));
      return;
    }
  }
  switch (byte) {
    // Ctrl+C, Ctrl+V and Ctrl+X arrive as these control characters. Copying comes before the
    // read-only test further down, so it works in a read-only edit too.
    case 0x03: Copy(e); return;
    case 0x16: if (!readOnly) Paste(hwnd, e); return;
    case 0x18:
      if (!readOnly && e.buf.hasSelection()) {
        Copy(e);
        e.buf.DeleteBack();
        Changed(hwnd, e);
      }
      return;
    case 0x08:
      if (!readOnly && e.buf.DeleteBack()) Changed(hwnd, e);
      return;
    case '\r':
      // Enter puts in both bytes, which the arrows, Backspace and Delete then treat as one step.
      if (!readOnly && Multi(hwnd)) Insert(hwnd, e, "\r\n");
      return;
    default: break;
  }
  // The control characters not handled above end here, among them 0x01, which would otherwise pass
  // for a picture's place.
  if (readOnly || byte < 0x20 || byte == 0x7F) return;
  // Nothing is shown or told to the parent until the next byte arrives; losing the focus drops the
  // waiting byte.
  if (byte >= 0x80) {
    e.pendingLead = byte;
    return;
  }
  if ((StyleOf(hwnd) & ES_NUMBER) && (byte < '0' || byte > '9')) return;
  const char c = static_cast<char>(byte);
  Insert(hwnd, e, std::string_view(&c, 1));
}

// Works out the new caret position from the key and hands it to MoveCaret, which keeps the anchor
// when Shift is down. Keys it doesn't know return without a redraw.
void MoveKey(HWND hwnd, Edit& e, WPARAM key) {
  const bool shift = ShiftDown();
  const std::string& t = e.buf.text();
  const bool multi = Multi(hwnd);
  const std::vector<Line> lines = LinesOf(e, multi);
  const size_t li = LineOf(lines, e.buf.caret());
  size_t pos = e.buf.caret();
  switch (key) {
    case VK_LEFT:
      // Without Shift the arrows first drop a selection at its near side: with 2..5 selected, Left
      // goes to 2 and Right to 5.
      if (e.buf.hasSelection() && !shift) {
        pos = e.buf.selStart();
      } else if (pos > 0) {
        pos = PrevChar(t, pos);
        // Steps over a line end as one: in "ab\r\nc" Left from 4 finds the '\n' at 3 and goes on
        // to 2, and Right from 2 goes to 4.
        if (t[pos] == '\n' && pos > 0 && t[pos - 1] == '\r') --pos;
      }
      break;
    case VK_RIGHT:
      if (e.buf.hasSelection() && !shift) {
        pos = e.buf.selEnd();
      } else if (pos < t.size()) {
        const size_t next = NextChar(t, pos);
        pos = (t[pos] == '\r' && next < t.size() && t[next] == '\n') ? next + 1 : next;
      }
      break;
    case VK_HOME: pos = lines[li].start; break;
    case VK_END: pos = lines[li].end; break;
    case VK_UP:
    case VK_DOWN: {
      if (!multi) return;
      if ((key == VK_UP && li == 0) || (key == VK_DOWN && li + 1 >= lines.size())) return;
      Measure m(e);
      // Taken afresh from the caret at each key, so after passing through a shorter line the caret
      // doesn't return to its earlier column.
      const int32_t x = XOf(CellsOf(m.dc, e, lines[li]), pos);
      const Line& target = lines[key == VK_UP ? li - 1 : li + 1];
      pos = target.end;
      for (const Cell& c : CellsOf(m.dc, e, target)) {
        // Goes before the cell when x is left of its middle: for a cell at 10, 8 pixels wide, 13
        // does and 14 moves on to the next cell. Past them all it stays at the line's end.
        if (c.x + c.width / 2 > x) {
          pos = c.start;
          break;
        }
      }
      break;
    }
    default: return;
  }
  e.buf.MoveCaret(pos, shift);
  Redraw(hwnd, e);
}

// The text position nearest to a point in the window. A drag can bring points from outside it:
// above counts as the first visible line, below reaches further lines up to the last.
size_t HitTest(HWND hwnd, Edit& e, Point p) {
  Measure m(e);
  const std::vector<Line> lines = LinesOf(e, Multi(hwnd));
  int32_t row = (p.y - TextTop(hwnd, e)) / std::max(1, LineHeight(e));
  size_t li = std::min(lines.size() - 1, e.firstLine + static_cast<size_t>(std::max(0, row)));
  const int32_t x = p.x - 1 + e.scrollX;
  for (const Cell& c : CellsOf(m.dc, e, lines[li]))
    if (c.x + c.width / 2 > x) return c.start;
  return lines[li].end;
}

// Serves both classes. Enter finds the window's state or, when it returns null, has already put
// the answer in result; the callback fills a new state from the creation data.
LRESULT EditProc(HWND hwnd, uint32_t message, WPARAM wParam, LPARAM lParam) {
  LRESULT result;
  Edit* e = gEdits.Enter(hwnd, message, wParam, lParam, result, [](Edit& e, const CREATESTRUCT* cs) {
    e.chat = cs != nullptr && std::string_view(cs->lpszClass) == "chatedit";
    if (cs != nullptr && (cs->style & ES_PASSWORD)) e.passwordChar = '*';
    // Goes straight to the buffer, so the first text causes no EN_CHANGE.
    e.buf.SetText(cs ? cs->lpszName : "");
  });
  if (e == nullptr) return result;
  const auto code = [hwnd] {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    // Asks the dialog for all keys, so that Enter makes a new line here instead of pressing the
    // default button.
    if (Multi(hwnd) && (StyleOf(hwnd) & ES_WANTRETURN)) code |= DLGC_WANTALLKEYS;
    return code;
  };
  if (FontAndDialogCode(hwnd, message, wParam, lParam, e->font, code, result)) return result;
  switch (message) {
    case WM_SETTEXT:
      e->buf.SetText(lParam ? reinterpret_cast<const char*>(lParam) : "");
      // The composition and scrolling belonged to the old text. The parent gets EN_CHANGE alone
      // here, without the EN_UPDATE that Changed sends for the user's edits.
      e->composing = 0;
      e->scrollX = 0;
      e->firstLine = 0;
      Redraw(hwnd, *e);
      NotifyParent(hwnd, EN_CHANGE);
      return 1;
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(e->buf.text().size());
    case WM_GETTEXT: {
      // Works on a copy, as the buffer needs its place bytes; one space for each keeps the length
      // that WM_GETTEXTLENGTH reports.
      std::string text = e->buf.text();
      std::replace(text.begin(), text.end(), kPictureByte, ' ');
      return static_cast<LRESULT>(CopyTextToBuffer(text, reinterpret_cast<char*>(lParam), wParam));
    }
    case WM_ENABLE:
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    case WM_PAINT: {
      PAINTSTRUCT ps;
      HDC dc = BeginPaint(hwnd, &ps);
      Paint(hwnd, *e, dc);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_SETFOCUS:
      e->focus = true;
      InvalidateRect(hwnd, nullptr, true);
      NotifyParent(hwnd, EN_SETFOCUS);
      return 0;
    case WM_KILLFOCUS:
      e->focus = false;
      e->composing = 0;
      // A lead byte left here would join the first byte typed after the focus returns.
      e->pendingLead = 0;
      InvalidateRect(hwnd, nullptr, true);
      NotifyParent(hwnd, EN_KILLFOCUS);
      return 0;
    case WM_CHAR:
      TypeChar(hwnd, *e, static_cast<uint8_t>(wParam));
      return 0;
    case WM_IME_COMPOSITION:
      if (ReadOnly(hwnd)) return 0;
      if (lParam & GCS_COMPSTR) {
        const uint16_t c = static_cast<uint16_t>(wParam);
        const size_t bytes = c > 0xFF ? 2 : 1;
        // Room is asked for when a composition starts, not at its later steps; the committed
        // characters are checked again as they are typed.
        if (e->composing == 0 && !e->buf.HasRoom(bytes)) {
          NotifyParent(hwnd, EN_MAXTEXT);
          return 0;
        }
        // Starting to compose replaces the selection as typing does. composing is set before
        // Changed so that the scrolling allows for its width, and the parent is told because text
        // has gone.
        if (e->composing == 0 && e->buf.hasSelection()) {
          e->buf.DeleteBack();
          e->composing = c;
          Changed(hwnd, *e);
          return 0;
        }
        e->composing = c;
      } else {
        e->composing = 0;  // committed (the characters follow) or given up
      }
      Redraw(hwnd, *e);
      return 0;
    case WM_KEYDOWN:
      switch (wParam) {
        case VK_DELETE:
          if (ReadOnly(hwnd)) return 0;
          // Shift+Delete cuts, and below Shift+Insert pastes and Ctrl+Insert copies, by way of the
          // same messages a parent can send.
          if (ShiftDown()) return SendMessage(hwnd, WM_CUT, 0, 0);
          if (e->buf.DeleteForward()) Changed(hwnd, *e);
          return 0;
        case VK_INSERT:
          if (ShiftDown()) return SendMessage(hwnd, WM_PASTE, 0, 0);
          if (ControlDown()) return SendMessage(hwnd, WM_COPY, 0, 0);
          return 0;
        default:
          MoveKey(hwnd, *e, wParam);
          return 0;
      }
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
      if (GetFocus() != hwnd) SetFocus(hwnd);
      // Taking the focus notifies the parent, whose handler may destroy this window, so the state
      // is fetched again instead of using the old pointer.
      if ((e = gEdits.Get(hwnd)) == nullptr) return 0;
      SetCapture(hwnd);
      e->tracking = true;
      const Point p{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)};
      e->buf.MoveCaret(HitTest(hwnd, *e, p), (wParam & MK_SHIFT) != 0);
      Redraw(hwnd, *e);
      return 0;
    }
    case WM_MOUSEMOVE:
      if (e->tracking) {
        // Extending keeps the anchor where the button went down.
        e->buf.MoveCaret(HitTest(hwnd, *e, Point{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}), true);
        Redraw(hwnd, *e);
      }
      return 0;
    case WM_LBUTTONUP:
      if (e->tracking) {
        // Cleared before the capture goes, as releasing it brings WM_CAPTURECHANGED.
        e->tracking = false;
        ReleaseCapture();
      }
      return 0;
    case WM_CAPTURECHANGED:
      // Another window took the capture and the release won't come here, so the drag ends now.
      if (GetCapture() != hwnd) e->tracking = false;
      return 0;
    case WM_CUT:
      // The selection test is needed because DeleteBack without one would delete the character
      // before the caret.
      if (!ReadOnly(hwnd) && e->buf.hasSelection()) {
        Copy(*e);
        e->buf.DeleteBack();
        Changed(hwnd, *e);
      }
      return 0;
    case WM_COPY:
      Copy(*e);
      return 0;
    case WM_PASTE:
      if (!ReadOnly(hwnd)) Paste(hwnd, *e);
      return 0;
    case WM_CLEAR:
      if (!ReadOnly(hwnd) && e->buf.hasSelection()) {
        e->buf.DeleteBack();
        Changed(hwnd, *e);
      }
      return 0;
    case EM_GETSEL: {
      const size_t s = e->buf.selStart(), end = e->buf.selEnd();
      if (wParam) *reinterpret_cast<uint32_t*>(wParam) = static_cast<uint32_t>(s);
      if (lParam) *reinterpret_cast<uint32_t*>(lParam) = static_cast<uint32_t>(end);
      // The pointers get the full positions, the return value only 16 bits for each, held at
      // 0xFFFF: a selection 10..70000 returns 10 and 65535.
      return static_cast<LRESULT>(MAKELPARAM(static_cast<uint16_t>(std::min<size_t>(s, 0xFFFF)),
                                             static_cast<uint16_t>(std::min<size_t>(end, 0xFFFF))));
    }
    case EM_SETSEL: {
      const intptr_t start = static_cast<intptr_t>(wParam);
      const intptr_t end = static_cast<intptr_t>(lParam);
      const size_t size = e->buf.text().size();
      // A start of -1 drops the selection and leaves the caret; a negative end means the end of
      // the text, so 0 and -1 select everything. The end becomes the caret, even when it lies
      // before the start.
      if (start == -1) {
        e->buf.MoveCaret(e->buf.caret(), false);
      } else {
        const size_t s = start < 0 ? size : static_cast<size_t>(start);
        const size_t f = end < 0 ? size : static_cast<size_t>(end);
        e->buf.Select(s, f);
      }
      Redraw(hwnd, *e);
      return 0;
    }
    case EM_REPLACESEL:
      // Not stopped by ES_READONLY, which holds back the user's edits; the limit and the
      // notifications apply as for typing.
      Insert(hwnd, *e, lParam ? reinterpret_cast<const char*>(lParam) : "");
      return 0;
    case EM_LIMITTEXT:
      e->buf.SetLimit(wParam);
      return 0;
    case EM_GETLIMITTEXT:
      return static_cast<LRESULT>(e->buf.limit());
    case EM_SETREADONLY: {
      const uint32_t style = StyleOf(hwnd);
      // The style bit is the only record of this state; ReadOnly looks it up at each use.
      SetWindowLongPtr(hwnd, GWL_STYLE, wParam ? (style | ES_READONLY) : (style & ~ES_READONLY));
      InvalidateRect(hwnd, nullptr, true);
      return 1;
    }
    case EM_SETPASSWORDCHAR:
      // Zero shows the text itself again and lets Copy work.
      e->passwordChar = static_cast<char>(wParam);
      InvalidateRect(hwnd, nullptr, true);
      return 0;
    case EM_GETLINECOUNT:
      return static_cast<LRESULT>(LinesOf(*e, Multi(hwnd)).size());
    case EM_GETFIRSTVISIBLELINE:
      return static_cast<LRESULT>(e->firstLine);
    case EM_LINESCROLL: {
      if (!Multi(hwnd)) return 0;
      const intptr_t lines = static_cast<intptr_t>(LinesOf(*e, true).size());
      // Any line may come to the top, even the last: with 10 lines, 3 + 20 ends at 9. The caret
      // doesn't move, so the next Redraw can scroll back to it.
      const intptr_t first = std::clamp<intptr_t>(static_cast<intptr_t>(e->firstLine) + lParam, 0, lines - 1);
      e->firstLine = static_cast<size_t>(first);
      InvalidateRect(hwnd, nullptr, true);
      return 1;
    }
    case EM_SCROLLCARET:
      Redraw(hwnd, *e);
      return 1;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

void RegisterEditClass() {
  WNDCLASS wc;
  wc.lpfnWndProc = EditProc;
  // The second press of a double click comes as WM_LBUTTONDBLCLK, which EditProc treats like a
  // first press.
  wc.style = CS_DBLCLKS;
  wc.lpszClassName = "edit";
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  RegisterClass(wc);
}

void RegisterChatEditClass() {
  WNDCLASS wc;
  wc.lpfnWndProc = EditProc;
  wc.style = CS_DBLCLKS;
  // EditProc compares the class name with this string to set chat, so both must stay the same.
  wc.lpszClassName = "chatedit";
  wc.hCursor = LoadCursor(0, IDC_ARROW);
  RegisterClass(wc);
}

// The chat input's picture operations.
bool ChatEditWith(HWND hwnd, const std::function<void(EditBuffer&)>& use) {
  Edit* e = gEdits.Get(hwnd);
  // A plain edit is turned away before use runs. The change is neither drawn nor told here;
  // ChatEditChanged does that afterwards.
  if (e == nullptr || !e->chat) return false;
  use(e->buf);
  return true;
}

void ChatEditChanged(HWND hwnd) {
  if (Edit* e = gEdits.Get(hwnd)) Changed(hwnd, *e);
}

}  // namespace plat::controls
