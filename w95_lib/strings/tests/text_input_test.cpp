/*
 * Drives the line editor one key at a time and compares two buffers: the edit line, which shows
 * the text with a caret behind it, and the target, which changes on Enter. TextInputBegin must
 * come first, as it copies the target into the edit line and sets the limit for the keys that
 * follow. Double-byte characters arrive as two separate keys, so many cases look at the state
 * between lead and trail byte. The final test covers DebugPutChar, which draws through the same
 * GDI text state.
 */
#include "w95_lib/strings/text_input.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "w95_lib/gdi/tests/gdi_fixture.h"
#include "w95_lib/strings/debug_put_char.h"

namespace {

// Packs a key as the editor expects it, scan code in the low byte and character in the high byte:
// Key(30, 'a') is 0x611E.
uint16_t Key(uint8_t scan, char c) { return static_cast<uint16_t>(scan | static_cast<uint8_t>(c) << 8); }
constexpr uint8_t kLetterScan = 30;  // any key that is not Escape, Backspace or Enter
uint16_t Type(char c) { return Key(kLetterScan, c); }
const uint16_t kBackspace = Key(TEXT_INPUT_BACKSPACE, 8);
const uint16_t kEnter = Key(TEXT_INPUT_ENTER, 13);
const uint16_t kEscape = Key(TEXT_INPUT_ESCAPE, 27);

// "가" (0xB0 0xA1), "나" (0xB3 0xAA), "갂" (0x81 0x41, a trail in the ASCII range).
const std::string kGa = "\xB0\xA1", kNa = "\xB3\xAA", kGak = "\x81\x41";

class TextInputTest : public gditest::GdiFixture {
 protected:
  void SetUp() override {
    GdiFixture::SetUp();
    TextInputReset();
    std::memset(target_, 0, sizeof target_);
    std::memset(edit_, 0, sizeof edit_);
  }
  void Feed(const std::string& keys) {
    for (char c : keys) TextInputKey(Type(c));
  }
  std::string Edit() const { return edit_; }
  std::string Target() const { return target_; }

  char target_[130];
  char edit_[130];
};

TEST_F(TextInputTest, BeginRefusesBadLimits) {
  EXPECT_FALSE(TextInputBegin(0, target_, edit_, 0, 0));
  EXPECT_FALSE(TextInputBegin(128, target_, edit_, 0, 0));
  EXPECT_TRUE(TextInputBegin(127, target_, edit_, 0, 0));
  EXPECT_TRUE(TextInputBegin(1, target_, edit_, 0, 0));
  // The smallest limit leaves no room for text, so the line is the caret alone.
  EXPECT_EQ(Edit(), "|");
}

struct InputCase {
  const char* name;
  uint32_t limit;
  std::string target;    // before
  std::string keys;      // typed characters; \b Backspace, \n Enter, \x1b Escape
  std::string edit;      // after
  std::string result;    // the target after
};

// A limit of n gives a line of n - 2 bytes, so 10 allows 8. When a character does not fit, whole
// characters are dropped from the end until it does: "abcdefgh" plus a two-byte character loses g
// and h, while "abcdef" plus a two-byte character loses that character to a single letter.
TEST_F(TextInputTest, EdgeCases) {
  const InputCase cases[] = {
      {"begin shows the text and the caret", 16, "abc", "", "abc|", "abc"},
      {"typing and Enter", 16, "abc", "d\n", "abcd|", "abcd"},
      {"Backspace on the caret alone", 16, "", "\b", "|", ""},
      {"Backspace removes one letter", 16, "ab", "\b", "a|", "ab"},
      {"the line holds n - 2 bytes", 10, "", "abcdefgh", "abcdefgh|", ""},
      {"a ninth key replaces the eighth", 10, "", "abcdefghi\n", "abcdefgi|", "abcdefgi"},
      {"Escape leaves the target", 16, "abc", "xy\x1b", "abcxy|", "abc"},
      {"a full target is cut to the line; Enter stores exactly that", 10, "abcdefghij", "\n", "abcdefgh|",
       "abcdefgh"},
      {"Hangul enters whole", 16, "a", kGa + kNa + "\n", "a" + kGa + kNa + "|", "a" + kGa + kNa},
      {"Backspace removes a whole Hangul character", 16, kGa + kNa, "\b\n", kGa + "|", kGa},
      {"a trail byte in the ASCII range", 16, "x" + kGak, "\b\n", "x|", "x"},
      {"an ASCII letter after such a character", 16, kGak + "A", "\b\b\n", "|", ""},
      {"Hangul on a full line replaces whole characters", 10, "abcdefgh", kGa + "\n", "abcdef" + kGa + "|",
       "abcdef" + kGa},
      {"a letter on a line ending in Hangul replaces all of it", 10, "abcdef" + kGa, "z\n", "abcdefz|", "abcdefz"},
      {"a full target never splits a character", 9, "abcdef" + kGa, "\n", "abcdef|", "abcdef"},
      {"a lead byte shows as typed", 16, "a", std::string("\xB0"), "a\xB0|", "a"},
      {"Backspace drops a waiting lead byte", 16, "a", std::string("\xB0\b") + "b\n", "ab|", "ab"},
      {"Enter drops a waiting lead byte", 16, "a", std::string("\xB0\n"), "a|", "a"},
      {"Escape drops a waiting lead byte", 16, "a", std::string("\xB0\x1b") + "b\n", "ab|", "ab"},
      {"a lead byte on a full line takes room for its trail", 10, "abcdefgh", std::string("\xB0"),
       "abcdef\xB0|", "abcdefgh"},
      {"a two-byte character does not fit a line of one byte", 3, "", kGa + "x\n", "x|", "x"},
  };
  for (const InputCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The cases share one fixture object, so the input state and both buffers are reset for each
    // of them.
    SetUp();
    std::strcpy(target_, c.target.c_str());
    ASSERT_TRUE(TextInputBegin(c.limit, target_, edit_, 0, 0));
    for (char k : c.keys) {
      uint16_t key = Type(k);
      // The control characters in the table stand for real keys, which need their own scan codes;
      // everything else is sent as a plain letter key.
      if (k == '\b') key = kBackspace;
      if (k == '\n') key = kEnter;
      if (k == '\x1b') key = kEscape;
      // Escape is the key that returns false. It does not end the input, though: one case goes on
      // typing after it and stores the line with Enter.
      EXPECT_EQ(TextInputKey(key), k != '\x1b');
    }
    EXPECT_EQ(Edit(), c.edit);
    EXPECT_EQ(Target(), c.result);
  }
}

// A scan code without a character is ignored, even for Escape, which here returns true because
// nothing was cancelled.
TEST_F(TextInputTest, KeysWithoutACharacterDoNothing) {
  std::strcpy(target_, "ab");
  ASSERT_TRUE(TextInputBegin(16, target_, edit_, 0, 0));
  EXPECT_TRUE(TextInputKey(Key(TEXT_INPUT_BACKSPACE, 0)));
  EXPECT_TRUE(TextInputKey(Key(TEXT_INPUT_ESCAPE, 0)));
  EXPECT_TRUE(TextInputKey(Key(TEXT_INPUT_ENTER, 0)));
  EXPECT_TRUE(TextInputKey(Key(kLetterScan, 0)));
  EXPECT_EQ(Edit(), "ab|");
}

TEST_F(TextInputTest, BeginDrawsTheLineWithTheGdiText) {
  std::strcpy(target_, "abc");
  gGdiTextState.gdiTextColour = 77;
  ASSERT_TRUE(TextInputBegin(16, target_, edit_, 40, 50));
  // Compares addresses, not text: the GDI state must point at the caller's edit buffer itself.
  EXPECT_EQ(gGdiTextState.gdiString, edit_);
  EXPECT_GT(gGdiTextState.gdiX, 40);
  EXPECT_EQ(gGdiTextState.gdiY, 50);
  // The pen started at 40 and moved right while drawing, so the strip from 40 to the pen must
  // contain pixels in the text colour.
  EXPECT_GT(CountIn(40, 50, gGdiTextState.gdiX - 40, 15, Colour(77)), 0);
}

TEST_F(TextInputTest, DebugPutCharPrintsOnThePrimary) {
  gGdiTextState.gdiX = 5;
  gGdiTextState.gdiY = 5;
  gGdiTextState.gdiTextColour = 99;
  DebugPutChar('E');
  EXPECT_GT(gGdiTextState.gdiX, 5);
  EXPECT_EQ(gGdiTextState.gdiChar, 'E');
  const std::vector<uint16_t> screen = Screen();
  int drawn = 0;
  // Counts text-coloured pixels over the whole screen, so the check does not depend on the shape
  // of the glyph.
  for (uint16_t p : screen) drawn += p == Colour(99);
  EXPECT_GT(drawn, 0);
}

}  // namespace
