/*
 * Runs whole sprite scripts over two generated inputs, a five-frame animation and a sheet of six
 * cells, and compares the files written, the viewer lines, the boxes and the counters. SetUp
 * writes the inputs, Run stores a text as job.spt and hands it to RunSpriteScript, and the
 * recording ui collects what is shown. Files and recorded texts pile up within a test, so a test
 * with several runs clears or replaces them in between. The last test drives the document itself,
 * to look at the core after the batch.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/records/packed.h"
#include "testsupport/temp_game_dir.h"
#include "tools/framewright/core/cursor_file.h"
#include "tools/framewright/core/script_run.h"
#include "tools/framewright/core/tests/recording_ui.h"
#include "tools/framewright/readers/tests/picture_fixtures.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprite_format/sprite_rle.h"

namespace {

// Large enough for the figure in frame 4, which covers columns 17 to 22 and rows 12 to 15.
constexpr int32_t kFrameW = 40, kFrameH = 30;

// Frame k of the walk: a 6 x 4 figure of colours 1..24 standing at (5 + 3k, 4 + 2k).
std::vector<uint8_t> WalkFrame(int k) {
  // Everything outside the figure stays 0, which the sprite output trims away.
  std::vector<uint8_t> p(static_cast<size_t>(kFrameW * kFrameH), 0);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 6; ++x) p[static_cast<size_t>((4 + 2 * k + y) * kFrameW + 5 + 3 * k + x)] = static_cast<uint8_t>(1 + y * 6 + x);
  return p;
}

// A 96 x 64 sheet: each 32 x 32 cell filled with 1 + its column + 3 x its row.
std::vector<uint8_t> Sheet() {
  std::vector<uint8_t> p(96 * 64);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 96; ++x) p[static_cast<size_t>(y * 96 + x)] = static_cast<uint8_t>(1 + x / 32 + 3 * (y / 32));
  return p;
}

class SpriteBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::vector<std::vector<std::string>> frames;
    for (int k = 0; k < 5; ++k) {
      std::vector<std::string> chunks;
      if (k == 0) chunks.push_back(fwfix::FlicColourChunk(4, colours));
      chunks.push_back(fwfix::FlicByteRunChunk(kFrameW, kFrameH, WalkFrame(k)));
      frames.push_back(chunks);
    }
    dir.Write("walk.flc", fwfix::FlicFile(0xAF12, kFrameW, kFrameH, frames));
    // The scripts say "tiles.bmp", so each use also relies on names matching without regard to
    // case.
    dir.Write("Tiles.BMP", fwfix::BmpFile8(96, 64, Sheet(), colours));
  }

  ScriptRun Run(const std::string& text) {
    // Replaces the script of an earlier call; the other files of the folder stay.
    dir.Write("job.spt", text);
    return RunSpriteScript("job.spt", ui);
  }

  testsupport::TempGameDir dir;
  ScopedGameFolder folder{dir.path()};
  fwfix::Colours colours = fwfix::TestColours();
  RecordingUi ui;
};

// What a new user would try: an animation into sprites, a sheet into tiles and
// cursors, and the animation's palette.
TEST_F(SpriteBatchTest, ConvertsAnAnimationAndASheet) {
  // The position boxes are in pixels with both corners included: 0 0 63 31 touches the two left
  // cells of the top row, 0 32 95 32 all three of the bottom row. /go 0 0 limits the palette line
  // to one frame, and the leading comment line produces no output.
  const ScriptRun run = Run(
      "; the walk into sprites, the sheet into tiles and cursors\r\n"
      "walk.flc /spz /af1\r\n"
      "tiles.bmp /trt /tilesize 32 32 /tilepos 0 0 63 31\r\n"
      "tiles.bmp cursor.mcs /mcs /mcssize 32 32 /mcspos 0 32 95 32 /mcshot 3 4\r\n"
      "walk.flc /pnt /go 0 0\r\n");
  ASSERT_TRUE(run.opened);
  EXPECT_TRUE(run.Succeeded());
  EXPECT_FALSE(run.noClose);
  EXPECT_EQ(ui.viewerOpens, 1);
  // A title, one summary per converting line and the total. The summary of a numbered series shows
  // its last name, here walk4.
  EXPECT_EQ(ui.lines, (std::vector<std::string>{
                          "----------------------- job.spt ---------------------",
                          "'walk.flc' -> 'walk4.spz'  Spz 5 Files.",
                          "'tiles.bmp' -> 'tiles.trt'  Trt 1 Files.",
                          "'tiles.bmp' -> 'cursor.mcs'  Mcs 1 Files.",
                          "'walk.flc' -> 'walk.pnt'  Pnt 1 Files.",
                          "Total 8 Files.",
                      }));
  EXPECT_TRUE(ui.boxes.empty());
  // Five sprites plus one file each for tiles, cursors and palette; the cells inside a sheet file
  // are not counted.
  EXPECT_EQ(run.batch.total, 8);

  // Each sprite is the figure, trimmed, in the engine's run-length layout.
  for (int k = 0; k < 5; ++k) {
    const std::string f = dir.Read("walk" + std::to_string(k) + ".spz");
    ASSERT_GE(f.size(), 32u);
    const SpriteHeader h = plat::LoadRecordAt<SpriteHeader>(f.data());
    EXPECT_EQ(h.width, 6);
    EXPECT_EQ(h.height, 4);
    EXPECT_EQ(h.dataSize, static_cast<int32_t>(f.size() - 32));
    // Four rows, each with two bytes ahead of its six pixels, make 32 bytes.
    EXPECT_EQ(h.dataSize, 4 * (2 + 6));
    std::vector<uint8_t> pixels(24);
    // Decoding into exactly 6 x 4 pixels must give the figure back from its first colour, 1, to
    // its last, 24.
    ASSERT_TRUE(SpriteRleDecode(h, std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(f.data()) + 32, f.size() - 32), pixels));
    EXPECT_EQ(pixels[0], 1);
    EXPECT_EQ(pixels[23], 24);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "walk5.spz"));
  // Two 32 x 32 tiles of the top row.
  const std::string trt = dir.Read("tiles.trt");
  ASSERT_EQ(trt.size(), 2u * 1024u);
  EXPECT_EQ(trt[0], 1);
  EXPECT_EQ(trt[1024], 2);
  // Three cursors of the bottom row with their hot spots.
  const std::string mcs = dir.Read("cursor.mcs");
  ASSERT_EQ(mcs.size(), 16u + 3u * (16u + 1024u));
  const McsFileHeader mh = plat::LoadRecordAt<McsFileHeader>(mcs.data());
  EXPECT_EQ((std::vector<uint32_t>{mh.bits, mh.count, mh.cellWidth, mh.cellHeight}),
            (std::vector<uint32_t>{8, 3, 32, 32}));
  // A cursor takes 16 + 1024 = 1040 bytes, so the third record starts at 16 + 2080. Its first
  // pixel comes from column 2, row 1 of the sheet and is therefore 6.
  const McsCellHeader ch = plat::LoadRecordAt<McsCellHeader>(mcs.data() + 16 + 2 * 1040);
  EXPECT_EQ(ch.hotX, 3);
  EXPECT_EQ(ch.hotY, 4);
  EXPECT_EQ(mcs[16 + 2 * 1040 + 16], 6);
  // The palette.
  const std::string pnt = dir.Read("walk.pnt");
  ASSERT_EQ(pnt.size(), 1024u);
  // Second byte of entry 100, the green at 100 x 3 + 1.
  EXPECT_EQ(static_cast<uint8_t>(pnt[4 * 100 + 1]), colours[301]);
}

TEST_F(SpriteBatchTest, FrameRanges) {
  struct Case {
    const char* line;
    std::vector<std::string> files;
    const char* summary;
  };
  // Ranges are cut to frames 0 to 4: 0 9 gives five files, -3 0 just frame 0. A range that is
  // empty after that, such as 5 2, writes nothing yet is no error. Numbering starts at 0 even when
  // the first frame is 1.
  const std::vector<Case> cases = {
      {"walk.flc /spr /af1 /go 0 9", {"walk0.spr", "walk1.spr", "walk2.spr", "walk3.spr", "walk4.spr"},
       "'walk.flc' -> 'walk4.spr'  Spr 5 Files."},
      {"walk.flc /spr /af1 /go 1 2", {"walk0.spr", "walk1.spr"}, "'walk.flc' -> 'walk1.spr'  Spr 2 Files."},
      {"walk.flc one.spr /spr /go 5 2", {}, "'walk.flc' -> 'one.spr'  Spr 0 Files."},
      {"walk.flc one.spr /spr /go -3 0", {"one.spr"}, "'walk.flc' -> 'one.spr'  Spr 1 Files."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    // The folder is shared by all cases, and sprites left from the one before would spoil the
    // count and the existence checks.
    for (int k = 0; k < 6; ++k) std::filesystem::remove(dir / ("walk" + std::to_string(k) + ".spr"));
    std::filesystem::remove(dir / "one.spr");
    ui.lines.clear();
    const ScriptRun run = Run(std::string(c.line) + "\r\n");
    EXPECT_TRUE(run.Succeeded());
    ASSERT_EQ(ui.lines.size(), 3u);
    EXPECT_EQ(ui.lines[1], c.summary);
    int files = 0;
    // Counts every .spr in the folder, so a surplus file under an unexpected name is noticed too.
    for (const auto& e : std::filesystem::directory_iterator(dir.path())) files += e.path().extension() == ".spr";
    EXPECT_EQ(files, static_cast<int>(c.files.size()));
    for (const std::string& f : c.files) EXPECT_TRUE(std::filesystem::exists(dir / f)) << f;
  }
  // Frame 1 written as a raw sprite: the figure moved by (3, 2).
  Run("walk.flc moved.spr /spr /go 1 1\r\n");
  // Width 6 and height 4 as 16-bit words, low byte first. The length is passed because the text
  // contains NUL bytes.
  EXPECT_EQ(dir.Read("moved.spr").substr(0, 4), std::string("\x06\x00\x04\x00", 4));
}

TEST_F(SpriteBatchTest, RefusedLinesAndFailedSaves) {
  // The first six lines are refused: an unknown command, a missing picture, a script as input,
  // tiles without a size, a cell size unfit for diamonds and a name format without "?". The next
  // two fail while saving: a folder that does not exist and a box whose column 96 is one past the
  // last.
  const ScriptRun run = Run(
      "tiles.bmp /spr /xyz\r\n"
      "missing.pcx /spr\r\n"
      "job.spt /spr\r\n"
      "tiles.bmp /trt\r\n"
      "tiles.bmp /trq /tilesize 16 32\r\n"
      "tiles.bmp /spz /af Bad.spz x y z\r\n"
      "tiles.bmp nofolder\\t.spz /spz\r\n"
      "tiles.bmp /scr /scrpos 0 0 96 10\r\n"
      "tiles.bmp\r\n"
      "; a comment\r\n"
      "tiles.bmp ok.spz /spz\r\n");
  ASSERT_TRUE(run.opened);
  EXPECT_FALSE(run.Succeeded());
  EXPECT_EQ(run.batch.errorLines, 6);
  EXPECT_EQ(run.batch.failedSaves, 2);
  EXPECT_EQ(run.batch.total, 1);
  // Comments and lines without an output count as lines, though neither shows anything in the
  // viewer.
  EXPECT_EQ(run.batch.lines, 11);
  // A refused line shows one text; a failed save shows two, the write error and a summary with 0
  // files. After either the batch goes on with the next line.
  EXPECT_EQ(ui.lines, (std::vector<std::string>{
                          "----------------------- job.spt ---------------------",
                          "Error line -> 'tiles.bmp /spr /xyz'",
                          "Error line -> 'missing.pcx /spr'",
                          "Error line -> 'job.spt /spr'",
                          "Error line -> 'tiles.bmp /trt'",
                          "Error line -> 'tiles.bmp /trq /tilesize 16 32'",
                          "Error line -> 'tiles.bmp /spz /af Bad.spz x y z'",
                          "Write 'nofolder\\t.spz' error or unsupported works !",
                          "'tiles.bmp' -> 'nofolder\\t.spz'  Spz 0 Files.",
                          "Write 'tiles.scr' error or unsupported works !",
                          "'tiles.bmp' -> 'tiles.scr'  Scr 0 Files.",
                          "'tiles.bmp' -> 'ok.spz'  Spz 1 Files.",
                          "Total 1 Files.",
                      }));
  EXPECT_TRUE(ui.boxes.empty());
  // The first line did ask for a sprite, but its unknown command stops it before anything is
  // written.
  EXPECT_FALSE(std::filesystem::exists(dir / "tiles.spr"));
  EXPECT_FALSE(std::filesystem::exists(dir / "tiles.trt"));
}

// Each refused line says why: a NUL byte in the line, a sprite box that takes
// nothing of the picture; an absolute output name is a name, not a command.
TEST_F(SpriteBatchTest, RefusedLinesSayWhyAndAbsoluteNamesAreNames) {
  using namespace std::string_literals;
  const std::string absolute = (dir.path() / "abs.spz").string();
  // The s suffix is needed: as a plain literal the text would end at the NUL byte and the rest of
  // the line would be lost.
  const ScriptRun run = Run("tiles.bmp /spz x\0y\r\n"s +
                            "tiles.bmp /spz /sprpos 5000 5000 6000 6000\r\n"
                            "tiles.bmp /spz /sprpos -50 -50 -1 10\r\n"
                            "tiles.bmp " + absolute + " /spz /sprpos 200 200 90 60\r\n");
  ASSERT_TRUE(run.opened);
  EXPECT_EQ(run.batch.errorLines, 3);
  EXPECT_EQ(ui.problems, (std::vector<std::string>{
                             "1: Error line -> 'tiles.bmp /spz x\\0y' (the line holds a NUL byte)",
                             "2: Error line -> 'tiles.bmp /spz /sprpos 5000 5000 6000 6000' (the /sprpos box 5000,5000 - "
                             "6000,6000 lies outside the 96 x 64 picture)",
                             "3: Error line -> 'tiles.bmp /spz /sprpos -50 -50 -1 10' (the /sprpos box -50,-50 - -1,10 "
                             "lies outside the 96 x 64 picture)",
                         }));
  // A box over the picture's corner, its corners in either order, is cut to it.
  EXPECT_TRUE(std::filesystem::exists(absolute));
  EXPECT_EQ(ui.lines.back(), "Total 1 Files.");
  EXPECT_FALSE(std::filesystem::exists(dir / "tiles.spz"));
}

TEST_F(SpriteBatchTest, PauseNoCloseAndEmptyScripts) {
  ScriptRun run = Run("tiles.bmp a.pal /pal /pause\r\ntiles.bmp b.pal /pal /noclose\r\n");
  EXPECT_TRUE(run.Succeeded());
  EXPECT_TRUE(run.noClose);
  EXPECT_EQ(ui.pauses, std::vector<std::string>{"Pause - Close this window for continue"});
  // The pause comes after the summary of its own line, between the two conversions; title and
  // total make five texts.
  EXPECT_EQ(ui.lines[2], "Pause...");
  EXPECT_EQ(ui.lines.size(), 5u);
  // Starts with empty lists, so the checks below see the next run alone.
  ui = RecordingUi{};
  run = Run("");
  EXPECT_TRUE(run.opened);
  EXPECT_TRUE(run.Succeeded());
  // An empty script counts as opened and successful, but not even the title appears.
  EXPECT_TRUE(ui.lines.empty());
  EXPECT_EQ(ui.viewerOpens, 0);
  ui = RecordingUi{};
  run = RunSpriteScript("none.spt", ui);
  EXPECT_FALSE(run.opened);
  EXPECT_EQ(ui.boxes, std::vector<std::string>{"Not Support file !"});
  // This file exists and is a readable picture, but it is not a script.
  run = RunSpriteScript("tiles.bmp", ui);
  EXPECT_FALSE(run.opened);
}

// What a script line sets stays for the interactive commands afterwards.
TEST_F(SpriteBatchTest, LineSettingsStayInTheCore) {
  RecordingUi recorder;
  // RunSpriteScript returns just a result, so the test builds its own core to examine what the
  // batch leaves behind.
  FramewrightCore core(recorder);
  FramewrightDocument document(core);
  dir.Write("s.spt", "tiles.bmp /spz /sprabs /sprpos 40 40 10 10 /sprrvset 1 2 3 4 /wb8\r\n"
                     "tiles.bmp f.fnt /fnt /tilesize 32 16 /tilepos 0 0 40 0 /unusefntrel /tileadd\r\n");
  ASSERT_TRUE(document.OnOpenDocument("s.spt"));
  const BatchResult result = document.SpriteBatchRun();
  EXPECT_TRUE(result.Succeeded());
  EXPECT_EQ(core.outputKind, kOutputFnt);
  // The second line gives no output depth, and the /wb8 of the first does not carry over to it.
  // The sprite settings checked next do remain from the first line.
  EXPECT_EQ(core.outputBits, 0);
  EXPECT_EQ(core.frame.sprite.sprAuto, 0);
  EXPECT_EQ(core.frame.sprite.rvSetMode.ver, 1);
  EXPECT_EQ(core.frame.cellWidth, 32);
  EXPECT_EQ(core.frame.cellHeight, 16);
  EXPECT_EQ(core.fontGrid.noWidth, 1);
  EXPECT_EQ(core.fontGrid.append, 1);
  // The corners were given as 40 40 10 10 and come out sorted.
  EXPECT_EQ(core.sprite.Left(), 10);
  EXPECT_EQ(core.sprite.Right(), 40);
  EXPECT_EQ(core.sprite.Header().rx, 1);
  // Columns and rows 10 to 40 are 31 each, both ends included; every row has two bytes ahead of
  // its pixels, after a 32-byte header.
  EXPECT_EQ(dir.Read("tiles.spz").size(), 32u + 31u * (2u + 31u));
  // Pixel 40 falls in the second 32-pixel column, which makes two glyphs. /unusefntrel leaves out
  // the width bytes that would otherwise come first.
  EXPECT_EQ(dir.Read("f.fnt").size(), 2u * 32u * 16u);
  EXPECT_FALSE(core.batchRunning);
}

}  // namespace
