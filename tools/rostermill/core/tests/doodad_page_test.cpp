/*
 * Builds a temporary folder of small sprites, scans it into a doodad page, and checks the page
 * through its public fields, its info text and the files it writes. Typed input goes in through
 * the values array, so a name or an order is set there before the save or parse that uses it. A
 * saved bundle is read back by the record parser in one test and by a second page in another. The
 * last test renders the canvas and compares it with stored pictures.
 */
#include "tools/rostermill/core/doodad_page.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"
#include "tools/rostermill/core/tests/roster_scan_fixture.h"
#include "platform/fs/file_ops.h"
#include "w95_lib/bmp/bmp_writer.h"
#include "world/records/bundle_parts.h"

namespace {

class DoodadPageTest : public roster_test::ScanTest {
 protected:
  // Start takes outer sizes that are two pixels larger each way than the canvas.
  DoodadPageTest() { page_.Start(162, 130); }  // a 160 x 128 canvas

  // Calling this twice for one name overwrites the earlier files and leaves the others, which is
  // how a folder gains a sprite later on. An empty list makes a folder with just the palette.
  void Folder(const std::vector<std::string>& sprites, const std::string& name = "D", bool palette = true) {
    const std::string dir = "Doodad/" + name + "/";
    std::filesystem::create_directories(dir_ / dir);
    if (palette) dir_.Write(dir + "d.pnt", record_test::Palette(6));
    int seed = 0;
    for (const std::string& s : sprites) dir_.Write(dir + s + ".SPZ", record_test::Sprite(seed++ % 4, 20, 12));
  }
  // The file must exist, because the result is dereferenced at once.
  std::string Read(const std::string& name) { return *plat::fs::ReadWholeFile(dir_.path(), name); }

  DoodadPage page_;
};

TEST_F(DoodadPageTest, CanvasCentreIsACellCorner) {
  EXPECT_EQ(page_.width, 160);
  EXPECT_EQ(page_.height, 128);
  EXPECT_EQ(page_.centreX, 64);  // 80 rounded down to 64
  EXPECT_EQ(page_.centreY, 64);
  // The pitch is in bytes: 160 pixels of two bytes are 320, already a multiple of four, so no
  // padding is added.
  EXPECT_EQ(page_.pitch, 320);
  DoodadPage odd;
  odd.Start(37, 20);  // 35 wide: rows of 70 bytes padded to 72
  EXPECT_EQ(odd.pitch, 72);
  // Half of 35 is 17, which rounds down to 0 on the grid of 32-pixel cells.
  EXPECT_EQ(odd.centreX, 0);
}

TEST_F(DoodadPageTest, ScanSortsSpritesAndSaveWritesTheirChunksInListOrder) {
  // Written out of alphabetical order, so the sorted list below has to come from the scan.
  Folder({"b", "a", "c"});
  page_.ScanFolder("Doodad\\D");
  ASSERT_EQ(page_.media.SpriteNames(), (std::vector<std::string>{"a.SPZ", "b.SPZ", "c.SPZ"}));
  // A fresh scan plays the sprites once in list order; the text ends in a space.
  EXPECT_EQ(page_.values[doodad_id::kOrder], "0 1 2 ");
  EXPECT_EQ(page_.record.spriteCount, 3);
  page_.values[doodad_id::kName] = "tree";
  page_.values[doodad_id::kId] = "3";
  page_.SetMode(true);
  ASSERT_TRUE(page_.DoodadSave()) << page_.info;
  EXPECT_EQ(page_.info, "(^.^) 저장 완료 (Doodad\\D\\tree.doo)");

  const std::string bytes = Read("Doodad/D/tree.doo");
  DoodadFile file;
  ASSERT_EQ(DoodadFileParse(BundleBytes(bytes), file), DoodadFileError::kNone);
  EXPECT_EQ(file.record.id, 3);
  EXPECT_EQ(file.record.randomSet, 1);
  // The parser used the whole file, so nothing follows the last sprite.
  EXPECT_EQ(file.used, bytes.size());
  ASSERT_EQ(file.palettes.size(), 1u);
  ASSERT_EQ(file.sprites.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    // Sprite chunks are the folder's files byte for byte, and the sorted list makes chunk 0 a.SPZ
    // even though b.SPZ was written first.
    const std::string want = Read(std::string("Doodad/D/") + "abc"[i] + ".SPZ");
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(file.sprites[i].bytes.data()), file.sprites[i].bytes.size()),
              want);
  }
}

TEST_F(DoodadPageTest, SaveRefusesWhatTheReaderCouldNotTake) {
  struct Case {
    const char* name;
    const char* folder;
    const char* said;
  };
  Folder({"a"}, "NoPal", false);
  // This folder has a palette, so in the first two cases the name is the sole reason for the
  // refusal.
  Folder({"a"});
  for (const Case& c : {Case{"", "Doodad\\D", "이름 에러(): 빈 이름, 경로 문자, \"..\" 또는 예약된 이름은 쓸 수 없음."},
                        Case{"..\\up", "Doodad\\D", "이름 에러(..\\up): 빈 이름, 경로 문자, \"..\" 또는 예약된 이름은 쓸 수 없음."},
                        Case{"x", "Doodad\\NoPal", roster_text::kNoPalette}}) {
    page_.ScanFolder(c.folder);
    page_.values[doodad_id::kName] = c.name;
    EXPECT_FALSE(page_.DoodadSave());
    EXPECT_EQ(page_.info, c.said);
  }
  EXPECT_FALSE(std::filesystem::exists(dir_.path() / "Doodad/D/.doo"));
  // The page still holds the folder without a palette from the last case, so getting the length
  // message also shows that the length is checked before the palette.
  page_.values[doodad_id::kName] = std::string(64, 'n');
  EXPECT_FALSE(page_.DoodadSave());
  EXPECT_EQ(page_.info, "이름: 63바이트까지 (입력 64바이트). 저장하지 않음.");
}

TEST_F(DoodadPageTest, AFolderOfMoreThanSixtyFourSpritesKeepsSixtyFourAndSaysSo) {
  std::vector<std::string> names;
  for (int i = 0; i < 65; ++i) names.push_back("s" + std::to_string(100 + i));
  Folder(names, "Many");
  page_.ScanFolder("Doodad\\Many");
  EXPECT_EQ(page_.record.spriteCount, 64);
  EXPECT_EQ(page_.OrderCount(), 64);
  EXPECT_EQ(page_.info, "64개의 스프라이트 파일이 발견됨. 스프라이트 파일은 64개까지만 읽음: 나머지는 읽지 않았습니다.");
}

TEST_F(DoodadPageTest, OrderTextParsing) {
  struct Case {
    std::string text;
    std::vector<int32_t> order;
  };
  std::string many;
  std::vector<int32_t> first64;
  for (int i = 0; i < 65; ++i) many += std::to_string(i) + " ";
  for (int i = 0; i < 64; ++i) first64.push_back(i);
  // Commas, dots and spaces separate numbers, and a word that is no number counts as 0, hence the
  // fourth entry for "x". Of 65 numbers the first 64 are kept.
  for (const Case& c : {Case{"3, 1. 2 x", {3, 1, 2, 0}}, Case{many, first64}}) {
    page_.values[doodad_id::kOrder] = c.text;
    page_.ParseOrder();
    ASSERT_EQ(page_.OrderCount(), static_cast<int32_t>(c.order.size()));
    for (size_t i = 0; i < c.order.size(); ++i) EXPECT_EQ(page_.record.order[i], c.order[i]);
  }
  // Left by the second case, which ran last.
  EXPECT_EQ(page_.info, "스프라이트 오더의 수가 허용범위를 벗어났습니당~");
}

TEST_F(DoodadPageTest, CellsToggleByFloorDivisionAndStopAtThirtyTwo) {
  struct Click {
    int32_t x, y, cellX, cellY;
  };
  // Cells are counted from the centre at 64, rounding downwards: 63 - 64 = -1 falls in cell -1,
  // where plain integer division would give 0. 95 - 64 = 31 is still cell 0, and 96 - 64 = 32
  // starts cell 1.
  for (const Click& c : {Click{63, 64, -1, 0}, Click{32, 64, -1, 0}, Click{96, 95, 1, 0}, Click{64, 63, 0, -1}}) {
    page_.record.cellCount = 0;
    page_.ToggleCell(c.x, c.y);
    ASSERT_EQ(page_.record.cellCount, 1);
    EXPECT_EQ(page_.record.cellX[0], c.cellX);
    EXPECT_EQ(page_.record.cellY[0], c.cellY);
    page_.ToggleCell(c.x, c.y);  // again: gone
    EXPECT_EQ(page_.record.cellCount, 0);
  }
  // Clicks 33 different cells, eight to a row, starting at row -4. Number 31 has x 7 and row 31 /
  // 8 - 4 = -1; number 32, at cell 0, 0, finds the list full and is dropped. The top rows have
  // negative pixel positions, which are accepted.
  for (int i = 0; i < 33; ++i) page_.ToggleCell(64 + 32 * (i % 8), 64 + 32 * (i / 8) - 128);
  EXPECT_EQ(page_.record.cellCount, 32);
  EXPECT_EQ(page_.record.cellX[31], 7);
  EXPECT_EQ(page_.record.cellY[31], -1);
}

TEST_F(DoodadPageTest, StepBackFromZeroShowsTheLastPositionModuloTheOrder) {
  Folder({"a", "b", "c"});
  page_.ScanFolder("Doodad\\D");
  page_.StepBack();
  EXPECT_EQ(page_.frame, -1);
  page_.Render();
  EXPECT_EQ(page_.info, "동작 ANI : 1/3");  // 4294967295 mod 3 = 0
  page_.StepLast();
  page_.Render();
  EXPECT_EQ(page_.info, "동작 ANI : 3/3");
  page_.Play();
  page_.Tick();
  // The last position of three is 2, so one tick gives 3, equal to the order's length. The next
  // tick restarts and advances in one go, giving 1 and not 0.
  EXPECT_EQ(page_.frame, 3);
  page_.Tick();  // at the end of the order: back to the first frame
  EXPECT_EQ(page_.frame, 1);
  page_.Pause();
  page_.Tick();
  EXPECT_EQ(page_.frame, 1);
}

TEST_F(DoodadPageTest, LoadKeepsTheStoredOrderAndModeAndRefusesOtherVersions) {
  Folder({"a", "b"});
  page_.ScanFolder("Doodad\\D");
  page_.values[doodad_id::kName] = "rock";
  // Set after the scan, which fills in its own order. Saving takes the order from this text
  // without a separate ParseOrder call.
  page_.values[doodad_id::kOrder] = "1 1 0";
  page_.SetMode(false);
  ASSERT_TRUE(page_.DoodadSave()) << page_.info;
  Folder({"a", "b", "c"});  // the folder gains a sprite

  DoodadPage other;
  other.Start(162, 130);
  ASSERT_TRUE(other.DoodadLoad("Doodad\\D\\rock.doo"));
  EXPECT_EQ(other.info, "로드 완료");
  // The count comes from the folder as it is now, while the order stays as stored; a plain scan of
  // three sprites would have given "0 1 2 ".
  EXPECT_EQ(other.record.spriteCount, 3);
  EXPECT_EQ(other.values[doodad_id::kOrder], "1 1 0 ");
  EXPECT_FALSE(other.randomSet);
  EXPECT_EQ(other.values[doodad_id::kFolder], "Doodad\\D");

  std::string bytes = Read("Doodad/D/rock.doo");
  // The version starts at the first byte, so changing that byte alone turns 100 into 101.
  bytes[0] = 101;
  dir_.Write("Doodad/D/new.doo", bytes);
  other.values[doodad_id::kName] = "typed";
  EXPECT_FALSE(other.DoodadLoad("Doodad\\D\\new.doo"));
  EXPECT_EQ(other.info, "버젼이 맞지 않음. 화일버젼=101, 프로그램 버젼=100");
  // A refused load must leave both the typed text and the record of the earlier load as they were.
  EXPECT_EQ(other.values[doodad_id::kName], "typed");
  EXPECT_STREQ(other.record.name, "rock");
}

TEST_F(DoodadPageTest, CanvasGoldens) {
  Folder({"a", "b"});
  page_.ScanFolder("Doodad\\D");
  // Relative to the centre these clicks are 6, 6 and -24, 26, so they mark cells 0, 0 and -1, 0.
  page_.ToggleCell(70, 70);
  page_.ToggleCell(40, 90);
  std::vector<uint8_t> rgb;
  // The casts wrap at 256, which gives the small picture repeating ramps.
  for (int i = 0; i < 48 * 40; ++i) rgb.insert(rgb.end(), {uint8_t(i), uint8_t(i / 7), 90});
  BmpPicture picture;
  picture.width = 48;
  picture.height = 40;
  picture.bitCount = 24;
  picture.pixels = rgb;
  const std::vector<uint8_t> bmp = BmpEncode(picture);
  dir_.Write("back.bmp", std::string(bmp.begin(), bmp.end()));
  ASSERT_TRUE(page_.LoadBackground("back.bmp"));
  page_.StepNext();
  page_.Render();
  EXPECT_FALSE(page_.canvasText);
  auto golden = [&](const char* name) {
    // Pixels are two bytes wide, so half the pitch is the row length in pixels.
    return testsupport::MatchesGoldenPng(
        name, testsupport::FromPixels16(page_.work, page_.pitch / 2, page_.height, testsupport::PixelLayout::Rgb555),
        testsupport::SourcePath(FEN_ROSTER_GOLDEN_DIR) / (std::string(name) + ".png"));
  };
  EXPECT_TRUE(golden("doodad_canvas_overlays"));

  Folder({}, "Empty");
  page_.ScanFolder("Doodad\\Empty");
  page_.grid = false;
  page_.Render();
  // Must hold before the lines below dereference it. The message is handed over with its position
  // in canvasText.
  ASSERT_TRUE(page_.canvasText);
  EXPECT_EQ(page_.canvasText->text, "해당 동작 Sprite이 없어용.");
  EXPECT_EQ(page_.canvasText->x, page_.centreX);
  EXPECT_TRUE(golden("doodad_canvas_empty"));
}

}  // namespace
