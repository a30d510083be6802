/*
 * Opens generated pictures, animations and a script through FramewrightDocument and inspects the
 * loaded state and the files saved from it. Opening fills core.picture, SelectKind picks the
 * output, and SpriteKindSave, CommandSave or SaveAll writes it into a temporary game folder.
 * Picture, frame range, rectangles, grids and save counters live on in the core and the document
 * between the steps of a test, so later expectations build on earlier ones.
 */
#include "tools/framewright/core/framewright_document.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "testsupport/temp_game_dir.h"
#include "tools/framewright/core/tests/recording_ui.h"
#include "tools/framewright/readers/tests/picture_fixtures.h"
#include "w95_lib/services/game_folder.h"

namespace {

// Values rise from base and start over every 200 pixels, so neighbouring pixels differ and a
// shifted row or column shows.
std::vector<uint8_t> Gradient(int32_t w, int32_t h, uint8_t base) {
  std::vector<uint8_t> p(static_cast<size_t>(w * h));
  for (size_t i = 0; i < p.size(); ++i) p[i] = static_cast<uint8_t>(base + i % 200);
  return p;
}

class DocumentTest : public ::testing::Test {
 protected:
  void WriteAnimation(const std::string& name, int frames) {
    std::vector<std::vector<std::string>> chunks;
    for (int k = 0; k < frames; ++k) {
      std::vector<std::string> frame;
      if (k == 0) frame.push_back(fwfix::FlicColourChunk(4, colours));
      // Frame k starts at 10 x (k + 1), which identifies a frame by its first pixel: 10 for frame
      // 0, 40 for frame 3. The first frame alone carries the colours.
      frame.push_back(fwfix::FlicByteRunChunk(8, 6, Gradient(8, 6, static_cast<uint8_t>(10 * (k + 1)))));
      chunks.push_back(frame);
    }
    dir.Write(name, fwfix::FlicFile(0xAF12, 8, 6, chunks));
  }

  testsupport::TempGameDir dir;
  ScopedGameFolder folder{dir.path()};
  fwfix::Colours colours = fwfix::TestColours();
  RecordingUi ui;
  // The core is built on ui and the document on core, so these three members must keep this order.
  FramewrightCore core{ui};
  FramewrightDocument doc{core};
};

TEST_F(DocumentTest, OpensByTheRealExtension) {
  const std::vector<uint8_t> p = Gradient(4, 3, 1);
  // The inner ".spt" must not turn this into a script; the last extension decides.
  dir.Write("walk.spt.bmp", fwfix::BmpFile8(4, 3, p, colours));
  dir.Write("pic.PCX", fwfix::PcxFile(4, 3, p, colours));
  dir.Write("pic.tga", fwfix::TgaFile(4, 3, p, colours));
  dir.Write("run.spt", "x.pcx /spr\r\n");
  WriteAnimation("walk.fli", 2);
  struct Case {
    const char* name;
    bool ok;
    // The two failing rows follow the script row and expect kScript as well.
    InputKind kind;
  };
  const std::vector<Case> cases = {
      {"walk.spt.bmp", true, InputKind::kBmp}, {"PIC.pcx", true, InputKind::kPcx},
      {"Pic.TGA", true, InputKind::kTga},      {"walk.fli", true, InputKind::kFli},
      {"run.spt", true, InputKind::kScript},   {"pic.gif", false, InputKind::kScript},
      {"missing.bmp", false, InputKind::kScript},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(doc.OnOpenDocument(c.name), c.ok);
    EXPECT_EQ(doc.Loaded(), c.ok);
    EXPECT_EQ(core.inputKind, c.kind);
    if (c.ok && c.kind != InputKind::kScript) {
      EXPECT_EQ(core.picture.width, c.kind == InputKind::kFli ? 8 : 4);
      EXPECT_EQ(core.picture.depth, 8);
      ASSERT_NE(core.picture.palette, nullptr);
      // The colour table holds three bytes per entry, so the blue of entry 9 is at 9 x 3 + 2 = 29.
      EXPECT_EQ(core.picture.palette->entries[9].blue, colours[29]);
      // The display copy is bottom-up.
      ASSERT_EQ(core.picture.displayCopy.size(), static_cast<size_t>(core.picture.width * core.picture.height));
      // The first byte of the copy is the start of the last picture row: index 2 x 4 = 8 in a 4 x
      // 3 picture.
      EXPECT_EQ(core.picture.displayCopy[0], core.picture.pixels[(core.picture.height - 1) * core.picture.width]);
    }
  }
  // A failed BMP open takes the BMP picture away rather than leave it dangling.
  ASSERT_TRUE(doc.OnOpenDocument("walk.spt.bmp"));
  // Just the two signature bytes, with no header behind them. The good BMP has to be open first,
  // otherwise there would be no picture to take away.
  dir.Write("bad.bmp", "BM");
  EXPECT_FALSE(doc.OnOpenDocument("bad.bmp"));
  EXPECT_EQ(core.picture.pixels, nullptr);
  EXPECT_EQ(core.picture.width, 0);
}

TEST_F(DocumentTest, PaletteFilesAndRefusedDepths) {
  const std::vector<uint8_t> p = Gradient(4, 3, 1);
  dir.Write("p.pcx", fwfix::PcxFile(4, 3, p, colours));
  ASSERT_TRUE(doc.OnOpenDocument("p.pcx"));
  core.SelectKind(kOutputPnt);
  ASSERT_TRUE(doc.SpriteKindSave("a.pnt"));
  core.SelectKind(kOutputPal);
  ASSERT_TRUE(doc.SpriteKindSave("a.pal"));
  const std::string pnt = dir.Read("a.pnt"), pal = dir.Read("a.pal");
  // 256 entries of four bytes in the one file, of three bytes in the other.
  ASSERT_EQ(pnt.size(), 1024u);
  ASSERT_EQ(pal.size(), 768u);
  // Byte 30 is the third byte of entry 7 and matches the blue at colours[23]; the fourth byte is
  // zero.
  EXPECT_EQ(static_cast<uint8_t>(pnt[4 * 7 + 2]), colours[7 * 3 + 2]);
  EXPECT_EQ(pnt[4 * 7 + 3], 0);
  EXPECT_EQ(pal, std::string(colours.begin(), colours.end()));
  EXPECT_EQ(doc.SaveCount(), 2);

  // A 16-bit BMP has no palette to write: the save fails and says so.
  const std::vector<uint8_t> direct(4 * 3 * 2, 0x11);
  dir.Write("d.bmp", fwfix::BmpFileDirect(4, 3, 16, direct));
  ASSERT_TRUE(doc.OnOpenDocument("d.bmp"));
  EXPECT_EQ(core.picture.depth, 16);
  for (int32_t kind : {kOutputPnt, kOutputPal, kOutputBmp, kOutputSpr}) {
    core.SelectKind(kind);
    core.SetOutputName("d.out");
    EXPECT_FALSE(doc.CommandSave());
  }
  EXPECT_FALSE(std::filesystem::exists(dir / "d.out"));
  // One box for each of the four refused kinds. FailedCount is also 4, as the two earlier
  // successful saves do not enter it.
  ASSERT_EQ(ui.boxes.size(), 4u);
  EXPECT_EQ(ui.boxes[0], "Write 'd.out' error or unsupported works !");
  EXPECT_EQ(doc.FailedCount(), 4);
}

TEST_F(DocumentTest, BitmapOutputCoversTheWholePictureByDefault) {
  const std::vector<uint8_t> p = Gradient(5, 3, 1);
  dir.Write("p.tga", fwfix::TgaFile(5, 3, p, colours));
  ASSERT_TRUE(doc.OnOpenDocument("p.tga"));
  core.SelectKind(kOutputBmp);
  ASSERT_TRUE(doc.SpriteKindSave("whole.bmp"));
  BmpImage back;
  ASSERT_TRUE(back.Load("whole.bmp"));
  EXPECT_EQ(back.Width(), 5);
  EXPECT_EQ(back.Height(), 3);
  // BMP rows are padded to a multiple of four bytes, here from 5 to 8; equality with p shows that
  // the padding is gone after loading.
  EXPECT_EQ(back.Pixels(), p);
  EXPECT_EQ(back.Palette().entries[200].red, colours[600]);
  // A set rectangle is inclusive, in either order.
  core.frame.bitmapRect = {1, 3, 2, 1, 1};
  ASSERT_TRUE(doc.SpriteKindSave("part.bmp"));
  ASSERT_TRUE(back.Load("part.bmp"));
  EXPECT_EQ(back.Pixels(), (std::vector<uint8_t>{p[6], p[7], p[8], p[11], p[12], p[13]}));
  // Column 5 is one past the last column of a 5-pixel row. The rectangle is refused, not cut to
  // the picture.
  core.frame.bitmapRect = {1, 0, 0, 5, 2};
  EXPECT_FALSE(doc.SpriteKindSave("out.bmp"));
}

TEST_F(DocumentTest, SaveAllWritesOneFileOrOnePerFrame) {
  const std::vector<uint8_t> p = Gradient(4, 3, 1);
  dir.Write("p.pcx", fwfix::PcxFile(4, 3, p, colours));
  ASSERT_TRUE(doc.OnOpenDocument("p.pcx"));
  core.SelectKind(kOutputSpz);
  core.SetOutputName("one.spz");
  doc.SaveAll();
  EXPECT_EQ(doc.SaveCount(), 1);
  EXPECT_TRUE(std::filesystem::exists(dir / "one.spz"));

  WriteAnimation("walk.flc", 7);
  ASSERT_TRUE(doc.OnOpenDocument("walk.flc"));
  EXPECT_EQ(core.frame.lastFrame, 6);
  ASSERT_TRUE(core.SetupGenerator("w??.spz", "w21.spz", "w00.spz", "w99.spz"));
  // Frames 3, 4 and 5 make three files. Names count from the generator's start, not from the frame
  // number, and the save counter goes from 1 to 4.
  core.frame.currentFrame = 3;
  core.frame.lastFrame = 5;
  doc.SaveAll();
  EXPECT_EQ(doc.SaveCount(), 4);
  for (const char* name : {"w00.spz", "w01.spz", "w02.spz"}) EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
  EXPECT_FALSE(std::filesystem::exists(dir / "w03.spz"));
  // The output name stays at the last file written, while the generator already stands on the next
  // one.
  EXPECT_EQ(core.frame.outputName, "w02.spz");
  EXPECT_EQ(core.frame.generator.Build(), "w03.spz");
  // Frame 3 was saved first: its pixels start at 40.
  SpriteHeader h = plat::LoadRecordAt<SpriteHeader>(dir.Read("w00.spz").data());
  EXPECT_EQ(h.width, 8);
  // The 32-byte header and the two bytes that lead the first row come before the first pixel.
  EXPECT_EQ(static_cast<uint8_t>(dir.Read("w00.spz")[32 + 2]), 40);
  // A range past the last frame stops at the last frame.
  core.frame.currentFrame = 5;
  // Frames 5 and 6 exist, so two more files, w03 and w04, bring the counter to 6.
  core.frame.lastFrame = 40;
  doc.SaveAll();
  EXPECT_EQ(doc.SaveCount(), 6);
  EXPECT_EQ(core.frame.outputName, "w04.spz");
}

TEST_F(DocumentTest, GridsOfAnotherPictureAreRefused) {
  const std::vector<uint8_t> p = Gradient(64, 64, 1);
  dir.Write("a.pcx", fwfix::PcxFile(64, 64, p, colours));
  dir.Write("b.pcx", fwfix::PcxFile(32, 32, Gradient(32, 32, 1), colours));
  ASSERT_TRUE(doc.OnOpenDocument("a.pcx"));
  ASSERT_TRUE(core.SelectKind(kOutputTrt));
  core.tileGrid.ApplyRange(0, 0, 1, 1);
  EXPECT_TRUE(doc.SpriteKindSave("a.trt"));
  // Four marked cells of 32 x 32 one-byte pixels.
  EXPECT_EQ(dir.Read("a.trt").size(), 4u * 1024u);
  ASSERT_TRUE(doc.OnOpenDocument("b.pcx"));
  // The tile grid still belongs to a.pcx, since opening a picture does not set it up again.
  EXPECT_FALSE(doc.SpriteKindSave("b.trt"));
  ASSERT_TRUE(core.SelectKind(kOutputTrt));  // set up anew over the new picture
  EXPECT_TRUE(doc.SpriteKindSave("b.trt"));
}

}  // namespace
