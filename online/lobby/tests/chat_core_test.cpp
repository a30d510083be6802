// The chat's window-free rules: the flood limit on a manual clock, word
// wrapping with a fixed-width measure, and the emoticon codes and cells.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "online/lobby/chat_flood.h"
#include "online/lobby/chat_line.h"
#include "online/lobby/chat_view.h"
#include "online/lobby/emoticon_sheet.h"
#include "online/lobby/lobby_calls.h"
#include "w95_lib/bmp/bmp_writer.h"

namespace {

uint32_t gNow = 0;

TEST(ChatFlood, QuickAndRepeatedLinesBlockForAMinute) {
  gLobbyCalls = LobbyCalls{};
  gLobbyCalls.timerNow = [] { return gNow; };
  gChatFlood = ChatFloodState{};
  ChatFloodReset(1000);
  struct Step {
    uint32_t at;
    const char* text;
    bool accepted;
    uint32_t counter;
  } steps[] = {
      {1599, "a", true, 1},    // 599 ms after the last: quick
      {2199, "b", true, 0},    // 600 ms: slow
      {2799, "b", true, 1},    // slow but the same text
      {2800, "c", true, 2},
      {2801, "d", true, 3},
      {2802, "e", true, 4},
      {2803, "f", false, 5},   // the fifth quick line starts the block
      {62802, "g", false, 5},  // one millisecond before its end
      {62803, "e", true, 1},   // judged against "e", the last accepted, long ago
      {62804, "", false, 1},   // an empty text is never sent
  };
  for (const Step& s : steps) {
    gNow = s.at;
    EXPECT_EQ(chat_flood_check(s.text, 0), s.accepted) << s.at;
    EXPECT_EQ(gChatFlood.counter, s.counter) << s.at;
  }
  EXPECT_EQ(gChatFlood.lastText, "e");
  EXPECT_EQ(gChatFlood.lastTime, 62803u);
}

// Six pixels a byte, whatever the byte.
const ChatMeasure kFixed = [](std::string_view t) { return static_cast<int32_t>(t.size()) * 6; };

TEST(ChatWrap, LinesAreSplitAtWordsAndWideWordsAtWholeCharacters) {
  ChatListSettingsReset();   // width 330, margin 10, indent 20
  const std::string hangul60 = [] {
    std::string s;
    for (int i = 0; i < 60; ++i) s += "\xB0\xA1";   // a two-byte character
    return s;
  }();
  struct Case {
    const char* what;
    std::string name, text;
    bool oneEntry;
    std::vector<std::string> continuations;
  } cases[] = {
      {"fits with the margin", "bob> ", std::string(48, 't'), true, {}},
      {"one pixel over", "bob> ", std::string(49, 't'), false, {std::string(49, 't') + " "}},
      {"words fill lines below the width",
       "bob> ",
       "  aaaaaaaaa bbbbbbbbb ccccccccc   ddddddddd eeeeeeeee fffffffff ggggggggg hhhhhhhhh iiiiiiiii jjjjjjjjj  ",
       false,
       {"aaaaaaaaa bbbbbbbbb ccccccccc ddddddddd eeeeeeeee ",
        "fffffffff ggggggggg hhhhhhhhh iiiiiiiii jjjjjjjjj "}},
      {"a wide word ends each entry with the byte that reaches the width",
       "bob> ",
       std::string(120, 'x'),
       false,
       {std::string(52, 'x'), std::string(52, 'x'), std::string(16, 'x') + " "}},
      {"a wide word of two-byte characters is never cut inside one",
       "",
       "x" + hangul60,
       false,
       {"x" + hangul60.substr(0, 52), hangul60.substr(52, 52), hangul60.substr(104) + " "}},
  };
  for (const Case& c : cases) {
    const ChatWrapResult r = ChatWrap(kFixed, c.name, c.text);
    EXPECT_EQ(r.oneEntry, c.oneEntry) << c.what;
    EXPECT_EQ(r.continuations, c.continuations) << c.what;
  }
}

TEST(ChatLineBytes, FieldsAreBoundedByTheirLengthsAndTheBytes) {
  const std::vector<uint8_t> line = ChatListLineBytes({1, 2, 3}, "bob> ", 0, {4, 5, 6}, "hi", 0);
  ASSERT_EQ(line.size(), 8u + 6 + 3);
  const auto parts = ChatListLineRead(line);
  ASSERT_TRUE(parts);
  EXPECT_EQ(parts->name, "bob> ");
  EXPECT_EQ(parts->text, "hi");
  EXPECT_EQ(parts->n, 6);
  EXPECT_EQ(parts->t, 3);
  // A text length past the end reads what there is; a name past it is refused.
  std::vector<uint8_t> cut = line;
  cut.resize(line.size() - 2);
  EXPECT_EQ(ChatListLineRead(cut)->text, "h");
  cut[3] = 200;
  EXPECT_FALSE(ChatListLineRead(cut));
  // An unterminated text ends at its field.
  std::vector<uint8_t> open = ChatListLineBytes({}, "", 0, {}, "abc", 0);
  open.back() = 'd';
  EXPECT_EQ(ChatListLineRead(open)->text, "abcd");
}

TEST(Emoticons, CodesAndCells) {
  struct Find {
    const char* text;
    int32_t at;
  } finds[] = {
      {"(a)", 0}, {"(A)", -1}, {"hi\n(a)", -1}, {"hi\r(a)", -1}, {"x (b) y", 2}, {"(`)", -1}, {"(\x7f)", 0},
      {"(a", -1}, {"((c)", 1},
  };
  for (const Find& f : finds) EXPECT_EQ(EmoticonSheet::FindCode(f.text), f.at) << f.text;

  // A sheet of 4 columns and 2 rows: "(f)" is cell 5, row 1, column 1.
  std::vector<uint8_t> pixels(112 * 28);
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>((i % 112) / 28 + 4 * (i / 112 / 14));
  std::vector<BmpRgbQuad> colours(8);
  for (uint8_t i = 0; i < 8; ++i) colours[i] = BmpRgbQuad{i, 0, 0, 0};
  EmoticonSheet sheet;
  ASSERT_TRUE(DibPictureLoadMemory(sheet.picture, BmpEncode({112, 28, 8, colours, pixels})));
  EXPECT_EQ(sheet.IndexAt(28, 14), 'f' - 'a');
  const auto cell = sheet.MakeCellBitmap('f' - 'a');
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->size(), 28u * 14);
  EXPECT_EQ((*cell)[0], 5u);   // the blue byte of colour 5
  EXPECT_FALSE(sheet.MakeCellBitmap(8));   // row 2 lies below the picture

  struct Hover {
    int32_t x, y;
    bool reported;
    int32_t index;
  } hovers[] = {
      {0, 0, false, 0},        // the selection already
      {29, 15, true, 5},
      {55, 27, false, 5},      // the same cell
      {113, 0, false, -1},     // right of the sheet: a new cell, not valid
      {0xFFFF, 3, false, -1},  // left of the window, read unsigned
      {84, 14, true, 7},
  };
  for (const Hover& h : hovers) {
    EXPECT_EQ(sheet.Hover(h.x, h.y), h.reported) << h.x << "," << h.y;
    EXPECT_EQ(sheet.SelectedIndex(), h.index) << h.x << "," << h.y;
  }
}

}  // namespace
