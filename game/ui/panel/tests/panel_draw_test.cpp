// Drawing the list: the icon looks of every id range, the handlers with
// information of their own, and golden frames in both pixel layouts.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>

#include "game/ui/panel/interface_draw.h"
#include "game/ui/panel/panel_draw.h"
#include "game/ui/panel/panel_ids.h"
#include "game/ui/panel/tests/panel_fixture.h"
#include "world/upgrades/upgrade_table.h"
#include "world/services/map_view.h"

namespace panel_test {
namespace {

// The screen pixel of bank `b`'s picture `p` at (x, y) through the normal table.
uint16_t IconPixel(int b, int p, int x, int y) { return gBanks.normal[static_cast<uint8_t>(p * 7 + x + 3 * y + 31 * b)]; }

class PanelDrawTest : public PanelTest {
 protected:
  void Clear() { display_.Fill(render_test::kBackground); }
  bool Untouched(int x0, int y0, int w, int h) {
    for (int y = y0; y < y0 + h; ++y)
      for (int x = x0; x < x0 + w; ++x)
        if (display_.At(x, y) != render_test::kBackground) return false;
    return true;
  }
  void Draw(std::initializer_list<PanelButton> buttons) {
    PanelButtonsClear();
    for (const PanelButton& b : buttons) gPanelButtons[gPanelButtonCount++] = b;
    Clear();
    DrawPanelButtons();
  }
  static PanelButton B(uint32_t id, uint32_t argument, uint32_t flags, int32_t x, int32_t y, int32_t size = 38, uint8_t hotkey = 0) {
    PanelButton b{};
    b.id = id, b.argument = argument, b.flags = flags, b.x = x, b.y = y, b.width = b.height = size, b.hotkey = hotkey;
    return b;
  }
};

TEST_F(PanelDrawTest, IconLooksHeldGreyAndRed) {
  gUnitTypes[5].hotkey = 'K';
  Draw({B(5, 0, 0, 10, 10)});
  EXPECT_EQ(display_.At(10, 10), IconPixel(BANK_UNIT, 5, 0, 0));
  EXPECT_EQ(display_.At(47, 47), IconPixel(BANK_UNIT, 5, 37, 37));
  EXPECT_FALSE(Untouched(37, 37, 6, 7));  // the type's letter without one on the entry
  gPressedButton = {5, 0};
  Draw({B(5, 0, 0, 10, 10)});
  EXPECT_EQ(display_.At(11, 11), IconPixel(BANK_UNIT, 5, 0, 0));
  gPressedButton = {5, 1};  // another argument: not held
  Draw({B(5, 0, PANEL_DISABLED, 10, 10)});
  EXPECT_EQ(display_.At(10, 10), gBanks.grey[static_cast<uint8_t>(5 * 7 + 31 * BANK_UNIT)]);
  EXPECT_EQ(display_.At(37, 37), gBanks.grey[static_cast<uint8_t>(5 * 7 + 27 + 81)]);  // no letter over it
  gPressedButton = {};
  const int32_t palettes = gPaletteStore.count;
  Draw({B(PANEL_MAGIC + 3, 0, PANEL_SHORT_OF_MANA, 10, 10)});
  EXPECT_EQ(gPaletteStore.count, palettes);  // the red table lives for the one picture
  const int32_t red = PaletteBuildRedFillTable(1);
  ASSERT_GE(red, 0);
  EXPECT_EQ(display_.At(10, 10), gPaletteStore.colourTables[red][static_cast<uint8_t>(3 * 7 + 31 * BANK_MAGIC)]);
}

TEST_F(PanelDrawTest, IconsFollowTheirTableAndPictureFromFrameToFrame) {
  Draw({B(5, 0, 0, 10, 10)});
  EXPECT_EQ(display_.At(10, 10), IconPixel(BANK_UNIT, 5, 0, 0));
  gBanks.normal[static_cast<uint8_t>(5 * 7)] ^= 0x1234;  // the same table, new colours (a mode set)
  Draw({B(5, 0, 0, 10, 10)});
  EXPECT_EQ(display_.At(10, 10), IconPixel(BANK_UNIT, 5, 0, 0));
  gBanks.pixels[BANK_UNIT][5 * 38 * 38] = 77;  // the same bank, a new picture (another tribe's)
  Draw({B(5, 0, 0, 10, 10)});
  EXPECT_EQ(display_.At(10, 10), gBanks.normal[77]);
}

TEST_F(PanelDrawTest, SkippedEntriesAndPicturesPastTheirBank) {
  struct Case {
    const char* what;
    PanelButton button;
  };
  const Case kCases[] = {
      {"off-screen", B(5, 0, 0, kWidth, kHeight)},
      {"hidden", B(5, 0, PANEL_HIDDEN, 10, 10)},
      {"blank", B(CMD_BLANK, 0, PANEL_DISABLED, 10, 10)},
      {"upgrade 60 of 59", B(PANEL_UPGRADE + 60, 0, 0, 10, 10)},
      {"item past the icons", B(PANEL_ITEM + 9, 0, 0, 10, 10)},
      {"merge into no type", B(CMD_MERGE, 170, 0, 10, 10)},
      {"partly off the right edge", B(5, 0, 0, kWidth - 20, 10)},
      {"empty handler", B(415, 0, 0, 10, 10)},
  };
  gItemTable[9].icon = 263;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    Draw({c.button});
    EXPECT_TRUE(Untouched(0, 0, kWidth, kHeight));
  }
}

TEST_F(PanelDrawTest, PassengersAreNeverHeldAndLarge198DrawsType169) {
  gPressedButton = {PANEL_PASSENGER + 4, 77};
  Draw({B(PANEL_PASSENGER + 4, 77, 0, 10, 10)});
  EXPECT_EQ(display_.At(10, 10), IconPixel(BANK_UNIT, 4, 0, 0));
  gPressedButton = {};
  Draw({B(CMD_CANCEL, 0, 0, 10, 10, 50)});
  EXPECT_EQ(display_.At(59, 59), IconPixel(BANK_LARGE_UNIT, 169, 49, 49));
  Draw({B(CMD_CANCEL, 4, 0, 10, 10, 38)});
  EXPECT_EQ(display_.At(10, 10), IconPixel(BANK_COMMAND, 28, 0, 0));
}

TEST_F(PanelDrawTest, HealthQuartersAndTintsNeverDivideByZero) {
  const uint32_t u = Unit(3);
  UnitRecord& r = UnitAt(u);
  struct Case {
    int32_t hp, max, bonus, quarter, tint;
  };
  const Case kCases[] = {
      {100, 100, 0, 4, 0}, {0, 100, 0, 0, 31}, {50, 100, 0, 2, 16}, {10, 0, 0, 0, 0},
      {150, 100, 60, 3, 0},  // over the maximum through the owner's bonus
      {500, 100, 0, 4, 0},   // quarters past 4 count 4
      {10, 0, -0, 0, 0},     {-5, 100, 0, 0, 31}, {10, 20, -20, 0, 16},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(testing::Message() << c.hp << "/" << c.max << "+" << c.bonus);
    r.hp = c.hp;
    r.maxHp = c.max;
    gMapHeaderBlock.upgradeBonus[0][0][3] = c.bonus;
    EXPECT_EQ(UnitHealthQuarter(u), c.quarter);
    EXPECT_EQ(UnitDamageTint(u), c.tint);
  }
}

TEST_F(PanelDrawTest, InterfacePassDrawsInItsOrder) {
  gFake.drawn.clear();
  DrawInterfacePass();
  EXPECT_EQ(gFake.drawn, (std::vector<std::string>{"placement", "minimap", "resources"}));
  EXPECT_GT(gPanelLayoutCalls.minimapDraw.count, 0u);
  gFake.dragging = true;
  // The box's map corner is placed by the view shown now; the header's view
  // is only what a saved game last recorded.
  gMapHeaderBlock.viewX = 300;
  gViewX = 100;
  gFake.drag[0] = 150, gFake.drag[1] = 40, gFake.drag[2] = 10, gFake.drag[3] = 20;
  Clear();
  DrawSelectionBox();
  EXPECT_EQ(display_.At(10, 20), 0xFFFF);
  EXPECT_EQ(display_.At(50, 40), 0xFFFF);
  EXPECT_EQ(display_.At(30, 30), render_test::kBackground);
  gMapHeaderBlock.viewX = 0;
  gViewX = 0;
}

// Scenes of the golden frames, each drawn on a cleared screen and stacked.
class PanelGoldenTest : public PanelTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override { Open(GetParam()); }

  void Scene(const std::function<void()>& draw) {
    display_.Fill(render_test::kBackground);
    draw();
    frames_.insert(frames_.end(), display_.Screen().begin(), display_.Screen().end());
  }
  void Compare(const char* name) {
    const std::string file = std::string(name) + (GetParam() ? "_555.png" : "_565.png");
    const auto image = testsupport::FromPixels16(frames_, kWidth, static_cast<int>(frames_.size() / kWidth), display_.Layout());
    EXPECT_TRUE(testsupport::MatchesGoldenPng(name, image, std::filesystem::path(FEN_PANEL_GOLDEN_DIR) / file));
  }
  static void Build() {
    BuildPanelButtons();
    DrawPanelButtons();
  }

  std::vector<uint16_t> frames_;
};

TEST_P(PanelGoldenTest, PagesBarsPortraitsAndReplay) {
  for (int t = 0; t < 170; ++t) gUnitTypes[t].hotkey = static_cast<char>('A' + t % 26);
  for (int k = 0; k < 32; ++k) gMagicTable[k].upgradeNo = -1, gMagicTable[k].hotkey = static_cast<uint8_t>('0' + k % 10);
  // A unit page: level type, attack equal to its base, defence above it, magic in every state, two merges one held.
  const uint32_t hero = Unit(34, 0, true), twin = Unit(34, 0, true);
  gUnitTypes[34].targetFlags = 2;
  gUnitTypes[34].op = 12;
  gUnitTypes[34].dp = 3;
  gUnitTypes[34].abilityFlags = 2;
  for (uint32_t u : {hero, twin}) {
    UnitRecord& r = UnitAt(u);
    r.op = 12, r.dp = 5, r.level = 11, r.exp = 40, r.maxMp = 30, r.mp = 7, r.abilities = 0x800 | 0x20, r.magics = 0xF, r.hp = 100;
  }
  gMagicTable[1].mpCost = 50;
  gMagicTable[2].hpCost = 500;
  gMagicTable[3].needLevel = 40;
  gFake.primary = hero;
  gFake.selected = 1;
  gUnitTypes[38].requiredCount = 1, gUnitTypes[38].requiredTypes[0] = 150;
  Scene([] {
    Build();
  });
  gFake.selected = 2;
  gPressedButton = {CMD_MERGE, 35};
  Scene([] { Build(); });
  gPressedButton = {};
  // Fourteen portraits, tints 0 to 31.
  for (int i = 0; i < 12; ++i) {
    const uint32_t u = Unit(static_cast<uint32_t>(i), 0, true);
    UnitAt(u).hp = 100 - 9 * i;
  }
  UnitAt(hero).hp = 0;
  gFake.selected = 14;
  Scene([] { Build(); });
  for (uint32_t i = 0; i < UNIT_POOL_SLOTS; ++i) gUnitPool[i].selection = 0;
  // A training building with its queue, then the research, item and construction bars, then an enemy building.
  const uint32_t hall = SelectOne(Unit(110));
  UnitRecord& h = UnitAt(hall);
  h.state = 80, h.target = 5, h.stateTimer = 30, h.queueCount = 2;
  h.queue[0] = {0x10, 6, 0, 0};
  h.queue[1] = {0x22, 2, 0, 0};
  h.maxMp = 10, h.mp = 10, h.hp = 40;
  gUnitTypes[5].buildTime = 120;
  gUnitTypes[110].producibleCount = 2;
  gUnitTypes[110].producibleTypes[0] = 5, gUnitTypes[110].producibleTypes[1] = 6;
  gUnitTypes[110].requiredCount = 0;
  gUnitTypes[6].requiredCount = 1, gUnitTypes[6].requiredTypes[0] = 160;
  gItemTable[2].icon = 40;
  ItemsChanged();
  Scene([] { Build(); });
  h.state = 77, h.target = 4, h.progress = 25;
  gUpgradeTable[4].formulas[UPGRADE_FORMULA_TIME] = {1, 0, 100, 0, {}};
  Scene([] { Build(); });
  h.state = 130, h.target = 2, h.progress = 10;
  gItemTable[2].buildTime = 0;  // a zero total draws the frame without fill
  Scene([] { Build(); });
  h.state = 0, h.bag[0] = 1, h.progress = 90;
  gUnitTypes[110].buildTime = 100;
  Scene([] { Build(); });
  h.bag[0] = 0, h.owner = 2;
  gUnitTypes[110].foodUsed = 8;
  gUnitTypes[110].op = 4;
  h.op = 0, h.dp = 2;
  Scene([] { Build(); });
  // Equipment of one unit, and the replay bar at tick 0 with every control.
  const uint32_t carrier = SelectOne(Unit(7));
  UnitRecord& c = UnitAt(carrier);
  c.progress = 640, c.weaponItem = 3, c.armourItem = 4, c.bag[1] = 5;
  for (int i = 1; i < 6; ++i) gItemTable[i].icon = 10 * i;
  ItemsChanged();
  gFake.replay = true, gFake.paused = true, gFake.length = 1000, gFake.viewTrack = true;
  gPressedButton = {409, 0};
  Scene([] { Build(); });
  Compare("panel_pages");
}

TEST_P(PanelGoldenTest, TooltipLayouts) {
  const auto Tip = [this](uint32_t kind, uint32_t id, uint32_t arg, uint32_t flags, int32_t x, int32_t y) {
    gFake.hoverId = id, gFake.hoverObject = arg, gFake.hoverFlags = flags;
    TooltipShowNow(kind, x, y);
    Scene([] { TooltipDraw(); });
  };
  std::snprintf(gUnitTypes[5].name, sizeof gUnitTypes[5].name, "Spearman");
  gUnitTypes[5].berryCost = 50, gUnitTypes[5].waterCost = 25, gUnitTypes[5].foodUsed = 2;
  gUnitTypes[5].requiredCount = 2, gUnitTypes[5].requiredTypes[0] = 100, gUnitTypes[5].requiredTypes[1] = 101;
  std::snprintf(gUnitTypes[100].name, sizeof gUnitTypes[100].name, "Barracks");
  std::snprintf(gUnitTypes[101].name, sizeof gUnitTypes[101].name, "Forge");
  Tip(13, CMD_HOLD, 0, 0, 40, 100);                  // single line
  Tip(17, PANEL_PORTRAIT, 0, 0, 40, 100);            // several lines
  Tip(2, 5, 0, PANEL_DISABLED, 40, 100);             // two lines
  Tip(2, 5, 0, 0, 40, 100);                          // rich with values 1, 2 and 4
  Tip(2, 5, 0, 0, kWidth - 10, 100);                 // shifted off the right edge
  Tip(13, CMD_HOLD, 0, 0, 40, 4);                    // clamped to row 0
  std::snprintf(gMagicTable[6].name, sizeof gMagicTable[6].name, "Fire");
  gMagicTable[6].mpCost = 40;
  Tip(14, PANEL_MAGIC + 6, 0, PANEL_SHORT_OF_MANA, 40, 100);  // rich with a second line
  Compare("tooltips");
}

INSTANTIATE_TEST_SUITE_P(Layouts, PanelGoldenTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? std::string("rgb555") : std::string("rgb565"); });

}  // namespace
}  // namespace panel_test
