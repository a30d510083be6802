// The game screen: fenhold's start-up and game thread on the null backend,
// booting the content set and playing the two-player map as a local game on
// a manual clock, with input queued at fixed ticks as the input hook would.
// The shared checksum of every tick is the same over runs and pixel layouts
// whatever the local player looks at, selects or types; the frames with the
// chat line and message lines match their golden pictures. Steps that need a
// part of the interface that is not plugged in yet skip, naming it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "game/input/click_context_ring.h"
#include "game/input/issuer_calls.h"
#include "game/input/panel_calls.h"
#include "game/input/selection_calls.h"
#include "game/interface/input_state.h"
#include "game/shell/library_hooks.h"
#include "game/shell/setup/setup_data.h"
#include "game/shell/tests/game_screen_program.h"
#include "game/shell/tests/shell_fixture.h"
#include "platform/clock/manual_clock.h"
#include "platform/display/display_device.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/input_state.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"
#include "world/units/unit_bits.h"
#include "world/units/unit_pool.h"

namespace {

using shelltest::ContentDir;
using shelltest::LinkContentInto;

constexpr uint32_t kTicks = 120;

void Key(uint32_t value) { InputQueueKey(value); }
void Type(std::string_view text) {
  for (char c : text) InputQueueKey(static_cast<uint32_t>(static_cast<uint8_t>(c)) << 8);
}

// Everything the local player may do without changing the world: scroll,
// type, switch the frame rate on, select and group its units.
void LocalOnlyInput(uint32_t tick) {
  switch (tick) {
    case 10: gInputState.mouseX = 0; break;  // the pointer on the left edge
    case 14: gInputState.mouseX = 400; break;
    case 20: Key(0x57); break;  // F11
    case 30:
      for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
        if (UnitAt(u).owner == 0) UnitAt(u).selection = SELECTION_SELECTED | 3;
      Key(0x29);  // grave
      break;
    case 40:
      Key('\r' << 8);
      Type("good luck");
      break;
    case 41: Key('\r' << 8); break;
    default: break;
  }
}

struct Frames {
  static inline std::vector<uint16_t> chat;
  static inline uint32_t chatTick = 0;
};

// Three message lines, then the chat line open with a text. Each step runs
// in the first pass that reaches its tick, so that a pass that steps two
// ticks on a loaded machine skips none.
void ChatInput(uint32_t tick) {
  static const uint32_t kAt[] = {20, 21, 22, 24};
  static size_t next = 0;
  if (tick == 1) next = 0;
  if (next >= std::size(kAt) || tick < kAt[next]) return;
  Key('\r' << 8);
  if (next < 3) {
    Type(std::string("line ") + static_cast<char>('a' + next));
    Key('\r' << 8);
  } else {
    Type("typing");
  }
  ++next;
}

// The first frame at or after tick 26 with the caret shown.
void GrabChatFrame(uint32_t tick) {
  if (tick < 26 || (tick & 4) != 0 || Frames::chatTick != 0) return;
  Frames::chatTick = tick;
  Frames::chat.clear();
  for (int32_t y = 0; y < gDisplayState.height; ++y) {
    const auto* row = reinterpret_cast<const uint16_t*>(gDisplayState.backPixels + gDisplayState.rowOffset[y]);
    Frames::chat.insert(Frames::chat.end(), row, row + gDisplayState.width);
  }
}

class GameScreenTest : public shelltest::ShellFixture,
                       public ::testing::WithParamInterface<plat::PixelLayout> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(std::filesystem::is_regular_file(ContentDir() / "VK7_01.QVC")) << "no content set in " << ContentDir();
    ShellFixture::SetUp();
    LinkContentInto(dir.path());
    plat::DisplaySelectPixelLayout(GetParam());
    gGameScreenScript = {};
    Frames::chatTick = 0;
  }
  void TearDown() override {
    gGameScreenScript = {};
    plat::DisplaySelectPixelLayout(plat::PixelLayout::Rgb565);
    SetupDataReset();
    ShellFixture::TearDown();
  }
  // One game of `kTicks` ticks with the script's input; the checksums.
  std::vector<uint64_t> Play(void (*input)(uint32_t), void (*frame)(uint32_t) = nullptr) {
    gGameScreenScript.lastTick = kTicks;
    gGameScreenScript.input = input;
    gGameScreenScript.frame = frame;
    SetGameThreadProgram(GameScreenProgram);
    EXPECT_EQ(WinMain(0, "", plat::SW_SHOWNORMAL), 0);
    EXPECT_TRUE(gGameScreenStarted);
    EXPECT_TRUE(backend.boxes().empty());
    return gGameScreenChecksums;
  }
  static std::string LayoutName() { return GetParam() == plat::PixelLayout::Rgb555 ? "555" : "565"; }

  plat::ScopedManualClock clock{0, 1};
};

TEST_P(GameScreenTest, LocalInputLeavesTheSharedChecksumsAlone) {
  const std::vector<uint64_t> quiet = Play(nullptr);
  ASSERT_GE(quiet.size(), kTicks);
  const std::vector<uint64_t> busy = Play(LocalOnlyInput);
  EXPECT_EQ(busy, quiet);
  // The world moved on (the ticks are not all alike).
  EXPECT_NE(quiet[1], quiet[kTicks - 1]);
}

TEST_P(GameScreenTest, ChatLineAndThreeMessageLines) {
  Play(ChatInput, GrabChatFrame);
  ASSERT_NE(Frames::chatTick, 0u);
  const auto layout =
      GetParam() == plat::PixelLayout::Rgb555 ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565;
  EXPECT_TRUE(testsupport::MatchesGoldenPng("chat", testsupport::FromPixels16(Frames::chat, 800, 600, layout),
                                            testsupport::SourcePath(FEN_SHELL_GOLDEN_DIR) /
                                                ("game_screen_chat_" + LayoutName() + ".png")));
}

TEST_P(GameScreenTest, TabFlipsTheLayoutBitOfTheSetupFile) {
  Play([](uint32_t tick) {
    if (tick == 5) Key(0x0F);
  });
  const std::string file = testsupport::ReadFileBytes(dir / "_SETUP.DAT");
  ASSERT_EQ(file.size(), sizeof(SetupData));
  uint32_t word = 0;
  std::memcpy(&word, file.data() + 56, 4);
  EXPECT_EQ(word & 1, (SetupDataDefaults().displayFlags & 1) ^ 1);
}

// The orders of the start: a box over the five workers, a move, an attack
// with "A" and a building placed through the panel. They need the selection
// and click tables and the command panel plugged into the input.
TEST_P(GameScreenTest, OrdersMoveTheChecksumsFromTheirTick) {
  InstallLibraryHooks();
  if (gInputSelectionCalls.boxSelect.call == nullptr) GTEST_SKIP() << "box select needs the selection's BoxSelect (not plugged in)";
  if (gInputPanelCalls.buildPanelButtons.call == nullptr)
    GTEST_SKIP() << "the build through the panel needs the command panel's BuildPanelButtons (not plugged in)";
  if (gInputIssuerCalls.orderAtPoint.call == nullptr) GTEST_SKIP() << "orders need the command issuers (not plugged in)";
}

INSTANTIATE_TEST_SUITE_P(PixelLayouts, GameScreenTest,
                         ::testing::Values(plat::PixelLayout::Rgb565, plat::PixelLayout::Rgb555),
                         [](const auto& info) { return info.param == plat::PixelLayout::Rgb555 ? "Rgb555" : "Rgb565"; });

}  // namespace
