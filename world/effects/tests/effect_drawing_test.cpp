/*
 * Drives the effect drawing code over a small in-memory world and checks both halves of its work.
 * DrawEffects walks the active effects and turns those that pass the view, fog and map tests into
 * draw records; DrawEffect then paints one effect at a screen position. The fixture builds the
 * world, display, palette, sprites and two units in global state, so Start must run before a test
 * and TearDown puts the globals back. Some tests read the draw list, some read pixels or hook
 * calls, and the golden scene runs the full path from records through sorting to a picture.
 */
#include "world/effects/effect_drawing.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "testsupport/golden.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/blend_tables.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/sprite_format/sprite_rle.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "world/effects/effect_pool.h"
#include "world/fog/fog_grids.h"
#include "world/fog/fog_of_war.h"
#include "world/services/draw_list.h"
#include "world/services/game_hooks.h"
#include "world/services/map_view.h"
#include "world/testing/empty_world.h"
#include "world/testing/fog_option.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_bits.h"
#include "testsupport/checkout_paths.h"

namespace {

// At 160 x 120 the view is far smaller than the 2048-pixel map, so a test can place an effect off
// screen and still on the map.
constexpr int kScreenW = 160, kScreenH = 120;
constexpr uint16_t kBg = 0x0000;
constexpr uint32_t kSprites = 12;
// Kinds from this value on belong to magic: kind minus this base is the row in gMagicTable, while
// lower kinds index gWeaponTable directly.
constexpr int32_t kMagicKindOf = FIRST_MAGIC_EFFECT_KIND;

// A small world seen through a memory back buffer: every cell explored and
// visible, the view at (0, 0) over a 64 x 64 map, a dozen 3 x 3 sprites of
// one colour index each (sprite n in index n + 2) for the weapon and magic
// tables to point at.
class EffectDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override { Start(false); }
  // The hooks, stores, view and editor flag are globals that outlive the fixture, so a test that
  // sets one would otherwise change the tests after it.
  void TearDown() override {
    gWorldGameHooks = {};
    SpriteStoreClear();
    PaletteStoreReset();
    DisplayStateReset();
    BlitClipWindowReset();
    MapViewReset();
    gEffectDrawEditor = false;
    SetFogOption(0);
  }

  // The order matters: the pixel layout has to be set before the colour table and the effect
  // colours are built, because both hold packed 16-bit values, and the stores are emptied first so
  // that palette and sprite numbers start at 0.
  void Start(bool is555) {
    EmptyWorld(64, 64);
    EffectPoolFresh();
    WeaponTablesReset();
    MapViewReset();
    DrawListReset();
    SetFogOption(0);
    for (uint32_t& w : gFogGrid1) w = FOG_EXPLORED | FOG_VISIBLE;
    gViewX = gViewY = 0;
    ViewCullRectBuild(kScreenW, kScreenH);
    // Beam jitter draws from this local generator, so a fixed seed makes a run repeatable.
    gMapHeaderBlock.localRandom.seed = 12345;

    SpriteStoreClear();
    PaletteStoreReset();
    DisplayStateReset();
    screen_.assign(kScreenW * kScreenH, kBg);
    DisplayUseMemory(screen_.data(), kScreenW, kScreenH, kScreenW, is555);
    DisplaySetShadowMask();
    // The products wrap at 256 in the cast. The multipliers are odd, so no two indices share a
    // component value; index 2, the colour of sprite 0, becomes 74, 182, 209.
    for (int i = 0; i < 256; ++i)
      gPaletteStore.palettes[0].entries[i] = {static_cast<uint8_t>(i * 37), static_cast<uint8_t>(i * 91),
                                              static_cast<uint8_t>(255 - i * 23), 0};
    // The tests read colour table 0 by number, so the allocation must return slot 0.
    ASSERT_EQ(PaletteAlloc(), 0);
    PaletteBuildColourTable(0);
    for (uint32_t n = 0; n < kSprites; ++n) {
      SpriteHeader h{};
      h.width = 3;
      h.height = 3;
      const std::vector<uint8_t> picture(9, static_cast<uint8_t>(n + 2));
      // The header carries the size of the run-length data, not of the 9 raw pixels, so the
      // picture is encoded once here just to measure it.
      h.dataSize = static_cast<int32_t>(SpriteRleEncode(3, 3, picture)->size());
      const std::string file = *SpriteFileEncode(h, picture);
      ASSERT_EQ(SpriteLoadFromMemory({reinterpret_cast<const uint8_t*>(file.data()), file.size()}),
                static_cast<int32_t>(n));
    }
    BlitClipToScreen();
    EffectColoursInit();
    // With the first sprite at 0, an entry in a row's order array is the sprite number itself:
    // hitOrder[0] = 3 shows sprite 3.
    for (int k = 0; k < WEAPON_COUNT; ++k) gWeaponFirstSprite[k] = 0;
    for (int k = 0; k < MAGIC_COUNT; ++k) gMagicFirstSprite[k] = 0;
    // Units: 1 a ground unit, 2 a sky unit, each with a 20 x 20 box.
    for (int t = 0; t < 2; ++t) {
      // Type 0 moves on the ground and type 1, with moveType 3, in the sky; the layer choice
      // depends on this difference.
      gUnitTypes[t].version = 100;
      gUnitTypes[t].moveType = t == 0 ? 0 : 3;
      gUnitTypes[t].selectRect[2] = gUnitTypes[t].selectRect[3] = 20;
    }
    ground_ = MakeUnit(0, 40, 40);
    sky_ = MakeUnit(1, 80, 40);
  }

  static uint32_t MakeUnit(uint32_t type, int32_t x, int32_t y) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    r.type = type;
    r.x = x;
    r.y = y;
    r.life = LIFE_IN_PLAY;
    return u;
  }
  // Allocates through the pool so that the effect is on the active list DrawEffects walks. Facing
  // starts at 1 because an arrow with facing 0 has no sprite.
  static uint32_t Effect(uint32_t kind, uint32_t state, int32_t x, int32_t y, int32_t frame = 0) {
    uint32_t e = 0;
    EXPECT_TRUE(EffectAlloc(e));
    EffectRecord& r = EffectAt(e);
    // Clearing the record would also wipe its links and cut the active list, so they are kept
    // aside and written back.
    const uint32_t prev = r.prev, next = r.next;
    r = EffectRecord{};
    r.kind = kind;
    r.facing = 1;
    r.state = state;
    r.frame = frame;
    r.x = x;
    r.y = y;
    r.prev = prev;
    r.next = next;
    return e;
  }
  // The colour index the sprite of number n shows.
  uint16_t SpriteColour(int n) const { return gPaletteStore.colourTables[0][n + 2]; }

  // The display draws straight into this buffer through the pointer given in Start, so it must not
  // be resized while a test runs.
  std::vector<uint16_t> screen_;
  uint32_t ground_ = 0, sky_ = 0;
};

TEST_F(EffectDrawingTest, OnlyEffectsWithinTheMarginGetDrawRecords) {
  struct Case {
    int32_t x, y;
    bool drawn;
  };
  // Moving the view to 400 leaves room on its left and upper sides: an effect at 200 is outside
  // the margin but still on the map, so the margin alone decides.
  gViewX = gViewY = 400;
  ViewCullRectBuild(kScreenW, kScreenH);
  // The margin is 128 pixels and half open. On the left 400 - 128 = 272 is still drawn, while on
  // the right 400 + 160 + 128 = 688 is already out.
  const Case cases[] = {
      {400 - 100, 450, true},  {400 - 200, 450, false}, {400 + kScreenW + 100, 450, true},
      {400 + kScreenW + 200, 450, false}, {450, 400 - 100, true}, {450, 400 - 200, false},
      {450, 400 + kScreenH + 100, true},  {450, 400 + kScreenH + 200, false},
      {400 - 128, 450, true},  {400 + kScreenW + 128, 450, false},
  };
  for (const Case& c : cases) {
    EffectPoolFresh();
    DrawListReset();
    Effect(5, 0, c.x, c.y);
    DrawEffects();
    EXPECT_EQ(gDrawListCount, c.drawn ? 1 : 0) << c.x << "," << c.y;
  }
}

TEST_F(EffectDrawingTest, FogAndMapEdgesHideEffects) {
  struct Case {
    const char* what;
    uint32_t fog;
    uint32_t fogOption;
    bool editor;
    int32_t x, y;
    bool drawn;
  };
  // With the fog option off, an explored cell is enough; with it on, the cell must be in sight.
  // The editor flag lifts the need for an explored cell but not the rule of the fog option. The
  // last row lies at 2051, three pixels below the 2048-pixel map.
  const Case cases[] = {
      {"explored", FOG_EXPLORED, 0, false, 50, 50, true},
      {"unexplored", 0, 0, false, 50, 50, false},
      {"fog option: explored only", FOG_EXPLORED, 1, false, 50, 50, false},
      {"fog option: in sight", FOG_EXPLORED | FOG_VISIBLE, 1, false, 50, 50, true},
      {"editor shows all", 0, 0, true, 50, 50, true},
      {"editor under the fog option", FOG_EXPLORED, 1, true, 50, 50, false},
      {"left of the map", FOG_EXPLORED, 0, false, -5, 50, false},
      {"below the map", FOG_EXPLORED, 0, false, 50, 64 * 32 + 3, false},
  };
  gViewX = gViewY = 0;
  // A cull rectangle wider than the map keeps the view test from hiding the positions at -5 and
  // 2051, so a missing record can come from fog or map edges alone.
  gViewCullRect = {-1000, -1000, 5000, 5000};
  for (const Case& c : cases) {
    EffectPoolFresh();
    DrawListReset();
    for (uint32_t& w : gFogGrid1) w = c.fog;
    SetFogOption(c.fogOption);
    gEffectDrawEditor = c.editor;
    Effect(5, 0, c.x, c.y);
    DrawEffects();
    EXPECT_EQ(gDrawListCount, c.drawn ? 1 : 0) << c.what;
  }
}

// The key of every layer row: (y + 1) x 8192 + x + layer, at (x - view x,
// y + 1 - view y).
TEST_F(EffectDrawingTest, DepthKeyCarriesTheLayerOfKindAndPhase) {
  struct Case {
    const char* what;
    uint32_t kind;
    uint32_t state;
    uint32_t orderTarget;
    bool skySource, skyTarget, noTarget;
    uint32_t layer;
  };
  constexpr uint32_t M = kMagicKindOf, S = EFFECT_START_PHASE, H = EFFECT_HIT_PHASE;
  // The rows marked with a particular kind come out differently from what the order alone gives: a
  // hit with orderTarget 1 is high for weapon 5 but low for magic 37. The remaining rows vary the
  // order, the phase and whether source or target is a sky unit.
  const Case cases[] = {
      {"weapon 32", 32, 0, 3, false, false, false, EFFECT_LAYER_LOW},
      {"magic 3 moving", M + 3, 0, 3, false, false, false, EFFECT_LAYER_GROUND},
      {"magic 5 hit", M + 5, H, 3, false, false, false, EFFECT_LAYER_GROUND},
      {"magic 22 flash, sky caster", M + 22, S, 3, true, false, false, EFFECT_LAYER_SKY_SOURCE},
      {"magic 26 flash", M + 26, S, 3, false, false, false, EFFECT_LAYER_LOW},
      {"magic 37 hit", M + 37, H, 1, false, false, false, EFFECT_LAYER_LOW},
      {"magic 37 moving", M + 37, 0, 1, false, false, false, EFFECT_LAYER_GROUND},
      {"order nothing, ground source", 5, 0, 0, false, false, false, EFFECT_LAYER_LOW},
      {"order nothing, sky source", 5, 0, 0, true, false, false, EFFECT_LAYER_SKY_SOURCE},
      {"order nothing, carrier", M + 38, 0, 0, false, false, false, EFFECT_LAYER_HIGH},
      {"order nothing, lightning", M + 44, 0, 0, false, false, false, EFFECT_LAYER_HIGH},
      {"order point", 5, H, 1, false, false, false, EFFECT_LAYER_HIGH},
      {"order point or unit, no unit", 5, H, 2, false, false, true, EFFECT_LAYER_HIGH},
      {"order point or unit, hit ground", 5, H, 2, false, false, false, EFFECT_LAYER_TARGET},
      {"order unit, hit ground", 5, H, 3, false, false, false, EFFECT_LAYER_TARGET},
      {"order unit, hit sky", 5, H, 3, false, true, false, EFFECT_LAYER_HIGH},
      {"order unit, flash", 5, S, 3, false, false, false, EFFECT_LAYER_LOW},
      {"order unit, flash of a sky shooter", 5, S, 3, true, false, false, EFFECT_LAYER_SKY_SOURCE},
      {"order unit, flying", 5, 0, 3, false, false, false, EFFECT_LAYER_HIGH},
      {"order dead unit", M + 15, H, 4, false, false, false, EFFECT_LAYER_LOW},
  };
  gViewX = 10;
  gViewY = 20;
  ViewCullRectBuild(kScreenW, kScreenH);
  for (const Case& c : cases) {
    EffectPoolFresh();
    DrawListReset();
    // Rows are shared between cases, since many use kind 5, so orderTarget is written anew for
    // each one.
    WeaponRecord& w = c.kind < M ? gWeaponTable[c.kind] : gMagicTable[c.kind - M];
    w.orderTarget = c.orderTarget;
    const uint32_t e = Effect(c.kind, c.state, 70, 90);
    EffectAt(e).source = c.skySource ? sky_ : ground_;
    // Target 0 means no unit, which moves a hit of order 2 from the target's layer to the high
    // one.
    EffectAt(e).target = c.noTarget ? 0 : c.skyTarget ? sky_ : ground_;
    DrawEffects();
    ASSERT_EQ(gDrawListCount, 1) << c.what;
    const DrawRecord& r = gDrawList[0];
    // The effect stands at (70, 90), so the key is 91 x 8192 + 70 = 745542 plus the layer. The row
    // dominates, then x and layer shift the order within it.
    EXPECT_EQ(r.key, 91u * 8192 + 70 + c.layer) << c.what;
    EXPECT_EQ(r.kind, DRAW_KIND_EFFECT);
    EXPECT_EQ(r.object, e);
    // The view offset is taken off here: 70 - 10 = 60 across and 90 + 1 - 20 = 71 down.
    EXPECT_EQ(r.x, 60) << c.what;
    EXPECT_EQ(r.y, 71) << c.what;
  }
}

TEST_F(EffectDrawingTest, PhaseSpritesFollowTheOrders) {
  WeaponRecord w{};
  // Each order entry holds its own index, so with a first sprite of 100 the result shows directly
  // which entry was picked.
  for (int i = 0; i < WEAPON_ORDER_SIZE; ++i) w.startOrder[i] = w.moveOrder[i] = w.hitOrder[i] = i;
  w.startFrames = 3;
  w.hitFrames = 4;
  // Three different blit numbers reveal whether the blit came from the same phase as the sprite.
  w.startBlit = 1;
  w.moveBlit = 2;
  w.hitBlit = 3;
  w.hitSpritesPerSize = 4;
  struct Case {
    const char* what;
    uint32_t state;
    int32_t facing, frame, arrow, moveFrames, sized, size;
    bool drawn;
    int32_t sprite, blit;
  };
  // An arrow splits moveFrames into eight facings: 16 frames give 2 per facing, so facing 3, frame
  // 1 is 100 + 2 x 2 + 1 = 105. A sized hit moves on by whole groups: size 2 with 4 sprites per
  // size, frame 1, is 100 + 2 x 4 + 1 = 109. Frames below 0 or at the phase's count, facings
  // outside 1-8 and groups past the order array yield no sprite.
  const Case cases[] = {
      {"arrow facing 3, frame 0", 0, 3, 0, 1, 16, 0, 0, true, 104, 2},
      {"arrow facing 3, frame 1", 0, 3, 1, 1, 16, 0, 0, true, 105, 2},
      {"arrow facing 8, last", 0, 8, 1, 1, 16, 0, 0, true, 115, 2},
      {"arrow facing 0", 0, 0, 0, 1, 16, 0, 0, false, 0, 0},
      {"arrow facing 9", 0, 9, 0, 1, 16, 0, 0, false, 0, 0},
      {"arrow group past the order", 0, 8, 0, 1, 8 * 20, 0, 0, false, 0, 0},
      {"move frame 5 of 6", 0, 1, 5, 0, 6, 0, 0, true, 105, 2},
      {"move frame 6 of 6", 0, 1, 6, 0, 6, 0, 0, false, 0, 0},
      {"move frame -1", 0, 1, -1, 0, 6, 0, 0, false, 0, 0},
      {"start frame 2", EFFECT_START_PHASE, 1, 2, 0, 6, 0, 0, true, 102, 1},
      {"start frame 3 of 3", EFFECT_START_PHASE, 1, 3, 0, 6, 0, 0, false, 0, 0},
      {"hit frame 1, large target, sized", EFFECT_HIT_PHASE, 1, 1, 0, 6, 1, 2, true, 109, 3},
      {"hit frame 1, large target, unsized", EFFECT_HIT_PHASE, 1, 1, 0, 6, 0, 2, true, 101, 3},
      {"hit frame 4 of 4", EFFECT_HIT_PHASE, 1, 4, 0, 6, 0, 0, false, 0, 0},
  };
  for (const Case& c : cases) {
    w.arrowSprites = c.arrow;
    w.moveFrames = c.moveFrames;
    w.sizedHits = c.sized;
    EffectRecord e{};
    e.state = c.state;
    e.facing = c.facing;
    e.frame = c.frame;
    EffectSprite s{};
    ASSERT_EQ(EffectPhaseSprite(e, w, 100, c.size, s), c.drawn) << c.what;
    // Nothing is promised about the output record when the function returns false, so it is not
    // looked at.
    if (!c.drawn) continue;
    EXPECT_EQ(s.sprite, c.sprite) << c.what;
    EXPECT_EQ(s.blit, c.blit) << c.what;
  }
}

// Each beam segment draws a jittered vertex from two local draws; a beam
// shorter than one segment draws only its hit sprite at its end.
TEST_F(EffectDrawingTest, ShortBeamDrawsOnlyItsHitSprite) {
  WeaponRecord& beam = gWeaponTable[30];
  beam.hitFrames = 2;
  beam.hitOrder[0] = 3;
  const uint32_t e = Effect(30, EFFECT_HIT_PHASE, 20, 20);
  // errorX and errorY hold the far end of the beam. From 20 to 27 is 7 pixels, just under the
  // 8-pixel segment that the 40-pixel beam below implies.
  EffectAt(e).errorX = 27;
  EffectAt(e).errorY = 22;
  EffectAt(e).target = ground_;
  const uint32_t seed = gMapHeaderBlock.localRandom.seed;
  DrawEffect(e, 20, 21);
  // An unchanged seed proves that no segment was made, because a segment would have drawn from the
  // generator.
  EXPECT_EQ(gMapHeaderBlock.localRandom.seed, seed);
  std::vector<uint16_t> expected(kScreenW * kScreenH, kBg);
  // The sprite's top left corner lands on the end point (27, 22). Comparing the whole screen also
  // catches stray beam pixels elsewhere.
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) expected[(22 + y) * kScreenW + 27 + x] = SpriteColour(3);
  EXPECT_TRUE(testsupport::Pixels16Equal("short_beam", screen_, expected, kScreenW, kScreenH));

  // 40 pixels: five segments of two draws each, lines in the beam's colours.
  EffectAt(e).errorX = 60;
  DrawEffect(e, 20, 21);
  EXPECT_NE(gMapHeaderBlock.localRandom.seed, seed);
  size_t beamPixels = 0;
  // The jitter makes the exact path depend on the seed, so the test counts pixels in the three
  // beam colours and asks for a lower bound rather than a fixed shape.
  for (uint16_t p : screen_) beamPixels += p == gEffectBoltColoursB[0] || p == gEffectBoltColoursB[1] || p == gEffectBoltColoursB[2];
  EXPECT_GT(beamPixels, 30u);
}

TEST_F(EffectDrawingTest, BoltColoursFollowThePixelLayout) {
  // Start(false) has set up the 565 layout, so these are 565 values. 0xCF7F is red 25, green 59,
  // blue 31; in 555 green loses its low bit and becomes 29, which gives 0x67BF below.
  EXPECT_EQ(gEffectBoltColoursA[0], 0xCF7F);
  EXPECT_EQ(gEffectBoltColoursB[2], 0x9186);
  gDisplayState.is555 = 1;
  // The colours are stored already packed, so a change of layout has no effect on them until they
  // are built again.
  EffectColoursInit();
  EXPECT_EQ(gEffectBoltColoursA[0], 0x67BF);
  EXPECT_EQ(gEffectBoltColoursA[1], 0x3B5F);
  EXPECT_EQ(gEffectBoltColoursA[2], 0x02BF);
  EXPECT_EQ(gEffectBoltColoursB[0], 0xF988);
}

TEST_F(EffectDrawingTest, QuakeShakesTheViewWithinTheMap) {
  MagicRecord& quake = gMagicTable[14];
  quake.hitFrames = 1;
  const uint32_t e = Effect(kMagicKindOf + 14, EFFECT_HIT_PHASE, 40, 40);
  EffectAt(e).target = ground_;
  // The world's generator must stay in step whatever is drawn, so its state is saved here and
  // compared after all the shaking.
  const GameRandomState before = gMapHeaderBlock.gameRandom;
  int moved = 0;
  for (int i = 0; i < 50; ++i) {
    // Starting from the corner every time keeps shakes from adding up, and lets the test see that
    // a negative draw is held at the map edge.
    gViewX = gViewY = 0;
    DrawEffect(e, 40, 41);
    EXPECT_GE(gViewX, 0);
    EXPECT_GE(gViewY, 0);
    EXPECT_LT(gViewX, 16);
    moved += gViewX != 0 || gViewY != 0;
  }
  EXPECT_GT(moved, 10);  // the positive draws move it
  // Far outside the view, no shake; in the editor, none either.
  gViewX = gViewY = 1000;
  // The view is now about 960 pixels from the effect at (40, 40).
  DrawEffect(e, 0, 0);
  EXPECT_EQ(gViewX, 1000);
  gEffectDrawEditor = true;
  gViewX = gViewY = 0;
  // A single draw could happen to leave the view in place, so ten are tried.
  for (int i = 0; i < 10; ++i) DrawEffect(e, 40, 41);
  EXPECT_EQ(gViewX, 0);
  EXPECT_EQ(gViewY, 0);
  EXPECT_EQ(std::memcmp(&before, &gMapHeaderBlock.gameRandom, sizeof before), 0);
}

// The last field holds the owner for team blits and the blend level for fading ones.
struct BlitCall {
  int32_t sprite, x, y, extra;
};
// The hook lambdas capture nothing, so their records live at file level and have to be cleared
// when the test starts.
std::vector<BlitCall> gTeamBlits, gBlendBlits;

TEST_F(EffectDrawingTest, RisingUnitsAndFadingCarriersUseTheRendererBlits) {
  gTeamBlits.clear();
  gBlendBlits.clear();
  gWorldGameHooks.blitRleTeam = [](int32_t s, int32_t x, int32_t y, uint32_t owner) {
    gTeamBlits.push_back({s, x, y, static_cast<int32_t>(owner)});
  };
  gWorldGameHooks.blitRleBlend = [](int32_t s, int32_t x, int32_t y, int32_t level) {
    gBlendBlits.push_back({s, x, y, level});
  };
  // Giving each type its own thousand shows in the sprite number which type was used: the rising
  // figure comes from type 90, not from the target's type 0.
  gWorldGameHooks.unitSpriteGroupFirst = [](int32_t type) { return type * 1000; };
  // The effect's frame 5 selects this entry, and the sprite is the sum of group start, sequence
  // entry and direction start: 90000 + 7 + 30 = 90037.
  gUnitTypes[90].aniSequence[UNIT_DEATH_ACTION][5] = 7;
  gUnitTypes[90].directionStart[UNIT_DEATH_ACTION][0] = 30;
  // The team colour follows the target unit's owner, as the effect itself has no source here.
  UnitAt(ground_).owner = 3;
  const uint32_t rise = Effect(kMagicKindOf + 28, EFFECT_HIT_PHASE, 40, 40, 5);
  EffectAt(rise).target = ground_;
  DrawEffect(rise, 11, 12);
  ASSERT_EQ(gTeamBlits.size(), 1u);
  EXPECT_EQ(gTeamBlits[0].sprite, 90000 + 7 + 30);
  EXPECT_EQ(gTeamBlits[0].extra, 3);

  MagicRecord& carrier = gMagicTable[38];
  carrier.moveFrames = 2;
  // Frame 1 of the effect picks this entry, so sprite 6 is expected at every level.
  carrier.moveOrder[1] = 6;
  const uint32_t c = Effect(kMagicKindOf + 38, EFFECT_FADING, 40, 40, 1);
  // The effect's value is passed on as the blend level, one blit per draw, across the range from
  // 31 down to 1.
  for (int32_t level = 31; level >= 1; --level) {
    EffectAt(c).value = level;
    DrawEffect(c, 1, 2);
  }
  ASSERT_EQ(gBlendBlits.size(), 31u);
  EXPECT_EQ(gBlendBlits.front().extra, 31);
  EXPECT_EQ(gBlendBlits.back().extra, 1);
  EXPECT_EQ(gBlendBlits.back().sprite, 6);
}

// Runs the same scene in both pixel layouts; the parameter is true for 555.
class EffectDrawingGolden : public EffectDrawingTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { Start(GetParam()); }
};

// One picture of each drawing form: a beam with its hit sprite, a thick and
// a thin lightning bolt, an arrow by facing, a flash and a sized hit. The
// local generator starts from a fixed seed and the world's generator is not
// touched.
TEST_P(EffectDrawingGolden, Scene) {
  const bool is555 = GetParam();
  WeaponRecord& beam = gWeaponTable[30];
  beam.hitFrames = 1;
  beam.hitOrder[0] = 1;
  WeaponRecord& arrow = gWeaponTable[5];
  arrow.arrowSprites = 1;
  arrow.moveFrames = 8;
  for (int i = 0; i < 8; ++i) arrow.moveOrder[i] = i;
  WeaponRecord& flash = gWeaponTable[6];
  flash.startFrames = 2;
  flash.startOrder[1] = 9;
  WeaponRecord& hit = gWeaponTable[7];
  hit.hitFrames = 1;
  hit.sizedHits = 1;
  // The hit's target is the sky unit, whose type gets size 2 below, so the hit moves on by 2 x 3 =
  // 6 sprites.
  hit.hitSpritesPerSize = 3;
  gUnitTypes[1].size = 2;
  MagicRecord& lightning = gMagicTable[44];
  (void)lightning;

  const uint32_t b = Effect(30, EFFECT_HIT_PHASE, 10, 100);
  EffectAt(b).errorX = 150;
  EffectAt(b).errorY = 70;
  EffectAt(b).target = ground_;
  // State 0 gives the thick bolt and state 1 the thin one; errorX and errorY are the far end, as
  // for the beam.
  const uint32_t thick = Effect(kMagicKindOf + 44, 0, 10, 10);
  EffectAt(thick).errorX = 70;
  EffectAt(thick).errorY = 60;
  const uint32_t thin = Effect(kMagicKindOf + 44, 1, 150, 10);
  EffectAt(thin).errorX = 100;
  EffectAt(thin).errorY = 50;
  const uint32_t a = Effect(5, 0, 30, 80, 1);
  EffectAt(a).facing = 3;
  const uint32_t f = Effect(6, EFFECT_START_PHASE, 60, 80, 1);
  const uint32_t h = Effect(7, EFFECT_HIT_PHASE, 90, 80, 0);
  EffectAt(h).target = sky_;

  const GameRandomState before = gMapHeaderBlock.gameRandom;
  // Seeded right before drawing so that nothing in the set-up can shift the jitter. The beam and
  // bolts share this generator, so a change in the sorted order also changes the picture.
  gMapHeaderBlock.localRandom.seed = 7;
  DrawEffects();
  DrawListSort();
  // DrawListSort leaves the records in place and gives their order in gDrawOrder, so records are
  // reached through that index.
  for (int i = 0; i < gDrawListCount; ++i) {
    const DrawRecord& r = gDrawList[gDrawOrder[i]];
    DrawEffect(r.object, r.x, r.y);
  }
  EXPECT_EQ(gDrawListCount, 6);
  EXPECT_EQ(std::memcmp(&before, &gMapHeaderBlock.gameRandom, sizeof before), 0);
  // The comparison needs the layout to turn 16-bit pixels into colours, and each layout has its
  // own stored picture.
  const auto layout = is555 ? testsupport::PixelLayout::Rgb555 : testsupport::PixelLayout::Rgb565;
  const std::string name = std::string("effects_") + (is555 ? "555" : "565");
  EXPECT_TRUE(testsupport::MatchesGoldenPng(name, testsupport::FromPixels16(screen_, kScreenW, kScreenH, layout),
                                            testsupport::SourcePath(FEN_EFFECTS_GOLDEN_DIR) / (name + ".png")));
  (void)b, (void)thick, (void)thin, (void)f;
}

INSTANTIATE_TEST_SUITE_P(Layouts, EffectDrawingGolden, ::testing::Bool());

}  // namespace
