// The game booted on the null display over the sample content set, in the
// pixel layout of the test's parameter, and the back buffer compared with a
// golden picture: what the tests of pictures drawn from the content set
// share.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "game/interface/layout_state.h"
#include "game/shell/boot_load.h"
#include "game/shell/library_hooks.h"
#include "game/shell/setup/setup_data.h"
#include "platform/display/display_device.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/display/display.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/text/text_tables.h"
#include "w95_lib/ui_page/tests/ui_page_fixtures.h"

namespace contenttest {

inline std::filesystem::path ContentDir() {
  if (const char* dir = std::getenv("FEN_CONTENT_DIR"); dir != nullptr && *dir != '\0') return dir;
  return testsupport::BuildPath(FEN_CONTENT_DIR);
}

class ContentScreenTest : public ::testing::TestWithParam<plat::PixelLayout> {
 protected:
  // `goldenDir`: the folder of the golden pictures, from the checkout's root.
  explicit ContentScreenTest(std::string goldenDir) : goldenDir_(std::move(goldenDir)) {}

  void SetUp() override {
    for (const auto& entry : std::filesystem::directory_iterator(ContentDir()))
      if (entry.path().extension() == ".QVC")
        std::filesystem::create_symlink(std::filesystem::absolute(entry.path()), dir_.path() / entry.path().filename());
    SetGameFolder(dir_.path());
    plat::DisplaySelectPixelLayout(GetParam());
    SetupDataReset();
    gSetupData.runCount = 1;
    InstallLibraryHooks();
    ASSERT_TRUE(LoadTextTables(content::kTextArchive, content::kMessageLinesMember));
    DisplayInit(1);
    ASSERT_TRUE(SetupDataWrite());
    ASSERT_TRUE(BootLoad());
    InputEventRingReset();
    gLocalTribe = 0;
  }

  // The game boots once: each test's boot starts from empty stores, so that
  // the palette and sprite numbers it hands out are those of a first boot.
  void TearDown() override { BootLoadRelease(); }

  bool Is555() const { return GetParam() == plat::PixelLayout::Rgb555; }

  // Queues a character for the page that reads input next.
  static void Char(char c) { ASSERT_TRUE(InputQueueKey(uint32_t{static_cast<uint8_t>(c)} << 8)); }

  // The pointer to (x, y), then a left click there queued.
  static void Click(int32_t x, int32_t y) {
    for (const uint16_t code : {kMouseLeftDown, kMouseLeftUp}) ASSERT_TRUE(ui_page_test::QueueButton(code, x, y));
  }

  // The back buffer against the golden picture `name` of this layout.
  ::testing::AssertionResult BackMatches(const std::string& name) const {
    std::vector<uint16_t> pixels(static_cast<size_t>(gDisplayState.width) * gDisplayState.height);
    for (int32_t y = 0; y < gDisplayState.height; ++y)
      std::memcpy(&pixels[static_cast<size_t>(y) * gDisplayState.width], gDisplayState.backPixels + gDisplayState.rowOffset[y],
                  static_cast<size_t>(gDisplayState.width) * 2);
    const std::string file = name + (Is555() ? "_555" : "_565");
    return testsupport::MatchesGoldenPng(
        file,
        testsupport::FromPixels16(pixels, gDisplayState.width, gDisplayState.height,
                                  Is555() ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565),
        testsupport::SourcePath(goldenDir_) / (file + ".png"));
  }

  testsupport::TempGameDir dir_;

 private:
  std::string goldenDir_;
};

}  // namespace contenttest
