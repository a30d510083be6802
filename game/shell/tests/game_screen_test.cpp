// The game screen: fenhold's start-up and game thread on the null backend,
// booting the content set and playing the two-player map as a local game on
// a manual clock, with input queued at fixed ticks as the input hook would.
// The shared checksum of every tick is the same over runs and pixel layouts
// whatever the local player looks at, selects or types; the frames with the
// chat line and message lines match their golden pictures. Steps that need a
// part of the interface that is not plugged in yet skip, naming it.
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "game/input/click_context_ring.h"
#include "game/interface/input_state.h"
#include "game/interface/layout_state.h"
#include "game/interface/panel_state.h"
#include "game/interface/selection_state.h"
#include "game/shell/library_hooks.h"
#include "game/shell/setup/setup_data.h"
#include "game/shell/tests/game_screen_program.h"
#include "game/shell/tests/shell_fixture.h"
#include "game/ui/layout/interface_layout.h"
#include "game/ui/panel/panel_ids.h"
#include "platform/clock/manual_clock.h"
#include "platform/display/display_device.h"
#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/input_state.h"
#include "world/fog/fog_grids.h"
#include "world/map/cell_passable.h"
#include "world/map/map_layers.h"
#include "world/map/resource_cells.h"
#include "world/services/map_view.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/terrain_edit/minimap.h"
#include "world/units/unit_bits.h"
#include "world/types/unit_types.h"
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
  // The minimap's dots follow the units from frame to frame, and which tick
  // this frame shows depends on the pacing; the minimap has goldens of its own.
  const InterfaceLayoutState& l = gInterfaceLayout;
  for (int32_t y = l.minimapOrigin.y; y < l.minimapOrigin.y + l.minimapHeight; ++y)
    for (int32_t x = l.minimapOrigin.x; x < l.minimapOrigin.x + l.minimapWidth; ++x)
      Frames::chat[static_cast<size_t>(y) * gDisplayState.width + x] = 0;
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
    RunGame();
    return gGameScreenChecksums;
  }
  // One game with the script as set.
  void RunGame() {
    // Each game is a start of the program of its own.
    if (played_) {
      ShellFixture::TearDown();
      ShellFixture::SetUp();
      plat::DisplaySelectPixelLayout(layout_);
    }
    played_ = true;
    SetGameThreadProgram(GameScreenProgram);
    EXPECT_EQ(WinMain(0, "", plat::SW_SHOWNORMAL), 0);
    EXPECT_TRUE(gGameScreenStarted);
    EXPECT_TRUE(backend.boxes().empty());
  }
  static std::string LayoutName() { return GetParam() == plat::PixelLayout::Rgb555 ? "555" : "565"; }
  static plat::PixelLayout Other(plat::PixelLayout l) {
    return l == plat::PixelLayout::Rgb555 ? plat::PixelLayout::Rgb565 : plat::PixelLayout::Rgb555;
  }

  // Each read of the clock moves it on 4 ms; a frame reads it several times,
  // so a few frames are drawn between two ticks (71 ms apart at the setup's
  // speed) rather than dozens, each of which would only cost time.
  plat::ScopedManualClock clock{0, 4};
  bool played_ = false;
  plat::PixelLayout layout_ = GetParam();  // the display of the next game but the first
};

TEST_P(GameScreenTest, LocalInputLeavesTheSharedChecksumsAlone) {
  const std::vector<uint64_t> quiet = Play(nullptr);
  ASSERT_GE(quiet.size(), kTicks);
  const std::vector<uint64_t> busy = Play(LocalOnlyInput);
  EXPECT_EQ(busy, quiet);
  // Frames were drawn between the ticks too (about two a tick).
  EXPECT_GT(gMapHeaderBlock.frameCount, kTicks * 3 / 2);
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

// The orders of the start, each step in the first pass that reaches its
// tick: the view on the local start, a box over the five workers, a right
// click on the map (move), "A" and a click on the other player's hall
// (attack), then the build page (194), the first building button and a
// click on the map (build).
struct Orders {
  static inline uint32_t next = 0;
  static inline uint32_t selectedAfterBox = 0;
  static inline uint32_t attackMode = 0;
  static inline uint32_t placeMode = 0;
  static inline uint32_t moveTick = 0, attackTick = 0, buildTick = 0;
  static inline uint32_t otherBuildings = 0, otherWorkers = 0, modeAfterBuild = 0, builders = 0;
  static inline int32_t buildX = 0, buildY = 0;
};

void Mouse(uint16_t event, int32_t x, int32_t y) {
  gInputState.mouseX = static_cast<uint16_t>(x);
  gInputState.mouseY = static_cast<uint16_t>(y);
  InputEvent e{};
  e.kind = kInputEventMouse;
  e.mouseEvent = event;
  e.x = x;
  e.y = y;
  InputQueueMouse(e);
}
void Pointer(int32_t x, int32_t y) {
  gInputState.mouseX = static_cast<uint16_t>(x);
  gInputState.mouseY = static_cast<uint16_t>(y);
}

// The centre of the first panel button with the id, or of the first one at or
// above `firstId`.
bool ButtonCentre(uint32_t firstId, uint32_t lastId, int32_t& x, int32_t& y) {
  for (int32_t i = 0; i < gPanelButtonCount; ++i) {
    const PanelButton& b = gPanelButtons[i];
    if (b.id < firstId || b.id > lastId || (b.flags & (PANEL_HIDDEN | PANEL_DISABLED))) continue;
    x = b.x + b.width / 2;
    y = b.y + b.height / 2;
    return true;
  }
  return false;
}

// The view on the local player's start workers, the pointer off the edges.
void ViewOnOwnStart() {
  Pointer(400, 300);
  const GameScreenBox all = GameScreenUnits(0, false);
  gViewX = std::clamp(gViewX + (all.x1 + all.x2) / 2 - 400, 0, std::max(gViewMaxX, 0));
  gViewY = std::clamp(gViewY + (all.y1 + all.y2) / 2 - 200, 0, std::max(gViewMaxY, 0));
}

constexpr uint32_t kBoxTick = 10, kMoveTick = 20, kAttackTick = 40, kBuildTick = 60;

void OrdersInput(uint32_t tick) {
  static const uint32_t kAt[] = {2, kBoxTick, kBoxTick + 1, kMoveTick - 1, kMoveTick, kAttackTick - 1, kAttackTick,
                                 kBuildTick - 3, kBuildTick - 2, kBuildTick - 1, kBuildTick, kTicks - 1};
  if (tick == 1) Orders::next = 0;
  if (Orders::next >= std::size(kAt) || tick < kAt[Orders::next]) return;
  const uint32_t step = Orders::next++;
  static GameScreenBox workers;
  switch (step) {
    case 0: ViewOnOwnStart(); break;
    case 1:
      workers = GameScreenUnits(0, false);
      Mouse(kMouseLeftDown, workers.x1 - 20, workers.y1 - 20);
      break;
    case 2:
      Pointer(workers.x2 + 20, workers.y2 + 20);
      Mouse(kMouseLeftUp, workers.x2 + 20, workers.y2 + 20);
      break;
    case 3:
      Orders::selectedAfterBox = GameScreenSelectedCount();
      Pointer(workers.x1 - 60, workers.y1);  // bare map: the cursor shows the move
      break;
    case 4:
      Orders::moveTick = tick;
      Mouse(kMouseRightDown, workers.x1 - 60, workers.y1);
      Mouse(kMouseRightUp, workers.x1 - 60, workers.y1);
      break;
    case 5:
      Key(0x1E);  // A
      break;
    case 6: {
      Orders::attackMode = gTargetingMode;
      const GameScreenBox hall = GameScreenUnits(1, true);
      Orders::otherBuildings = hall.count;
      Orders::otherWorkers = GameScreenUnits(1, false).count;
      Orders::attackTick = tick;
      if (hall.count == 0) break;
      Mouse(kMouseLeftDown, hall.x1, hall.y1);
      Mouse(kMouseLeftUp, hall.x1, hall.y1);
      break;
    }
    case 7: {  // the build page
      int32_t x = 0, y = 0;
      if (!ButtonCentre(194, 194, x, y)) break;
      Mouse(kMouseLeftDown, x, y);
      Mouse(kMouseLeftUp, x, y);
      break;
    }
    case 8: {  // the first building the page offers
      int32_t x = 0, y = 0;
      if (!ButtonCentre(96, 169, x, y)) break;
      Mouse(kMouseLeftDown, x, y);
      Mouse(kMouseLeftUp, x, y);
      break;
    }
    case 9:
      Orders::placeMode = gTargetingMode;
      Pointer(workers.x1 + 120, workers.y1 - 60);
      break;
    case 10:
      Orders::buildTick = tick;
      Orders::buildX = workers.x1 + 120 + gViewX;
      Orders::buildY = workers.y1 - 60 + gViewY;
      Mouse(kMouseLeftDown, workers.x1 + 120, workers.y1 - 60);
      Mouse(kMouseLeftUp, workers.x1 + 120, workers.y1 - 60);
      break;
    case 11:
      Orders::builders = 0;
      Orders::modeAfterBuild = gTargetingMode;
      // The worker that took the order keeps the placed cell's corner as its
      // last order's point.
      for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next) {
        const UnitRecord& r = UnitAt(u);
        if (r.owner == 0 && r.type < 96 && r.pending.x == (Orders::buildX & ~31) && r.pending.y == (Orders::buildY & ~31))
          ++Orders::builders;
      }
      break;
    default: break;
  }
}

// Only the view and the box of the orders' script: the selection alone.
void BoxOnly(uint32_t tick) {
  if (tick >= kMoveTick) return;
  OrdersInput(tick);
}

TEST_P(GameScreenTest, OrdersMoveTheChecksumsFromTheirTick) {
  const std::vector<uint64_t> quiet = Play(nullptr);
  ASSERT_GE(quiet.size(), kTicks);
  // Selecting changes nothing that is shared.
  EXPECT_EQ(Play(BoxOnly), quiet);
  EXPECT_EQ(Orders::selectedAfterBox, 5u);

  const std::vector<uint64_t> orders = Play(OrdersInput);
  ASSERT_EQ(Orders::next, 12u) << "the script did not run to its end";
  EXPECT_EQ(Orders::otherBuildings, 1u) << "the other player has no hall to attack";
  EXPECT_EQ(Orders::otherWorkers, 5u) << "the other player has no start workers";
  EXPECT_EQ(Orders::selectedAfterBox, 5u);
  EXPECT_EQ(Orders::attackMode, 5u) << "A did not wait for the attack's target";
  EXPECT_EQ(Orders::placeMode, static_cast<uint32_t>(TARGETING_PLACE_BUILDING)) << "the building button did not start placing";
  EXPECT_EQ(Orders::modeAfterBuild, 0u) << "the map click did not place the building";
  EXPECT_EQ(Orders::builders, 1u) << "no worker took the building order";
  ASSERT_GE(orders.size(), kTicks);
  // Equal up to the move's tick (its input step comes before the tick's
  // steps), different from there on.
  for (uint32_t t = 1; t < Orders::moveTick; ++t) EXPECT_EQ(orders[t], quiet[t]) << "tick " << t;
  EXPECT_NE(orders[Orders::moveTick + 3], quiet[Orders::moveTick + 3]);
  // The same orders give the same checksums again.
  EXPECT_EQ(Play(OrdersInput), orders);
}

// A click on one start worker: the panel band (the minimap left out) shows
// its status, portrait and commands. The desktop form compares its screen
// with the same picture.
struct PanelBand {
  static inline std::vector<uint16_t> pixels;
  static inline uint32_t clickTick = 0, grabbed = 0;
};

void ClickOneWorker(uint32_t tick) {
  if (tick == 1) PanelBand::clickTick = 0;
  if (tick < 10 || PanelBand::clickTick != 0) return;
  PanelBand::clickTick = tick;
  int32_t x = 0, y = 0;
  GameScreenWorkerPoint(x, y);
  Pointer(x, y);
  Mouse(kMouseLeftDown, x, y);
  Mouse(kMouseLeftUp, x, y);
}

void GrabPanelBand(uint32_t tick) {
  if (PanelBand::clickTick == 0 || tick < PanelBand::clickTick + 5 || !PanelBand::pixels.empty()) return;
  PanelBand::grabbed = GameScreenSelectedCount();
  for (int32_t y = kPanelBandTop; y < gDisplayState.height; ++y) {
    const auto* row = reinterpret_cast<const uint16_t*>(gDisplayState.backPixels + gDisplayState.rowOffset[y]);
    for (int32_t x = 0; x < gDisplayState.width; ++x) {
      const bool minimap = x >= kMinimapLeft && x < kMinimapLeft + kMinimapSize && y >= kMinimapTop &&
                           y < kMinimapTop + kMinimapSize;
      PanelBand::pixels.push_back(minimap ? 0 : row[x]);
    }
  }
}

TEST_P(GameScreenTest, AClickOnAWorkerShowsItOnThePanel) {
  PanelBand::pixels.clear();
  Play(ClickOneWorker, GrabPanelBand);
  ASSERT_FALSE(PanelBand::pixels.empty());
  EXPECT_EQ(PanelBand::grabbed, 1u);
  EXPECT_EQ(gInterfaceLayout.minimapOrigin.x, kMinimapLeft);
  EXPECT_EQ(gInterfaceLayout.minimapOrigin.y, kMinimapTop);
  EXPECT_EQ(gInterfaceLayout.minimapWidth, kMinimapSize);
  const auto layout =
      GetParam() == plat::PixelLayout::Rgb555 ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565;
  EXPECT_TRUE(testsupport::MatchesGoldenPng(
      "panel", testsupport::FromPixels16(PanelBand::pixels, 800, 600 - kPanelBandTop, layout),
      testsupport::SourcePath(FEN_SHELL_GOLDEN_DIR) / ("game_screen_panel_" + LayoutName() + ".png")));
}

// The minimap of the first frame drawn at tick 100: the terrain the local
// player has explored around its start in the tile set's colours, black
// where it has not, the units and the view.
struct MinimapFrame {
  static constexpr uint32_t kTick = 100;
  static inline std::vector<uint16_t> pixels;
};

void GrabMinimap(uint32_t tick) {
  if (tick != MinimapFrame::kTick || !MinimapFrame::pixels.empty()) return;
  const InterfaceLayoutState& l = gInterfaceLayout;
  for (int32_t y = l.minimapOrigin.y; y < l.minimapOrigin.y + l.minimapHeight; ++y) {
    const auto* row = reinterpret_cast<const uint16_t*>(gDisplayState.backPixels + gDisplayState.rowOffset[y]);
    MinimapFrame::pixels.insert(MinimapFrame::pixels.end(), row + l.minimapOrigin.x,
                                row + l.minimapOrigin.x + l.minimapWidth);
  }
}

TEST_P(GameScreenTest, TheMinimapShowsTheExploredTerrain) {
  MinimapNoiseFill(1);  // the terrain's shading, otherwise drawn anew each run
  // Three games in one run, the second on a display of the other layout:
  // each draws what a run's first game draws (a player's next skirmish shows
  // nothing of the last).
  int game = 0;
  for (const plat::PixelLayout display : {GetParam(), Other(GetParam()), GetParam()}) {
    SCOPED_TRACE("game " + std::to_string(++game));
    MinimapFrame::pixels.clear();
    layout_ = display;
    // The pointer rests mid-screen, so the view stays on the start (at the
    // screen's edge it would scroll).
    Play([](uint32_t tick) { if (tick == 1) Pointer(400, 300); }, GrabMinimap);
    const InterfaceLayoutState& l = gInterfaceLayout;
    ASSERT_EQ(MinimapFrame::pixels.size(), static_cast<size_t>(l.minimapWidth) * l.minimapHeight)
        << "no frame showed tick " << MinimapFrame::kTick;
    // Explored ground shows the tile set's colours in many shades (the view
    // rectangle and the unit dots add a few colours of their own).
    std::set<uint16_t> colours(MinimapFrame::pixels.begin(), MinimapFrame::pixels.end());
    EXPECT_GT(colours.size(), 8u);
    // The unexplored rest is black.
    EXPECT_GT(std::count(MinimapFrame::pixels.begin(), MinimapFrame::pixels.end(), 0),
              l.minimapWidth * l.minimapHeight / 2);
    const bool is555 = display == plat::PixelLayout::Rgb555;
    EXPECT_TRUE(testsupport::MatchesGoldenPng(
        "minimap",
        testsupport::FromPixels16(MinimapFrame::pixels, l.minimapWidth, l.minimapHeight,
                                  is555 ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565),
        testsupport::SourcePath(FEN_SHELL_GOLDEN_DIR) /
            (std::string("game_screen_minimap_") + (is555 ? "555" : "565") + ".png")));
  }
}

INSTANTIATE_TEST_SUITE_P(PixelLayouts, GameScreenTest,
                         ::testing::Values(plat::PixelLayout::Rgb565, plat::PixelLayout::Rgb555),
                         [](const auto& info) { return info.param == plat::PixelLayout::Rgb555 ? "Rgb555" : "Rgb565"; });


// One selected worker ordered to gather by a right click on a bush it sees
// (the cursor offers the gather order there): the worker walks to the bush,
// harvests, carries the load home and the gold counter rises by one trip's
// load. The panel's first command, its button and its key G, is the stop
// order: pressed while the worker walks to the bush, either way stops it,
// and no gold comes.
enum class GatherWay { kRightClick, kStopKey, kStopButton };
struct Gather {
  static inline GatherWay way = GatherWay::kRightClick;
  static inline uint32_t worker = 0, cursorOverBush = 0, hoverOverBush = 0, orderTick = 0, stopTick = 0, riseTick = 0;
  static inline uint32_t goldBefore = 0, goldAfter = 0;
  static inline int32_t bushX = -1, bushY = -1;
  static inline int32_t stoodFrom[2] = {-1, -1}, standsAt[2] = {-1, -1}, carry = -1;
  // Before each game: nothing seen yet.
  static void Reset() {
    worker = cursorOverBush = hoverOverBush = orderTick = stopTick = riseTick = goldBefore = goldAfter = 0;
    bushX = bushY = carry = -1;
    stoodFrom[0] = stoodFrom[1] = standsAt[0] = standsAt[1] = -1;
  }
};

// The nearest bush to the unit of which the local player has seen a cell,
// and the seen cell (the left one, where its amount is kept, when both are).
bool NearestSeenBush(const UnitRecord& w, int32_t& bx, int32_t& by) {
  int64_t best = INT64_MAX;
  for (int32_t cy = 0; cy < gMapProperties.height; ++cy)
    for (int32_t cx = 0; cx + 1 < gMapProperties.width; ++cx) {
      const int32_t c = MapCellIndex(cx, cy);
      if (ObjectKind(gMapObjects[c]) != OBJECT_KIND_RESOURCE || (gMapObjects[c] & OBJECT_RIGHT_CELL) ||
          !((gFogGrid2[c] | gFogGrid2[c + 1]) & FOG_EXPLORED))
        continue;
      const int64_t dx = cx * 32 - w.x, dy = cy * 32 - w.y;
      if (dx * dx + dy * dy < best) {
        best = dx * dx + dy * dy;
        bx = (gFogGrid2[c] & FOG_EXPLORED) ? cx : cx + 1;
        by = cy;
      }
    }
  return best != INT64_MAX;
}

// The stop comes this many ticks after the gather order, on the way.
constexpr uint32_t kGatherSelectTick = 60, kGatherTicks = 400, kStopAfterTicks = 8;

// Each step runs in the first pass that reaches its tick (a pass may step
// two ticks on a loaded machine); the pointer rests on the bush for two
// ticks before the click so that the hover has looked at it.
void GatherInput(uint32_t tick) {
  static uint32_t step = 0, at = 0;
  if (tick == 1) {
    step = at = 0;
    Gather::Reset();
  }
  switch (step) {
    case 0: {
      if (tick < kGatherSelectTick) return;
      int32_t x = 0, y = 0;
      if (!GameScreenWorkerPoint(x, y)) return;
      Pointer(x, y);
      Mouse(kMouseLeftDown, x, y);
      Mouse(kMouseLeftUp, x, y);
      break;
    }
    case 1:
      for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
        if (UnitAt(u).selection & SELECTION_SELECTED) Gather::worker = u;
      if (Gather::worker == 0 || !NearestSeenBush(UnitAt(Gather::worker), Gather::bushX, Gather::bushY)) return;
      // The bush in the upper part of the map view, the pointer on its seen
      // cell.
      gViewX = std::clamp(Gather::bushX * 32 - 400, 0, std::max(gViewMaxX, 0));
      gViewY = std::clamp(Gather::bushY * 32 - 200, 0, std::max(gViewMaxY, 0));
      Pointer(Gather::bushX * 32 + 12 - gViewX, Gather::bushY * 32 + 16 - gViewY);
      break;
    case 2: {
      if (tick < at + 2) return;
      Gather::cursorOverBush = gCursorOrder;
      Gather::hoverOverBush = gHoverKind;
      Gather::orderTick = tick;
      Gather::goldBefore = gPlayerSlots.resourceA[0];
      const int32_t x = Gather::bushX * 32 + 12 - gViewX, y = Gather::bushY * 32 + 16 - gViewY;
      Mouse(kMouseRightDown, x, y);
      Mouse(kMouseRightUp, x, y);
      break;
    }
    case 3:
      if (Gather::way == GatherWay::kRightClick) break;
      if (tick < at + kStopAfterTicks) return;
      if (Gather::way == GatherWay::kStopKey) {
        Key(0x22);  // G
      } else {
        int32_t bx = 0, by = 0;
        if (!ButtonCentre(CMD_GATHER, CMD_GATHER, bx, by)) return;
        Mouse(kMouseLeftDown, bx, by);
        Mouse(kMouseLeftUp, bx, by);
      }
      Gather::stopTick = tick;
      break;
    default:
      if (Gather::riseTick == 0 && gPlayerSlots.resourceA[0] != Gather::goldBefore) {
        Gather::riseTick = tick;
        Gather::goldAfter = gPlayerSlots.resourceA[0];
      }
      // Where the worker stands from a few ticks after the stop to the end.
      if (Gather::stopTick != 0 && tick >= Gather::stopTick + 4) {
        const UnitRecord& w = UnitAt(Gather::worker);
        if (Gather::stoodFrom[0] < 0) Gather::stoodFrom[0] = w.x, Gather::stoodFrom[1] = w.y;
        Gather::standsAt[0] = w.x;
        Gather::standsAt[1] = w.y;
        Gather::carry = w.carry;
      }
      return;
  }
  ++step;
  at = tick;
}

// Games whose checks do not depend on the pixel layout run in one.
class GameScreenOneLayoutTest : public GameScreenTest {};

TEST_P(GameScreenOneLayoutTest, ARightClickedSeenBushIsGatheredAndTheGoldRisesTheStopKeyAndButtonHaltTheWorker) {
  for (GatherWay way : {GatherWay::kRightClick, GatherWay::kStopKey, GatherWay::kStopButton}) {
    SCOPED_TRACE(way == GatherWay::kRightClick ? "right click" : way == GatherWay::kStopKey ? "the stop key G"
                                                                                                : "the stop button");
    Gather::Reset();
    Gather::way = way;
    gGameScreenScript.lastTick = kGatherTicks;
    gGameScreenScript.input = GatherInput;
    RunGame();
    ASSERT_NE(Gather::worker, 0u) << "no worker was selected";
    ASSERT_GE(Gather::bushX, 0) << "the worker sees no bush";
    EXPECT_EQ(Gather::cursorOverBush, 7u) << "the cursor over the bush does not offer gathering (hover kind "
                                          << Gather::hoverOverBush << ")";
    if (way == GatherWay::kRightClick) {
      ASSERT_NE(Gather::riseTick, 0u) << "the gold did not rise within " << kGatherTicks << " ticks";
      // One trip: the load of a worker without a gathering bonus.
      EXPECT_EQ(Gather::goldAfter - Gather::goldBefore, 12u);
      continue;
    }
    ASSERT_NE(Gather::stopTick, 0u) << "the stop was not given";
    EXPECT_EQ(Gather::riseTick, 0u) << "the stopped worker brought gold at tick " << Gather::riseTick;
    ASSERT_GE(Gather::stoodFrom[0], 0) << "the game ended before the worker was looked at after the stop";
    EXPECT_EQ(Gather::standsAt[0], Gather::stoodFrom[0]) << "the stopped worker went on walking";
    EXPECT_EQ(Gather::standsAt[1], Gather::stoodFrom[1]) << "the stopped worker went on walking";
    EXPECT_EQ(Gather::carry, 0) << "the stopped worker carries a load";
  }
}

// A press on the minimap with no order waiting starts a drag: while the
// button is held the view follows the pointer frame by frame (a pointer
// dragged off the minimap is held at its edge), and the release ends it.
struct MinimapDrag {
  static inline uint32_t step = 0, at = 0;
  static inline int32_t views[4][2] = {};
};

void MinimapDragInput(uint32_t tick) {
  if (tick == 1) MinimapDrag::step = MinimapDrag::at = 0;
  const InterfaceLayoutState& l = gInterfaceLayout;
  const int32_t ox = l.minimapOrigin.x, oy = l.minimapOrigin.y;
  if (tick < 5 || tick < MinimapDrag::at + 2) return;
  const uint32_t step = MinimapDrag::step;
  if (step >= 1 && step <= 4) {
    MinimapDrag::views[step - 1][0] = gViewX;
    MinimapDrag::views[step - 1][1] = gViewY;
  }
  switch (step) {
    case 0:  // the press near the minimap's top-left corner
      Pointer(ox + 10, oy + 10);
      Mouse(kMouseLeftDown, ox + 10, oy + 10);
      break;
    case 1: Pointer(ox + l.minimapWidth / 2, oy + l.minimapHeight / 2); break;  // held, to the middle
    case 2: Pointer(ox + l.minimapWidth + 200, oy - 300); break;  // far off to the top right
    case 3: Mouse(kMouseLeftUp, ox + l.minimapWidth - 1, oy); Pointer(400, 200); break;
    default: return;
  }
  ++MinimapDrag::step;
  MinimapDrag::at = tick;
}

TEST_P(GameScreenOneLayoutTest, APressOnTheMinimapDragsTheView) {
  gGameScreenScript.lastTick = 40;
  gGameScreenScript.input = MinimapDragInput;
  SetGameThreadProgram(GameScreenProgram);
  ASSERT_EQ(WinMain(0, "", plat::SW_SHOWNORMAL), 0);
  ASSERT_EQ(MinimapDrag::step, 4u) << "the script did not run to its end";
  const auto& v = MinimapDrag::views;
  // Near the top-left corner, then the middle: the view moved down and right.
  EXPECT_LT(v[0][1], v[1][1]);
  EXPECT_LT(v[0][0], v[1][0]);
  // Off the minimap to the top right: the view at the map's top right.
  EXPECT_EQ(v[2][1], 0);
  EXPECT_GT(v[2][0], v[1][0]);
  // After the release the pointer's moves leave the view alone.
  EXPECT_EQ(v[3][0], v[2][0]);
  EXPECT_EQ(v[3][1], v[2][1]);
}

// A quick click on the minimap, its press and release taken in one input
// step as a player's click often is, moves the view there too.
struct MinimapClick {
  static inline bool clicked = false;
  static inline int32_t before[2] = {}, after[2] = {};
};

void MinimapClickInput(uint32_t tick) {
  const InterfaceLayoutState& l = gInterfaceLayout;
  if (tick == 1) MinimapClick::clicked = false;
  if (tick < 5) return;
  if (!MinimapClick::clicked) {
    Pointer(l.minimapOrigin.x + 10, l.minimapOrigin.y + 10);
    MinimapClick::before[0] = gViewX;
    MinimapClick::before[1] = gViewY;
    Mouse(kMouseLeftDown, l.minimapOrigin.x + 10, l.minimapOrigin.y + 10);
    Mouse(kMouseLeftUp, l.minimapOrigin.x + 10, l.minimapOrigin.y + 10);
    MinimapClick::clicked = true;
    return;
  }
  Pointer(400, 200);
  MinimapClick::after[0] = gViewX;
  MinimapClick::after[1] = gViewY;
}

TEST_P(GameScreenOneLayoutTest, AQuickClickOnTheMinimapMovesTheView) {
  gGameScreenScript.lastTick = 12;
  gGameScreenScript.input = MinimapClickInput;
  SetGameThreadProgram(GameScreenProgram);
  ASSERT_EQ(WinMain(0, "", plat::SW_SHOWNORMAL), 0);
  ASSERT_TRUE(MinimapClick::clicked);
  // Near the minimap's top-left corner: the view near the map's.
  const InterfaceLayoutState& l = gInterfaceLayout;
  const int32_t cellsPerPixel = (LayoutMapWidth() + l.minimapWidth - 1) / l.minimapWidth;
  EXPECT_LE(MinimapClick::after[0], 10 * cellsPerPixel * 32);
  EXPECT_LE(MinimapClick::after[1], 10 * cellsPerPixel * 32);
  EXPECT_NE(MinimapClick::after[1], MinimapClick::before[1]);
}

// A building being placed: one worker selected, the build page and its
// first building chosen, and the pointer on the cell beside the hall's
// top-right corner, so that the site's first column lies on the hall. The
// picture of the building to place covers its footprint's cells (blue
// where it may stand, red on the hall), and the hall stands on its own.
struct Placement {
  static constexpr int32_t kWidth = 352, kHeight = 224;
  static inline uint32_t step = 0, at = 0, mode = 0;
  static inline int32_t left = 0, top = 0;
  static inline std::vector<uint16_t> pixels;
};

void PlacementInput(uint32_t tick) {
  if (tick == 1) Placement::step = Placement::at = 0;
  if (tick < 4 || tick < Placement::at + 2) return;
  int32_t x = 0, y = 0;
  switch (Placement::step) {
    case 0:
      ViewOnOwnStart();
      break;
    case 1:
      if (!GameScreenWorkerPoint(x, y)) return;
      Pointer(x, y);
      Mouse(kMouseLeftDown, x, y);
      Mouse(kMouseLeftUp, x, y);
      break;
    case 2:
    case 3:  // the build page, then its first building
      if (!(Placement::step == 2 ? ButtonCentre(194, 194, x, y) : ButtonCentre(96, 169, x, y))) return;
      Pointer(x, y);
      Mouse(kMouseLeftDown, x, y);
      Mouse(kMouseLeftUp, x, y);
      break;
    case 4: {
      const GameScreenBox hall = GameScreenUnits(0, true);
      if (hall.count != 1) return;
      const int32_t hallType = 96 + 16 * static_cast<int32_t>(gGameScreenScript.localTribe);
      const int32_t right = hall.x1 + gUnitTypes[hallType].gridWidth * 32 - 32;
      Placement::left = hall.x1 - 32;
      Placement::top = hall.y1 - 32;
      Pointer(right + 16, hall.y1 + 16);
      break;
    }
    default: return;
  }
  ++Placement::step;
  Placement::at = tick;
}

void GrabPlacement(uint32_t tick) {
  if (Placement::step < 5 || tick < Placement::at + 2 || !Placement::pixels.empty()) return;
  if (Placement::left < 0 || Placement::top < 0 || Placement::left + Placement::kWidth > gDisplayState.width ||
      Placement::top + Placement::kHeight > gDisplayState.height)
    return;
  Placement::mode = gTargetingMode;
  for (int32_t y = Placement::top; y < Placement::top + Placement::kHeight; ++y) {
    const auto* row = reinterpret_cast<const uint16_t*>(gDisplayState.backPixels + gDisplayState.rowOffset[y]);
    Placement::pixels.insert(Placement::pixels.end(), row + Placement::left, row + Placement::left + Placement::kWidth);
  }
}

TEST_P(GameScreenOneLayoutTest, ThePlacementPreviewLiesOnItsFootprint) {
  Placement::pixels.clear();
  gGameScreenScript.lastTick = 40;
  gGameScreenScript.input = PlacementInput;
  gGameScreenScript.frame = GrabPlacement;
  SetGameThreadProgram(GameScreenProgram);
  ASSERT_EQ(WinMain(0, "", plat::SW_SHOWNORMAL), 0);
  ASSERT_EQ(Placement::step, 5u) << "the script did not run to its end";
  ASSERT_FALSE(Placement::pixels.empty()) << "no frame was drawn after the pointer came to the site, or the site ("
                                           << Placement::left << ", " << Placement::top << ") lies off the screen";
  EXPECT_EQ(Placement::mode, static_cast<uint32_t>(TARGETING_PLACE_BUILDING)) << "the building button did not start placing";
  EXPECT_TRUE(testsupport::MatchesGoldenPng(
      "placement",
      testsupport::FromPixels16(Placement::pixels, Placement::kWidth, Placement::kHeight, testsupport::PixelLayout::Rgb565),
      testsupport::SourcePath(FEN_SHELL_GOLDEN_DIR) / "game_screen_placement_565.png"));
}

INSTANTIATE_TEST_SUITE_P(PixelLayouts, GameScreenOneLayoutTest, ::testing::Values(plat::PixelLayout::Rgb565),
                         [](const auto&) { return std::string("Rgb565"); });

// Every tribe's workers gather from every kind of bush: for each of the four
// kinds a worker is selected and sent by a right click to the nearest bush
// of that kind the player has seen; each bush gives one trip's load (or a
// remote worker's) and the gold counter rises by all of them.
struct TribeGather {
  static inline uint32_t step = 0, at = 0, kind = 0;
  static inline uint32_t goldBefore = 0, ordered = 0;
  static inline int32_t bush[4][2] = {}, seenX[4] = {};
  static inline uint32_t unseenKind = 4;
  // Each bush's amount at the start, by its left cell (-1: no bush there).
  static inline int32_t startAmounts[MAP_MAX_CELLS * MAP_MAX_CELLS] = {};
  static inline uint8_t startKinds[MAP_MAX_CELLS * MAP_MAX_CELLS] = {};
  static inline uint32_t workers[4] = {};
};

// The bush of `kind` nearest the own hall: its left cell (where the amount is
// kept) and the column of a cell of it the player has seen (the left one when
// none: the bushes near a start are not all of every kind, and those farther
// off count as scouted).
bool SeenBushOfKind(uint32_t kind, int32_t& bx, int32_t& by, int32_t& seenX) {
  const GameScreenBox hall = GameScreenUnits(0, true);
  const int64_t hx = hall.x1 + gViewX, hy = hall.y1 + gViewY;
  int64_t best = INT64_MAX;
  for (int32_t cy = 0; cy < gMapProperties.height; ++cy)
    for (int32_t cx = 0; cx + 1 < gMapProperties.width; ++cx) {
      const uint32_t w = gMapObjects[MapCellIndex(cx, cy)];
      const int32_t c = MapCellIndex(cx, cy);
      if (ObjectKind(w) != OBJECT_KIND_RESOURCE || (w & OBJECT_RIGHT_CELL) || (w >> 2 & 3) != kind) continue;
      const int64_t dx = cx * 32 - hx, dy = cy * 32 - hy;
      if (dx * dx + dy * dy < best) {
        best = dx * dx + dy * dy;
        bx = cx;
        by = cy;
        seenX = (gFogGrid2[c + 1] & FOG_EXPLORED) && !(gFogGrid2[c] & FOG_EXPLORED) ? cx + 1 : cx;
      }
    }
  if (best == INT64_MAX) return false;
  const int32_t c = MapCellIndex(seenX, by);
  if (!(gFogGrid2[c] & FOG_EXPLORED)) {
    gFogGrid2[c] |= FOG_EXPLORED;
    gMapSeenObjects[c] = gMapObjects[c];
  }
  return true;
}

// The k-th of the local player's units that are not buildings.
uint32_t OwnWorker(uint32_t k) {
  for (uint32_t u = gMapHeaderBlock.unitLive; u != 0; u = UnitAt(u).next)
    if (UnitAt(u).owner == 0 && UnitAt(u).type < 96 && k-- == 0) return u;
  return 0;
}

void TribeGatherInput(uint32_t tick) {
  using G = TribeGather;
  if (tick == 1) {
    G::step = G::at = G::kind = G::ordered = 0;
    G::unseenKind = 4;
    std::fill(std::begin(G::startAmounts), std::end(G::startAmounts), -1);
    for (int32_t c = 0; c < MAP_MAX_CELLS * MAP_MAX_CELLS; ++c)
      if (ObjectKind(gMapObjects[c]) == OBJECT_KIND_RESOURCE && !(gMapObjects[c] & OBJECT_RIGHT_CELL))
      {
        G::startAmounts[c] = ObjectAmount(gMapObjects[c]);
        G::startKinds[c] = static_cast<uint8_t>(gMapObjects[c] >> 2 & 3);
      }
    G::goldBefore = gPlayerSlots.resourceA[0];
  }
  if (tick < 60 || tick < G::at + 2 || G::kind >= 4) return;
  // Kinds from 3 down: on Ford the nearest bush of kind 1 is the free bush a
  // worker held off its own kind-0 bush moves on to, which would send the
  // kind-1 worker elsewhere in turn.
  const uint32_t k = 3 - G::kind;
  switch (G::step) {
    case 0: {  // the k-th worker in the middle of the view, and a click on it
      G::workers[k] = OwnWorker(k);
      if (G::workers[k] == 0) return;
      const UnitRecord& w = UnitAt(G::workers[k]);
      gViewX = std::clamp(w.x - 400, 0, std::max(gViewMaxX, 0));
      gViewY = std::clamp(w.y - 200, 0, std::max(gViewMaxY, 0));
      Pointer(w.x - gViewX, w.y - gViewY);
      Mouse(kMouseLeftDown, w.x - gViewX, w.y - gViewY);
      Mouse(kMouseLeftUp, w.x - gViewX, w.y - gViewY);
      break;
    }
    case 1: {  // the bush in view, the pointer on it
      if (!SeenBushOfKind(k, G::bush[k][0], G::bush[k][1], G::seenX[k])) {
        G::unseenKind = k;
        G::kind = 4;
        return;
      }
      gViewX = std::clamp(G::bush[k][0] * 32 - 400, 0, std::max(gViewMaxX, 0));
      gViewY = std::clamp(G::bush[k][1] * 32 - 200, 0, std::max(gViewMaxY, 0));
      Pointer(G::seenX[k] * 32 + 12 - gViewX, G::bush[k][1] * 32 + 16 - gViewY);
      break;
    }
    default: {
      const int32_t x = G::seenX[k] * 32 + 12 - gViewX, y = G::bush[k][1] * 32 + 16 - gViewY;
      Mouse(kMouseRightDown, x, y);
      Mouse(kMouseRightUp, x, y);
      ++G::ordered;
      ++G::kind;
      G::step = 0;
      G::at = tick;
      return;
    }
  }
  ++G::step;
  G::at = tick;
}

class GameScreenTribeTest : public GameScreenTest {};

TEST_P(GameScreenTribeTest, EveryTribesWorkersGatherFromEveryKindOfBush) {
  for (uint32_t tribe = 0; tribe < 4; ++tribe) {
    SCOPED_TRACE("tribe " + std::to_string(tribe));
    if (tribe > 0) {
      ShellFixture::TearDown();
      ShellFixture::SetUp();
      plat::DisplaySelectPixelLayout(GetParam());
    }
    gGameScreenScript = {};
    gGameScreenScript.lastTick = 700;
    gGameScreenScript.localTribe = tribe;
    gGameScreenScript.input = TribeGatherInput;
    SetGameThreadProgram(GameScreenProgram);
    ASSERT_EQ(WinMain(0, "", plat::SW_SHOWNORMAL), 0);
    ASSERT_EQ(TribeGather::unseenKind, 4u) << "the map has no bush of kind " << TribeGather::unseenKind;
    ASSERT_EQ(TribeGather::ordered, 4u) << "the script did not run to its end";
    // A worker sent to a bush another holds moves on to the nearest free one,
    // so what each kind gave is counted over all bushes of the kind.
    int32_t taken[4] = {};
    for (int32_t c = 0; c < MAP_MAX_CELLS * MAP_MAX_CELLS; ++c) {
      if (TribeGather::startAmounts[c] < 0) continue;
      const uint32_t w = gMapObjects[c];
      const int32_t left = ObjectKind(w) == OBJECT_KIND_RESOURCE ? ObjectAmount(w) : 0;
      taken[TribeGather::startKinds[c]] += TribeGather::startAmounts[c] - left;
    }
    for (uint32_t k = 0; k < 4; ++k) EXPECT_GE(taken[k], 12) << "no load was taken from a bush of kind " << k;
    EXPECT_GE(gPlayerSlots.resourceA[0], TribeGather::goldBefore + 4 * 12) << "the loads did not reach the hall";
  }
}

INSTANTIATE_TEST_SUITE_P(PixelLayouts, GameScreenTribeTest, ::testing::Values(plat::PixelLayout::Rgb565),
                         [](const auto&) { return std::string("Rgb565"); });

}  // namespace
