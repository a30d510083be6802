/*
 * Turns incoming chat lines into list box entries and draws them. ChatListAddLine checks the
 * bytes, measures with the list's font, lets ChatWrap split the text, adds the entries and then
 * trims the list and updates the bar. An entry is a heap vector whose pointer is the list's item
 * data, so the code that removes an item must delete the vector first. Wrapping and drawing both
 * read ChatListSettings, so its width and indent should be set before lines are added; entries
 * already made are not wrapped again.
 */
#include "online/lobby/chat_view.h"

#include <algorithm>
#include <memory>

#include "multiplayer/skin/skin_scroll_bar.h"
#include "online/lobby/emoticon_sheet.h"
#include "online/lobby/list_items.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_text.h"
#include "platform/win/gdi/gdi_objects.h"
#include "platform/win/gdi/paint.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"

using namespace plat;

ChatListSettingsData ChatListSettings;

void ChatListSettingsReset() { ChatListSettings = ChatListSettingsData{}; }

namespace {

using Entry = std::vector<uint8_t>;

// Bytes of the CP949 character at `at`: a lead byte takes the byte after it.
size_t CharBytes(std::string_view text, size_t at) {
  const auto c = static_cast<unsigned char>(text[at]);
  // A lead byte at the very end of the text counts as one byte, so callers do not step past the
  // end.
  return (c >= 0x81 && c <= 0xFE && at + 1 < text.size()) ? 2 : 1;
}

int32_t Measured(HDC dc, std::string_view text) {
  if (text.empty() || dc == nullptr) return 0;
  SIZE size{};
  GetTextExtentPoint32A(dc, text.data(), static_cast<int32_t>(text.size()), &size);
  return size.cx;
}

// A context over the list with the list's own font, for measuring.
struct ListDc {
  explicit ListDc(HWND list) : list_(list), dc_(GetDC(list)) {
    if (dc_ != nullptr) {
      if (auto font = reinterpret_cast<HGDIOBJ>(SendMessage(list, WM_GETFONT, 0, 0))) old_ = SelectObject(dc_, font);
    }
  }
  ~ListDc() {
    if (dc_ == nullptr) return;
    // The list's font belongs to the list, so the old font goes back into the context before the
    // release.
    if (old_ != nullptr) SelectObject(dc_, old_);
    ReleaseDC(list_, dc_);
  }
  HDC get() const { return dc_; }

 private:
  HWND list_;
  HDC dc_;
  HGDIOBJ old_ = nullptr;
};

int32_t Count(HWND list) { return static_cast<int32_t>(SendMessage(list, LB_GETCOUNT, 0, 0)); }

Entry* EntryAt(HWND list, int32_t index) {
  const LRESULT data = SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  // Both an item without a line and a bad index give null.
  if (data == 0 || data == LB_ERR) return nullptr;
  return reinterpret_cast<Entry*>(data);
}

bool AddEntry(HWND list, Entry bytes) {
  auto entry = std::make_unique<Entry>(std::move(bytes));
  // A list without strings stores the pointer itself as item data. On failure the unique_ptr still
  // owns the entry and frees it.
  const LRESULT at = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.get()));
  if (at < 0) return false;
  entry.release();   // the list's item data now
  return true;
}

// Keeps at most 300 entries and the bar and the view's top in step.
void TrimAndScroll(HWND list, SkinScrollBar* bar) {
  while (Count(list) > kChatViewEntriesMax) {
    // The pointer is lost once the item is deleted, so the vector goes first.
    delete EntryAt(list, 0);
    SendMessage(list, LB_DELETESTRING, 0, 0);
  }
  const int32_t count = Count(list), rows = ListRows(list);
  // With 120 entries and 20 rows the top is 100, which puts the newest entry on the last row; a
  // list shorter than the view gives 0.
  const int32_t top = std::max(0, count - rows);
  if (bar != nullptr) {
    bar->SetVisible(count > rows ? 1 : 0);
    bar->SetRange(0, top, true);
  }
  if (ChatListSettings.follow == 1) {
    SendMessage(list, LB_SETTOPINDEX, static_cast<WPARAM>(top), 0);
    if (bar != nullptr) bar->SetPosition(top, true);
  }
}

void Words(std::string_view text, std::vector<std::string_view>& out) {
  size_t at = 0;
  while (at < text.size()) {
    while (at < text.size() && text[at] == ' ') ++at;
    // Without a further blank, find gives npos and the minimum turns it into the end of the text.
    // Runs of blanks yield no empty words.
    const size_t end = std::min(text.find(' ', at), text.size());
    if (end > at) out.push_back(text.substr(at, end - at));
    at = end;
  }
}

}  // namespace

size_t ChatFitPrefix(const ChatMeasure& measure, std::string_view line, std::string_view word) {
  const int32_t lineWidth = measure(line);
  size_t taken = 0;
  while (taken < word.size()) {
    taken += CharBytes(word, taken);
    // With width 330, indent 20, a line of 200 pixels and characters of 10, the eleventh character
    // reaches 330 and is the last one taken.
    if (lineWidth + measure(word.substr(0, taken)) + ChatListSettings.indent >= ChatListSettings.width) break;
  }
  return taken;
}

ChatWrapResult ChatWrap(const ChatMeasure& measure, std::string_view name, std::string_view text) {
  const int32_t width = ChatListSettings.width, indent = ChatListSettings.indent;
  ChatWrapResult out;
  // With the default width 330 and margin 10, name and text together may take up to 320 pixels.
  if (measure(name) + measure(text) + ChatListSettings.margin <= width) return out;
  out.oneEntry = false;
  std::vector<std::string_view> words;
  Words(text, words);
  // Text widths add up piece by piece (advances, no kerning), so the line's
  // width is kept as it grows rather than measured again for every word.
  std::string line;
  int32_t lineWidth = 0;
  const int32_t blank = measure(" ");
  auto flush = [&] {
    if (!line.empty()) out.continuations.push_back(line);
    line.clear();
    lineWidth = 0;
  };
  for (std::string_view word : words) {
    const int32_t wordWidth = measure(word);
    if (wordWidth + indent <= width) {
      // The word's trailing blank counts too: with width 330, indent 20 and blank 5, a word of 60
      // joins a line of 240 (325) but starts a new one after a line of 250 (335).
      if (lineWidth + wordWidth + blank + indent >= width) flush();
      line.append(word).push_back(' ');
      lineWidth += wordWidth + blank;
      continue;
    }
    // A word wider than the view: pieces that complete a line each, while
    // what is left is still too wide; never a character cut in two.
    std::string_view rest = word;
    do {
      // The first piece fills up the line already begun; after the flush the line is empty, so
      // later pieces are measured from the indent. ChatFitPrefix takes at least one character of a
      // non-empty rest, which ends the loop.
      const size_t piece = ChatFitPrefix(measure, line, rest);
      line.append(rest.substr(0, piece));
      flush();
      rest.remove_prefix(piece);
    } while (!rest.empty() && measure(rest) + indent > width);
    if (!rest.empty()) {
      // The remainder opens a line that the following words can still join.
      line = std::string(rest) + " ";
      lineWidth = measure(rest) + blank;
    }
  }
  // The last line has had no flush yet. A line holding one character and its blank has size 2 and
  // is kept.
  if (line.size() > 1) out.continuations.push_back(line);
  return out;
}

bool ChatListAddTextLine(HWND, HWND list, const LobbyColour& colour, std::string_view text) {
  // Three zero colour bytes and a zero name length come first, which makes the drawing start at
  // the indent. The length byte here leaves out the closing NUL.
  Entry e = {0, 0, 0, 0, colour[0], colour[1], colour[2], static_cast<uint8_t>(std::min<size_t>(text.size(), 255))};
  e.insert(e.end(), text.begin(), text.begin() + e[7]);
  e.push_back(0);
  return AddEntry(list, std::move(e));
}

bool ChatListAddLine(HWND owner, HWND list, SkinScrollBar* bar, std::span<const uint8_t> line) {
  if (line.size() < 4) return true;
  const std::span<const uint8_t> body = line.subspan(4);
  const auto parts = ChatListLineRead(body);
  if (!parts) return true;   // a line that does not hold together shows nothing
  // ChatListLineRead has made sure that body holds at least 8 + n bytes, so the subtraction cannot
  // wrap. Bytes after the text are left out of the entry.
  const size_t textBytes = std::min<size_t>(parts->t, body.size() - 8 - parts->n);
  const Entry whole(body.begin(), body.begin() + static_cast<ptrdiff_t>(8 + parts->n + textBytes));

  ChatWrapResult wrap;
  {
    // The context lives in this block only, so it is released before the list is changed.
    const ListDc dc(list);
    wrap = ChatWrap([&](std::string_view t) { return Measured(dc.get(), t); }, parts->name, parts->text);
  }
  bool ok = true;
  if (wrap.oneEntry) {
    ok = AddEntry(list, whole);
  } else {
    // Keeps the name's colour, length and bytes; the four zeros added are a black text colour and
    // a text length of 0.
    Entry nameOnly(whole.begin(), whole.begin() + 4 + parts->n);
    nameOnly.insert(nameOnly.end(), {0, 0, 0, 0});
    ok = AddEntry(list, std::move(nameOnly));
    for (size_t i = 0; ok && i < wrap.continuations.size(); ++i) {
      ok = ChatListAddTextLine(owner, list, parts->textColour, wrap.continuations[i]);
    }
  }
  // Runs after a failed add as well, since earlier entries of the same line may already be in the
  // list.
  TrimAndScroll(list, bar);
  return ok;
}

void ChatListFreeLines(HWND list) {
  const int32_t count = Count(list);
  for (int32_t i = 0; i < count; ++i) {
    delete EntryAt(list, i);
    // The items stay in the list, so their data is zeroed; EntryAt and ChatListDrawEntry then
    // treat them as having no line.
    SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(i), 0);
  }
}

std::span<const uint8_t> ChatListEntry(HWND list, int32_t index) {
  const Entry* e = EntryAt(list, index);
  if (e == nullptr) return {};
  return *e;
}

void ChatListDrawEntry(const DRAWITEMSTRUCT* item) {
  // An item number of 0xFFFFFFFF is what Windows sends when an empty list needs drawing.
  if (item == nullptr || item->itemID == 0xFFFFFFFFu || item->itemData == 0 ||
      item->itemData == static_cast<uintptr_t>(LB_ERR)) {
    return;
  }
  const auto& bytes = *reinterpret_cast<const Entry*>(item->itemData);
  const auto parts = ChatListLineRead(bytes);
  if (!parts) return;
  const HDC dc = item->hDC;
  const int32_t top = item->rcItem.top;
  int32_t x = item->rcItem.left + ChatListSettings.indent;
  SetBkColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, OPAQUE);
  if (parts->n != 0) {
    SetTextColor(dc, RGB(parts->nameColour[0], parts->nameColour[1], parts->nameColour[2]));
    TextOutA(dc, item->rcItem.left, top, parts->name.data(), static_cast<int32_t>(parts->name.size()));
    x = item->rcItem.left + Measured(dc, parts->name);
  }
  if (parts->t == 0) return;
  SetTextColor(dc, RGB(parts->textColour[0], parts->textColour[1], parts->textColour[2]));
  std::string_view rest(parts->text);
  rest = rest.substr(0, std::min(rest.find_first_of("\r\n"), rest.size()));
  while (!rest.empty()) {
    // Text before a code is drawn first, and the next turn finds the code at the start. For hi(c)
    // that draws hi, then cell 2, and moves x on by the cell width.
    const int32_t code = EmoticonSheet::FindCode(rest);
    const std::string_view plain = rest.substr(0, code < 0 ? rest.size() : static_cast<size_t>(code));
    if (!plain.empty()) {
      TextOutA(dc, x, top, plain.data(), static_cast<int32_t>(plain.size()));
      x += Measured(dc, plain);
      rest.remove_prefix(plain.size());
      continue;
    }
    gEmoticonSheet.DrawCell(dc, x, top, static_cast<unsigned char>(rest[1]) - 'a');
    rest.remove_prefix(3);
    x += kEmoticonCellWidth;
  }
}
