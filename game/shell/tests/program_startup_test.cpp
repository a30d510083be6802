// The game's own start-up, with its hooks and boot: boot's fatal report of a
// missing system archive (named by where it was looked for, with no setup
// file written there) or loading picture ends the program with a failure, and the mode set
// points the drawing targets at the whole back surface.
#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <string>
#include <vector>

#include "game/shell/tests/shell_fixture.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/fonts/text_state.h"

namespace {

using namespace plat;

class ProgramStartupTest : public shelltest::ShellFixture {};

TEST_F(ProgramStartupTest, AMissingLoadingPictureIsAFatalFileErrorThatEndsTheProgramWithAFailure) {
  struct Case {
    const char* name;
    bool texts;        // the text archive is there
    bool paletteOnly;  // the picture member is missing, the palette is there
    const char* file;  // as the box names it; empty: the archive's path in the folder, where it was looked for
    uint32_t member;
    const char* caption;
  };
  const Case cases[] = {
      {"an empty folder", false, false, "", 7, ""},
      {"no archive", true, false, "", 7, "File error"},
      {"no picture member", true, true, "VK7_01.QVC", 8, "File error"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testsupport::TempGameDir own;
    ScopedGameFolder folder(own.path());
    const std::string file =
        *c.file ? std::string(c.file) : std::filesystem::absolute(own.path() / "VK7_01.QVC").lexically_normal().string();
    const std::string text =
        "File = '" + file + "'\nFile No = " + std::to_string(c.member) + "\n\nFATAL ERROR - Reinstall the game.";
    if (c.texts) shelltest::WriteMessageLines(shelltest::kStartupLines);
    if (c.paletteOnly) {
      for (int i = 0; i < 8; ++i) {
        const std::string bytes(i == 7 ? 1024 : 1, '\0');
        ASSERT_TRUE(ArchiveAddEntry("VK7_01.QVC", "m", bytes.data(), static_cast<uint32_t>(bytes.size()), 16, 0));
      }
    }
    plat::NullBackend fresh;
    WindowSystemShutdown();
    WindowSystemInit(fresh);
    SetGameThreadProgram(nullptr);
    ::testing::internal::CaptureStderr();
    const int status = WinMain(0, "", SW_SHOWNORMAL);
    const std::string stderrText = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(status, 1) << "the box closes the program, which fails";
    ASSERT_EQ(fresh.boxes().size(), 1u);
    EXPECT_EQ(fresh.boxes()[0].text, text);
    EXPECT_EQ(fresh.boxes()[0].caption, c.caption);
    const std::string caption = *c.caption ? std::string(c.caption) + ": " : std::string();
    EXPECT_NE(stderrText.find("fenhold: " + caption + text + "\n"), std::string::npos) << stderrText;
    EXPECT_EQ(std::filesystem::exists(own.path() / "_SETUP.DAT"), c.paletteOnly) << "a setup file only beside the archive";
    EXPECT_FALSE(GameThreadExists());
    WindowSystemShutdown();
    WindowSystemInit(backend);
  }
}

// What the game thread saw of the drawing targets after the mode set.
std::atomic<bool> gTargetsOnBack{false};

TEST_F(ProgramStartupTest, TheModeSetPointsTheBlittersAndTheFontsAtTheWholeBackSurface) {
  gTargetsOnBack = false;
  SetGameThreadProgram([] {
    const DisplayState& d = gDisplayState;
    gTargetsOnBack = d.backPixels != nullptr && gBlitClipWindow.clipBase == d.backPixels &&
                     gBlitClipWindow.clipWidth == 800 && gBlitClipWindow.clipHeight == 600 &&
                     gTextState.fontBase == reinterpret_cast<uint16_t*>(d.backPixels) &&
                     gTextState.screenWidth == 800 && gTextState.screenHeight == 600 &&
                     gTextState.clipRight == 799 && gTextState.clipBottom == 599;
  });
  EXPECT_EQ(WinMain(0, "", SW_SHOWNORMAL), 0);
  EXPECT_TRUE(gTargetsOnBack.load());
}

}  // namespace
