// The text of an edit control and what is done to it, apart from the window:
// CP949 bytes with a selection (anchor and caret), a limit in bytes that no
// change passes and that never leaves half a double-byte character, the
// character being composed by the input method, and pictures that stand in
// the text as one position each (the chat input).
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace plat::controls {

// A picture in the text: its pixels (0x00RRGGBB, top row first) and the
// value it carries.
struct EditPicture {
  int32_t width = 0;
  int32_t height = 0;
  std::vector<uint32_t> rgb;
  uint32_t value = 0;
};

// The byte that holds a picture's place in the text; never typed or pasted.
constexpr char kPictureByte = '\x01';

class EditBuffer {
 public:
  const std::string& text() const { return text_; }
  size_t anchor() const { return anchor_; }
  size_t caret() const { return caret_; }
  size_t selStart() const { return anchor_ < caret_ ? anchor_ : caret_; }
  size_t selEnd() const { return anchor_ < caret_ ? caret_ : anchor_; }
  bool hasSelection() const { return anchor_ != caret_; }
  size_t limit() const { return limit_; }
  const std::vector<EditPicture>& pictures() const { return pictures_; }

  // The limit in bytes; 0 means the largest. Text already longer stays.
  void SetLimit(size_t limit);
  // Replaces the whole text (cut to the limit at a whole character), with
  // the caret at its start and nothing selected; pictures go.
  void SetText(std::string_view text);
  // Selects start..end (byte positions, moved back to the start of the
  // character they fall in, each clamped to the text).
  void Select(size_t start, size_t end);
  // Moves the caret (to the start of its character); `extend` keeps the anchor.
  void MoveCaret(size_t pos, bool extend);

  // Replaces the selection by `text` (its picture bytes and NULs left out),
  // cut at a whole character where the limit would be passed. False when
  // something had to be left out for the limit (the text was full).
  bool ReplaceSelection(std::string_view text);
  // Inserts a picture in place of the selection; false when the limit has no
  // room for it.
  bool InsertPicture(EditPicture picture);
  // Deletes the selection, or the character before (Backspace) or after
  // (Delete) the caret. False when nothing changed.
  bool DeleteBack();
  bool DeleteForward();

  // Room for `bytes` more bytes in place of the selection.
  bool HasRoom(size_t bytes) const;
  // The selected text, pictures as their place bytes.
  std::string SelectedText() const { return text_.substr(selStart(), selEnd() - selStart()); }
  // The index in pictures() of the picture whose byte is at `pos`.
  size_t PictureIndexAt(size_t pos) const;

 private:
  void Erase(size_t start, size_t end);

  std::string text_;
  size_t anchor_ = 0;
  size_t caret_ = 0;
  size_t limit_ = 0x7FFFFFFE;
  std::vector<EditPicture> pictures_;  // in the order of their bytes
};

// The buffer of a chat input window (false, nothing done, for any other
// window), and the redraw and notification after a change made through it.
bool ChatEditWith(uint32_t hwnd, const std::function<void(EditBuffer&)>& use);
void ChatEditChanged(uint32_t hwnd);

}  // namespace plat::controls
