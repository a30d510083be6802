#include "tools/qvz/core/archive_entry_name.h"

#include <gtest/gtest.h>

#include <ostream>

namespace {

struct NameCase {
  const char* path;
  const char* name;
};

// Keeps the test names short and stable: ctest lists each case by its path.
void PrintTo(const NameCase& c, std::ostream* os) { *os << '"' << c.path << '"'; }

class ArchiveEntryNameTest : public ::testing::TestWithParam<NameCase> {};

TEST_P(ArchiveEntryNameTest, FollowsThePackersRule) {
  EXPECT_EQ(ArchiveEntryName(GetParam().path), GetParam().name);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ArchiveEntryNameTest,
    ::testing::Values(
        // Eleven characters or fewer: the path itself, folder part included.
        NameCase{"a.txt", "a.txt"}, NameCase{"dir\\a.txt", "dir\\a.txt"}, NameCase{"abcdefg.txt", "abcdefg.txt"},
        NameCase{"C:\\x.bin", "C:\\x.bin"}, NameCase{"", ""},
        // Longer: the file name and extension, cut to eleven characters.
        NameCase{"abcdefghij.txt", "abcdefghij."}, NameCase{"Data\\Unit\\hero.spz", "hero.spz"},
        NameCase{"C:\\Game\\Data\\VK7_01.QVC", "VK7_01.QVC"}, NameCase{"/home/user/pictures/face.pnt", "face.pnt"},
        NameCase{"folder\\averyveryverylongname.wav", "averyveryve"}, NameCase{"D:noslash_but_long.bin", "noslash_but"},
        NameCase{"sub/dir\\mixed_sep.dat", "mixed_sep.d"},
        // A two-byte character that would be split by the cut is left out.
        NameCase{"folder\\abcdefghij\xB0\xA1.x", "abcdefghij"},
        NameCase{"folder\\abcdefghi\xB0\xA1.x", "abcdefghi\xB0\xA1"}));

}  // namespace
