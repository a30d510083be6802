/*
 * Checks how Windows-style CP949 names turn into paths on disk: matching by ASCII case, refusing
 * ambiguous or unconvertible names, and confining names from outside to the base. Tests plant
 * entries under UTF-8 names, resolve CP949 names against them and compare the resulting path or
 * errno. Some tests plant names that differ only in case, so the temporary folder must be on a
 * file system that keeps such names apart.
 */
#include "platform/fs/names.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <string>

#include "testsupport/temp_game_dir.h"

namespace plat::fs {
namespace {
namespace fsys = std::filesystem;

// CP949 bytes of three Hangul syllables and their UTF-8 forms. The first two
// differ only in the trail byte, 0x41 ('A') against 0x61 ('a').
constexpr const char* kGakkCp949 = "\x81\x41";     // U+AC02
constexpr const char* kGakkUtf8 = "\xEA\xB0\x82";
// With 0x61 in place of 0x41, folding raw CP949 bytes would make this the same as the syllable
// above.
constexpr const char* kGaetCp949 = "\x81\x61";     // U+AC35
constexpr const char* kGaetUtf8 = "\xEA\xB0\xB5";
constexpr const char* kGaCp949 = "\xB0\xA1";       // U+AC00
constexpr const char* kGaUtf8 = "\xEA\xB0\x80";

// Puts ASCII text after one of the syllable constants, which are plain pointers that + cannot
// join.
std::string S(const char* a, const char* b) { return std::string(a) + b; }

class NamesTest : public ::testing::Test {
 protected:
  testsupport::TempGameDir dir_;
  const fsys::path& base() const { return dir_.path(); }
};

// `name` holds CP949 bytes as a caller would pass them, `expected` the UTF-8 path with slashes.
struct Case {
  std::string name;
  std::string expected;  // relative to the base, as on disk; "" = refused
};

TEST_F(NamesTest, ResolvesWindowsNamesByAsciiCase) {
  dir_.Write("Vk7_19.qvc", "x");
  dir_.Write("Maps/DownLoad/a.qvk", "x");
  dir_.Write("Save/_Vk7_00.sav", "x");
  // An empty `expected` stands for the base itself in this table, since every name here must
  // resolve.
  const Case cases[] = {
      {"VK7_19.QVC", "Vk7_19.qvc"},
      {"vk7_19.qvc", "Vk7_19.qvc"},
      {"Maps\\DownLoad", "Maps/DownLoad"},
      {"MAPS\\DOWNLOAD\\A.QVK", "Maps/DownLoad/a.qvk"},
      {"maps/download/a.qvk", "Maps/DownLoad/a.qvk"},
      {"Save\\_VK7_00.SAV", "Save/_Vk7_00.sav"},
      {"Save\\\\_Vk7_00.sav", "Save/_Vk7_00.sav"},  // doubled separator
      {"Maps\\DownLoad\\", "Maps/DownLoad"},         // trailing separator
      {"Maps\\..\\Vk7_19.QVC", "Maps/../Vk7_19.qvc"},
      {"", ""},
  };
  // Distinct spellings are distinct files here, so the same file means the
  // same spelling.
  for (const Case& c : cases) {
    const auto resolved = Resolve(base(), c.name);
    ASSERT_TRUE(resolved.has_value()) << c.name;
    // Comparing paths would fail for the empty name: base() / "" ends in a separator and base()
    // does not, though both are the same folder.
    EXPECT_TRUE(fsys::equivalent(*resolved, base() / c.expected)) << c.name;
  }
}

TEST_F(NamesTest, ExactMatchComesFirst) {
  dir_.Write("Vk7_19.qvc", "mixed");
  dir_.Write("VK7_19.QVC", "upper");
  // The exact name is looked up before the folder is scanned, so the other spelling never makes it
  // ambiguous.
  EXPECT_EQ(Resolve(base(), "VK7_19.QVC"), base() / "VK7_19.QVC");
  EXPECT_EQ(Resolve(base(), "Vk7_19.qvc"), base() / "Vk7_19.qvc");
  EXPECT_EQ(ResolveForCreate(base(), "VK7_19.QVC"), base() / "VK7_19.QVC");
}

TEST_F(NamesTest, SeveralCaseMatchesWithoutExactOneAreRefused) {
  dir_.Write("Vk7_19.qvc", "mixed");
  dir_.Write("VK7_19.QVC", "upper");
  dir_.Write("save/a", "x");
  dir_.Write("SAVE/a", "x");
  // "Save\a" already fails at its first component: both folders match, and the lookup does not go
  // on to see which of them holds "a".
  for (const char* name : {"vk7_19.qvc", "Save\\a", "Save"}) {
    errno = 0;
    EXPECT_FALSE(Resolve(base(), name).has_value()) << name;
    EXPECT_EQ(errno, ENOTUNIQ) << name;
    // Ambiguity must not count as missing here, or creation would add a third spelling beside the
    // two.
    EXPECT_FALSE(ResolveForCreate(base(), name).has_value()) << name;
  }
}

TEST_F(NamesTest, FoldsOnlyAsciiLettersOfTheDecodedName) {
  // On disk: U+AC02 U+AC35 spelt with ASCII letters around them.
  dir_.Write(S(kGakkUtf8, "X.txt"), "gakk");
  // No "X" in this name: each syllable has just one of the two endings, so a lookup that mixes up
  // the syllables finds a file where none should be found.
  dir_.Write(S(kGaetUtf8, ".txt"), "gaet");
  const Case cases[] = {
      {S(kGakkCp949, "X.txt"), S(kGakkUtf8, "X.txt")},
      {S(kGakkCp949, "x.TXT"), S(kGakkUtf8, "X.txt")},
      {S(kGaetCp949, ".TXT"), S(kGaetUtf8, ".txt")},
      // Byte-wise folding would turn the trail byte 0x61 into 0x41 (or back)
      // and find the other syllable.
      {S(kGaetCp949, "X.txt"), ""},
      {S(kGakkCp949, ".txt"), ""},
  };
  for (const Case& c : cases) {
    const auto resolved = Resolve(base(), c.name);
    if (c.expected.empty()) {
      EXPECT_FALSE(resolved.has_value());
      // For the syllable U+AC35 with "X.txt" the lengths match the file of U+AC02, but the UTF-8
      // bytes 0xB5 and 0x82 differ and do not fold, so the entry counts as missing.
      EXPECT_EQ(errno, ENOENT);
    } else {
      EXPECT_EQ(resolved, base() / c.expected);
    }
  }
}

TEST_F(NamesTest, HangulNamesDifferingInATrailByteStayApart) {
  dir_.Write(S(kGakkUtf8, ".txt"), "gakk");
  dir_.Write(S(kGaetUtf8, ".txt"), "gaet");
  // If trail bytes folded, both files would match either name and the lookup could not tell them
  // apart.
  EXPECT_EQ(Resolve(base(), S(kGakkCp949, ".TXT")), base() / S(kGakkUtf8, ".txt"));
  EXPECT_EQ(Resolve(base(), S(kGaetCp949, ".TXT")), base() / S(kGaetUtf8, ".txt"));
}

TEST_F(NamesTest, NamesThatDoNotConvertAreRefused) {
  for (Origin origin : {Origin::kLocal, Origin::kOutside}) {
    // A lone lead byte, a bad component after a missing folder, and a lead byte before a
    // separator, which is no valid trail byte. The second shows that components after the first
    // missing one are still converted strictly, though they are no longer looked up.
    for (const std::string name : {"\x81", "a\\\xFF\xFF", "\x81\\b"}) {
      errno = 0;
      EXPECT_FALSE(ResolveForCreate(base(), name, origin).has_value());
      EXPECT_EQ(errno, EILSEQ);
    }
  }
}

TEST_F(NamesTest, OutsideNamesThatWouldLeaveTheFolderAreRefused) {
  dir_.Write("Maps/DownLoad/a.qvk", "x");
  const fsys::path downloads = base() / "Maps" / "DownLoad";
  // All of these are refused while the name is parsed, before the disk is looked at. Doubled and
  // trailing separators are on the list although local names may have them. The errors are not
  // compared because the NUL byte gives EINVAL and the others EPERM.
  const std::string refused[] = {
      "..",           "..\\Vk7_19.qvc", "a\\..\\..\\x", "../../x",     ".",
      "a\\.\\b",      "\\etc\\passwd",  "/etc/passwd",  "C:\\x.qvk",   "c:x.qvk",
      "a.qvk:stream", "a\\\\b",         "a.qvk\\",      "\\",          std::string("a\0b", 3),
  };
  for (const std::string& name : refused) {
    EXPECT_FALSE(Resolve(downloads, name, Origin::kOutside).has_value()) << name;
    EXPECT_FALSE(ResolveForCreate(downloads, name, Origin::kOutside).has_value()) << name;
  }
  EXPECT_EQ(Resolve(downloads, "A.QVK", Origin::kOutside), downloads / "a.qvk");
  EXPECT_EQ(ResolveForCreate(downloads, "New.qvk", Origin::kOutside), downloads / "New.qvk");
}

TEST_F(NamesTest, DriveNamesAreRefusedForLocalNamesToo) {
  errno = 0;
  // For a local name the drive is a malformed name, hence EINVAL; from outside the same name gives
  // EPERM.
  EXPECT_FALSE(Resolve(base(), "C:\\Game\\x").has_value());
  EXPECT_EQ(errno, EINVAL);
}

TEST_F(NamesTest, LocalNamesWithLeadingSeparatorStartAtTheRoot) {
  dir_.Write("Vk7_19.qvc", "x");
  const std::string absolute = base().string() + "\\VK7_19.QVC";
  // The leading separator makes the walk start at "/", so the base passed here is not used and
  // need not exist.
  EXPECT_EQ(Resolve("/nonexistent", absolute), base() / "Vk7_19.qvc");
}

TEST_F(NamesTest, OutsideNamesDoNotFollowLinksOutOfTheFolder) {
  testsupport::TempGameDir elsewhere;
  elsewhere.Write("secret.txt", "s");
  dir_.Write("Maps/inside.qvk", "x");
  const fsys::path maps = base() / "Maps";
  fsys::create_directory_symlink(elsewhere.path(), maps / "out");
  fsys::create_symlink(elsewhere / "secret.txt", maps / "secret.qvk");
  fsys::create_symlink(elsewhere / "missing.txt", maps / "dangling.qvk");
  // Both ends lie in Maps. The link resolves to its own path, not to that of inside.qvk, since the
  // real location is only used for the check.
  fsys::create_symlink(maps / "inside.qvk", maps / "alias.qvk");

  // The first three lead to a real location outside Maps, even new.txt, which does not exist yet.
  // The dangling link is refused because its target is missing, wherever it points.
  const char* refused[] = {"out\\secret.txt", "OUT\\new.txt", "secret.qvk", "dangling.qvk"};
  for (const char* name : refused) {
    errno = 0;
    EXPECT_FALSE(ResolveForCreate(maps, name, Origin::kOutside).has_value()) << name;
    EXPECT_EQ(errno, EPERM) << name;
  }
  // A link that stays inside is an ordinary entry.
  EXPECT_EQ(Resolve(maps, "ALIAS.QVK", Origin::kOutside), maps / "alias.qvk");
  // The same names from the program itself are followed.
  EXPECT_EQ(Resolve(maps, "out\\secret.txt"), maps / "out" / "secret.txt");
}

TEST_F(NamesTest, CreationReusesExistingComponentsAndKeepsNewOnesAsGiven) {
  dir_.Write("Maps/DownLoad/a.qvk", "x");
  // In the second name "Fresh" is missing, so it and all after it are appended as given without a
  // lookup. In the third everything exists, so the spelling on disk wins over "A.QVK".
  const Case cases[] = {
      {"MAPS\\DOWNLOAD\\New.qvk", "Maps/DownLoad/New.qvk"},
      {"maps\\Fresh\\Deeper\\B.QVK", "Maps/Fresh/Deeper/B.QVK"},
      {"Maps\\DownLoad\\A.QVK", "Maps/DownLoad/a.qvk"},
      {S(kGaCp949, "\\x.sav"), S(kGaUtf8, "/x.sav")},
  };
  for (const Case& c : cases) EXPECT_EQ(ResolveForCreate(base(), c.name), base() / c.expected) << c.name;
  // Without creation the missing last component is a failure.
  EXPECT_FALSE(Resolve(base(), "Maps\\DownLoad\\New.qvk").has_value());
}

TEST_F(NamesTest, AFileIsNoFolder) {
  dir_.Write("Save", "a file");
  errno = 0;
  // "Save" is found, but looking inside it fails because it cannot be listed. That is not the same
  // as a missing entry, so creation does not go on with a path below a file.
  EXPECT_FALSE(ResolveForCreate(base(), "Save\\_Vk7_00.sav").has_value());
  EXPECT_EQ(errno, ENOTDIR);
}

TEST(NameParts, SplitAtTheLastSeparator) {
  struct Parts {
    std::string name, folder, last;
  };
  // Folder and last component always join up to the whole name, and a trailing separator leaves
  // the last one empty. In the final case the walk steps over the two-byte syllable as a whole
  // before it meets the separator.
  const Parts cases[] = {
      {"Maps\\DownLoad\\a.qvk", "Maps\\DownLoad\\", "a.qvk"},
      {"Maps/a.qvk", "Maps/", "a.qvk"},
      {"a.qvk", "", "a.qvk"},
      {"Maps\\", "Maps\\", ""},
      {S(kGakkCp949, "\\b"), S(kGakkCp949, "\\"), "b"},
  };
  for (const Parts& c : cases) {
    EXPECT_EQ(FolderPart(c.name), c.folder) << c.name;
    EXPECT_EQ(LastComponent(c.name), c.last) << c.name;
  }
}

}  // namespace
}  // namespace plat::fs
