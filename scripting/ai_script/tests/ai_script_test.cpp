#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>

#include "scripting/ai_script/ai_script.h"
#include "scripting/ai_script/ai_script_keywords.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"

namespace {

class AiScriptTest : public ::testing::Test {
 protected:
  void SetUp() override { AiScriptsReset(); }
  const AiCompiledScript& Script(int player = 0) { return gAiScripts[player]; }
  const AiScriptRecord& Record(int i, int player = 0) { return gAiScripts[player].records.at(i); }
};

TEST(AiScriptLayout, RecordAndLabelLayouts) {
  EXPECT_EQ(sizeof(AiScriptRecord), 44u);
  EXPECT_EQ(offsetof(AiScriptRecord, args), 4u);
  EXPECT_EQ(offsetof(AiScriptRecord, spare), 36u);
  EXPECT_EQ(offsetof(AiScriptRecord, execCount), 40u);
  EXPECT_EQ(sizeof(AiScriptLabel), 36u);
}

// The keyword table entry by entry: its order gives the command numbers.
TEST(AiScriptLayout, KeywordTable) {
  struct Entry {
    const char* keyword;
    int kind;
  };
  static const Entry kExpected[AI_KEYWORD_COUNT] = {
      {"AICMD_NULL", 0}, {"PRIORITY_GATHER", 2}, {"SET_NO_BUILDER_COUNTER", 1}, {"ADD_NO_BUILDER_COUNTER", 2},
      {"SUB_NO_BUILDER_COUNTER", 2}, {"SET_NO_BUILDER_BERY", 1}, {"ADD_NO_BUILDER_BERY", 2},
      {"SUB_NO_BUILDER_BERY", 2}, {"SET_NEW_BASE_BERY", 1}, {"ADD_NEW_BASE_BERY", 2}, {"SUB_NEW_BASE_BERY", 2},
      {"PRIORITY_UNITMAKE", 2}, {"SET_NO_SUPPLY", 1}, {"ADD_NO_SUPPLY", 2}, {"SUB_NO_SUPPLY", 2},
      {"SET_NO_SUPPLY_BY_UNIT", 1}, {"ADD_NO_SUPPLY_BY_UNIT", 2}, {"SUB_NO_SUPPLY_BY_UNIT", 2},
      {"SET_NO_BASE_UNIT", 1}, {"ADD_NO_BASE_UNIT", 2}, {"SUB_NO_BASE_UNIT", 2}, {"SET_NO_MIDDLE_UNIT", 1},
      {"ADD_NO_MIDDLE_UNIT", 2}, {"SUB_NO_MIDDLE_UNIT", 2}, {"SET_NO_HIGH_UNIT", 1}, {"ADD_NO_HIGH_UNIT", 2},
      {"SUB_NO_HIGH_UNIT", 2}, {"SET_UNIT_MAKE", 2}, {"ADD_UNIT_MAKE", 3}, {"SUB_UNIT_MAKE", 3},
      {"SET_UNIT_BY_ENEMY", 1}, {"ADD_UNIT_BY_ENEMY", 2}, {"SUB_UNIT_BY_ENEMY", 2}, {"SET_COUNTER_UNIT", 7},
      {"SET_ATTACK_INTERVAL", 1}, {"ADD_ATTACK_INTERVAL", 2}, {"SUB_ATTACK_INTERVAL", 2},
      {"SET_ATTACK_COUNTER", 1}, {"ADD_ATTACK_COUNTER", 2}, {"SUB_ATTACK_COUNTER", 2},
      {"SET_ATTACK_WINABLE", 1}, {"ADD_ATTACK_WINABLE", 2}, {"SUB_ATTACK_WINABLE", 2},
      {"SET_ATTACK_BY_ENEMY", 1}, {"ADD_ATTACK_BY_ENEMY", 2}, {"SUB_ATTACK_BY_ENEMY", 2},
      {"SET_ATTACK_BACK", 1}, {"ADD_ATTACK_BACK", 2}, {"SUB_ATTACK_BACK", 2}, {"SET_ATTACK_UNIT", 1},
      {"ADD_ATTACK_UNIT", 2}, {"SUB_ATTACK_UNIT", 2}, {"SET_ATTACK_UNIT_PS", 1}, {"ADD_ATTACK_UNIT_PS", 2},
      {"SUB_ATTACK_UNIT_PS", 2}, {"SET_ATTACK_MOVE", 1}, {"ADD_ATTACK_MOVE", 2}, {"SUB_ATTACK_MOVE", 2},
      {"SET_DEFENSE_POS", 1}, {"ADD_DEFENSE_POS", 2}, {"SUB_DEFENSE_POS", 2}, {"SET_DEFENSE_TOWER", 1},
      {"ADD_DEFENSE_TOWER", 2}, {"SUB_DEFENSE_TOWER", 2}, {"PRIORITY_UPGRADE", 2}, {"SET_UPGRADE", 1},
      {"ADD_UPGRADE", 2}, {"SUB_UPGRADE", 2}, {"SET_UPGRADE_BERY", 1}, {"SET_UPGRADE_EXP", 1},
      {"SET_UPGRADE_DETECT", 1}, {"SET_HUNT", 1}, {"ADD_HUNT", 2}, {"SUB_HUNT", 2}, {"GO", 4},
      {"GO_RANDOM", 6}, {"GO_IF_ISLAND", 4}, {"GO_IF_NO_ISLAND", 4}, {"SET_RUNCNT", 1}, {"SET_ATTCNT", 1},
      {"GO_IF_OVER_RUNCNT", 5}, {"GO_IF_UNDER_RUNCNT", 5}, {"GO_IF_OVER_ATTCNT", 5}, {"GO_IF_UNDER_ATTCNT", 5},
      {"GO_IF_OVER_RELCNT", 5}, {"GO_IF_UNDER_RELCNT", 5}, {"GO_IF_OVER_MY_UNIT", 6},
      {"GO_IF_UNDER_MY_UNIT", 6}, {"GO_IF_OVER_MY_ATTACK_UNIT", 5}, {"GO_IF_UNDER_MY_ATTACK_UNIT", 5},
      {"GO_IF_OVER_ENEMY_UNIT", 6}, {"GO_IF_UNDER_ENEMY_UNIT", 6}, {"GO_IF_OVER_ENEMY_ATTACK_UNIT", 5},
      {"GO_IF_UNDER_ENEMY_ATTACK_UNIT", 5}, {"GO_IF_MY_TRIBE", 5}, {"GO_IF_ENEMY_TRIBE", 5},
      {"LOAD_SCENARIO", 1}, {"UNUSED_SCRIPT", 0}, {"UNUSE_SCRIPT", 0}, {"ON_EXCEPT_TRIGGER_TEAM", 0},
      {"OFF_EXCEPT_TRIGGER_TEAM", 0}, {"END", 0},
  };
  for (int i = 0; i < AI_KEYWORD_COUNT; ++i) {
    EXPECT_EQ(gAiScriptCommands[i].keyword, kExpected[i].keyword) << "entry " << i;
    EXPECT_EQ(gAiScriptCommands[i].kind, kExpected[i].kind) << "entry " << i;
    EXPECT_EQ(AiFindKeyword(kExpected[i].keyword), i);
  }
  EXPECT_EQ(AiFindKeyword("set_unit_make"), -1);  // the table holds upper case only
}

// Names are read a word at a time: every length up to past the 31 kept, at
// the very start and end of their buffer (where a read beyond the name would
// leave it), gives the name's first 31 characters, zero-padded, with only
// 'a'-'z' made upper case when asked.
TEST(AiScriptNames, KeysHoldTheFirst31CharactersOfEveryLength) {
  const std::string source = "go_If-over~mY{unit}az@[`AZ_z0123456789abcdef";
  for (size_t n = 0; n <= 40; ++n) {
    const std::string name = source.substr(0, n);
    for (bool upper : {false, true}) {
      SCOPED_TRACE(testing::Message() << n << (upper ? " upper" : ""));
      char expected[32] = {};
      for (size_t i = 0; i < std::min<size_t>(n, 31); ++i)
        expected[i] = upper && name[i] >= 'a' && name[i] <= 'z' ? static_cast<char>(name[i] - 32) : name[i];
      // The name alone in a buffer of its size, and at the end of a longer one.
      const std::unique_ptr<char[]> alone(new char[std::max<size_t>(n, 1)]);
      std::memcpy(alone.get(), name.data(), n);
      const std::string padded = std::string(9, '#') + name;
      for (std::string_view view : {std::string_view(alone.get(), n), std::string_view(padded).substr(9)}) {
        const AiNameKey key = AiNameKeyOf(view, upper);
        EXPECT_EQ(key.length, std::min<size_t>(n, 31));
        EXPECT_EQ(std::memcmp(key.words, expected, sizeof expected), 0);
      }
    }
  }
}

// Every keyword read from a line in either case gives its command; one
// character more or less, or one changed, names none.
TEST_F(AiScriptTest, EveryKeywordIsFoundFromTextAndNoNearMiss) {
  for (int i = 0; i < AI_KEYWORD_COUNT; ++i) {
    const std::string keyword(gAiScriptCommands[i].keyword);
    std::string lower = keyword;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const std::string& written : {keyword, lower}) {
      SCOPED_TRACE(written);
      AiScriptsReset();
      ASSERT_TRUE(AiCompileText(":L\n" + written + " L 1 2 3 4 5 6 7 8\n", 0));
      ASSERT_EQ(Script().count, 1);
      EXPECT_EQ(Record(0).command, i);
    }
    std::string changed = keyword;
    changed.back() = changed.back() == 'X' ? 'Y' : 'X';
    for (const std::string& near : {keyword + "S", keyword.substr(0, keyword.size() - 1), "_" + keyword, changed}) {
      SCOPED_TRACE(near);
      AiScriptsReset();
      EXPECT_FALSE(AiCompileText(near + " 1 2 3 4 5 6 7 8\n", 0));
      EXPECT_EQ(Script().count, 0);
    }
  }
}

TEST_F(AiScriptTest, CommentsBlankAndCommaOnlyLinesGiveNothing) {
  EXPECT_TRUE(AiCompileText("; a comment\r\n\r\n   \t \r\n,,, ,\r\n;END\r\n", 0));
  EXPECT_EQ(Script().count, 0);
  EXPECT_TRUE(AiCompileFaults().empty());
}

TEST_F(AiScriptTest, RecordsCarryTheirArgumentsInOrder) {
  ASSERT_TRUE(AiCompileText("SET_UNIT_MAKE 3, 12\r\n"
                            "add_unit_make\t5 -2 +40 99\r\n"
                            "SET_COUNTER_UNIT 1 2 3 4 5 6 7 8\r\n"
                            "SET_HUNT 7x9\r\n",
                            2));
  ASSERT_EQ(Script(2).count, 4);
  EXPECT_EQ(Record(0, 2).command, AICMD_SET_UNIT_MAKE);
  EXPECT_EQ(Record(0, 2).args[0], 3);
  EXPECT_EQ(Record(0, 2).args[1], 12);
  EXPECT_EQ(Record(0, 2).args[2], 0);
  EXPECT_EQ(Record(1, 2).command, 28);
  EXPECT_EQ(Record(1, 2).args[0], 5);
  EXPECT_EQ(Record(1, 2).args[1], -2);
  EXPECT_EQ(Record(1, 2).args[2], 40);  // the fourth number is ignored
  EXPECT_EQ(Record(1, 2).args[3], 0);
  for (int i = 0; i < 8; ++i) EXPECT_EQ(Record(2, 2).args[i], i + 1);
  EXPECT_EQ(Record(3, 2).args[0], 7);  // reading stops at the first non-digit
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(Record(i, 2).spare, 0);
    EXPECT_EQ(Record(i, 2).execCount, 0u);
  }
  EXPECT_EQ(Script(0).count, 0);
}

// Numbers of every digit count, up to and past the eight read together,
// wrap as 32-bit words and stop at the first non-digit.
TEST_F(AiScriptTest, NumbersOfEveryLengthReadAlike) {
  const std::pair<const char*, int32_t> cases[] = {
      {"0", 0},          {"+", 0},          {"-", 0},          {"9", 9},          {"-7a", -7},
      {"1234567", 1234567}, {"12345678", 12345678}, {"-87654321", -87654321}, {"123456789", 123456789},
      {"2147483647", 2147483647}, {"2147483648", INT32_MIN}, {"4294967297", 1}, {"00000000012", 12},
      {"1234567x89", 1234567}, {"99999999999", static_cast<int32_t>(99999999999ull & 0xFFFFFFFFull)},
      // Bytes just outside '0'-'9', and high bytes, stop the reading and
      // change nothing before them.
      {"7/5", 7}, {"12:3", 12}, {"-3\x01" "9", -3}, {"12\xB9" "3", 12}, {"45\xFF\xFF\xFF\xFF\xFF\xFF", 45},
      {"\x8A" "1", 0}, {"+1234567\xC0", 1234567},
  };
  for (const auto& [token, value] : cases) {
    SCOPED_TRACE(token);
    AiScriptsReset();
    ASSERT_TRUE(AiCompileText(std::string("SET_HUNT ") + token, 0));
    ASSERT_EQ(Script().count, 1);
    EXPECT_EQ(Record(0).args[0], value);
  }
}

TEST_F(AiScriptTest, LabelsResolveInEitherCaseAndForward) {
  ASSERT_TRUE(AiCompileText(":top\r\n"
                            "go LATER\r\n"
                            "SET_HUNT 1\r\n"
                            ":Later\r\n"
                            "SET_HUNT 2\r\n"
                            "GO_RANDOM top 0 2\r\n"
                            "Go :LATER\r\n",  // a leading colon is part of the name used
                            0) == false);
  ASSERT_EQ(Script().count, 4);
  EXPECT_EQ(Record(0).command, AICMD_GO);
  EXPECT_EQ(Record(0).args[0], 2);  // the record after the label line
  EXPECT_EQ(Record(3).command, AICMD_GO_RANDOM);
  EXPECT_EQ(Record(3).args[0], 0);
  EXPECT_EQ(Record(3).args[1], 0);
  EXPECT_EQ(Record(3).args[2], 2);
  ASSERT_EQ(AiCompileFaults().size(), 1u);
  EXPECT_EQ(AiCompileFaults()[0].line, 7);
}

// Only a-z change case: the characters just outside them, and bytes above
// 127, must match as they are, in names of any length.
TEST_F(AiScriptTest, LabelsMatchCaseOnlyInLetters) {
  const std::string name = "`az{@AZ[\xE1_long_label";
  for (const auto& [used, found] : {std::pair<std::string, bool>{"`AZ{@az[\xE1_LONG_LABEL", true},
                                    {"@AZ{@AZ[\xE1_LONG_LABEL", false},
                                    {"`AZ[@AZ[\xE1_LONG_LABEL", false},
                                    {"`AZ{@AZ[\xC1_LONG_LABEL", false}}) {
    SCOPED_TRACE(used);
    AiScriptsReset();
    EXPECT_EQ(AiCompileText("SET_HUNT 1\n:" + name + "\nGO " + used + "\n", 0), found);
    EXPECT_EQ(Script().count, found ? 2 : 1);
  }
}

TEST_F(AiScriptTest, FailingLinesEmitNothingAndAreReportedByNumber) {
  std::string text;
  for (int i = 0; i < 101; ++i) text += ":L" + std::to_string(i) + "\n";  // line 101 holds the 101st label
  text += "SET_UNIT_MAKE 5\r\n";          // 102: one number short
  text += "NOT_A_KEYWORD 1\r";            // 103
  text += "GO NOWHERE\r\n";               // 104: undefined label
  text += std::string(256, 'x') + "\n";   // 105: too long
  text += ";" + std::string(254, ' ') + "\n";  // 106: 255 characters fit
  text += "END\n";
  EXPECT_FALSE(AiCompileText(text, 1));
  ASSERT_EQ(Script(1).count, 1);
  EXPECT_EQ(Record(0, 1).command, AICMD_END);
  const std::vector<AiScriptFault>& faults = AiCompileFaults();
  ASSERT_EQ(faults.size(), 5u);
  const int lines[] = {101, 102, 103, 104, 105};
  for (int i = 0; i < 5; ++i) EXPECT_EQ(faults[i].line, lines[i]) << faults[i].reason;
  EXPECT_NE(faults[0].reason.find("labels"), std::string::npos);
  EXPECT_NE(faults[2].reason.find("NOT_A_KEYWORD"), std::string::npos);
}

// Lines end at CR, LF or CR LF alike: a lone LF loses no character.
TEST_F(AiScriptTest, EveryLineEndSplitsLines) {
  for (const char* end : {"\n", "\r", "\r\n", "\n\n", "\r\n\r\n"}) {
    SCOPED_TRACE(testing::PrintToString(std::string(end)));
    AiScriptsReset();
    const std::string text = std::string("SET_HUNT 4") + end + "SET_HUNT 5" + end + "END";
    ASSERT_TRUE(AiCompileText(text, 0));
    ASSERT_EQ(Script().count, 3);
    EXPECT_EQ(Record(0).args[0], 4);
    EXPECT_EQ(Record(1).args[0], 5);
  }
}

// Lines and tokens are found in blocks of the text: a line or token that
// straddles a block edge, a text that ends on one, and a NUL that ends what
// a line says (the rest of the line, up to its break, is never read) read as
// anywhere else.
TEST_F(AiScriptTest, LinesReadAlikeAtEveryOffset) {
  for (size_t lead = 0; lead <= 130; ++lead) {
    SCOPED_TRACE(lead);
    AiScriptsReset();
    std::string text = std::string(lead, ' ') + "SET_HUNT 123456\nADD_HUNT\t7,\t-8";
    text += '\0';
    text += " NOT_A_KEYWORD\r\nSET_HUNT 9";
    text += std::string(lead % 64, ',');
    ASSERT_TRUE(AiCompileText(text, 0)) << AiCompileFaults().at(0).reason;
    ASSERT_EQ(Script().count, 3);
    EXPECT_EQ(Record(0).args[0], 123456);
    EXPECT_EQ(Record(1).command, AiFindKeyword("ADD_HUNT"));
    EXPECT_EQ(Record(1).args[0], 7);
    EXPECT_EQ(Record(1).args[1], -8);
    EXPECT_EQ(Record(2).args[0], 9);
  }
}

// The second pass over the first pass's text reuses its reading; a second
// pass over a different text (here one blank line longer, which changes
// nothing) reads every line again. Both give the same records and faults.
TEST_F(AiScriptTest, TheSecondPassGivesTheSameWhetherItRereadsOrNot) {
  std::string manyLabels;
  for (int i = 0; i < 101; ++i) manyLabels += ":L" + std::to_string(i) + "\n";
  const std::string texts[] = {
      ":top\r\ngo LATER\r\nSET_HUNT 1\r\n:Later\r\nGO_RANDOM top 0 2\r\nGo :LATER\r\nEND\r\n",
      manyLabels + "GO L100\nGO L99\nSET_UNIT_MAKE 5\r\nNOPE 1\r" + std::string(256, 'x') + "\nEND\n",
      "SET_COUNTER_UNIT 1 2 3 4 5 6 7 8\r\nGO_IF_OVER_MY_UNIT x 3 10\r\n:x\r\nADD_UNIT_MAKE 5 -2 +40\r\n",
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(text.substr(0, 40));
    AiScriptsReset();
    const bool reused = AiCompileText(text, 0);
    const AiCompiledScript first = Script();
    const std::vector<AiScriptFault> firstFaults = AiCompileFaults();
    AiScriptsReset();
    const bool pass0 = AiCompilePass(text, 0);
    const bool pass1 = AiCompilePass(text + "\n", 1);
    EXPECT_EQ(reused, pass0 && pass1);
    ASSERT_EQ(Script().count, first.count);
    for (int i = 0; i < first.count; ++i)
      EXPECT_EQ(std::memcmp(&Record(i), &first.records[static_cast<size_t>(i)], sizeof(AiScriptRecord)), 0) << i;
    std::vector<AiScriptFault> faults = AiCompileFaults();  // the passes alone leave them unsorted
    std::sort(faults.begin(), faults.end(), [](const auto& a, const auto& b) { return a.line < b.line; });
    ASSERT_EQ(faults.size(), firstFaults.size());
    for (size_t i = 0; i < faults.size(); ++i) {
      EXPECT_EQ(faults[i].line, firstFaults[i].line);
      EXPECT_EQ(faults[i].reason, firstFaults[i].reason);
    }
  }
}

// Stored and zlib members alike: the member is read once into room kept
// from the last script, so a shorter script after a longer one must not see
// the longer one's lines past its end.
TEST_F(AiScriptTest, CompilesAnArchiveMemberAndReplacesTheOldScript) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder{dir.path()};
  const std::string a = "SET_HUNT 1\r\nEND\r\n";
  const std::string b = "SET_HUNT 2";
  const std::string faulty = "SET_HUNT 3\r\nNOPE\r\n\r\nSET_UNIT_MAKE 1\r\n";
  for (uint8_t method : {0, 2}) {
    SCOPED_TRACE(static_cast<int>(method));
    AiScriptsReset();
    const std::string archive = "S" + std::to_string(method) + ".QVC";
    for (const std::string* text : {&a, &b, &faulty})
      ASSERT_TRUE(ArchiveAddEntry(archive, "s", text->data(), static_cast<uint32_t>(text->size()), 8, method));
    ASSERT_TRUE(AiCompileScript(archive, 0, 3));
    EXPECT_EQ(Script(3).count, 2);
    ASSERT_TRUE(AiCompileScript(archive, 1, 3));
    ASSERT_EQ(Script(3).count, 1);
    EXPECT_EQ(Record(0, 3).args[0], 2);
    EXPECT_FALSE(AiCompileScript(archive, 2, 3));
    ASSERT_EQ(Script(3).count, 1);
    EXPECT_EQ(Record(0, 3).args[0], 3);
    ASSERT_EQ(AiCompileFaults().size(), 2u);
    EXPECT_EQ(AiCompileFaults()[0].line, 2);
    EXPECT_EQ(AiCompileFaults()[1].line, 4);
    EXPECT_FALSE(AiCompileScript(archive, 7, 3));
    EXPECT_EQ(Script(3).count, 0);
    ASSERT_EQ(AiCompileFaults().size(), 1u);
    EXPECT_EQ(AiCompileFaults()[0].line, 0);
  }
  EXPECT_FALSE(AiCompileScript("NONE.QVC", 0, 3));
}

}  // namespace
