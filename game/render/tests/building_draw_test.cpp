/*
 * Checks how buildings, their remembered copies and the placement preview are drawn, and what
 * drawing a building notes in the fog grids. A test sets up the unit and its type, draws it, and
 * compares the screen with a picture made by calling the blitters directly. The notes pack fire,
 * stage frame, alpha and a construction bit into the word of the building's cell; a remembered
 * building is redrawn from a record with the same fields. The tests therefore fix both the picture
 * and the bit positions, and a change to the packing must be made on both sides.
 */
#include "game/render/building_draw.h"

#include <gtest/gtest.h>

#include "game/render/tests/unit_draw_fixture.h"
#include "game/render/unit_draw.h"
#include "world/units/unit_bits.h"

namespace {

using render_test::UnitDrawTest;

// The type number also goes into the low bits of the remembered record's flags, below the owner at
// bit 8.
constexpr uint32_t kBuildingHall = 100;
constexpr int32_t kX = 64, kY = 48;  // screen position of the building
// Indexes into the type's animation tables. Stages and looping hold real frames; the others hold
// effect types, their x and y offsets, and the rubble choice.
constexpr int kStages = 0, kLooping = 1, kFireTypes = 3, kFireX = 4, kFireY = 5, kExplosionTypes = 7,
              kExplosionX = 8, kExplosionY = 9, kRubble = 10;

// A building type with three construction stages, a looping animation of two
// frames, two fires and one explosion, and the fire, explosion and rubble
// groups, every sprite a 4 x 3 block of its own colour.
class BuildingDrawTest : public UnitDrawTest {
 protected:
  void SetUp() override {
    UnitDrawTest::SetUp();
    UnitTypeRecord& t = gUnitTypes[kBuildingHall];
    t.unitKind = UNIT_KIND_BUILDING;
    t.selectRect[0] = -16;
    t.selectRect[1] = -12;
    t.selectRect[2] = 32;
    t.selectRect[3] = 24;
    t.size = 1;
    Action(kStages, 3);
    Action(kLooping, 2);
    t.aniLength[kLooping] = 2;
    t.aniSequence[kLooping][1] = 1;
    // Entry i of the fire types belongs with entry i of the x and y offsets: type 1 at (0, 0),
    // type 8 at (10, -6).
    t.aniLength[kFireTypes] = 2;
    t.aniSequence[kFireTypes][0] = 1;
    t.aniSequence[kFireTypes][1] = 8;
    t.aniSequence[kFireX][1] = 10;
    t.aniSequence[kFireY][1] = -6;
    t.aniLength[kExplosionTypes] = 1;
    t.aniSequence[kExplosionTypes][0] = 4;
    t.aniSequence[kExplosionX][0] = -3;
    t.aniSequence[kExplosionY][0] = 2;
    // Stored one higher than the rubble set it picks, so 22 means set 21, the last of the 22 sets,
    // and 0 means no rubble.
    t.aniLength[kRubble] = 22;
    // Nine fire types have 63 frames each, in three damage levels of 21. Five explosion types have
    // 19 frames each, and 22 rubble sets have three stages each.
    gSystemSpriteBases.fires = Group(9 * 63);
    gSystemSpriteBases.explosions = Group(5 * 19);
    gSystemSpriteBases.rubble = Group(22 * 3);
    unit_ = AddUnit(kBuildingHall, 2, 1000, 700);
    U().maxHp = U().hp = 100;
    U().bag[3] = 5;  // fire animation frame
    U().state = 1;
    cell_ = FogCellAt(1000, 700);
  }
  // Colours run from 2 to 241, clear of index 1, which is drawn as a shadow, and of 245-254, which
  // take team colours. Neighbouring sprites differ in colour, so a wrong frame shows up in the
  // comparison.
  int32_t Block() { return AddSprite(4, 3, std::vector<uint8_t>(12, static_cast<uint8_t>(2 + next_++ % 240))); }
  // Returns the first index only; callers add the frame number, which relies on the sprites being
  // stored one after another.
  int32_t Group(int count) {
    const int32_t first = Block();
    for (int i = 1; i < count; ++i) Block();
    return first;
  }
  void Action(int action, int frames) {
    gUnitTypes[kBuildingHall].frameCount[action] = frames;
    gUnitFirstSprite[kBuildingHall][action] = Group(frames);
  }
  int32_t Sprite(int action, int frame) const { return gUnitFirstSprite[kBuildingHall][action] + frame; }
  UnitRecord& U() { return UnitAt(unit_); }
  UnitTypeRecord& T() { return gUnitTypes[kBuildingHall]; }
  void Draw() {
    DrawRecord r{};
    r.kind = 5;
    r.object = unit_;
    r.x = kX;
    r.y = kY;
    ClearScreen();
    DrawUnitRecord(r);
  }
  // The completed frame and the looping animation at step 0 in team slot 2.
  void Body() {
    gGameBlit.teamSlot = 2;
    BlitRleTeam(Sprite(kLooping, 0), kX, kY);
  }
  // The base is the frame within a type's 63: animation frame plus 21 for each damage level. Frame
  // 5 at the middle level gives 26.
  void Fires(int base) {
    BlitSprite(0, gSystemSpriteBases.fires + 63 * 1 + base, kX, kY);
    BlitSprite(0, gSystemSpriteBases.fires + 63 * 8 + base, kX + 10, kY - 6);
  }
  uint32_t unit_ = 0;
  int32_t cell_ = 0;
  int next_ = 0;
};

// Fire starts below 75 % of the hit points and steps up below 50 % and below 25 %. The cases sit
// on both sides of each limit.
TEST_P(BuildingDrawTest, FireLevelsByDamage) {
  struct Case {
    int32_t hp;
    int base;  // -1: no fire
  } cases[] = {{100, -1}, {75, -1}, {74, 5}, {50, 5}, {49, 26}, {25, 26}, {24, 47}, {0, 47}};
  for (const Case& c : cases) {
    U().hp = c.hp;
    // Reset for each case so that an earlier note cannot carry over; the explored and visible bits
    // must survive the draw.
    gFogGrid1[cell_] = FOG_EXPLORED | FOG_VISIBLE;
    Draw();
    EXPECT_TRUE(ScreenIs(Drawn([&] {
      ClearScreen();
      Body();
      if (c.base >= 0) Fires(c.base);
    }), "fires" + std::to_string(c.hp)));
    // The note holds the base plus one from bit 12, so zero can mean no fire: base 26 is stored as
    // 27.
    EXPECT_EQ(gFogGrid1[cell_], FOG_EXPLORED | FOG_VISIBLE | static_cast<uint32_t>(c.base + 1) << 12) << c.hp;
  }
  // No maximum: no fire, and no division.
  U().maxHp = 0;
  U().hp = 0;
  gFogGrid1[cell_] = 0;
  Draw();
  EXPECT_EQ(gFogGrid1[cell_], 0u);
  // A fire frame that would not fit the note draws no fire.
  U().maxHp = 100;
  // Hit points are still 0, so the base would be 40 + 42 = 82, beyond the 63 frames of a fire
  // type.
  U().bag[3] = 40;
  Draw();
  EXPECT_EQ(gFogGrid1[cell_], 0u);
}

TEST_P(BuildingDrawTest, CompletedFrameAndItsNote) {
  // With this flag set the last construction stage is drawn under the looping animation; without
  // it the animation stands alone.
  T().completeFlags = 1;
  // Starting from all ones shows which bits the draw clears as well as which it sets.
  gFogGrid2[cell_] = 0xFFFFFFFF;
  Draw();
  // Frame 2 from bit 18; alpha and construction bits cleared; the rest kept.
  EXPECT_EQ(gFogGrid2[cell_], (0xFFFFFFFFu & ~(0x1FFu << 18) & ~(1u << 31)) | 2u << 18);
  EXPECT_TRUE(ScreenIs(Drawn([&] {
    ClearScreen();
    gGameBlit.teamSlot = 2;
    BlitRleTeam(Sprite(kStages, 2), kX, kY);
    BlitRleTeam(Sprite(kLooping, 0), kX, kY);
  }), "completed"));
  // Frames past 15 keep to their four bits.
  T().frameCount[kStages] = 18;
  gUnitFirstSprite[kBuildingHall][kStages] = Group(18);
  gFogGrid2[cell_] = 0x78000000;
  Draw();
  // The last of 18 frames is 17, and 17 & 15 leaves 1; without the mask its fifth bit would land
  // in the alpha field at bit 22.
  EXPECT_EQ(gFogGrid2[cell_], 0x78000000u | (17u & 15) << 18);
}

// Alpha stays within 10 and 31: an almost destroyed building remains visible, and hit points above
// the maximum do not push it past opaque.
TEST_P(BuildingDrawTest, FadingBuildingsByHitPoints) {
  T().completeFlags = 1;
  T().fireDrawMode = 1;
  struct Case {
    int32_t hp;
    int32_t alpha;
  } cases[] = {{100, 31}, {50, 21}, {10, 10}, {0, 10}, {500, 31}};
  for (const Case& c : cases) {
    U().hp = c.hp;
    gFogGrid2[cell_] = 0;
    Draw();
    EXPECT_EQ(gFogGrid2[cell_], 2u << 18 | static_cast<uint32_t>(c.alpha) << 22) << c.hp;
    EXPECT_EQ(BuildingFadeAlpha(c.hp, 100), c.alpha);
  }
  // A maximum of 0 counts as opaque rather than being divided by.
  EXPECT_EQ(BuildingFadeAlpha(5, 0), 31);
  // At 10 % the frame and the animation blend at alpha 10.
  U().hp = 10;
  Draw();
  EXPECT_TRUE(ScreenIs(Drawn([&] {
    ClearScreen();
    gGameBlit.teamSlot = 2;
    gGameBlit.alpha = 10;
    BlitRleTeamBlend(Sprite(kStages, 2), kX, kY);
    BlitRleTeamBlend(Sprite(kLooping, 0), kX, kY);
    Fires(47);
  }), "faded"));
  // Full hit points: opaque.
  U().hp = 100;
  Draw();
  EXPECT_TRUE(ScreenIs(Drawn([&] {
    ClearScreen();
    gGameBlit.teamSlot = 2;
    BlitRleTeam(Sprite(kStages, 2), kX, kY);
    BlitRleTeam(Sprite(kLooping, 0), kX, kY);
  }), "opaque"));
}

// With three stages the frame is progress x 2 / build time, rounded down: 49 gives 0, 50 gives 1,
// and only the full 100 reaches 2.
TEST_P(BuildingDrawTest, ConstructionStagesByProgress) {
  U().bag[0] = 1;
  T().buildTime = 100;
  struct Case {
    int32_t progress;
    int frame;
  } cases[] = {{0, 0}, {49, 0}, {50, 1}, {99, 1}, {100, 2}};
  for (const Case& c : cases) {
    U().progress = c.progress;
    gFogGrid2[cell_] = 0x7FFFFFFF;
    gFogGrid1[cell_] = FOG_EXPLORED | FOG_VISIBLE;
    Draw();
    // Bits 0-11 and 27-30 are kept and bits 12-26 cleared before the frame goes in. Bit 31 starts
    // clear, so the check proves that the draw sets it.
    EXPECT_EQ(gFogGrid2[cell_], 0x78000FFFu | static_cast<uint32_t>(c.frame) << 18 | 1u << 31) << c.progress;
    EXPECT_TRUE(ScreenIs(Drawn([&] {
      ClearScreen();
      gGameBlit.teamSlot = 2;
      BlitRleTeam(Sprite(kStages, c.frame), kX, kY);
    }), "stage" + std::to_string(c.progress)));
  }
  // Progress past the construction time has no stage to show.
  U().progress = 150;
  Draw();
  EXPECT_TRUE(Blank());
  // No construction time: the last stage.
  T().buildTime = 0;
  U().progress = 0;
  gFogGrid2[cell_] = 0;
  Draw();
  EXPECT_EQ(gFogGrid2[cell_], 2u << 18 | 1u << 31);
}

// With one stage there are no frames to step through, so hit points set the blend level instead:
// 31 x 40 / 100 = 12. No fire is drawn, although a completed building at 40 % would burn.
TEST_P(BuildingDrawTest, SingleStageConstructionFadesIn) {
  U().bag[0] = 1;
  T().buildTime = 100;
  T().frameCount[kStages] = 1;
  U().hp = 40;
  gFogGrid2[cell_] = 0;
  Draw();
  const int32_t alpha = 31 * 40 / 100;
  EXPECT_EQ(gFogGrid2[cell_], static_cast<uint32_t>(alpha) << 22 | 1u << 31);
  EXPECT_TRUE(ScreenIs(Drawn([&] {
    ClearScreen();
    gGameBlit.teamSlot = 2;
    gGameBlit.alpha = alpha;
    BlitRleTeamBlend(Sprite(kStages, 0), kX, kY);
  }), "single"));
  // Tinted: the tint, and no note.
  U().flashTimer = 0x82;
  gFogGrid2[cell_] = 0;
  Draw();
  EXPECT_EQ(gFogGrid2[cell_], 0u);
  EXPECT_TRUE(ScreenIs(Drawn([&] {
    ClearScreen();
    BlitRleTintRed(Sprite(kStages, 0), kX, kY);
  }), "tinted"));
}

// While the building explodes, the first stage of its rubble lies under the explosion, whose frame
// comes from the state timer. In the fading state only the rubble is drawn.
TEST_P(BuildingDrawTest, DestroyedBuildingsShowRubbleAndExplosions) {
  U().life |= LIFE_DEAD;
  U().stateTimer = 7;
  Draw();
  auto explosion = [&] { BlitSprite(0, gSystemSpriteBases.explosions + 19 * 4 + 7, kX - 3, kY + 2); };
  EXPECT_TRUE(ScreenIs(Drawn([&] {
    ClearScreen();
    BlitSpriteRleShadow(gSystemSpriteBases.rubble + 3 * 21, kX, kY);
    explosion();
  }), "exploding"));
  // Rubble type 0: the explosions alone.
  T().aniLength[kRubble] = 0;
  Draw();
  EXPECT_TRUE(ScreenIs(Drawn([&] {
    ClearScreen();
    explosion();
  }), "no rubble"));
  // Fading rubble: stage 3 x elapsed / total, within 0-2; a hold of no length
  // shows the last stage.
  T().aniLength[kRubble] = 2;
  U().state = 1u << 30;
  struct Case {
    uint32_t total, elapsed;
    int stage;
  } cases[] = {{90, 0, 0}, {90, 31, 1}, {90, 89, 2}, {90, 200, 2}, {0, 0, 2}};
  // 3 x 31 / 90 gives stage 1 and 3 x 89 / 90 gives 2; 3 x 200 / 90 would be 6 and is held at 2.
  for (const Case& c : cases) {
    U().holdTicks = c.total;
    U().holdElapsed = c.elapsed;
    Draw();
    EXPECT_TRUE(ScreenIs(Drawn([&] {
      ClearScreen();
      BlitSpriteRleShadow(gSystemSpriteBases.rubble + 3 + c.stage, kX, kY);
    }), "rubble" + std::to_string(c.elapsed)));
  }
  // A negative rubble choice draws nothing, like 0, instead of indexing before the group.
  T().aniLength[kRubble] = -1;
  Draw();
  EXPECT_TRUE(Blank());
}

TEST_P(BuildingDrawTest, RememberedBuildingsRedrawFromTheirNote) {
  constexpr int kMagic = 39;
  MagicRecord& m = gMagicTable[kMagic];
  m.hitFrames = 1;
  m.hitOrder[0] = 2;
  m.hitSpritesPerSize = 10;
  m.sizedHits = 1;
  m.frameCount = 30;
  m.hitBlit = 0;
  gMagicFirstSprite[kMagic] = Group(30);
  T().fireDrawMode = 1;
  DrawRecord r{};
  r.kind = 10;
  r.sprite = Sprite(kStages, 1);
  r.x = kX;
  r.y = kY;
  // Under construction, fading, alpha 31: opaque, then magic 39's frame
  // 2 + 10 x size class 1 + 31 mod 8 = 7 over the box centre.
  r.flags = kBuildingHall | 3u << 8 | 31u << 22 | 1u << 31;
  ClearScreen();
  DrawRememberedBuilding(r);
  EXPECT_TRUE(ScreenIs(Drawn([&] {
    ClearScreen();
    gGameBlit.teamSlot = 3;
    BlitRleTeam(Sprite(kStages, 1), kX, kY);
    // The selection box starts at (-16, -12) and measures 32 x 24, so its centre falls on the
    // building's own position.
    BlitSprite(0, gMagicFirstSprite[kMagic] + 2 + 10 + 7, kX - 16 + 16, kY - 12 + 12);
  }), "remembered construction"));
  // Completed with fires at base 26.
  r.flags = kBuildingHall | 3u << 8 | 12u << 22 | 27u << 12;
  ClearScreen();
  DrawRememberedBuilding(r);
  EXPECT_TRUE(ScreenIs(Drawn([&] {
    ClearScreen();
    gGameBlit.teamSlot = 3;
    gGameBlit.alpha = 12;
    BlitRleTeamBlend(Sprite(kStages, 1), kX, kY);
    Fires(26);
  }), "remembered fires"));
  // A type that is no building, or a sprite outside the type's stages: nothing.
  DrawRecord notBuilding = r;
  notBuilding.flags = 5 | 3u << 8;
  DrawRecord outside = r;
  // One past the last stage is still a stored sprite, the first looping frame, so a blank screen
  // shows that the stage range is checked.
  outside.sprite = Sprite(kStages, 3);
  for (const DrawRecord& bad : {notBuilding, outside}) {
    ClearScreen();
    DrawRememberedBuilding(bad);
    EXPECT_TRUE(Blank());
  }
}

// The preview shows the last stage, as the finished building would look, and falls back to the
// first looping frame when the type has no stages.
TEST_P(BuildingDrawTest, PreviewInTheLocalPlayersColours) {
  gPlayerSlots.userPlayer = 4;
  DrawBuildingPreview(kBuildingHall, kX, kY);
  gGameBlit.teamSlot = 4;
  EXPECT_TRUE(ScreenIs(Drawn([&] {
    ClearScreen();
    BlitRleTeam(Sprite(kStages, 2), kX, kY);
  }), "preview"));
  T().frameCount[kStages] = 0;
  ClearScreen();
  DrawBuildingPreview(kBuildingHall, kX, kY);
  EXPECT_TRUE(ScreenIs(Drawn([&] {
    ClearScreen();
    BlitRleTeam(Sprite(kLooping, 0), kX, kY);
  }), "preview without stages"));
}

// Runs the tests in both 16-bit layouts, since blends and tints depend on where the channel bits
// lie.
INSTANTIATE_TEST_SUITE_P(Layouts, BuildingDrawTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Rgb555" : "Rgb565"; });

}  // namespace
