// What the unit and building drawing tests share: an empty world, the
// display of RenderDisplay in either pixel layout with the status colours set,
// every cell explored and in sight, and sprites drawn by code whose stripes
// show the action, the frame and the direction column they stand for.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/render/game_blitters.h"
#include "game/render/tests/render_fixture.h"
#include "game/render/unit_overlays.h"
#include "w95_lib/sprites/system_sprite_groups.h"
#include "game/ui/interface_sprites.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/fonts/text_state.h"
#include "world/fog/fog_of_war.h"
#include "world/services/draw_list.h"
#include "world/services/map_view.h"
#include "world/testing/empty_world.h"
#include "world/testing/fog_option.h"
#include "world/types/weapon_tables.h"

namespace render_test {

// Colour indexes of the code-drawn sprites' stripes (spread over the palette
// so that neighbouring numbers differ plainly), and the team colours.
inline uint8_t ActionColour(int action) { return static_cast<uint8_t>(2 + 17 * action); }
inline uint8_t FrameColour(int frame) { return static_cast<uint8_t>(5 + 31 * frame); }
inline uint8_t ColumnColour(int column) { return static_cast<uint8_t>(9 + 29 * column); }
inline constexpr uint8_t kTeamColour = 245;

class UnitDrawTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    is555_ = GetParam();
    EmptyWorld(64, 64);
    UnitTypesReset();
    WeaponTablesReset();
    InterfaceSpritesReset();
    SystemSpriteBasesReset();
    TextStateReset();
    MapViewReset();
    DrawListReset();
    SetFogOption(0);
    for (uint32_t& w : gFogGrid1) w = FOG_EXPLORED | FOG_VISIBLE;
    Screen(kWidth, kHeight);
  }
  void TearDown() override {
    display_.Close();
    InterfaceSpritesReset();
    SystemSpriteBasesReset();
    TextStateReset();
    UnitTypesReset();
    WeaponTablesReset();
  }

  // A new display of width x height in the background colour; the sprite
  // store starts empty.
  void Screen(int w, int h) {
    display_.Open(w, h, is555_);
    InitStatusColours();
  }
  void ClearScreen() { display_.Fill(kBackground); }
  // A background whose neighbouring pixels differ (the haze shows on it).
  void PatternScreen() {
    std::vector<uint16_t>& s = display_.Screen();
    for (size_t i = 0; i < s.size(); ++i) s[i] = static_cast<uint16_t>(0x1111 * (i % 7 + 1) ^ (i * 0x0841));
  }
  // What `draw` alone leaves on the screen as it is now; the screen is kept.
  template <typename Draw>
  std::vector<uint16_t> Drawn(Draw draw) {
    const std::vector<uint16_t> kept = display_.Screen();
    draw();
    std::vector<uint16_t> result = display_.Screen();
    display_.Screen() = kept;
    return result;
  }
  ::testing::AssertionResult ScreenIs(const std::vector<uint16_t>& expected, const std::string& name) {
    return testsupport::Pixels16Equal(name + "_" + LayoutName(), display_.Screen(), expected, display_.width(),
                                      display_.height(), display_.Layout());
  }
  bool Blank() { return display_.Screen() == std::vector<uint16_t>(display_.Screen().size(), kBackground); }

  // A run-length sprite through colour table 1; its index in the store.
  static int32_t AddSprite(int w, int h, const std::vector<uint8_t>& picture, int rx = 0, int ry = 0, int vx = 0,
                           int vy = 0) {
    return RenderDisplay::Load(blit_test::TestSprite(w, h, picture, rx, ry, vx, vy));
  }
  // A 12 x 8 sprite of three stripes (action, frame, column), a row of team
  // colours on top and a shadow pixel at the bottom left.
  static int32_t AddMarkedSprite(int action, int frame, int column) {
    constexpr int w = 12, h = 8;
    std::vector<uint8_t> p(w * h);
    for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
        const uint8_t stripe = x < 4 ? ActionColour(action) : x < 8 ? FrameColour(frame) : ColumnColour(column);
        p[y * w + x] = y == 0 ? static_cast<uint8_t>(kTeamColour + x % 10) : stripe;
      }
    p[(h - 1) * w] = 1;
    p[(h - 1) * w + 1] = 0;
    return AddSprite(w, h, p, -6, -7, -7, -7);
  }
  // Gives type `type` every action with `frames` frames in each of eight
  // columns (frame f of column c at offset (c - 1) x frames + f), step s
  // showing frame s mod frames.
  static void GiveMarkedActions(int type, int frames, int mode = 0) {
    UnitTypeRecord& t = gUnitTypes[type];
    t.mirrorDirections = mode;
    for (int a = 0; a < UNIT_ACTION_COUNT; ++a) {
      t.aniLength[a] = frames;
      t.frameCount[a] = frames * 8;
      for (int s = 0; s < 64; ++s) t.aniSequence[a][s] = s % frames;
      for (int c = 0; c < 8; ++c) t.directionStart[a][c] = c * frames;
      for (int c = 1; c <= 8; ++c)
        for (int f = 0; f < frames; ++f) {
          const int32_t index = AddMarkedSprite(a, f, c);
          if (c == 1 && f == 0) gUnitFirstSprite[type][a] = index;
        }
    }
  }
  // A live unit of `type` and `owner` at map (x, y), facing 1, in play.
  static uint32_t AddUnit(uint32_t type, uint32_t owner, int32_t x, int32_t y) {
    const uint32_t unit = UnitAlloc();
    UnitRecord& u = UnitAt(unit);
    const uint32_t prev = u.prev, next = u.next;
    u = UnitRecord{};
    u.prev = prev;
    u.next = next;
    u.type = type;
    u.owner = owner;
    u.x = x;
    u.y = y;
    u.cellX = x & ~31;
    u.cellY = y & ~31;
    u.direction = 1;
    u.life = 1;
    return unit;
  }

  uint16_t Pixel(int x, int y) { return display_.At(x, y); }
  uint16_t SpriteColour(int index) const { return gPaletteStore.colourTables[1][index]; }
  std::string LayoutName() const { return is555_ ? "555" : "565"; }

  static constexpr int kWidth = 160, kHeight = 120;
  bool is555_ = false;
  RenderDisplay display_;
};

}  // namespace render_test
