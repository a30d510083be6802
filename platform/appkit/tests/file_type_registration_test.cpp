/*
 * Checks how a program path is quoted for a desktop entry, and how a file type is registered in a
 * data folder. The folder is a temporary one passed as the last argument, so each test reads back
 * or looks for the files that the call leaves there.
 */
#include "platform/appkit/file_type_registration.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "testsupport/temp_game_dir.h"

namespace {

using plat::appkit::DesktopExecValue;
using plat::appkit::FileType;
using plat::appkit::RegisterFileType;
using testsupport::TempGameDir;

const FileType kScript{"framewright", "Framewright", "application/x-framewright-script", "Framewright Document", ".spt"};

TEST(FileTypeRegistrationTest, ExecValueQuotesEveryPath) {
  // The raw strings show the value as it stands in the file. It is unescaped twice, first as a
  // desktop entry string and then as a quoted argument, so a quote in the path takes two
  // backslashes and a backslash becomes four. A percent sign is doubled because a single one
  // starts a field code such as %f.
  const struct {
    const char* path;
    const char* value;
  } cases[] = {
      {"/usr/bin/framewright", R"("/usr/bin/framewright" %f)"},
      {"/opt/my tools/fw", R"("/opt/my tools/fw" %f)"},
      {"/x/a\"b$c`d", R"("/x/a\\"b\\$c\\`d" %f)"},
      {"/x/50%/fw", R"("/x/50%%/fw" %f)"},
      {"/x/a\\b", R"("/x/a\\\\b" %f)"},
  };
  for (const auto& c : cases) EXPECT_EQ(DesktopExecValue(c.path), c.value) << c.path;
}

TEST(FileTypeRegistrationTest, WritesTheMimePackageAndTheDesktopEntry) {
  TempGameDir dir;
  ASSERT_EQ(RegisterFileType(kScript, "/opt/fw/framewright", dir.path()), "");
  const std::string mime = dir.Read("mime/packages/framewright.xml");
  EXPECT_NE(mime.find("<mime-type type=\"application/x-framewright-script\">"), std::string::npos);
  EXPECT_NE(mime.find("<glob pattern=\"*.spt\""), std::string::npos);
  const std::string entry = dir.Read("applications/framewright.desktop");
  EXPECT_NE(entry.find("Exec=\"/opt/fw/framewright\" %f\n"), std::string::npos);
  EXPECT_NE(entry.find("MimeType=application/x-framewright-script;\n"), std::string::npos);
  // Registering again replaces the files and leaves no temporary behind.
  ASSERT_EQ(RegisterFileType(kScript, "/opt/fw2/framewright", dir.path()), "");
  EXPECT_NE(dir.Read("applications/framewright.desktop").find("/opt/fw2/"), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(dir / "applications/framewright.desktop.new"));
}

TEST(FileTypeRegistrationTest, RefusesWhatItCannotWrite) {
  TempGameDir dir;
  // A line break in the path would end the Exec line early. The refusal comes before the mime
  // folder is made, so nothing is left half registered.
  EXPECT_NE(RegisterFileType(kScript, "/opt/fw/frame\nwright", dir.path()), "");
  EXPECT_FALSE(std::filesystem::exists(dir / "mime"));
  // A file where the applications folder should be.
  dir.Write("applications", "x");
  EXPECT_NE(RegisterFileType(kScript, "/opt/fw/framewright", dir.path()), "");
  EXPECT_NE(RegisterFileType(kScript, "/opt/fw/framewright", ""), "");
}

}  // namespace
