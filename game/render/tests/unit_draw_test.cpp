/*
 * Checks how units reach the screen, in two halves. The pixel tests hand a made-up record to
 * DrawUnitRecord, then build the expected picture with direct blitter calls, often inside Drawn,
 * which puts the screen back so that ScreenIs can compare the two; one test compares with a stored
 * PNG instead. The collection tests fill the draw list with DrawUnits and DrawDyingUnits and read
 * its records and the fog grids. The drawing code and the expected blits both read their settings
 * from globals such as gGameBlit and gPlayerSlots, so the order of assignments and draw calls
 * matters.
 */
#include "game/render/unit_draw.h"

#include <gtest/gtest.h>

#include "game/render/editor_mode.h"

#include <filesystem>

#include "game/render/tests/unit_draw_fixture.h"
#include "game/render/unit_frames.h"
#include "world/testing/fog_option.h"
#include "world/units/unit_bits.h"
#include "testsupport/checkout_paths.h"

namespace {

using render_test::UnitDrawTest;

// The two halls get identical type records in CollectionTest, so their different depth layers can
// come only from the type number.
constexpr uint32_t kWalker = 5, kMirroredWalker = 6, kFlier = 7, kHall = 100, kLowHall = 106;
// Bit 30 of a state, set on top of the state code. On a living unit it takes the bypass; on a
// dying one it tells a corpse from a unit still falling.
constexpr uint32_t kHold = 1u << 30;

class UnitRecordDrawTest : public UnitDrawTest {
 protected:
  // Takes screen pixels and skips the collection step, so the unit's map position and the culling
  // play no part.
  void DrawAt(uint32_t unit, int32_t x, int32_t y) {
    DrawRecord r{};
    r.kind = DRAW_KIND_GROUND;
    r.object = unit;
    r.x = x;
    r.y = y;
    DrawUnitRecord(r);
  }
};

// Every state of a walker (with its frame, step 1, facing 3), the bypass, the
// eight facings of direction modes 0 and 9, and a worker in state 42 carrying
// berries and empty, one cell of 20 x 18 pixels each, 16 cells a row. The
// sprites' stripes show action, frame and column; mirrored ones read
// right to left; glowing states are brightened.
TEST_P(UnitRecordDrawTest, GoldenFramesOfEveryState) {
  // Opening a display empties the sprite store, so this comes before the sprites are added. The
  // screen holds 16 x 10 = 160 cells and the draws below use 159: 138 states, 3 bypasses, 16
  // facings and 2 workers.
  Screen(320, 180);
  GiveMarkedActions(kWalker, 2, 0);
  GiveMarkedActions(kMirroredWalker, 2, 9);
  int cell = 0;
  auto draw = [&](uint32_t type, uint32_t state, uint32_t status, uint32_t facing) {
    const uint32_t unit = AddUnit(type, 1, 0, 0);
    UnitRecord& u = UnitAt(unit);
    u.state = state;
    u.status = status;
    u.direction = facing;
    // With two frames per action, step 1 shows frame 1. The carry set below is needed by state 96,
    // which draws nothing without it.
    u.stateTimer = 1;
    u.carry = 1;
    DrawAt(unit, (cell % 16) * 20 + 10, (cell / 16) * 18 + 12);
    ++cell;
  };
  // A state that draws nothing still uses up its cell, so here the cell number equals the state
  // number and a gap can be traced to its state.
  for (uint32_t s = 0; s < STATE_COUNT; ++s) draw(kWalker, s, 0, 3);
  draw(kWalker, kHold | 2, 0, 3);   // bypass: standing
  draw(kWalker, kHold | 2, 5, 3);   // bypass: carrying berries
  draw(kWalker, kHold | 83, 2, 3);  // bypass: gathering the second resource
  for (uint32_t f = 1; f <= 8; ++f) draw(kWalker, 1, 0, f);
  for (uint32_t f = 1; f <= 8; ++f) draw(kMirroredWalker, 1, 0, f);
  draw(kWalker, 42, 5, 3);  // berries carried: action 6
  draw(kWalker, 42, 1, 3);  // empty: action 5
  const std::filesystem::path golden =
      testsupport::SourcePath(FEN_RENDER_GOLDEN_DIR) / ("unit_states_" + LayoutName() + ".png");
  EXPECT_TRUE(testsupport::MatchesGoldenPng("unit_states", display_.Image(), golden));
}

// Under direction mode 9, facing 7 shows column 3 flipped. The assertions settle that first, so
// the pixel comparison cannot pass on an unmirrored frame.
TEST_P(UnitRecordDrawTest, MirroredColumnsDrawTheirTwin) {
  GiveMarkedActions(kMirroredWalker, 1, 9);
  const uint32_t unit = AddUnit(kMirroredWalker, 2, 0, 0);
  UnitAt(unit).state = 1;
  UnitAt(unit).direction = 7;
  DrawAt(unit, 40, 40);
  const UnitFrame f = UnitBodyFrame(UnitAt(unit));
  ASSERT_EQ(f.column, 3);
  ASSERT_TRUE(f.mirrored);
  // The direct blit takes its team colours from this slot, so it is set to the unit's owner.
  gGameBlit.teamSlot = 2;
  EXPECT_TRUE(ScreenIs(Drawn([&] {
    ClearScreen();
    BlitRleTeamMirrored(f.sprite, 40, 40);
  }), "mirrored"));
}

TEST_P(UnitRecordDrawTest, UndetectedCloakedEnemyShowsOnlyTheHaze) {
  GiveMarkedActions(kWalker, 1);
  // Marker, characters, bar width, selection and hit points are all provided, so that any of these
  // extras drawn by mistake would differ from the bare haze.
  gInterfaceSprites.ownerMarkers = AddSprite(3, 1, {7, 7, 7});
  gInterfaceSprites.characters = AddSprite(2, 2, {9, 9, 9, 9});
  gUnitTypes[kWalker].hpBarWidth = 15;
  gPlayerSlots.userPlayer = 0;
  const uint32_t enemy = AddUnit(kWalker, 3, 100, 100);
  UnitRecord& u = UnitAt(enemy);
  u.state = 1;
  u.selection = 0x80 | 2;
  u.maxHp = u.hp = 10;
  u.status = STATUS_CLOAK;
  u.flashTimer = 2;  // even a tint does not give it away
  u.life |= 1u << 12;
  PatternScreen();
  const std::vector<uint16_t> pattern = display_.Screen();
  const int32_t sprite = UnitBodyFrame(u).sprite;
  const std::vector<uint16_t> haze = Drawn([&] { BlitSpriteHaze(sprite, 50, 50); });
  // If the haze left the background unchanged, drawing nothing at all would pass the comparison
  // below.
  EXPECT_NE(haze, pattern);
  DrawAt(enemy, 50, 50);
  EXPECT_TRUE(ScreenIs(haze, "haze"));

  // Seen by the local alliance (shared vision): marker, translucent body, bar.
  gPlayerSlots.visionMask[3] = 1;
  u.flashTimer = 0;
  u.life &= ~(1u << 12);
  PatternScreen();
  const std::vector<uint16_t> before = display_.Screen();
  DrawAt(enemy, 50, 50);
  gGameBlit.alpha = 15;
  gGameBlit.teamSlot = 3;
  // Repeats the drawing by hand in its order, which matters where parts overlap: marker, body,
  // icons, bar. The actual result waits in kept, and the swap puts it back on the screen while the
  // expected picture is returned.
  const std::vector<uint16_t> blended = [&] {
    std::vector<uint16_t> kept = display_.Screen();
    display_.Screen() = before;
    DrawUnitOwnerMarker(enemy, 50, 50);
    gGameBlit.alpha = 15;
    BlitRleTeamBlend(sprite, 50, 50);
    DrawUnitStatusIcons(enemy, 50, 50);
    DrawUnitHealthBar(enemy, 50, 50);
    std::swap(kept, display_.Screen());
    return kept;
  }();
  EXPECT_TRUE(ScreenIs(blended, "seen"));
}

// The map editor draws an undetected cloaked enemy translucent when it is
// drawn unmirrored, and keeps the game's haze when mirrored.
TEST_P(UnitRecordDrawTest, EditorModeDrawsCloakedEnemiesTranslucentUnlessMirrored) {
  GiveMarkedActions(kWalker, 1);
  GiveMarkedActions(kMirroredWalker, 1, 9);
  gPlayerSlots.userPlayer = 0;
  gRenderEditorMode = true;
  for (const bool mirrored : {false, true}) {
    SCOPED_TRACE(mirrored);
    const uint32_t enemy = AddUnit(mirrored ? kMirroredWalker : kWalker, 3, 100, 100);
    UnitRecord& u = UnitAt(enemy);
    u.state = 1;
    u.direction = mirrored ? 7 : 0;
    u.status = STATUS_CLOAK;
    const UnitFrame f = UnitBodyFrame(u);
    ASSERT_EQ(f.mirrored, mirrored);
    PatternScreen();
    const std::vector<uint16_t> expected = Drawn([&] {
      PatternScreen();
      gGameBlit.teamSlot = 3;
      gGameBlit.alpha = 15;
      if (mirrored) BlitSpriteHaze(f.sprite, 50, 50);
      else BlitRleTeamBlend(f.sprite, 50, 50);
    });
    PatternScreen();
    DrawAt(enemy, 50, 50);
    EXPECT_TRUE(ScreenIs(expected, mirrored ? "haze" : "translucent"));
  }
  RenderEditorModeReset();
}

TEST_P(UnitRecordDrawTest, BodyBlitterFollowsTheFirstConditionThatHolds) {
  GiveMarkedActions(kWalker, 1);
  gPlayerSlots.userPlayer = 0;
  const uint32_t unit = AddUnit(kWalker, 0, 0, 0);
  UnitRecord& u = UnitAt(unit);
  u.state = 1;
  const int32_t sprite = UnitBodyFrame(u).sprite;
  // Each of the first four rows also sets the bit of a later condition, so a changed order of
  // checks shows up. Both tints win over life bits 5 and 6, grey (bit 5) wins over green (bit 6),
  // and green wins over the blue mark (bit 4).
  struct Case {
    const char* name;
    uint32_t tint, life;
    void (*blit)(int32_t, int32_t, int32_t);
  } cases[] = {
      {"red", 0x82, 1 | 1u << 5, BlitRleTintRed},
      {"blue", 0x02, 1 | 1u << 6, BlitRleTintBlue},
      {"grey", 0, 1 | 1u << 5 | 1u << 6, BlitRleGrey},
      {"green", 0, 1 | 1u << 6 | 1u << 4, BlitRleTintGreen},
      {"blue mark", 0, 1 | 1u << 4 | 1u << 18, BlitRleTeamTintBlue},
      {"plain", 0, 1, BlitRleTeam},
  };
  for (const Case& c : cases) {
    u.flashTimer = c.tint;
    u.life = c.life;
    ClearScreen();
    DrawAt(unit, 30, 30);
    EXPECT_TRUE(ScreenIs(Drawn([&] {
      ClearScreen();
      c.blit(sprite, 30, 30);
    }), c.name));
  }
  // Brightened when the local alliance sees it: green and blue ramp entry 26.
  gPlayerSlots.visionMask[0] = 1;
  u.flashTimer = 0;
  u.life = 1 | 1u << 18;
  ClearScreen();
  DrawAt(unit, 30, 30);
  gGameBlit.brightenRed = 0;
  gGameBlit.brightenGreen = gRampGreen[26];
  gGameBlit.brightenBlue = gRampBlue[26];
  EXPECT_TRUE(ScreenIs(Drawn([&] {
    ClearScreen();
    BlitRleTeamBrighten(sprite, 30, 30);
  }), "brightened"));
  // The blue mark of another player's unit counts only for an observer.
  u.owner = 4;
  u.life = 1 | 1u << 4;
  ClearScreen();
  DrawAt(unit, 30, 30);
  gGameBlit.teamSlot = 4;
  EXPECT_TRUE(ScreenIs(Drawn([&] {
    ClearScreen();
    BlitRleTeam(sprite, 30, 30);
  }), "foreign blue mark"));
  // Nothing about the unit changes here, just the slot type of the user player, so the tint that
  // now appears comes from that.
  gPlayerSlots.types[0] = 2;
  ClearScreen();
  DrawAt(unit, 30, 30);
  EXPECT_TRUE(ScreenIs(Drawn([&] {
    ClearScreen();
    BlitRleTeamTintBlue(sprite, 30, 30);
  }), "observer"));
}

TEST_P(UnitRecordDrawTest, CorpsesFadeAndNeverDivideByZero) {
  GiveMarkedActions(kWalker, 1);
  const uint32_t unit = AddUnit(kWalker, 1, 0, 0);
  UnitRecord& u = UnitAt(unit);
  u.life = LIFE_DEAD;
  u.state = kHold | 1;
  // With one frame per action, each step shows the same death sprite, so one lookup serves all
  // cases.
  const int32_t sprite = UnitActionFrame(kWalker, ACTION_DEATH, ACTION_DEATH, ACTION_DEATH, 0, 1).sprite;
  // Alpha falls from 31 to 0 over the hold time, rounded down: at 50 of 100 it is 31 x 50 / 100 =
  // 15. Past the end it must stay 0, although an unsigned 100 - 150 would wrap to a huge number,
  // and a total of 0 also gives 0.
  struct Case {
    uint32_t total, elapsed;
    int32_t alpha;
  } cases[] = {{100, 0, 31}, {100, 50, 15}, {100, 100, 0}, {100, 150, 0}, {0, 0, 0}};
  for (const Case& c : cases) {
    u.holdTicks = c.total;
    u.holdElapsed = c.elapsed;
    ClearScreen();
    DrawAt(unit, 30, 30);
    gGameBlit.teamSlot = 1;
    gGameBlit.alpha = c.alpha;
    EXPECT_TRUE(ScreenIs(Drawn([&] {
      ClearScreen();
      BlitRleTeamBlend(sprite, 30, 30);
    }), "corpse" + std::to_string(c.elapsed)));
  }
}

class CollectionTest : public UnitDrawTest {
 protected:
  void SetUp() override {
    // The base goes first, because it resets the type table and the map view that are filled in
    // below.
    UnitDrawTest::SetUp();
    gUnitTypes[kFlier].moveType = 3;
    gUnitTypes[kHall].unitKind = UNIT_KIND_BUILDING;
    // Left, top, width and height relative to the unit. A building's depth key uses the centre,
    // here (-20 + 32, -10 + 24) = (12, 14) from its position.
    gUnitTypes[kHall].selectRect[0] = -20;
    gUnitTypes[kHall].selectRect[1] = -10;
    gUnitTypes[kHall].selectRect[2] = 64;
    gUnitTypes[kHall].selectRect[3] = 48;
    gUnitTypes[kLowHall] = gUnitTypes[kHall];
    gViewX = 1000;
    gViewY = 800;
    ViewCullRectBuild(kWidth, kHeight);
  }
  // The records of the list as (object, kind, key).
  std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> Records() const {
    std::vector<std::tuple<uint32_t, uint32_t, uint32_t>> out;
    for (int i = 0; i < gDrawListCount; ++i) {
      const DrawRecord r = gDrawList[i];
      out.emplace_back(r.object, r.kind, r.key);
    }
    return out;
  }
  bool Listed(uint32_t unit) const {
    for (int i = 0; i < gDrawListCount; ++i)
      if (gDrawList[i].object == unit) return true;
    return false;
  }
};

// The bounds are half open: x from 872 to 1287 and y from 672 to 1047 count as inside, so 872 is
// listed and 871 is not, 1287 is and 1288 is not.
TEST_P(CollectionTest, UnitsAreCulledWithA128PixelMargin) {
  const uint32_t in = AddUnit(kWalker, 0, 1000 - 128, 800 - 128);
  const uint32_t left = AddUnit(kWalker, 0, 1000 - 129, 850);
  const uint32_t above = AddUnit(kWalker, 0, 1050, 800 - 129);
  const uint32_t right = AddUnit(kWalker, 0, 1000 + kWidth + 128, 850);
  const uint32_t lastIn = AddUnit(kWalker, 0, 1000 + kWidth + 127, 800 + kHeight + 127);
  const uint32_t hall = AddUnit(kHall, 0, 5000, 5000);  // buildings are never culled
  const uint32_t hidden = AddUnit(kWalker, 0, 1050, 850);
  UnitAt(hidden).life |= LIFE_OUT_OF_WORLD;
  // With the fog option at 0 an explored cell is enough, so fog hides none of these units.
  for (uint32_t& w : gFogGrid1) w = FOG_EXPLORED;
  DrawUnits();
  EXPECT_TRUE(Listed(in));
  EXPECT_TRUE(Listed(lastIn));
  EXPECT_FALSE(Listed(left));
  EXPECT_FALSE(Listed(above));
  EXPECT_FALSE(Listed(right));
  EXPECT_TRUE(Listed(hall));
  EXPECT_FALSE(Listed(hidden));
  for (int i = 0; i < gDrawListCount; ++i) {
    const UnitRecord& u = UnitAt(gDrawList[i].object);
    // Records hold screen positions, which may be negative: the unit at (872, 672) is recorded at
    // (-128, -128).
    EXPECT_EQ(gDrawList[i].x, u.x - 1000);
    EXPECT_EQ(gDrawList[i].y, u.y - 800);
  }
}

// The units stand in columns 31, 32 and 34 of one row of cells, so the fog of each can be set
// separately.
TEST_P(CollectionTest, FogOptionDecidesForCellsExploredButOutOfSight) {
  const uint32_t seen = AddUnit(kWalker, 0, 1010, 810);
  const uint32_t remembered = AddUnit(kWalker, 0, 1050, 810);
  const uint32_t unexplored = AddUnit(kWalker, 0, 1090, 810);
  for (uint32_t& w : gFogGrid1) w = 0;
  gFogGrid1[FogCellAt(1010, 810)] = FOG_EXPLORED | FOG_VISIBLE;
  gFogGrid1[FogCellAt(1050, 810)] = FOG_EXPLORED;
  for (uint32_t option : {1u, 0u}) {
    SetFogOption(option);
    DrawListReset();
    DrawUnits();
    EXPECT_TRUE(Listed(seen));
    EXPECT_EQ(Listed(remembered), option == 0);
    EXPECT_FALSE(Listed(unexplored));
  }
  // The result is used as a grid index, so positions off the map must be told apart by -1. A bare
  // division would turn x = -1 into column 0; y = 256 x 32 is the first row past the end.
  EXPECT_EQ(FogCellAt(-1, 10), -1);
  EXPECT_EQ(FogCellAt(10, 256 * 32), -1);
}

TEST_P(CollectionTest, CloakedBuildingsOutOfSightWipeTheirNote) {
  gPlayerSlots.userPlayer = 0;
  const uint32_t hall = AddUnit(kHall, 3, 1040, 840);
  UnitAt(hall).status = STATUS_CLOAK;
  const int32_t cell = FogCellAt(1040, 840);
  for (uint32_t& w : gFogGrid1) w = FOG_EXPLORED | FOG_VISIBLE;
  // Starting from all ones shows what a wipe leaves: bits 27 to 30 set and the rest zero.
  gFogGrid2[cell] = 0xFFFFFFFF;
  DrawUnits();
  EXPECT_FALSE(Listed(hall));
  EXPECT_EQ(gFogGrid2[cell], 0x78000000u);
  // Seen by the local player's alliance: listed, the note left alone.
  gPlayerSlots.visionMask[3] = 1;
  gFogGrid2[cell] = 0xFFFFFFFF;
  DrawListReset();
  DrawUnits();
  EXPECT_TRUE(Listed(hall));
  EXPECT_EQ(gFogGrid2[cell], 0xFFFFFFFFu);
  // With the fog option, an explored cell out of sight wipes the note of a
  // cloaked unit on it.
  SetFogOption(1);
  // The vision mask still holds 1, so the fog hides the hall even though shared sight showed it a
  // moment ago.
  gFogGrid1[cell] = FOG_EXPLORED;
  DrawListReset();
  DrawUnits();
  EXPECT_FALSE(Listed(hall));
  EXPECT_EQ(gFogGrid2[cell], 0x78000000u);
}

TEST_P(CollectionTest, ACloakedDyingUnitOutOfSightWipesTheNoteOfItsCell) {
  SetFogOption(1);
  const uint32_t dying = AddUnit(kWalker, 3, 1040, 840);
  UnitAt(dying).status = STATUS_CLOAK;
  // Moves the unit to the dying ones, which DrawDyingUnits collects. Its index stays valid and is
  // used again below.
  UnitToDying(dying);
  const int32_t cell = FogCellAt(1040, 840);
  for (uint32_t& w : gFogGrid1) w = FOG_EXPLORED | FOG_VISIBLE;
  gFogGrid1[cell] = FOG_EXPLORED;
  gFogGrid2[cell] = 0xFFFFFFFF;
  DrawDyingUnits();
  EXPECT_FALSE(Listed(dying));
  EXPECT_EQ(gFogGrid2[cell], 0x78000000u);
  // Not cloaked: hidden, the note left alone.
  UnitAt(dying).status = 0;
  gFogGrid2[cell] = 0xFFFFFFFF;
  DrawDyingUnits();
  EXPECT_EQ(gFogGrid2[cell], 0xFFFFFFFFu);
}

TEST_P(CollectionTest, KindsAndDepthKeysByClassAndLayer) {
  const uint32_t walker = AddUnit(kWalker, 0, 1010, 900);
  const uint32_t flier = AddUnit(kFlier, 0, 1020, 810);
  const uint32_t hall = AddUnit(kHall, 0, 1100, 850);
  const uint32_t low = AddUnit(kLowHall, 0, 1200, 850);
  DrawUnits();
  // y counts before x, so units further down the map are drawn later. 8192 is 256 cells of 32
  // pixels, so x never carries into y, and the largest sum, 8191 x 8192 + 8191 = 0x3FFFFFF, stays
  // clear of the layer in the top four bits.
  auto key = [](int32_t x, int32_t y, uint32_t layer) { return static_cast<uint32_t>(y) * 8192u + x + layer; };
  // The newest unit is collected first, so the records come in the reverse order of creation.
  EXPECT_EQ(Records(), (std::vector<std::tuple<uint32_t, uint32_t, uint32_t>>{
                           {low, 5, key(1200 - 20 + 32, 850 - 10 + 24, 0x20000000)},
                           {hall, 5, key(1100 - 20 + 32, 850 - 10 + 24, 0x50000000)},
                           {flier, 8, key(1020, 810, 0x80000000)},
                           {walker, 5, key(1010, 900, 0x50000000)},
                       }));
}

TEST_P(CollectionTest, DyingUnitsGoBelowOrBesideTheLiving) {
  const uint32_t living = AddUnit(kWalker, 0, 1010, 810);
  const uint32_t corpse = AddUnit(kWalker, 0, 1010, 900);
  const uint32_t falling = AddUnit(kWalker, 0, 1020, 900);
  const uint32_t airCorpse = AddUnit(kFlier, 0, 1030, 820);
  const uint32_t notDrawn = AddUnit(kWalker, 0, 1040, 900);
  const uint32_t killed = AddUnit(kWalker, 0, 1050, 900);
  for (uint32_t unit : {notDrawn, killed, airCorpse, falling, corpse}) UnitToDying(unit);
  // Bit 30 sends the ground corpse to kind 3, while the falling walker without it keeps kind 5.
  // The flier stays in the air layer even as a corpse. The targetX of 1 and the state 0x10000077
  // each keep a dying unit off the list.
  UnitAt(corpse).state = kHold | 1;
  UnitAt(airCorpse).state = kHold | 1;
  UnitAt(falling).state = 1;
  UnitAt(notDrawn).targetX = 1;
  UnitAt(killed).state = 0x10000077;
  DrawUnits();
  DrawDyingUnits();
  // Its y of 805 is the smallest of all, so only its layer can put it last.
  DrawListAdd(9, 77, 805u * 8192 + 1000 + 0x90000000u, 0, 0, 0, 0);  // an effect on top
  auto key = [](int32_t x, int32_t y, uint32_t layer) { return static_cast<uint32_t>(y) * 8192u + x + layer; };
  EXPECT_FALSE(Listed(notDrawn));
  EXPECT_FALSE(Listed(killed));
  DrawListSort();
  std::vector<std::pair<uint32_t, uint32_t>> order;
  for (int i = 0; i < gDrawListCount; ++i) {
    // The sort fills gDrawOrder with indexes and leaves the records in place, which is why record
    // 0 is still the living walker's in the last check.
    const DrawRecord r = gDrawList[gDrawOrder[i]];
    order.emplace_back(r.object, r.kind);
  }
  // The corpse lies below the living unit even though it is lower on the
  // map; the falling unit sorts with the living; air above; the effect last.
  EXPECT_EQ(order, (std::vector<std::pair<uint32_t, uint32_t>>{
                       {corpse, 3}, {living, 5}, {falling, 5}, {airCorpse, 8}, {77, 9}}));
  EXPECT_EQ(gDrawList[0].key, key(1010, 810, 0x50000000));
}

INSTANTIATE_TEST_SUITE_P(Layouts, UnitRecordDrawTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Rgb555" : "Rgb565"; });
// One layout is enough, since these tests compare list records and fog words, not pixels.
INSTANTIATE_TEST_SUITE_P(Layouts, CollectionTest, ::testing::Values(false));

}  // namespace
