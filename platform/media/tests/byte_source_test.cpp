/*
 * Runs file-range, whole-file and memory sources through the same two calls, size and ReadAt. A
 * read at the very end gives nothing, while one starting past the end gives -1. ReadAll turns both
 * into an empty string, so the tests call ReadAt directly where the difference matters.
 */
#include "platform/media/byte_source.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/fs/file.h"
#include "testsupport/temp_game_dir.h"

namespace plat::media {
namespace {

std::string ReadAll(ByteSource& s, int64_t from, size_t n) {
  std::string out(n, '\0');
  const int64_t got = s.ReadAt(from, out.data(), n);
  out.resize(got < 0 ? 0 : static_cast<size_t>(got));
  return out;
}

TEST(ByteSource, FileRangeReadsOnlyItsBytes) {
  testsupport::TempGameDir dir;
  dir.Write("a.bin", "headMIDDLEtail");
  // Written as "a.bin" and opened as "A.BIN", so the lookup must ignore case. Offset 4 skips
  // "head" and length 6 stops before "tail".
  auto source = FileRangeSource(plat::fs::OpenRead(dir.path(), "A.BIN"), 4, 6);
  ASSERT_TRUE(source);
  EXPECT_EQ(source->size(), 6);
  EXPECT_EQ(ReadAll(*source, 0, 100), "MIDDLE");
  EXPECT_EQ(ReadAll(*source, 3, 2), "DL");
  EXPECT_EQ(ReadAll(*source, 6, 4), "");
  EXPECT_EQ(source->ReadAt(7, nullptr, 1), -1);
}

TEST(ByteSource, RangesOutsideTheFileAreRefused) {
  testsupport::TempGameDir dir;
  dir.Write("a.bin", "0123456789");
  struct Case {
    int64_t offset, size;
    bool ok;
  };
  // An empty range may begin at the end of the ten bytes (10+0), but 5+6 reaches 11 and 11+0
  // begins beyond them.
  for (const Case c : {Case{0, 10, true}, Case{10, 0, true}, Case{5, 6, false}, Case{11, 0, false},
                       Case{-1, 2, false}, Case{2, -1, false}}) {
    EXPECT_EQ(FileRangeSource(plat::fs::OpenRead(dir.path(), "a.bin"), c.offset, c.size) != nullptr, c.ok)
        << c.offset << "+" << c.size;
  }
  EXPECT_FALSE(FileRangeSource(plat::fs::File(), 0, 0));
  EXPECT_FALSE(WholeFileSource(plat::fs::OpenRead(dir.path(), "missing.bin")));
  auto whole = WholeFileSource(plat::fs::OpenRead(dir.path(), "a.bin"));
  ASSERT_TRUE(whole);
  EXPECT_EQ(ReadAll(*whole, 8, 5), "89");
}

TEST(ByteSource, MemoryViewAndOwnedMemory) {
  const std::vector<uint8_t> bytes = {'a', 'b', 'c'};
  auto view = MemoryViewSource(bytes);
  auto owned = MemorySource(bytes);
  for (ByteSource* s : {view.get(), owned.get()}) {
    EXPECT_EQ(s->size(), 3);
    EXPECT_EQ(ReadAll(*s, 1, 10), "bc");
    EXPECT_EQ(ReadAll(*s, 3, 1), "");
    EXPECT_EQ(s->ReadAt(4, nullptr, 1), -1);
  }
}

}  // namespace
}  // namespace plat::media
