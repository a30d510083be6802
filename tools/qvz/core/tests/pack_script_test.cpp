/*
 * Checks how a text pack list drives a PackDocument from opening to the packed archive. Tests
 * write a script into a temporary current folder, open it by its .qvl extension and run it, then
 * look at the rows, the failure list, the settings the script left and the files on disk. One
 * document lives for the whole test, so scripts run one after another also show what a fresh load
 * clears.
 */
#include "tools/qvz/core/pack_script.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/qvz/core/pack_document.h"
#include "tools/qvz/core/tests/qvz_test_support.h"

namespace {

using qvztest::HeaderOf;
using qvztest::SlotOf;

class PackScriptTest : public qvztest::QvzFolderTest {
 protected:
  // Loads `text` as list.qvl and runs it.
  void Run(const std::string& text) {
    Write("list.qvl", text);
    ASSERT_TRUE(doc.OpenByExtension("list.qvl"));
    doc.RunPackScript();
  }
  std::vector<std::string> RowTexts() const {
    std::vector<std::string> out;
    for (const FileRow& row : doc.Rows().rows()) out.push_back((row.isFile ? "F:" : "N:") + row.text);
    return out;
  }

  qvztest::RecordingUi ui;
  // Declared after ui because it is built from it: ui is then made first and destroyed last.
  PackDocument doc{ui};
};

struct MethodCase {
  const char* script;
  uint8_t method;
};

TEST_F(PackScriptTest, TheMethodHoldsForItsOwnLineOnly) {
  Write("a.bin", qvztest::TextBytes(500));
  // /qvc makes stored the default and /zip makes it zlib; a method option changes that only while
  // its own line runs. In the first case /dbc has a line to itself and has lapsed when /wrtnow
  // packs, so a.bin is stored; in the second they share a line, so DBC is used. The fifth shows
  // that /dbc beside a file name does not stay with that file.
  const MethodCase cases[] = {
      {"/qvc out.qvc\r\na.bin\r\n/dbc\r\n/wrtnow\r\n", ARCHIVE_STORED},
      {"/qvc out.qvc\r\na.bin\r\n/dbc /wrtnow\r\n", ARCHIVE_DBC},
      {"a.bin\r\n/qvc out.qvc /zipcomp /wrtnow\r\n", ARCHIVE_ZLIB},
      {"/zip out.qvc\r\na.bin\r\n/dbc\r\n/wrtnow\r\n", ARCHIVE_ZLIB},
      {"/qvc out.qvc\r\na.bin /dbc\r\n/wrtnow\r\n", ARCHIVE_STORED},
      {"/QVC out.qvc\r\na.bin\r\n/DBC /WrtNow\r\n", ARCHIVE_DBC},
  };
  for (const MethodCase& c : cases) {
    // Without this, a script that packed nothing would be judged by the previous case's archive.
    std::filesystem::remove(dir_ / "out.qvc");
    Run(c.script);
    const std::string archive = Read("out.qvc");
    ASSERT_EQ(HeaderOf(archive).usedCount, 1u) << c.script;
    EXPECT_EQ(SlotOf(archive, 0).method, c.method) << c.script;
    EXPECT_TRUE(doc.Failures().empty()) << c.script;
  }
}

struct LineCase {
  const char* line;
  std::vector<std::string> rows;
};

TEST_F(PackScriptTest, LinesBecomeRows) {
  // Runs of spaces, tabs and commas become one space. A semicolon opens a comment at the start of
  // a line or after a space, so "name;" keeps it, while /msg takes the rest of its line raw after
  // one separator: two spaces before the text leave one in the row.
  const LineCase cases[] = {
      {"two  pieces", {"F:two pieces"}},
      {"two,pieces", {"F:two pieces"}},
      {"two\tpieces, three", {"F:two pieces three"}},
      {"name;", {"F:name;"}},
      {"name ;comment here", {"F:name"}},
      {"; only a comment", {}},
      {"/msg  text", {"N: text"}},
      {"/MSG hello, world ; not a comment", {"N:hello, world ; not a comment"}},
      {"/noed 7", {}},
      {"/qvc out.qvc", {}},
      {"/noclose", {}},
      // Failing lines say so in a row.
      {"/bogus", {"N:; Script Error line - '/bogus'"}},
      {"file.bin /bogus", {"N:; Script Error line - 'file.bin /bogus'"}},
      {"/qvc", {"N:; Script Error line - '/qvc'"}},
      {"/zip ;comment", {"N:; Script Error line - '/zip ;comment'"}},
      {"/noed", {"N:; Script Error line - '/noed'"}},
      {"/noed many", {"N:; Script Error line - '/noed many'"}},
      {"/copyfile a", {"N:; Script Error line - '/copyfile a'"}},
      {"/msg", {"N:; Script Error line - '/msg'"}},
      {"/msg ", {"N:; Script Error line - '/msg '"}},
  };
  for (const LineCase& c : cases) {
    Run(std::string(c.line) + "\r\n");
    EXPECT_EQ(RowTexts(), c.rows) << c.line;
    // Failures are expected exactly when the first row is a script error; the empty() test comes
    // first so that rows[0] is not read from an empty list.
    EXPECT_EQ(doc.Failures().empty(), c.rows.empty() || c.rows[0].rfind("N:; Script Error", 0) != 0) << c.line;
  }
}

TEST_F(PackScriptTest, ReadsEveryKindOfLineEnd) {
  Run("a\nb\rc\r\nd\r\n\r\n\n\ne");
  EXPECT_EQ(RowTexts(), (std::vector<std::string>{"F:a", "F:b", "F:c", "F:d", "F:e"}));
  // The count takes in the five lines with text but not the blank ones between d and e, and e
  // needs no line end.
  EXPECT_EQ(doc.Script().LineNumber(), 5);
  const std::string longName(300, 'x');
  Run(longName + "\r\n");
  EXPECT_EQ(RowTexts(), std::vector<std::string>{"F:" + longName});
}

TEST_F(PackScriptTest, SettingsCarryFromLineToLineAndBecomeTheDocuments) {
  Run("/noed 9\r\n/qvz sprites.qvz\r\n/add\r\n/noclose\r\n");
  EXPECT_TRUE(doc.Script().StayOpen());
  EXPECT_EQ(doc.Script().Noed(), 9);
  EXPECT_EQ(doc.Script().OutputKind(), PackOutput::kSpriteBundle);
  EXPECT_TRUE(doc.AppendMode());
  EXPECT_EQ(doc.Path(), "sprites.qvz");
  // Loading the next script starts over.
  Run("a.bin\r\n");
  EXPECT_FALSE(doc.Script().StayOpen());
  EXPECT_FALSE(doc.AppendMode());
  EXPECT_EQ(doc.Path(), "list.qvl");
  EXPECT_EQ(doc.Script().Noed(), 4);
}

TEST_F(PackScriptTest, ASecondWriteNowPacksTheFileRowsAgain) {
  Write("a.bin", "aaaa");
  Write("b.bin", "bbbbbb");
  Run("/qvc o.qvc\r\na.bin\r\n/wrtnow\r\nb.bin\r\n/add /wrtnow\r\n");
  const std::string archive = Read("o.qvc");
  // a from the first run; a and b from the second. The dash and totals rows
  // of the first run are not taken for files.
  ASSERT_EQ(HeaderOf(archive).usedCount, 3u);
  EXPECT_EQ(HeaderOf(archive).capacity, 3u);
  EXPECT_EQ(ArchiveEntryNameOf(SlotOf(archive, 0)), "a.bin");
  EXPECT_EQ(ArchiveEntryNameOf(SlotOf(archive, 1)), "a.bin");
  EXPECT_EQ(ArchiveEntryNameOf(SlotOf(archive, 2)), "b.bin");
  EXPECT_TRUE(doc.Failures().empty());
  EXPECT_EQ(doc.Rows()[0].status, "Copy OK");
}

TEST_F(PackScriptTest, CopiesAndUpdatesFiles) {
  Write("src.txt", "new contents");
  Run("/copyfile src.txt copy.txt\r\n/copyfile nothere.txt x.txt\r\n/updatefile src.txt upd.txt\r\n"
      "/updatefile src.txt upd.txt\r\n/updatefile nothere.txt y.txt\r\n");
  ASSERT_EQ(doc.Rows().size(), 5u);
  const char* statuses[] = {"Copy OK", "Copy Error", "Update OK", "Same", "Update Error"};
  for (size_t i = 0; i < 5; ++i) {
    EXPECT_EQ(doc.Rows()[i].status, statuses[i]) << i;
    EXPECT_FALSE(doc.Rows()[i].isFile);
  }
  EXPECT_EQ(doc.Rows()[0].text, "/copyfile src.txt copy.txt");
  EXPECT_EQ(Read("copy.txt"), "new contents");
  EXPECT_EQ(Read("upd.txt"), "new contents");
  EXPECT_FALSE(Exists("x.txt"));
  EXPECT_EQ(doc.Failures().size(), 2u);

  // A newer source updates the target again; an older one leaves it.
  std::filesystem::last_write_time(dir_ / "upd.txt",
                                   std::filesystem::last_write_time(dir_ / "src.txt") - std::chrono::hours(1));
  Write("upd2.txt", "kept");
  // For the second line to answer Same, the copy the first line makes of upd.txt must not carry a
  // time later than that of upd2.txt, which was written before the run.
  Run("/updatefile src.txt upd.txt\r\n/updatefile upd.txt upd2.txt\r\n");
  EXPECT_EQ(doc.Rows()[0].status, "Update OK");
  EXPECT_EQ(doc.Rows()[1].status, "Same");
  EXPECT_EQ(Read("upd2.txt"), "kept");
}

TEST_F(PackScriptTest, EmptyAndMissingScripts) {
  Write("empty.qvl", "");
  EXPECT_TRUE(doc.OpenByExtension("empty.qvl"));
  EXPECT_TRUE(doc.Script().Ended());
  // An empty script opens well, yet running it returns false, as does one made of line ends alone.
  EXPECT_FALSE(doc.RunPackScript());
  Write("ends.qvl", "\r\n\r\n\n");
  EXPECT_TRUE(doc.OpenByExtension("ends.qvl"));
  EXPECT_FALSE(doc.RunPackScript());
  EXPECT_TRUE(doc.Rows().empty());
  EXPECT_FALSE(doc.OpenByExtension("missing.qvl"));
  EXPECT_TRUE(doc.Rows().empty());
  EXPECT_TRUE(ui.messages.empty());
}

}  // namespace
