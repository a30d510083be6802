/*
 * Checks which picture the software cursor shows and how the pointer's place on the map decides
 * it. The first two tests feed the state table and CursorShowState directly, with a clock value
 * they advance by hand. The others set the targeting mode, the primary unit and the pointer, run
 * MapMouseInput, and read back gCursorOrder, gCursorAnimation and the image index.
 */
#include "game/input/selection/cursor_states.h"
#include "game/input/selection/map_mouse.h"
#include "game/input/selection/tests/selection_fixture.h"
#include "w95_lib/input/software_cursor.h"

namespace selection_test {
namespace {

using Cursor = SelectionWorld;

int32_t Image() { return gSoftwareCursor.imageIndex.load(); }

TEST(CursorStates, TableEntryByEntry) {
  struct Row {
    uint32_t state;
    int32_t first;
    uint32_t frames, period;
  };
  // Columns are state, first image, frame count and milliseconds per frame. State 9, for example,
  // runs through images 48 to 55 at 110 ms each.
  const Row rows[] = {{0, 0, 1, 0},     {1, 80, 4, 110},  {2, 7, 1, 0},     {3, 72, 1, 100}, {4, 64, 8, 100},
                      {5, 40, 8, 100},  {6, 0, 1, 0},     {7, 16, 1, 0},    {8, 80, 4, 110}, {9, 48, 8, 110},
                      {10, 92, 4, 110}, {36, 96, 4, 110}, {42, 48, 8, 100}, {73, 48, 8, 100}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.state);
    const CursorStateInfo info = CursorStateOf(r.state);
    EXPECT_EQ(info.firstImage, r.first);
    EXPECT_EQ(info.frames, r.frames);
    EXPECT_EQ(info.period, r.period);
  }
  // These numbers lie in the gaps next to known states (after 10, before 36, before 42, after 73)
  // and must fall back to image 0.
  for (uint32_t unknown : {11u, 35u, 41u, 74u}) EXPECT_EQ(CursorStateOf(unknown).firstImage, 0);
}

TEST_F(Cursor, AnimationStepsOnTheManualClockAndRestartsOnChange) {
  // State 4: images 64-71, one each 100 ms, then round again.
  uint32_t now = 5000;
  CursorShowState(4, now);
  for (int step = 0; step < 10; ++step) {
    EXPECT_EQ(Image(), 64 + step % 8) << step;
    // This early call must neither step the frame nor restart its timer; if it did restart it, the
    // step at 100 ms would not come.
    CursorShowState(4, now + 99);  // not yet
    EXPECT_EQ(Image(), 64 + step % 8);
    now += 100;
    CursorShowState(4, now);
  }
  // State 1: images 80-83 each 110 ms; the change restarts at its first frame.
  now = 0xFFFFFFF0u;  // the clock wraps
  CursorShowState(1, now);
  EXPECT_EQ(Image(), 80);
  for (int step = 1; step <= 5; ++step) {
    // The first step carries the clock from 0xFFFFFFF0 over the wrap to 94, and the elapsed time
    // must still count as 110 ms.
    now += 110;
    CursorShowState(1, now);
    EXPECT_EQ(Image(), 80 + step % 4) << step;
  }
  // Only 10 ms have passed since the last step, yet a new state shows its first image at once.
  CursorShowState(4, now + 10);
  EXPECT_EQ(Image(), 64);
  // An ability state whose first image changes restarts too.
  CursorShowState(50, 48, now);
  CursorShowState(50, 48, now + 100);
  EXPECT_EQ(Image(), 49);
  CursorShowState(50, 56, now + 100);
  EXPECT_EQ(Image(), 56);
}

TEST_F(Cursor, TargetingModesGiveTheirStates) {
  const uint32_t mine = Add(kWorker, kMe, 100, 100);
  gPrimaryUnit = mine;
  Pointer(300, 300);
  struct Row {
    uint32_t mode, state;
    int32_t image;
  };
  // Several modes share a state: 31 shows state 4, and 13 and 14 show state 5. Mode 42 expects
  // image 56 although the state table starts 42 at 48, so an ability's first image does not come
  // from that table.
  const Row rows[] = {{1, 1, 80},  {2, 2, 7},   {3, 3, 72},  {8, 8, 80},   {9, 9, 48},  {10, 10, 92}, {36, 36, 96},
                      {4, 4, 64},  {31, 4, 64}, {5, 5, 40},  {13, 5, 40},  {14, 5, 40}, {6, 6, 0},    {7, 7, 16},
                      {42, 42, 56}, {44, 44, 48}, {73, 73, 48}, {71, 71, 56}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.mode);
    gTargetingMode = r.mode;
    gFakes.log.clear();
    MapMouseInput();
    EXPECT_EQ(gCursorOrder, r.state);
    EXPECT_EQ(gCursorAnimation.state, r.state);
    EXPECT_EQ(Image(), r.image);
    if (r.mode == 6) {
      EXPECT_EQ(gFakes.log, std::vector<std::string>{"tooltip 10"});
    }
    // Mode 7 and the modes from 42 up leave their own number in gHoverObject.
    if (r.mode == 7 || r.mode >= 42) {
      EXPECT_EQ(gHoverObject, r.mode);
    }
  }
  // Any other mode keeps what is shown.
  gTargetingMode = 20;
  // 71 is left over from the last row above, so this check depends on the order of the rows.
  MapMouseInput();
  EXPECT_EQ(gCursorAnimation.state, 71u);
}

TEST_F(Cursor, RightClickOrdersByWhatThePointerIsOver) {
  const uint32_t mine = Add(kWorker, kMe, 100, 100);
  const uint32_t hurt = Add(kWorker, kMe, 200, 100);
  const uint32_t foe = Add(kSoldier, kFoe, 300, 100);
  const uint32_t ally = Add(kSoldier, kAlly, 400, 100);
  gUnitTypes[kWorker].targetFlags = 1;
  UnitAt(hurt).maxHp = 10;
  UnitAt(hurt).hp = 3;
  gPrimaryUnit = mine;
  Pointer(500, 500);
  MapMouseInput();
  EXPECT_EQ(gCursorOrder, 4u);  // bare map: move
  Pointer(200, 100);
  MapMouseInput();
  EXPECT_EQ(gCursorOrder, 4u);
  // The unit under the pointer has 3 of 10 hit points, but the order stays at move until the
  // primary is able to repair.
  gFakes.capabilities = CAN_REPAIR;
  MapMouseInput();
  EXPECT_EQ(gCursorOrder, 3u);
  // The enemy: no attack ability, the arrow; the type it catches: state 8.
  Pointer(300, 100);
  MapMouseInput();
  EXPECT_EQ(gCursorOrder, 0u);
  EXPECT_EQ(Image(), 0);
  UnitAt(mine).abilities |= 0x100;
  gUnitTypes[kWorker].catchType = kSoldier;
  MapMouseInput();
  EXPECT_EQ(gCursorOrder, 8u);
  // The ally is a kSoldier too, the type that gave state 8 on the enemy, so the owner decides as
  // well as the type.
  Pointer(400, 100);
  MapMouseInput();
  EXPECT_EQ(gCursorOrder, 0u);
  // A building primary shows the arrow over the bare map.
  const uint32_t hall = Add(kHall, kMe, 1000, 1000);
  gPrimaryUnit = hall;
  Pointer(500, 500);
  MapMouseInput();
  EXPECT_EQ(gCursorOrder, 0u);
  // An enemy primary: the arrow, and the order word is left alone.
  gPrimaryUnit = foe;
  // The order word was 0 after the previous check; seeding it with 4 makes an unwanted write
  // visible.
  gCursorOrder = 4;
  MapMouseInput();
  EXPECT_EQ(gCursorOrder, 4u);
  EXPECT_EQ(Image(), 0);
  (void)ally;
}

TEST_F(Cursor, OverAButtonTheArrowAndTheTooltipAtOnce) {
  const uint32_t mine = Add(kWorker, kMe, 100, 100);
  gPrimaryUnit = mine;
  // Fields run id, argument, flags, x, y, width, height, hotkey. The logged tooltip number is the
  // hover kind: button 5 has kind 2 and shows its tooltip at once, while 404 has kind 3 and logs
  // none.
  gFakes.buttons = {{5, 0, 0, 600, 500, 40, 40, 0}, {404, 0, 0, 650, 500, 40, 40, 0}};
  Pointer(610, 510);
  MapMouseInput();
  EXPECT_EQ(gFakes.log, std::vector<std::string>{"tooltip 2"});
  EXPECT_EQ(Image(), 0);
  gFakes.log.clear();
  Pointer(660, 510);
  MapMouseInput();
  EXPECT_TRUE(gFakes.log.empty());
  EXPECT_EQ(gHoverKind, 3u);
}

}  // namespace
}  // namespace selection_test
