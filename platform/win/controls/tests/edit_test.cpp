// The edit control driven as the backend drives it: input-method composition
// and commits, typed bytes, Backspace, Shift+arrows, the clipboard, and the
// byte limit that never leaves half a double-byte character.
#include <cstring>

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

class EditTest : public ControlTest {
 protected:
  // A limit of 0 leaves the control's own limit in place. Focus comes before the pump and the log
  // is cleared last, so tests that compare notifications do not see those of the set-up.
  HWND MakeEdit(uint32_t style = ES_AUTOHSCROLL, size_t limit = 0) {
    HWND e = Child("edit", "", style | WS_TABSTOP, 10, 10, 10, 200, 24);
    if (limit) SendMessage(e, EM_LIMITTEXT, limit, 0);
    SetFocus(e);
    Pump();
    gLog.Clear();
    return e;
  }
  // Positions count bytes, so a Korean syllable takes two; a picture in a chat edit takes one.
  static std::pair<uint32_t, uint32_t> Sel(HWND e) {
    uint32_t s = 0, f = 0;
    SendMessage(e, EM_GETSEL, reinterpret_cast<WPARAM>(&s), reinterpret_cast<LPARAM>(&f));
    return {s, f};
  }
};

// Of the five bytes, two syllables use four. The composing steps send no notification, each commit
// sends EN_UPDATE and then EN_CHANGE, and a syllable that does not fit sends EN_MAXTEXT for the
// attempt to compose and again for the attempt to commit.
TEST_F(EditTest, HangulThroughTheInputMethodFillsTheLimitWithWholeCharacters) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, 5);
  Compose("ㅎ하한");
  EXPECT_EQ(GetWindowText(e), "") << "a composition is shown, not stored";
  Commit("한");
  Compose("ㄱ그글");
  Commit("글");
  EXPECT_EQ(GetWindowText(e), K("한글"));
  EXPECT_EQ(gLog.CodesFrom(e), (std::vector<uint16_t>{EN_UPDATE, EN_CHANGE, EN_UPDATE, EN_CHANGE}));
  gLog.Clear();

  // One byte is left: a third syllable neither composes nor commits.
  Compose("ㅁ");
  Commit("말");
  EXPECT_EQ(GetWindowText(e), K("한글"));
  EXPECT_EQ(gLog.CodesFrom(e), (std::vector<uint16_t>{EN_MAXTEXT, EN_MAXTEXT}));
  // An ASCII letter still fits the last byte.
  Chars("a");
  EXPECT_EQ(GetWindowText(e), K("한글") + "a");
}

TEST_F(EditTest, AGivenUpCompositionLeavesTheTextAsItWas) {
  HWND e = MakeEdit();
  Chars("ab");
  Compose("ㅎ하");
  // A composition message with both parameters zero ends the composition without a result. The "c"
  // typed next must follow "ab" directly, with nothing left of the composed syllable.
  DeliverKeyInput(WM_IME_COMPOSITION, 0, 0);
  Pump();
  Chars("c");
  EXPECT_EQ(GetWindowText(e), "abc");
}

TEST_F(EditTest, BackspaceTakesDoubleByteCharactersWhole) {
  HWND e = MakeEdit();
  const std::string text = K("가a나") + K("다");
  SetWindowText(e, text);
  SendMessage(e, EM_SETSEL, text.size(), text.size());
  // The text of seven bytes shrinks to 5, 3, 2 and 0, because each Backspace takes two bytes for a
  // syllable and one for the "a".
  const std::string expected[] = {K("가a나"), K("가a"), K("가"), ""};
  for (const std::string& want : expected) {
    Chars("\b");
    EXPECT_EQ(GetWindowText(e), want);
  }
  Chars("\b");
  EXPECT_EQ(GetWindowText(e), "") << "Backspace at the start changes nothing";
}

TEST_F(EditTest, ShiftArrowsSelectWholeCharactersAndTypingReplacesTheSelection) {
  HWND e = MakeEdit();
  SetWindowText(e, K("한글") + "ab");
  Press(VK_HOME);
  // Key without the second argument only presses, so Shift stays down for the arrows until it is
  // released below.
  Key(VK_SHIFT);
  Press(VK_RIGHT);
  EXPECT_EQ(Sel(e), (std::pair<uint32_t, uint32_t>{0, 2})) << "a syllable is one step";
  Press(VK_RIGHT);
  // From 2 the steps go to 4 and then to 5, past the second syllable and the "a".
  Press(VK_RIGHT);
  EXPECT_EQ(Sel(e), (std::pair<uint32_t, uint32_t>{0, 5}));
  Press(VK_LEFT);
  EXPECT_EQ(Sel(e), (std::pair<uint32_t, uint32_t>{0, 4}));
  Key(VK_SHIFT, true);
  // The selection 0 to 4 holds both syllables, so "X" replaces them and the caret ends at 1, where
  // the next selection starts.
  Chars("X");
  EXPECT_EQ(GetWindowText(e), "Xab");
  // Shift+End from the caret, then Left without Shift collapses to the start.
  Key(VK_SHIFT);
  Press(VK_END);
  Key(VK_SHIFT, true);
  EXPECT_EQ(Sel(e), (std::pair<uint32_t, uint32_t>{1, 3}));
  Press(VK_LEFT);
  EXPECT_EQ(Sel(e), (std::pair<uint32_t, uint32_t>{1, 1}));
}

TEST_F(EditTest, CopyAndPasteGoThroughTheBackendsClipboard) {
  HWND e = MakeEdit(ES_AUTOHSCROLL, 6);
  SetWindowText(e, K("복사") + "x");
  // Bytes 0 to 4 are the two syllables, without the "x".
  SendMessage(e, EM_SETSEL, 0, 4);
  // The control characters 0x03, 0x16 and 0x18 are what Ctrl+C, Ctrl+V and Ctrl+X type.
  Chars("\x03");
  EXPECT_EQ(backend.ClipboardText(), K("복사"));
  // The text has five of six bytes, so one is free, and not even the first syllable of the paste
  // fits.
  SendMessage(e, EM_SETSEL, 5, 5);
  gLog.Clear();
  Chars("\x16");
  // Six bytes: the second syllable of the paste no longer fits whole.
  EXPECT_EQ(GetWindowText(e), K("복사") + "x") << "never half a character";
  EXPECT_EQ(gLog.CodesFrom(e), (std::vector<uint16_t>{EN_MAXTEXT}));

  // Cutting the first syllable leaves three bytes and puts two on the clipboard, so this paste
  // fits within the six.
  SendMessage(e, EM_SETSEL, 0, 2);
  Chars("\x18");
  EXPECT_EQ(GetWindowText(e), K("사") + "x");
  Press(VK_END);
  Chars("\x16");
  EXPECT_EQ(GetWindowText(e), K("사") + "x" + K("복"));
}

// ES_NUMBER drops a double-byte character as a whole, not one byte of it. Enter becomes a line
// break of two characters in a multi-line edit, while a single-line edit drops both Enter and Tab.
TEST_F(EditTest, StylesFilterWhatIsTyped) {
  struct Case {
    uint32_t style;
    std::string typed;
    std::string kept;
  };
  const Case cases[] = {
      {ES_NUMBER, "a1b2", "12"},
      {ES_NUMBER, K("삼") + "3", "3"},
      {ES_READONLY, "abc", ""},
      {ES_PASSWORD, "pw", "pw"},
      {ES_MULTILINE, "a\rb", "a\r\nb"},
      {ES_AUTOHSCROLL, "a\rb\tc", "abc"},
  };
  for (const Case& c : cases) {
    HWND e = MakeEdit(c.style);
    Chars(c.typed);
    EXPECT_EQ(GetWindowText(e), c.kept) << "style " << c.style;
    DestroyWindow(e);
  }
}

TEST_F(EditTest, GettingTheTextNeverWritesPastTheCallersBuffer) {
  HWND e = MakeEdit();
  SetWindowText(e, "ab" + K("가나"));  // 6 bytes
  struct Case {
    size_t size;
    LRESULT copied;
    std::string text;
  };
  // The size includes the closing zero. Size 5 holds "ab" and one syllable, while size 4 has one
  // byte over after "ab", too little for a syllable, and gives 2. Size 1 has room for the zero
  // alone, and size 0 allows no write at all.
  const Case cases[] = {{0, 0, ""}, {1, 0, ""}, {3, 2, "ab"}, {4, 2, "ab"}, {5, 4, "ab" + K("가")},
                        {7, 6, "ab" + K("가나")}, {20, 6, "ab" + K("가나")}};
  for (const Case& c : cases) {
    char buffer[32];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(SendMessage(e, WM_GETTEXT, c.size, reinterpret_cast<LPARAM>(buffer)), c.copied) << c.size;
    // With size 0 not even a closing zero is written, so the buffer must not be read as a string.
    if (c.size > 0) { EXPECT_EQ(std::string(buffer), c.text) << c.size; }
    for (size_t i = c.size; i < sizeof buffer; ++i) ASSERT_EQ(buffer[i], '#') << "byte " << i << " of " << c.size;
  }
}

TEST_F(EditTest, ClicksPlaceTheCaretAndShiftClickExtends) {
  HWND e = MakeEdit();
  SetWindowText(e, "abcdef");
  Click(e, 1, 12);
  EXPECT_EQ(Sel(e), (std::pair<uint32_t, uint32_t>{0, 0}));
  // x = 190 lies beyond the six letters, so the position is the end of the text. With Shift the
  // other end of the selection stays at 0, where the first click put it.
  Click(e, 190, 12, true);
  EXPECT_EQ(Sel(e), (std::pair<uint32_t, uint32_t>{0, 6}));
}

// The positions run: "a" at 0, a picture at 1, the syllable at 2 and 3, a picture at 4. Replacing
// the first picture with the three characters "(f)" moves the second from 4 to 6 and renumbers it
// from index 1 to 0.
TEST_F(EditTest, ChatInputPicturesAreOnePositionEachAndGoWithTheirText) {
  HWND chat = Child("chatedit", "", ES_AUTOHSCROLL, 12, 10, 40, 200, 24);
  SetFocus(chat);
  const std::vector<uint32_t> pixels(28 * 14, 0x00FF00);
  Chars("a");
  ASSERT_TRUE(ChatEditInsertPicture(chat, 28, 14, pixels, 5));
  Chars(K("가"));
  ASSERT_TRUE(ChatEditInsertPicture(chat, 28, 14, pixels, 7));
  // The vector has 28 * 14 = 392 values but a height of 13 calls for 364. The refused picture must
  // leave text and count as they were.
  EXPECT_FALSE(ChatEditInsertPicture(chat, 28, 13, pixels, 1)) << "pixels that do not match the size";
  EXPECT_EQ(GetWindowText(chat), "a " + K("가") + " ") << "a picture reads as a blank";
  ASSERT_EQ(ChatEditPictureCount(chat), 2);
  uint32_t position = 0, value = 0;
  ASSERT_TRUE(ChatEditGetPicture(chat, 1, &position, &value));
  EXPECT_EQ(position, 4u);
  EXPECT_EQ(value, 7u);
  // A picture turned into its code: selected (one position) and replaced.
  ASSERT_TRUE(ChatEditGetPicture(chat, 0, &position, &value));
  SendMessage(chat, EM_SETSEL, position, position + 1);
  SendMessage(chat, EM_REPLACESEL, 0, reinterpret_cast<LPARAM>("(f)"));
  EXPECT_EQ(ChatEditPictureCount(chat), 1);
  ASSERT_TRUE(ChatEditGetPicture(chat, 0, &position, &value));
  EXPECT_EQ(position, 6u);
  // Backspace takes the last picture whole; the other window classes have none.
  Press(VK_END);
  Chars("\b");
  EXPECT_EQ(ChatEditPictureCount(chat), 0);
  EXPECT_EQ(GetWindowText(chat), "a(f)" + K("가"));
  HWND plain = MakeEdit();
  // The pixels match the size here, so the refusal can only come from the window class.
  EXPECT_FALSE(ChatEditInsertPicture(plain, 28, 14, pixels, 5));
}

}  // namespace
