/*
 * Checks how a sprite script is split into lines and how each line becomes a LineSettings. A
 * script is opened from the game folder, ReadLine parses one line at a time, and the results are
 * read through Line until the next line replaces them. Flags such as pause and no-close belong to
 * the script object and are asked for separately. The name helpers are tested last, without a
 * file.
 */
#include "tools/framewright/core/sprite_script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/temp_game_dir.h"
#include "w95_lib/services/game_folder.h"

namespace {

class SpriteScriptTest : public ::testing::Test {
 protected:
  // Opens a one-line script and parses its line.
  bool Parse(const std::string& line) {
    dir.Write("s.spt", line + "\r\n");
    // A failed open is recorded but does not stop the helper; the result returned is that of the
    // line alone.
    EXPECT_TRUE(script.Open("s.spt"));
    return script.ReadLine();
  }

  testsupport::TempGameDir dir;
  // Must stay below dir, whose path it takes when it is built.
  ScopedGameFolder folder{dir.path()};
  SpriteScript script;
};

TEST_F(SpriteScriptTest, NamesKindsAndExtensions) {
  struct Case {
    std::string line;
    int32_t kind;
    std::string read, write;
  };
  // Without a second name, the written name is the read name with its extension replaced by that
  // of the output kind, or just dropped when there is no kind. Commas and tabs separate words like
  // spaces, commands ignore case, a semicolon starts a comment, and a third name is ignored.
  const std::vector<Case> cases = {
      {"pic.pcx /spr", kOutputSpr, "pic.pcx", "pic.spr"},
      {"pic.pcx out.bin /spr", kOutputSpr, "pic.pcx", "out.bin"},
      {"pic.pcx /spr out.bin", kOutputSpr, "pic.pcx", "out.bin"},
      {"Dir.v2\\Pic /SPZ", kOutputSpz, "Dir.v2\\Pic", "Dir.v2\\Pic.spz"},
      {"Walk.FLC,/Trt\t/wb16", kOutputTrt, "Walk.FLC", "Walk.trt"},
      {"pic.pcx", kOutputNone, "pic.pcx", "pic"},
      {"; pic.pcx /spr", kOutputNone, "", ""},
      {"pic.pcx /fnt ;/spr", kOutputFnt, "pic.pcx", "pic.fnt"},
      {"a.tga b.x c.y /mcs", kOutputMcs, "a.tga", "b.x"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_TRUE(Parse(c.line));
    EXPECT_EQ(script.Line().outputKind, c.kind);
    EXPECT_EQ(script.Line().readName, c.read);
    EXPECT_EQ(script.Line().writeName, c.write);
    // The text is kept as it was written, with its comment and separators.
    EXPECT_EQ(script.LineText(), c.line);
  }
  EXPECT_TRUE(Parse("Walk.FLC /trt /WB16"));
  EXPECT_EQ(script.Line().outputDepth, 16);
}

TEST_F(SpriteScriptTest, AutomaticNameStrings) {
  struct Case {
    std::string line;
    std::vector<std::string> strings;  // format, order, start, end
  };
  // The digit after /af sets how many places the pattern has, and a trailing z makes the end
  // string run to z instead of 9. The stem comes from the written name if there is one, else from
  // the read name, and may be empty. A plain /af takes all four strings from the line.
  const std::vector<Case> cases = {
      {"walk.flc /spz /af2", {"walk??.spz", "walk21.spz", "walk00.spz", "walk99.spz"}},
      {"walk.flc run.spa /spa /af3z", {"run???.spa", "run321.spa", "run000.spa", "runzzz.spa"}},
      {"/spz /af2", {"??.spz", "21.spz", "00.spz", "99.spz"}},
      {"x.pcx /af F??.trt F21.trt F00.trt F99.trt /trt", {"F??.trt", "F21.trt", "F00.trt", "F99.trt"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_TRUE(Parse(c.line));
    const LineSettings& l = script.Line();
    EXPECT_EQ(l.af, 1);
    EXPECT_EQ((std::vector<std::string>{l.afFormat, l.afOrder, l.afStart, l.afEnd}), c.strings);
    // Only a name given on the line is kept as the written name; none is derived from the read
    // name when automatic names are on.
    EXPECT_EQ(l.writeName.empty(), c.line.find(" run.spa") == std::string::npos);
  }
}

TEST_F(SpriteScriptTest, CommandArguments) {
  EXPECT_TRUE(Parse("a.pcx /sprpos 1 -2 70000 4x /sprabs /go 3 7 /scrcxy 10 20 5 6 /bmppos 1 2 3 4 "
                    "/tilesize 16 8 /mcspos 5 6 7 8 /mcshot 3 4 /tileadd /unusefntrel /sprrvset 1 2 3 4"));
  const LineSettings& l = script.Line();
  // Box values are cut to 16 bits, so 70000 becomes 70000 - 65536 = 4464, and 4x counts as 4.
  EXPECT_EQ((std::vector<int>{l.spriteBox[0], l.spriteBox[1], l.spriteBox[2], l.spriteBox[3]}),
            (std::vector<int>{1, -2, 4464, 4}));
  EXPECT_EQ(l.sprAuto, 0);
  EXPECT_EQ(l.firstFrame, 3);
  EXPECT_EQ(l.lastFrame, 7);
  // The last two arguments of /scrcxy are a size added to the position: 10 + 5 = 15 and 20 + 6 =
  // 26.
  EXPECT_EQ((std::vector<int>{l.screenRect.flag, l.screenRect.x1, l.screenRect.y1, l.screenRect.x2, l.screenRect.y2}),
            (std::vector<int>{1, 10, 20, 15, 26}));
  EXPECT_EQ((std::vector<int>{l.bitmapRect.x1, l.bitmapRect.y2}), (std::vector<int>{1, 4}));
  EXPECT_EQ(l.cellWidth, 16);
  EXPECT_EQ(l.cellHeight, 8);
  EXPECT_EQ((std::vector<int>{l.cellRange[0], l.cellRange[3]}), (std::vector<int>{5, 8}));
  EXPECT_EQ(l.hotX, 3);
  EXPECT_EQ(l.append, 1);
  EXPECT_EQ(l.unuseFntRel, 1);
  EXPECT_EQ(l.sprRvSetMode.flag, 1);
  EXPECT_EQ(l.sprRvSetMode.values[3], 4);
  // Reads the leading number with its sign and ignores what follows; text without a leading digit
  // gives 0.
  EXPECT_EQ(ScriptNumber("12abc"), 12);
  EXPECT_EQ(ScriptNumber("abc"), 0);
  EXPECT_EQ(ScriptNumber("-5"), -5);
  EXPECT_EQ(ScriptNumber("+7"), 7);
  // The later of two commands wins.
  EXPECT_TRUE(Parse("a.pcx /spr /tilenew /mcsadd /spa"));
  EXPECT_EQ(script.Line().outputKind, kOutputSpa);
  EXPECT_EQ(script.Line().append, 1);
}

TEST_F(SpriteScriptTest, RefusedLines) {
  // One unknown command, one /af digit that is not accepted, and four argument lists that end too
  // early, such as /go with one of its two numbers.
  for (const std::string line : {"pic.pcx /spr /xyz", "pic.pcx /spr /go 1", "a.pcx /tilesize 32", "/af a b c",
                                  "x /af6", "x /sprpos 1 2 3"}) {
    SCOPED_TRACE(line);
    EXPECT_FALSE(Parse(line));
  }
}

TEST_F(SpriteScriptTest, LineEndsAndFlags) {
  // The separator is doubled after the second line and missing after the last, so blank lines must
  // be skipped and the end of the file must close a line.
  for (const std::string sep : {"\r\n", "\n", "\r", "\r\n\r\n\n"}) {
    SCOPED_TRACE(sep.size());
    dir.Write("s.spt", "one.pcx /spr" + sep + "two.pcx /pause /spz" + sep + sep + "three.pcx /noclose");
    ASSERT_TRUE(script.Open("s.spt"));
    std::vector<std::string> reads;
    while (script.Pending()) {
      EXPECT_TRUE(script.ReadLine());
      reads.push_back(script.Line().readName);
      if (reads.size() == 2) {
        EXPECT_TRUE(script.PauseRequested());
        script.ClearPause();
      }
    }
    EXPECT_EQ(reads, (std::vector<std::string>{"one.pcx", "two.pcx", "three.pcx"}));
    // Blank lines are not counted, whichever separator was used.
    EXPECT_EQ(script.LineNumber(), 3);
    EXPECT_TRUE(script.NoClose());
    EXPECT_TRUE(script.Ended());
  }
  // The script object still carries /noclose from the loop above, so this also shows that Open
  // resets it. Reading with nothing pending is not an error.
  for (const std::string empty : {"", "\r\n\r\n", "\n"}) {
    dir.Write("e.spt", empty);
    EXPECT_TRUE(script.Open("e.spt"));
    EXPECT_FALSE(script.Pending());
    EXPECT_FALSE(script.NoClose());
    EXPECT_TRUE(script.ReadLine());
  }
  EXPECT_FALSE(script.Open("missing.spt"));
}

// The extension is what follows the last dot of the last path component, returned with its dot and
// in lower case. Both slashes end a directory, so the dot in dir.v2 does not count.
TEST(NameParts, ExtensionOfTheLastComponent) {
  EXPECT_EQ(NameExtension("walk.spt.BMP"), ".bmp");
  EXPECT_EQ(NameExtension("dir.v2\\walk"), "");
  EXPECT_EQ(NameExtension("walk"), "");
  EXPECT_EQ(NameWithoutExtension("dir.v2/walk.flc"), "dir.v2/walk");
  EXPECT_EQ(NameWithoutExtension("dir.v2/walk"), "dir.v2/walk");
}

}  // namespace
