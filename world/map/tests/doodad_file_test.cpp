#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "world/map/doodad_file.h"
#include "world/map/tests/doodad_fixture.h"

namespace {

std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

void AppendU32(std::string& s, uint32_t v) { s.append(reinterpret_cast<const char*>(&v), 4); }

TEST(DoodadFile, WrittenFileReadsBack) {
  DoodadRecord record{};
  record.version = DOODAD_VERSION;
  std::strcpy(record.name, "stones");
  record.cellCount = 2;
  record.cellX[1] = -1;
  record.order[3] = 2;
  const std::string palette = maptest::TestPalette(0);
  const std::string a = maptest::TestSprite(6, 9), b = maptest::TestSprite(8, 10);
  const std::string bytes = DoodadFileEncode(record, palette, {a, b});
  ASSERT_EQ(bytes.size(), 916u + 8 + 1024 + 8 + a.size() + 8 + b.size() + 8);

  DoodadFile file;
  ASSERT_EQ(DoodadFileParse(Bytes(bytes), file), DoodadFileError::kNone);
  EXPECT_EQ(std::memcmp(&file.record, &record, sizeof record), 0);
  ASSERT_EQ(file.palettes.size(), 1u);
  EXPECT_EQ(std::memcmp(file.palettes[0].data(), palette.data(), 1024), 0);
  ASSERT_EQ(file.sprites.size(), 2u);
  EXPECT_EQ(file.sprites[1].bytes.size(), b.size());
  EXPECT_EQ(file.sprites[0].palette, 0);
  EXPECT_EQ(file.used, bytes.size());

  // No sprites: no palette chunk either, only the end.
  EXPECT_EQ(DoodadFileEncode(record, palette, {}).size(), 916u + 8);
}

TEST(DoodadFile, ChunkWalkAsTheLoaderReadsIt) {
  const std::string sprite = maptest::TestSprite(6, 9);
  std::string bytes(916, '\0');
  // A sprite before any palette, an unknown kind with a size that is not
  // skipped, a sprite chunk whose size field lies, two palettes.
  AppendU32(bytes, 1), AppendU32(bytes, 0), bytes += sprite;
  AppendU32(bytes, 7), AppendU32(bytes, 5000);
  AppendU32(bytes, 0), AppendU32(bytes, 3), bytes += maptest::TestPalette(1);
  AppendU32(bytes, 0), AppendU32(bytes, 1024), bytes += maptest::TestPalette(2);
  AppendU32(bytes, 1), AppendU32(bytes, 99999), bytes += sprite;
  AppendU32(bytes, 10), AppendU32(bytes, 0);
  bytes += "trailing";
  DoodadFile file;
  ASSERT_EQ(DoodadFileParse(Bytes(bytes), file), DoodadFileError::kNone);
  ASSERT_EQ(file.sprites.size(), 2u);
  EXPECT_EQ(file.sprites[0].palette, -1);
  EXPECT_EQ(file.sprites[1].palette, 1);
  EXPECT_EQ(file.palettes.size(), 2u);
  EXPECT_EQ(file.used, bytes.size() - 8);
}

TEST(DoodadFile, DamagedFilesAreRefused) {
  const std::string good = maptest::TestDoodadFile(0);
  DoodadFile file;
  EXPECT_EQ(DoodadFileParse(Bytes(good.substr(0, 915)), file), DoodadFileError::kShortRecord);
  // Cut anywhere after the record: a chunk or the end is missing.
  for (size_t cut : {size_t{916}, size_t{920}, size_t{916 + 8 + 1000}, good.size() - 9, good.size() - 1}) {
    EXPECT_EQ(DoodadFileParse(Bytes(good.substr(0, cut)), file), DoodadFileError::kShortChunk) << cut;
  }
  // A row that claims more pixels than the sprite is wide.
  std::string bad = good;
  const size_t firstSprite = 916 + 8 + 1024 + 8;
  bad[firstSprite + 32 + 2] = 100;
  EXPECT_EQ(DoodadFileParse(Bytes(bad), file), DoodadFileError::kSprite);
  // A negative data size.
  bad = good;
  bad[firstSprite + 24 + 3] = static_cast<char>(0x80);
  EXPECT_EQ(DoodadFileParse(Bytes(bad), file), DoodadFileError::kShortChunk);
}

}  // namespace
