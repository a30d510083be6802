// A whole-text token reader. It holds one text, read whole from a file or
// copied from memory, and hands out its tokens one after the other, split at a
// set of delimiter bytes; it can take the rest of the current line as one
// token, recognise keywords and start over from the beginning.
//
// Tokens are cut in place: the delimiter that ends a token is overwritten by a
// NUL, so a token stays valid until the text is rewound, reloaded or released.
// The text ends at its first NUL byte. Texts are CP949: a double-byte
// character is never split and never taken for a delimiter (text_chars.h);
// delimiters are single bytes.
//
// Lines end in LF or CR LF. RestOfLine always stays within the current line:
// after the last token of a line it yields the empty text, never the line that
// follows.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string_view>

#include "platform/fs/file.h"

class TextReader {
 public:
  TextReader();
  virtual ~TextReader();
  TextReader(const TextReader&) = delete;
  TextReader& operator=(const TextReader&) = delete;

  // Releases, then reads the whole file `fileName` (a Windows-style name
  // below the game folder) into the buffer. False when the file cannot be
  // opened, measured or read in full, or memory runs out. The file stays open
  // until the reader is released, for Rewind.
  bool LoadFile(std::string_view fileName);
  // Releases, then copies the NUL-terminated text. The caller keeps `text`
  // alive and unchanged while the reader uses it (Rewind copies it again).
  // An empty text fails.
  bool LoadText(const char* text);
  // Frees the buffer, closes the file and forgets the source text.
  void Release();

  // Replaces the delimiter set (at most 255 bytes are used). The initial set
  // is blank, tab, CR and LF.
  void SetDelimiters(std::string_view delimiters);
  // Sets the keyword table; the array and its texts are not copied and must
  // outlive their use.
  void SetKeywords(const char* const* keywords, int count);

  // The next token, or nullptr when the text is exhausted or there is none.
  const char* NextToken();
  // The next token (nullptr at the end) and, in `keywordIndex`, the index of
  // the first keyword equal to it without regard to the case of ASCII
  // letters, or -1.
  const char* NextKeyword(int* keywordIndex);
  // Makes the rest of the current line the current token: the text after the
  // delimiter that ended the current token, up to the line end (without a CR
  // before the LF). Empty when the current token ended the line. True, or
  // false when no text is held.
  bool RestOfLine();
  // Restores the text as loaded (copied again from the source text, or read
  // again from the open file) and starts tokenizing from its beginning. False
  // when no text is held; a failed re-read also releases the reader.
  bool Rewind();

  const char* CurrentToken() const { return current_; }
  bool HasText() const { return buffer_ != nullptr; }
  // The number of bytes loaded (the text proper ends at its first NUL).
  uint32_t Length() const { return length_; }

 protected:
  // For parsers built on the reader: the buffer (length_ + 1 bytes,
  // NUL-terminated) and whether tokens have been cut into it since the load
  // or the last rewind.
  char* Buffer() { return buffer_.get(); }
  // The text proper: the bytes before the first NUL.
  uint32_t TextSize() const { return end_; }
  bool Tokenized() const { return tokenized_; }

 private:
  bool IsDelimiter(char c) const { return delimiter_[static_cast<unsigned char>(c)]; }
  // Notes where the loaded text ends (its first NUL) and starts tokenizing
  // from its beginning.
  void Start(uint32_t end);

  plat::fs::File file_;                 // open while a file's text is held
  std::unique_ptr<char[]> buffer_;      // length_ + 1 bytes
  uint32_t length_ = 0;                 // bytes loaded
  uint32_t end_ = 0;                    // the text's end: its first NUL
  const char* source_ = nullptr;        // the text copied from memory
  std::array<bool, 256> delimiter_{};
  const char* const* keywords_ = nullptr;
  int keywordCount_ = 0;
  bool firstToken_ = false;             // the next token is searched from the start
  bool tokenized_ = false;
  uint32_t position_ = 0;               // where the next token search starts
  bool endedLine_ = false;              // the current token was ended by a line feed
  const char* current_ = nullptr;
};
