/*
 * Edits a text of CP949 bytes together with the pictures standing in it. A picture is found by
 * counting the place bytes before its own, so text_ and pictures_ have to change together.
 * Replacing, inserting a picture and deleting all remove old text through Erase, which drops the
 * pictures in the range and leaves anchor and caret at the gap. Positions handed in from outside
 * are clamped and moved to the start of a character.
 */
#include "platform/win/controls/edit_buffer.h"

#include <algorithm>

#include "platform/win/controls/control_common.h"

namespace plat::controls {

void EditBuffer::SetLimit(size_t limit) { limit_ = limit == 0 ? 0x7FFFFFFE : limit; }

void EditBuffer::SetText(std::string_view text) {
  text_.clear();
  pictures_.clear();
  for (char c : text)
    if (c != kPictureByte) text_ += c;
  text_.resize(WholeCharPrefix(text_, limit_));
  anchor_ = caret_ = 0;
}

void EditBuffer::Select(size_t start, size_t end) {
  anchor_ = CharStart(text_, std::min(start, text_.size()));
  caret_ = CharStart(text_, std::min(end, text_.size()));
}

void EditBuffer::MoveCaret(size_t pos, bool extend) {
  caret_ = CharStart(text_, std::min(pos, text_.size()));
  if (!extend) anchor_ = caret_;
}

size_t EditBuffer::PictureIndexAt(size_t pos) const {
  return static_cast<size_t>(std::count(text_.begin(), text_.begin() + static_cast<ptrdiff_t>(pos), kPictureByte));
}

void EditBuffer::Erase(size_t start, size_t end) {
  const size_t first = PictureIndexAt(start);
  const size_t count = static_cast<size_t>(std::count(text_.begin() + static_cast<ptrdiff_t>(start),
                                                      text_.begin() + static_cast<ptrdiff_t>(end), kPictureByte));
  pictures_.erase(pictures_.begin() + static_cast<ptrdiff_t>(first),
                  pictures_.begin() + static_cast<ptrdiff_t>(first + count));
  text_.erase(start, end - start);
  anchor_ = caret_ = start;
}

bool EditBuffer::HasRoom(size_t bytes) const {
  const size_t kept = text_.size() - (selEnd() - selStart());
  // Text can be longer than a limit set later, so kept is compared first; the unsigned subtraction
  // would wrap. With limit 10 and 8 bytes, 3 of them selected, 5 are kept and 5 more fit.
  return kept <= limit_ && bytes <= limit_ - kept;
}

bool EditBuffer::ReplaceSelection(std::string_view text) {
  std::string clean;
  for (char c : text)
    if (c != kPictureByte && c != '\0') clean += c;
  Erase(selStart(), selEnd());
  const size_t room = text_.size() < limit_ ? limit_ - text_.size() : 0;
  const size_t take = WholeCharPrefix(clean, room);
  text_.insert(caret_, clean, 0, take);
  caret_ += take;
  anchor_ = caret_;
  return take == clean.size();
}

bool EditBuffer::InsertPicture(EditPicture picture) {
  // Asked before Erase, so a refusal leaves the selection in place.
  if (!HasRoom(1)) return false;
  Erase(selStart(), selEnd());
  // The count of pictures before the caret is the new one's index, which keeps the list in the
  // order of the bytes.
  pictures_.insert(pictures_.begin() + static_cast<ptrdiff_t>(PictureIndexAt(caret_)), std::move(picture));
  text_.insert(caret_, 1, kPictureByte);
  anchor_ = ++caret_;
  return true;
}

bool EditBuffer::DeleteBack() {
  if (hasSelection()) {
    Erase(selStart(), selEnd());
    return true;
  }
  if (caret_ == 0) return false;
  // PrevChar finds whole characters, so a double-byte one goes with both its bytes.
  size_t from = PrevChar(text_, caret_);
  // A line end goes whole.
  if (from > 0 && text_[from] == '\n' && text_[from - 1] == '\r') --from;
  Erase(from, caret_);
  return true;
}

bool EditBuffer::DeleteForward() {
  if (hasSelection()) {
    Erase(selStart(), selEnd());
    return true;
  }
  if (caret_ >= text_.size()) return false;
  size_t to = NextChar(text_, caret_);
  if (text_[caret_] == '\r' && to < text_.size() && text_[to] == '\n') ++to;
  Erase(caret_, to);
  return true;
}

}  // namespace plat::controls
