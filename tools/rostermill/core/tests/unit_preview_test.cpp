/*
 * Checks the unit preview: drawing a frame with its boxes and markers into a 5-5-5 picture, the
 * animation ticks, and the mouse picks that write back into the unit record. The fixture builds
 * small marker files, loads them into the sprite store and puts the unit's frames after them; a
 * test then scans a folder, sets PreviewState and draws. The state carries the step, the pause and
 * the area last painted, so successive draws depend on each other. Drawing is compared with stored
 * pictures or a second drawing; the tools run on a bare record.
 */
#include "tools/rostermill/core/unit_preview.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "testsupport/checkout_paths.h"
#include "testsupport/golden.h"
#include "tools/rostermill/core/tests/roster_scan_fixture.h"

namespace {

// Small, so that markers and bars easily reach past the edges. The unit's origin is the centre,
// (48, 40).
constexpr int32_t kW = 96, kH = 80;

class PreviewTest : public roster_test::ScanTest {
 protected:
  PreviewTest() {
    std::filesystem::create_directories(dir_ / "RosterData");
    // Circles of growing size, two fire kinds and one explosion kind; the
    // third fire kind's and the second explosion kind's palettes are missing.
    std::vector<std::string> cursor{record_test::Palette(9)};
    // Whole-number division grows the circles in groups, from 4 by 3 at index 0 to 11 by 6 at
    // index 63.
    for (int i = 0; i < 64; ++i) cursor.push_back(record_test::Sprite(i % 3, 4 + i / 8, 3 + i / 16));
    AddMembers("RosterData\\0Cursor.qvc", cursor);
    // A kind is one palette followed by its 63 frames.
    std::vector<std::string> burning;
    for (int c = 0; c < 2; ++c) {
      burning.push_back(record_test::Palette(20 + c));
      for (int f = 0; f < 63; ++f) burning.push_back(record_test::Sprite(f % 4, 5, 7));
    }
    AddMembers("RosterData\\0Burning.qvc", burning);
    std::vector<std::string> explosion{record_test::Palette(30)};
    for (int f = 0; f < 19; ++f) explosion.push_back(record_test::Sprite(f % 2, 8, 8));
    AddMembers("RosterData\\0Explosion.qvc", explosion);
    markers_ = LoadPreviewMarkers(boxes_);
    // Unit frames start after the markers. This has to be set before the first Scan, or the frames
    // would be loaded over marker slots.
    catalogue_.SetFirstSpriteSlot(markers_.firstUnitSlot);
  }

  // Draws into the same pixels_ with the same state_ each time, so the picture keeps what the last
  // draw left outside the area it repaints.
  PreviewLabels Draw() { return DrawUnitPreview(record_, catalogue_, markers_, state_, Surface()); }
  BlitSurface Surface() { return BlitSurface{pixels_.data(), kW, kW, kH}; }
  // Compares with the first pixel rather than 0, so a picture filled with any one background
  // colour counts as blank.
  bool Blank() const {
    return std::all_of(pixels_.begin(), pixels_.end(), [&](uint16_t p) { return p == pixels_.front(); });
  }
  ::testing::AssertionResult Golden(const std::string& name) {
    // The name serves both as the label of the comparison and as the PNG's file name.
    return testsupport::MatchesGoldenPng(
        name, testsupport::FromPixels16(pixels_, kW, kH, testsupport::PixelLayout::Rgb555),
        testsupport::SourcePath(FEN_ROSTER_GOLDEN_DIR) / (name + ".png"));
  }

  PreviewMarkers markers_;
  std::vector<std::string> boxes_;
  PreviewState state_;
  std::vector<uint16_t> pixels_ = std::vector<uint16_t>(kW * kH);
};

TEST_F(PreviewTest, MarkerGroupsLoadAndSayWhatIsMissing) {
  // Whatever loaded stays usable: two fire kinds and one explosion kind keep their slots. The
  // groups lie one after another, so subtracting two starts gives a group's size.
  EXPECT_EQ(boxes_, (std::vector<std::string>{"화염 Sprite PNT 데이타 없음.(RosterData\\0Burning.qvc)",
                                              "폭파 Sprite PNT 데이타 없음.(RosterData\\0Explosion.qvc)"}));
  EXPECT_EQ(markers_.firstFire - markers_.firstCircle, 64);
  EXPECT_EQ(markers_.firstExplosion - markers_.firstFire, 2 * 63);
  EXPECT_EQ(markers_.firstUnitSlot - markers_.firstExplosion, 19);
}

TEST_F(PreviewTest, MirroredDirectionDrawsItsSourceFlipped) {
  // Direction 6 has no files and is the mirror of direction 2 (8 - 6), which has two.
  MakeFolder({"a20.spz", "a21.spz", "a00.spz"});
  Scan();
  state_.action = 2;
  state_.direction = 6;
  Draw();
  EXPECT_TRUE(Blank());  // no files of direction 6, no mirroring
  // Turning mirroring on is the only change that lets the frame be drawn; the blank picture before
  // it proves that.
  record_.mirrorDirections = 9;
  state_.circleBox = state_.selectBox = state_.collisionBox = state_.hpBarBox = true;
  // There are 64 circles, so 70 is brought down to 63, and the draw writes that back into the
  // state.
  state_.circleSize = 70;
  state_.hpBarWidth = 24;
  record_.selectRect[0] = -10, record_.selectRect[1] = -12, record_.selectRect[2] = 20, record_.selectRect[3] = 22;
  // A rectangle is a corner and a size, and the size may be negative: this one runs from (8, 6) to
  // (-8, -8).
  record_.collisionRect[0] = 8, record_.collisionRect[1] = 6, record_.collisionRect[2] = -16, record_.collisionRect[3] = -14;
  record_.hpBarX = -12, record_.hpBarY = -20;
  record_.weaponStart[6][0] = -14;
  record_.weaponStart[2][0] = 14;
  const PreviewLabels labels = Draw();
  EXPECT_EQ(state_.circleSize, 63);
  EXPECT_EQ(labels.frame, "동작 SPR : 1/0");
  EXPECT_EQ(labels.animation, "동작 ANI : 1/1, 0");
  EXPECT_TRUE(Golden("unit_mirrored_direction_6"));
}

TEST_F(PreviewTest, ActionWithoutFramesSaysSo) {
  MakeFolder({"g0a.spz"});
  Scan();
  state_.action = 5;
  const PreviewLabels labels = Draw();
  EXPECT_TRUE(Blank());
  ASSERT_EQ(labels.texts.size(), 1u);
  EXPECT_EQ(labels.texts[0].text, "해당 동작 Sprite 없음");
  // 48 - 50 = -2, so the text starts left of the picture.
  EXPECT_EQ(labels.texts[0].x, kW / 2 - 50);
}

TEST_F(PreviewTest, HealthBarDrawsWholeStepsOfFour) {
  MakeFolder({"g0a.spz"});
  Scan();
  state_.hpBarBox = true;
  // Returns a copy of the picture, since the next call draws into the same pixels.
  auto drawn = [&](int32_t width) {
    state_.hpBarWidth = width;
    Draw();
    return pixels_;
  };
  // 13 holds three whole steps of 4, as 12 does; 16 adds a fourth.
  EXPECT_EQ(drawn(13), drawn(12));
  EXPECT_NE(drawn(16), drawn(12));

  // A width and place as a file may hold them: the bar runs to the
  // picture's edge, every outline inside it keeps its right edge, and the
  // draw neither overflows nor walks the outlines outside.
  record_.hpBarX = -kW / 2 - 7;
  record_.hpBarY = 0;
  const std::vector<uint16_t> wide = drawn(INT32_MAX);
  // The last column of the bar's first row gives the bar's colour, and also proves that it reaches
  // the edge.
  const uint16_t bar = wide[(kH / 2) * kW + kW - 1];
  EXPECT_NE(bar, 0);
  for (int32_t x = 0; x < kW; ++x) {
    // The bar starts at 48 - 55 = -7. Right edges fall on multiples of 4 from there, so the first
    // inside the picture is at 8 - 7 = 1, then 5, 9 and on to 93.
    const bool rightEdge = (x + 7) % 4 == 0;
    EXPECT_EQ(wide[(kH / 2 + 2) * kW + x] == bar, rightEdge) << x;
  }
  // Adding the centre or the width to these values would overflow 32 bits. Nothing is compared;
  // the draw only has to finish.
  record_.hpBarX = INT32_MAX - 2;
  record_.hpBarY = INT32_MIN + 1;
  drawn(INT32_MAX);
}

TEST_F(PreviewTest, FrameNumbersOutsideTheirDirectionDrawNothing) {
  MakeFolder({"g1a.spz", "g1b.spz"});
  Scan();
  record_.aniLength[0] = 2;
  record_.aniSequence[0][0] = 1;  // direction 0 has no files: position 0 is direction 1's
  // Far past any loaded frame. Both entries must be checked against the direction's own frame
  // count, which is 0 here.
  record_.aniSequence[0][1] = 500;
  for (int32_t step : {0, 1}) {
    state_.step = step;
    Draw();
    EXPECT_TRUE(Blank()) << step;
  }
}

// A length and delays for one action, and the course the step counter must take from 0.
struct LoopCase {
  const char* what;
  int32_t action;
  int32_t length;
  int32_t attackDelay, deathDelay;
  std::vector<int32_t> steps;  // the step counter after each tick
};

TEST_F(PreviewTest, TicksLoopAndPause) {
  MakeFolder({"m0a.spz", "a0a.spz", "d0a.spz"});
  // Moving runs through its length of 4 twice, steps 0 to 7. Attack wraps to 0 and pauses: three
  // ticks count the delay down and the next one resumes and steps to 1 at once. Death waits the
  // same way but on its last step, 2, and then goes straight to 1. Without a delay it loops like
  // any other action.
  const LoopCase cases[] = {
      {"move_doubles_its_loop", 1, 4, 0, 0, {1, 2, 3, 4, 5, 6, 7, 0, 1}},
      {"attack_pauses", 2, 2, 3, 0, {1, 0, 0, 0, 0, 1, 0}},
      {"death_holds_its_last_step", 3, 3, 0, 2, {1, 2, 2, 2, 2, 1}},
      {"death_without_delay_loops", 3, 2, 0, 0, {1, 0, 1, 0}},
  };
  for (const LoopCase& c : cases) {
    // Scanning again restores the default lengths that the case before changed.
    Scan();
    record_.aniLength[c.action] = c.length;
    record_.attackDelay = c.attackDelay;
    record_.deathDelay = c.deathDelay;
    PreviewChooseAction(state_, c.action);
    std::vector<int32_t> steps;
    for (size_t i = 0; i < c.steps.size(); ++i) {
      PreviewTick(record_, catalogue_, state_);
      steps.push_back(state_.step);
    }
    EXPECT_EQ(steps, c.steps) << c.what;
  }
  // An attack delay of 16 holds 16 ticks after each loop.
  record_.aniLength[2] = 2;
  record_.attackDelay = 16;
  PreviewChooseAction(state_, 2);
  int32_t held = 0;
  // With a length of 2, the first tick goes to step 1 and the second wraps and starts the pause.
  PreviewTick(record_, catalogue_, state_);
  PreviewTick(record_, catalogue_, state_);
  while (state_.paused) {
    PreviewTick(record_, catalogue_, state_);
    ++held;
  }
  EXPECT_EQ(held, 17);  // 16 ticks counting down, then the tick that resumes
}

TEST_F(PreviewTest, OnlyFourActionsSound) {
  MakeFolder({"g0a.spz", "a0a.spz", "d0a.spz", "bg0a.spz", "rep0a.spz"}, {"a1.wav", "d1.wav", "b1.wav", "w1.wav"});
  Scan();
  // A scan leaves -1 in every slot but 2, which would match no step; 0 lets each slot sound at
  // step 0.
  for (int s = 0; s < 9; ++s) record_.soundStep[s] = 0;
  for (int32_t action = 0; action < UNIT_ACTION_COUNT; ++action) {
    state_.action = action;
    const auto sound = PlayActionSound(record_, catalogue_, state_, 0);
    // Sound slots are not numbered like actions: there are nine slots, 0 to 8, yet action 9 has a
    // sound.
    const bool sounds = action == 2 || action == 3 || action == 4 || action == 9;
    EXPECT_EQ(sound.has_value(), sounds) << action;
    if (action == 9) {
      EXPECT_EQ(sound.value_or(""), "Media\\Unit\\SOUND\\w1.wav");
    }
  }
  state_.action = 2;
  EXPECT_FALSE(PlayActionSound(record_, catalogue_, state_, 1));  // not the slot's step
}

TEST(PreviewTools, SpreadStridesFromTheThirdDirection) {
  UnitTypeRecord r{};
  r.aniLength[1] = 1;
  // Only the first number of direction 2's stride drives the others. Straight directions get the
  // full 10, diagonal ones 7, about 10 / √2, with signs turning around the eight directions.
  // Direction 2 keeps its own 3, while its opposite gets 0.
  r.moveStride[2][0][0] = 10;
  r.moveStride[2][0][1] = 3;
  SpreadStrides(r);
  const int32_t expected[8][2] = {{0, -10}, {7, -7}, {10, 3}, {7, 7}, {0, 10}, {-7, 7}, {-10, 0}, {-7, -7}};
  for (int d = 0; d < 8; ++d) {
    EXPECT_EQ(r.moveStride[d][0][0], expected[d][0]) << d;
    EXPECT_EQ(r.moveStride[d][0][1], expected[d][1]) << d;
  }
}

TEST(PreviewTools, PickingWritesTheRecord) {
  UnitTypeRecord r{};
  PreviewState s;
  // Left, top, width and height. The centre is (100 + 100, 50 + 80) = (200, 130), so the mouse at
  // (210, 140) gives (10, 10). The border itself does not count as inside, on the left at 100 or
  // on the right at 300.
  const ControlRect control{100, 50, 200, 160};
  EXPECT_EQ(PreviewPoint(control, 210, 140), (std::pair<int32_t, int32_t>{10, 10}));
  EXPECT_FALSE(PreviewPoint(control, 100, 140));  // on the edge
  EXPECT_FALSE(PreviewPoint(control, 300, 140));

  PickArm(s, PickMode::kSelect);
  EXPECT_TRUE(s.selectBox);
  // The press sets one corner and the move the opposite one. From (10, 10) to (-5, 20) the corner
  // becomes (-5, 10) and the size 15 by 10, so dragging leftwards still gives a positive width.
  PickButtonDown(r, s, std::pair{10, 10}, false);
  PickMove(r, s, std::pair{-5, 20});
  EXPECT_EQ(r.selectRect[0], -5);
  EXPECT_EQ(r.selectRect[2], 15);
  EXPECT_EQ(r.selectRect[1], 10);
  EXPECT_EQ(r.selectRect[3], 10);
  PickButtonUp(r, s, std::pair{-5, 20});
  EXPECT_EQ(s.pick, PickMode::kNone);

  PickArm(s, PickMode::kHpBar);
  PickButtonDown(r, s, std::pair{3, 4}, false);
  // The place set by the press stays; only the mode ends.
  PickMove(r, s, std::nullopt);  // leaving the control ends the mode
  EXPECT_EQ(s.pick, PickMode::kNone);
  EXPECT_EQ(r.hpBarX, 3);

  s.direction = 5;
  // With the last argument true, the press sets the weapon start of the direction shown, with no
  // mode armed.
  PickButtonDown(r, s, std::pair{-8, 9}, true);
  EXPECT_EQ(r.weaponStart[5][0], -8);
  EXPECT_EQ(r.weaponStart[5][1], 9);
}

TEST(PreviewTools, TileAttributesFlipCells) {
  UnitTypeRecord r{};
  r.gridWidth = 2;
  r.gridHeight = 2;
  PreviewState s;
  TileAttributesStart(r, s);
  EXPECT_TRUE(s.gridBox);
  PickButtonUp(r, s, std::pair{0, 0}, std::pair{1, 0});
  // Column 2 would land on index 2, the first cell of the second row, if it were not checked
  // against the width.
  PickButtonUp(r, s, std::pair{0, 0}, std::pair{2, 0});  // outside the grid
  EXPECT_EQ(s.tiles, (std::vector<int32_t>{0, 1, 0, 0}));
  // Stopping is what writes the record: row 6 of aniSequence gets one entry per cell, row by row,
  // and its length becomes 2 * 2 = 4.
  TileAttributesStop(r, s);
  EXPECT_EQ(r.aniLength[6], 4);
  EXPECT_EQ(r.aniSequence[6][1], 1);
  EXPECT_FALSE(s.gridBox);
  TileAttributesStart(r, s);  // starts from what the record holds
  EXPECT_EQ(s.tiles, (std::vector<int32_t>{0, 1, 0, 0}));
}

TEST_F(PreviewTest, BuildingFiresGridAndLabels) {
  record_.unitKind = 2;
  MakeFolder({"g0a.spz"});
  Scan();
  // Fires are set after the scan, because scanning a building fills rows 3 and 7 of aniSequence
  // with -1. Row 3 holds the kind of each fire, and rows 4 and 5 the numbers that go with it.
  record_.aniLength[3] = 2;
  record_.aniSequence[3][0] = 0;
  record_.aniSequence[3][1] = 1;
  record_.aniSequence[4][0] = -20, record_.aniSequence[5][0] = -10;
  record_.aniSequence[4][1] = 18, record_.aniSequence[5][1] = 12;
  record_.fireBlend = 3;
  record_.exitX = 10;
  record_.exitY = 20;
  record_.weaponStart[0][1] = -25;
  state_.showFire = true;
  state_.fireFrame = 5;
  state_.gridBox = true;
  state_.selectBox = true;
  record_.selectRect[0] = -22, record_.selectRect[1] = -14, record_.selectRect[2] = 44, record_.selectRect[3] = 30;
  const PreviewLabels labels = Draw();
  EXPECT_EQ(labels.animation, "동작 ANI : 0/1, 0");
  std::vector<std::string> texts;
  for (const PreviewText& t : labels.texts) texts.push_back(t.text);
  // A fire's label is its number counted from 1, then its kind.
  EXPECT_EQ(texts, (std::vector<std::string>{"U", "1 - 0", "2 - 1"}));
  // 224 is 7 << 5, a dark green in 5-5-5 colours.
  EXPECT_EQ(pixels_[0], 224);
  EXPECT_TRUE(Golden("building_fires_grid"));
}

}  // namespace

namespace {

// A paint into the picture the last paint left equals a paint into a fresh
// one, whatever the last paint drew and wherever: only what it covered is
// cleared.
TEST_F(PreviewTest, RepaintClearsWhatTheLastPaintCovered) {
  MakeFolder({"a00.spz", "a01.spz", "a40.spz", "m00.spz", "m01.spz"});
  Scan();
  record_.mirrorDirections = 9;
  // Two steps of movement make a loop of four, so step 2 below is valid.
  record_.aniLength[1] = 2;
  // The strides shift the figure far between steps, so the area to clear lies away from the area
  // being drawn.
  record_.moveStride[0][0][0] = 30, record_.moveStride[0][0][1] = -25;
  record_.moveStride[0][1][0] = -50, record_.moveStride[0][1][1] = 40;
  record_.selectRect[0] = -40, record_.selectRect[1] = -30, record_.selectRect[2] = 90, record_.selectRect[3] = 70;
  record_.hpBarX = -30, record_.hpBarY = 20;
  struct Step {
    int32_t action, direction, step;
    bool boxes;
  };
  // Steps with boxes are followed by steps without them, by another direction and by an action
  // with no frames, so anything left uncleared would show.
  const Step steps[] = {{2, 0, 0, true}, {2, 0, 1, false}, {1, 0, 0, true}, {1, 0, 1, true},
                        {2, 4, 0, false}, {2, 4, 0, true},  {1, 0, 2, false}, {5, 0, 0, false}, {2, 0, 0, true}};
  for (const Step& st : steps) {
    SCOPED_TRACE(::testing::Message() << st.action << " " << st.direction << " " << st.step << " " << st.boxes);
    state_.action = st.action, state_.direction = st.direction, state_.step = st.step;
    state_.circleBox = state_.selectBox = state_.collisionBox = state_.hpBarBox = st.boxes;
    state_.circleSize = 40, state_.hpBarWidth = 48;
    Draw();
    // The copy is taken after Draw, so it holds the same adjusted state. Emptying painted makes
    // the second draw treat its picture as new and cover all of it; the 0x1234 filling would
    // betray a pixel it skipped.
    PreviewState fresh = state_;
    fresh.painted = {};
    std::vector<uint16_t> clean(kW * kH, 0x1234);
    DrawUnitPreview(record_, catalogue_, markers_, fresh, BlitSurface{clean.data(), kW, kW, kH});
    ASSERT_EQ(pixels_, clean);
  }
}

}  // namespace
