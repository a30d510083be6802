// The icon table over a temporary game folder: the fallback for empty and
// out-of-range slots, the guild mark cache with its stamps kept as file
// times, and loading the built-in icons again without keeping old pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "online/community/icon_table.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/bmp/bmp_writer.h"
#include "w95_lib/services/game_folder.h"

namespace {

// A small 8-bit bitmap file whose width tells the pictures apart.
std::string IconBmp(int32_t width) {
  const std::vector<BmpRgbQuad> colours = {{0, 0, 0, 0}, {255, 255, 255, 0}};
  const std::vector<uint8_t> pixels(static_cast<size_t>(width) * 4, 1);
  BmpPicture p;
  p.width = width;
  p.height = 4;
  p.colours = colours;
  p.pixels = pixels;
  const std::vector<uint8_t> file = BmpEncode(p);
  return std::string(file.begin(), file.end());
}

// The members are destroyed in reverse order: the table first, then the folder setting, then the
// directory it points to.
class IconTableTest : public ::testing::Test {
 protected:
  void TearDown() override { table.FreeAll(); }
  testsupport::TempGameDir dir;
  ScopedGameFolder folder{dir.path()};
  IconTable table;
};

TEST_F(IconTableTest, EmptyAndOutOfRangeSlotsShowIconThirteen) {
  dir.Write("Icons/Icon13.bmp", IconBmp(13));
  dir.Write("Icons/Icon02.bmp", IconBmp(2));
  // Guild 149 is the last one cached, in slot 30 + 149 = 179.
  const std::string mark = IconBmp(149);
  ASSERT_TRUE(table.SaveGuildMark(149, mark.data(), static_cast<int32_t>(mark.size()), 1000));
  table.LoadBuiltIn();
  // Loading the built-in icons also picks up cached marks: icons 2 and 13 and the one mark make
  // three.
  EXPECT_EQ(table.LoadedCount(), 3);
  EXPECT_EQ(table.GuildMarkCount(), 1);
  // The widths tell which picture came back. Slots 180 and -1 are outside the table, while 3 and
  // 30 are inside but empty; both kinds show icon 13.
  struct Case {
    int32_t slot;
    int32_t width;
  } cases[] = {{179, 149}, {180, 13}, {-1, 13}, {2, 2}, {3, 13}, {30, 13}};
  for (const Case& c : cases) EXPECT_EQ(table.Get(c.slot).width, c.width) << c.slot;
  // Freeing outside the slots changes nothing.
  table.Free(180);
  table.Free(-1);
  EXPECT_EQ(table.LoadedCount(), 3);
}

TEST_F(IconTableTest, GuildMarkCachedWithItsStamp) {
  // The file is named after the slot, 30 + 5 = 35, and not after the guild number.
  dir.Write("Icons/Guild035.bmp", "an older mark that is replaced");
  const std::string mark = IconBmp(5);
  ASSERT_TRUE(table.SaveGuildMark(5, mark.data(), static_cast<int32_t>(mark.size()), 1234567));
  EXPECT_EQ(dir.Read("Icons/Guild035.bmp"), mark);
  EXPECT_FALSE(table.Loaded(35)) << "saving does not load";
  ASSERT_TRUE(table.LoadGuildMark(5));
  EXPECT_EQ(table.Stamp(5), 1234567u);
  EXPECT_EQ(table.Get(35).width, 5);
  table.FreeAll();
  // Freeing clears the stamp as well, so a mark that is no longer loaded does not look up to date.
  EXPECT_EQ(table.Stamp(5), 0u);
  EXPECT_EQ(table.LoadedCount(), 0);
  EXPECT_EQ(table.GuildMarkCount(), 0);
}

TEST_F(IconTableTest, FolderMadeWhenMissing) {
  ASSERT_FALSE(std::filesystem::exists(dir / "Icons"));
  const std::string mark = IconBmp(7);
  ASSERT_TRUE(table.SaveGuildMark(0, mark.data(), static_cast<int32_t>(mark.size()), 42));
  EXPECT_EQ(dir.Read("Icons/Guild030.bmp"), mark);
}

TEST_F(IconTableTest, GuildsOutsideTheCacheRefused) {
  const std::string mark = IconBmp(5);
  for (int32_t guild : {150, -1, 1000}) {
    EXPECT_FALSE(table.SaveGuildMark(guild, mark.data(), static_cast<int32_t>(mark.size()), 1)) << guild;
    EXPECT_FALSE(table.LoadGuildMark(guild)) << guild;
  }
  // The refusal comes before the folder is made, so a bad guild number leaves nothing on disk.
  EXPECT_FALSE(std::filesystem::exists(dir / "Icons"));
  EXPECT_FALSE(table.LoadFile(180, "Icons\\Icon00.bmp"));
}

TEST_F(IconTableTest, DamagedMarkLeavesItsSlotEmpty) {
  const std::string bad = "BM not a picture";
  // Saving writes the bytes as they are and succeeds; the picture is decoded on loading, and a
  // failure there leaves neither a picture nor a stamp.
  ASSERT_TRUE(table.SaveGuildMark(3, bad.data(), static_cast<int32_t>(bad.size()), 9));
  EXPECT_FALSE(table.LoadGuildMark(3));
  EXPECT_FALSE(table.Loaded(33));
  EXPECT_EQ(table.Stamp(3), 0u);
}

TEST_F(IconTableTest, LoadingTwiceFreesBeforeLoading) {
  // The built-in names have a backslash at index 5, behind "Icons", which is replaced for the test
  // directory's path. Icon i is i + 1 wide, so slot 29 must be 30 wide.
  for (int i = 0; i < 30; ++i) dir.Write(IconTable::BuiltInFile(i).replace(5, 1, "/"), IconBmp(i + 1));
  table.LoadBuiltIn();
  EXPECT_EQ(table.LoadedCount(), 30);
  table.LoadBuiltIn();
  EXPECT_EQ(table.LoadedCount(), 30);
  EXPECT_EQ(table.Get(29).width, 30);
}

}  // namespace
