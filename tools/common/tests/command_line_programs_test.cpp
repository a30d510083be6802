// Every program's command line as a user meets it: the tools' command-line
// forms run without a display (no QT_QPA_PLATFORM, no X11 or Wayland
// display), exit 0 on success and 1 on failure with messages that name the
// file, the line and the reason; --help exits 0 everywhere.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/cp949/cp949.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/run_program.h"
#include "testsupport/temp_game_dir.h"
#include "tools/framewright/readers/tests/picture_fixtures.h"

namespace {

using testsupport::ProgramRun;
using testsupport::TempGameDir;

using testsupport::kNoDisplay;

ProgramRun RunWithoutDisplay(const char* program, std::vector<std::string> arguments, const std::filesystem::path& folder) {
  return testsupport::RunProgram(testsupport::BuildPath(program), arguments, folder, kNoDisplay);
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// A slot's name in an archive as written: 12 bytes at 32 + slot x 32.
std::string MemberName(const std::string& archive, size_t slot) {
  std::string name = archive.substr(32 + slot * 32, 12);
  return name.substr(0, name.find('\0'));
}

TEST(ProgramCommandLines, HelpExitsZeroAndAWrongCommandLineTwoWithTheUsage) {
  TempGameDir dir;
  struct Case {
    const char* program;
    std::vector<std::vector<std::string>> wrong;  // the wrong command lines tried
  };
  const Case cases[] = {
      {FEN_QVZ, {{"a.qvl", "b.qvl"}}},
      {FEN_FRAMEWRIGHT, {{}, {"--bogus"}, {"--bogus", "a.spt"}}},
      {FEN_CONTENT, {{"--out"}}},
      {FEN_FENHOLD, {}},  // any other line starts the game's menus
      {FEN_AI_COUNTER_TABLE, {{}, {"table.txt"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.program);
    const ProgramRun help = RunWithoutDisplay(c.program, {"--help"}, dir.path());
    EXPECT_EQ(help.status, 0) << help.err;
    EXPECT_TRUE(help.out.starts_with("usage: ")) << help.out;
    for (const std::vector<std::string>& line : c.wrong) {
      SCOPED_TRACE(line.empty() ? std::string("(nothing)") : line[0]);
      const ProgramRun wrong = RunWithoutDisplay(c.program, line, dir.path());
      EXPECT_EQ(wrong.status, 2);
      EXPECT_TRUE(Has(wrong.err, "usage: ")) << wrong.err;
    }
  }
}

// The game needs a display: without one it says so and fails, rather than
// aborting with the window toolkit's advice to reinstall; words that are not
// a launch line are named before that (with a display, the menus start).
TEST(ProgramCommandLines, TheGameWithoutADisplaySaysSoAndFails) {
  TempGameDir dir;
  struct Case {
    std::vector<std::string> line;
    testsupport::ProgramEnvironment environment;
    std::string said;
  };
  const Case cases[] = {
      {{}, kNoDisplay, "fenhold: no display is available (DISPLAY is not set)"},
      {{"--bogus"}, kNoDisplay, "fenhold: \"--bogus\" is not a launch line"},
      {{}, {{"QT_QPA_PLATFORM", "xcb"}, {"DISPLAY", ":7391"}, {"WAYLAND_DISPLAY", std::nullopt}},
       "fenhold: no display is available (QT_QPA_PLATFORM is \"xcb\")"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.said);
    const ProgramRun run = testsupport::RunProgram(testsupport::BuildPath(FEN_FENHOLD), c.line, dir.path(), c.environment);
    EXPECT_EQ(run.status, 1) << run.err;
    EXPECT_TRUE(Has(run.err, c.said)) << run.err;
    EXPECT_TRUE(Has(run.err, "no display is available")) << run.err;
    EXPECT_FALSE(Has(run.err, "Reinstall")) << run.err;
  }
}

TEST(ProgramCommandLines, APackListRunsWithoutADisplayFromAnyFolderAndSaysWhatItDid) {
  TempGameDir dir;
  dir.Write("lists/a.bin", "aaaa");
  dir.Write("lists/b.bin", "bb");
  dir.Write("lists/good.qvl", "; two files\r\n/new /zip out.qvc\r\na.bin\r\n\r\nb.bin\r\n/wrtnow\r\n");
  // Run from the folder above: the list's names are found beside it.
  const ProgramRun good = RunWithoutDisplay(FEN_QVZ, {"lists/good.qvl"}, dir.path());
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(good.err, "");
  EXPECT_TRUE(Has(good.out, "qvz: lists/good.qvl: 5 lines, 2 files packed, 0 errors, 0 notes\n")) << good.out;
  const std::string archive = dir.Read("lists/out.qvc");
  EXPECT_EQ(MemberName(archive, 0), "a.bin");
  EXPECT_EQ(MemberName(archive, 1), "b.bin");

  dir.Write("lists/bad.qvl", "/new /qvc bad.qvc\r\nmissing.bin\r\n\r\n/bogus\r\na.bin\r\n/wrtnow\r\n");
  const ProgramRun bad = RunWithoutDisplay(FEN_QVZ, {"lists/bad.qvl"}, dir.path());
  EXPECT_EQ(bad.status, 1);
  EXPECT_TRUE(Has(bad.err, "qvz: bad.qvl:4: Script Error line - '/bogus' (unknown command '/bogus')\n")) << bad.err;
  EXPECT_TRUE(Has(bad.err, "qvz: bad.qvl:2: missing.bin: Open Error ! (No such file or directory)\n")) << bad.err;
  // A failed row leaves no archive behind: the run says so and counts it.
  EXPECT_TRUE(Has(bad.err, "qvz: bad.qvl:6: bad.qvc: not written, 1 of the rows failed\n")) << bad.err;
  EXPECT_TRUE(Has(bad.out, "1 files packed, 3 errors")) << bad.out;
  EXPECT_FALSE(std::filesystem::exists(dir / "lists" / "bad.qvc"));

  // A list that writes nothing reports that as a failure, not as a clean run.
  for (const char* idle : {"", "; only a comment\r\n", "a.bin\r\nb.bin\r\n", "/qvc never.qvc\r\na.bin\r\n",
                           "a.bin\r\n/wrtnow\r\n"}) {
    dir.Write("lists/idle.qvl", idle);
    const ProgramRun run = RunWithoutDisplay(FEN_QVZ, {"lists/idle.qvl"}, dir.path());
    EXPECT_EQ(run.status, 1) << idle;
    EXPECT_TRUE(Has(run.err, "qvz: lists/idle.qvl: nothing written: ")) << idle << run.err;
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "lists" / "never.qvc"));
  dir.Write("lists/copy.qvl", "/copyfile a.bin c.bin\r\n");
  EXPECT_EQ(RunWithoutDisplay(FEN_QVZ, {"lists/copy.qvl"}, dir.path()).status, 0);

  const ProgramRun none = RunWithoutDisplay(FEN_QVZ, {"lists/none.qvl"}, dir.path());
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "qvz: lists/none.qvl: Open Error ! (No such file or directory)\n");

  // An archive named on the command line is listed on standard output.
  const ProgramRun listing = RunWithoutDisplay(FEN_QVZ, {"lists/out.qvc"}, dir.path());
  EXPECT_EQ(listing.status, 0) << listing.err;
  EXPECT_TRUE(Has(listing.out, "       2 file(s)")) << listing.out;
}

TEST(ProgramCommandLines, AUtf8ListNamingAHangulFilePacksItUnderItsCp949NameCutTo11BytesAndNotesIt) {
  TempGameDir dir;
  // Five Hangul syllables and ".txt": 14 bytes in CP949, cut after the dot.
  dir.Write("가나다라마.txt", "hangul");
  dir.Write("list.qvl", "/new /qvc out.qvc\n가나다라마.txt\n/wrtnow\n");
  const ProgramRun run = RunWithoutDisplay(FEN_QVZ, {"list.qvl"}, dir.path());
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(MemberName(dir.Read("out.qvc"), 0), plat::cp949::FromUtf8("가나다라마."));
  EXPECT_TRUE(Has(run.out, "qvz: note: list.qvl:2: 가나다라마.txt: member name cut to 11 bytes: '가나다라마.'\n"))
      << run.out;
  // The same list written in CP949 packs the same.
  dir.Write("list949.qvl", plat::cp949::FromUtf8("/new /qvc out949.qvc\r\n가나다라마.txt\r\n/wrtnow\r\n"));
  EXPECT_EQ(RunWithoutDisplay(FEN_QVZ, {"list949.qvl"}, dir.path()).status, 0);
  EXPECT_EQ(MemberName(dir.Read("out949.qvc"), 0), plat::cp949::FromUtf8("가나다라마."));
}

TEST(ProgramCommandLines, ASpriteScriptRunsWithoutADisplayAndNamesTheLineAndTheReasonOfAFailure) {
  TempGameDir dir;
  const std::vector<uint8_t> pixels(16 * 16, 3);
  dir.Write("art/pic.bmp", fwfix::BmpFile8(16, 16, pixels, fwfix::TestColours()));
  const std::vector<uint8_t> rgb(16 * 16 * 3, 200);
  dir.Write("art/deep.bmp", fwfix::BmpFileDirect(16, 16, 24, rgb));
  dir.Write("art/good.spt", "pic.bmp /pal\r\n");
  dir.Write("art/bad.spt", "pic.bmp /pal\r\n\r\npic.bmp /bogus /spr\r\ndeep.bmp /spz\r\n");

  const ProgramRun good = RunWithoutDisplay(FEN_FRAMEWRIGHT, {"art/good.spt"}, dir.path());
  EXPECT_EQ(good.status, 0) << good.err;
  EXPECT_EQ(dir.Read("art/pic.pal").size(), 768u);
  EXPECT_TRUE(Has(good.out, "framewright: art/good.spt: 1 lines, 1 files written, 0 line errors, 0 failed saves\n"))
      << good.out;

  const ProgramRun bad = RunWithoutDisplay(FEN_FRAMEWRIGHT, {"art/bad.spt"}, dir.path());
  EXPECT_EQ(bad.status, 1);
  EXPECT_TRUE(Has(bad.err, "framewright: art/bad.spt:3: Error line -> 'pic.bmp /bogus /spr' (unknown command "
                           "'/bogus')\n"))
      << bad.err;
  EXPECT_TRUE(Has(bad.err, "framewright: art/bad.spt:4: Write 'deep.spz' error or unsupported works ! (needs an "
                           "8-bit palette picture)\n"))
      << bad.err;
}

// A script none of whose lines names an output kind (bytes that are no
// script at all among them) converted nothing: the command line says so and
// fails. A missing script is named once, with its reason.
TEST(ProgramCommandLines, ASpriteScriptThatConvertsNothingOrIsMissingFails) {
  TempGameDir dir;
  dir.Write("garbage.spt", std::string("\x89\x01\xfe\x00zz\r\n\x7f\x80 \x03\r\n", 14));
  dir.Write("names.spt", "pic.bmp\r\n; only a comment\r\n");
  const struct {
    const char* script;
    const char* said;
  } cases[] = {
      {"garbage.spt", "framewright: garbage.spt: no line names an output kind"},
      {"names.spt", "framewright: names.spt: no line names an output kind"},
      {"missing.spt", "framewright: missing.spt: No such file or directory\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = RunWithoutDisplay(FEN_FRAMEWRIGHT, {c.script}, dir.path());
    EXPECT_EQ(run.status, 1) << c.script;
    EXPECT_TRUE(Has(run.err, c.said)) << run.err;
    EXPECT_FALSE(Has(run.err, "Not Support file")) << run.err;
  }
  const ProgramRun empty = RunWithoutDisplay(FEN_FRAMEWRIGHT, {"names.spt"}, dir.path());
  EXPECT_TRUE(Has(empty.out, "names.spt: 2 lines, 0 files written, 0 line errors")) << empty.out;
}

TEST(ProgramCommandLines, TheContentBuilderSaysThatItsSourceFolderIsMissingAndLeavesNoOutputFolder) {
  TempGameDir dir;
  const ProgramRun run = RunWithoutDisplay(FEN_CONTENT, {"--out", "set", "--source", "nowhere"}, dir.path());
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "fen_content: nowhere: the content source folder does not exist\n");
  EXPECT_FALSE(std::filesystem::exists(dir / "set"));
  // A wrong option is named as one, also when a value follows it.
  const struct {
    std::vector<std::string> line;
    const char* said;
  } wrong[] = {{{"--bogus"}, "fen_content: unknown option --bogus\n"},
               {{"--bogus", "x", "--out", "set"}, "fen_content: unknown option --bogus\n"},
               {{"--out", "set", "--source"}, "fen_content: --source needs a folder\n"}};
  for (const auto& w : wrong) {
    const ProgramRun r = RunWithoutDisplay(FEN_CONTENT, w.line, dir.path());
    EXPECT_EQ(r.status, 2) << w.said;
    EXPECT_EQ(r.err.substr(0, r.err.find('\n') + 1), w.said);
  }
}

}  // namespace
