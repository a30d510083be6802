// What the panel tests share: an empty world with every cell in sight, the
// local player 0, the panel's tables faked (a 320 x 240 layout, icon banks
// and sprite groups drawn by code, the selection and the replay player as
// plain values), a small bitmap font in slots 0, 1 and 4, and helpers that
// make units.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "game/interface/panel_state.h"
#include "game/render/tests/render_fixture.h"
#include "game/ui/panel/tests/panel_fakes.h"
#include "game/ui/panel/panel_buttons.h"
#include "game/ui/panel/panel_calls.h"
#include "game/ui/panel/tooltips.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/fonts/font_format.h"
#include "w95_lib/fonts/text_state.h"
#include "w95_lib/text/text_tables.h"
#include "world/items/item_sums.h"
#include "world/items/item_table.h"
#include "world/overrides/overrides.h"
#include "world/testing/empty_world.h"
#include "world/testing/fog_option.h"
#include "world/types/weapon_tables.h"
#include "world/upgrades/upgrade_table.h"

namespace panel_test {

inline constexpr int kWidth = 320, kHeight = 240;


inline PanelLayoutView MakeLayout() {
  PanelLayoutView l;
  l.screenWidth = kWidth;
  l.screenHeight = kHeight;
  for (int i = 0; i < 16; ++i) l.commandSlots[i] = {8 + 39 * (i % 8), 150 + 39 * (i / 8)};
  for (int i = 0; i < 6; ++i) l.largeSlots[i] = {8 + 51 * i, 150};
  for (int i = 0; i < 14; ++i) l.portraits[i] = {8 + 39 * (i % 7), 62 + 39 * (i / 7)};
  for (int i = 0; i < 5; ++i) l.queue[i] = {120 + 39 * i, 62};
  l.equipment[0] = {240, 100};
  for (int i = 1; i < 7; ++i) l.equipment[i] = {200 + 20 * (i - 1), 142 - 22};
  l.statusPanel = {4, 2};
  for (int k = 0; k < 9; ++k) l.elements[k] = {{200 + 13 * k, 2}, {200 + 13 * k, 2}, 12, 12};
  l.elements[3] = {{150, 48}, {150, 48}, 12, 12};  // 407 and 408
  l.barX = 64, l.barY = 44, l.barBottom = 48, l.barLength = 100;
  l.barColour = 0x07E0;
  l.white = 0xFFFF;
  l.tooltipOutline = 0x62EB;
  return l;
}
inline PanelLayoutView gLayout = MakeLayout();

// Icon banks: picture p of bank b has pixels (p x 7 + x + 3y + 31b) & 255.
struct Banks {
  std::array<std::vector<uint8_t>, PANEL_BANK_COUNT> pixels;
  std::array<int32_t, PANEL_BANK_COUNT> counts{170, 170, 42, 32, 59, 263};
  std::array<uint16_t, 256> normal{}, grey{};
  std::vector<uint16_t> tints;

  void Make() {
    for (int b = 0; b < PANEL_BANK_COUNT; ++b) {
      const int size = b == BANK_LARGE_UNIT ? 50 : 38;
      pixels[b].assign(static_cast<size_t>(counts[b]) * size * size, 0);
      for (int p = 0; p < counts[b]; ++p)
        for (int y = 0; y < size; ++y)
          for (int x = 0; x < size; ++x)
            pixels[b][(static_cast<size_t>(p) * size + y) * size + x] = static_cast<uint8_t>(p * 7 + x + 3 * y + 31 * b);
    }
    normal = gPaletteStore.colourTables[1];
    for (int i = 0; i < 256; ++i) grey[i] = static_cast<uint16_t>((i >> 3) * 0x0841);
    tints.assign(32 * 256, 0);
    for (int t = 0; t < 32; ++t)
      for (int i = 0; i < 256; ++i) tints[t * 256 + i] = t == 0 ? normal[i] : static_cast<uint16_t>(normal[i] | (t << 11));
  }
  IconBankView View(int32_t b) const {
    IconBankView v;
    if (b < 0 || b >= PANEL_BANK_COUNT) return v;
    v.pixels = pixels[b].data();
    v.count = counts[b];
    v.size = b == BANK_LARGE_UNIT ? 50 : 38;
    v.normal = normal.data();
    v.grey = b == BANK_ITEM ? nullptr : grey.data();
    v.tints = b <= BANK_LARGE_UNIT ? tints.data() : nullptr;
    v.palette = 1;
    return v;
  }
};
inline Banks gBanks;

// A sprite of w x h in one colour index with a darker border.
inline int32_t BoxSprite(int w, int h, uint8_t colour) {
  std::vector<uint8_t> picture(static_cast<size_t>(w) * h, colour);
  for (int x = 0; x < w; ++x) picture[x] = picture[static_cast<size_t>(h - 1) * w + x] = 3;
  return render_test::RenderDisplay::Load(blit_test::TestSprite(w, h, picture));
}

// Loads `count` sprites in a row; the first index.
inline int32_t SpriteGroup(int count, int w, int h, uint8_t colour) {
  int32_t first = -1;
  for (int i = 0; i < count; ++i) {
    const int32_t s = BoxSprite(w, h, static_cast<uint8_t>(colour + 9 * i));
    if (i == 0) first = s;
  }
  return first;
}

// A 4 x 6 narrow font whose glyph for code c shows the low bits of c.
inline std::vector<uint8_t> gFontGlyphs;
inline void RegisterFont() {
  constexpr int w = 4, h = 6;
  gFontGlyphs.assign(FontDataBytes(FONT_TYPE_NARROW_FIXED, w, h), 0);
  for (int c = 33; c < 256; ++c)
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < 3; ++x)
        gFontGlyphs[static_cast<size_t>(c) * w * h + y * w + x] = ((c >> ((y * 3 + x) % 8)) & 1) || y == 5 ? 1 : 0;
  for (int slot : {0, 1, 4}) ASSERT_TRUE(FontRegister(slot, FONT_TYPE_NARROW_FIXED, w, h, gFontGlyphs.data()));
}

// Message line n reads "Mn" for the lines the panel uses.
inline void LoadMessageLines() {
  std::string text;
  for (int n = 0; n < 300; ++n) text += "M" + std::to_string(n) + "\r\n";
  gMessageLines.LoadText(text);
}

class PanelTest : public ::testing::Test {
 protected:
  void SetUp() override { Open(false); }
  void TearDown() override {
    display_.Close();
    TextStateReset();
    PanelCallsReset();
    PanelStateReset();
    TooltipReset();
    gMessageLines.Free();
  }

  void Open(bool is555) {
    EmptyWorld(64, 64);
    UnitTypesReset();
    WeaponTablesReset();
    ItemTableReset();
    UpgradeTableReset();
    std::memset(gUnitAvailabilityTable, 1, sizeof gUnitAvailabilityTable);
    gItemCount = ITEM_TABLE_CAPACITY;
    ItemSumRulesBuild();
    SetFogOption(1);
    for (uint32_t& w : gFogGrid1) w = FOG_EXPLORED | FOG_VISIBLE;
    gPlayerSlots.userPlayer = 0;
    PanelStateReset();
    PanelCallsReset();
    TooltipReset();
    gFake = FakeState{};
    gLayout = MakeLayout();
    LoadMessageLines();
    display_.Open(kWidth, kHeight, is555);
    gBanks.Make();
    gLayout.letterSprites = SpriteGroup(43, 6, 7, 20);
    gLayout.panelSprites = SpriteGroup(7, 12, 12, 40);
    gLayout.replaySprites = SpriteGroup(18, 12, 12, 60);
    gLayout.statusSprites = SpriteGroup(37, 8, 9, 80);
    gLayout.costIcons[1] = SpriteGroup(4, 12, 12, 120);
    for (int k = 2; k <= 4; ++k) gLayout.costIcons[k] = gLayout.costIcons[1] + k - 1;
    TextStateReset();
    TextSetTarget(display_.Screen().data(), kWidth, kWidth, kHeight);
    for (int i = 0; i < 256; ++i) gTextState.textColours[i] = static_cast<uint16_t>(0xFFFF - i * 0x0123);
    RegisterFont();
    InstallFakes();
  }

  static void InstallFakes() {
    gPanelLayoutCalls.layout = [] { return static_cast<const PanelLayoutView*>(&gLayout); };
    gPanelLayoutCalls.iconBank = [](int32_t b) { return gBanks.View(b); };
    gPanelLayoutCalls.minimapDraw = [] { gFake.drawn.push_back("minimap"); };
    gPanelLayoutCalls.resourceCountersDraw = [] { gFake.drawn.push_back("resources"); };
    InstallSelectionAndReplayFakes();
  }

  // A live unit of the type for the owner at cell (4, 4), selected when asked.
  static uint32_t Unit(uint32_t type, uint32_t owner = 0, bool selected = false) {
    const uint32_t u = UnitAlloc();
    UnitRecord& r = UnitAt(u);
    const uint32_t prev = r.prev, next = r.next;
    r = UnitRecord{};
    r.prev = prev;
    r.next = next;
    r.type = type;
    r.owner = owner;
    r.selection = selected ? 0x80 : 0;
    r.life = 1;
    r.hp = r.maxHp = 100;
    r.x = r.cellX = 4 * 32;
    r.y = r.cellY = 4 * 32;
    gMapHeaderBlock.typeCount[owner < 8 ? owner : 0][type] += owner < 8 ? 1 : 0;
    return u;
  }
  // Selects the unit as the only one.
  static uint32_t SelectOne(uint32_t u) {
    UnitAt(u).selection |= 0x80;
    gFake.primary = u;
    gFake.selected = 1;
    return u;
  }

  // The item tables changed: the world's item sums follow them.
  static void ItemsChanged() { ItemSumRulesBuild(); }

  static std::vector<uint32_t> Ids() {
    std::vector<uint32_t> ids;
    for (int i = 0; i < gPanelButtonCount; ++i) ids.push_back(gPanelButtons[i].id);
    return ids;
  }
  static const PanelButton* Find(uint32_t id, uint32_t argument = ~0u) {
    for (int i = 0; i < gPanelButtonCount; ++i)
      if (gPanelButtons[i].id == id && (argument == ~0u || gPanelButtons[i].argument == argument)) return &gPanelButtons[i];
    return nullptr;
  }
  static bool OffScreen(const PanelButton& b) { return b.x == kWidth && b.y == kHeight; }

  render_test::RenderDisplay display_;
};

}  // namespace panel_test
