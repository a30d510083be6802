// The display pointed at a small buffer of the test's own, in either pixel
// layout, with palette 0 as the system palette (team colours in entries
// 16 x slot .. 16 x slot + 9) and palette 1 as the sprites' own; sprites are
// made from pictures of colour indexes and put in the sprite store.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "game/render/game_blitters.h"
#include "testsupport/golden.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/blit/tests/blit_fixtures.h"
#include "w95_lib/display/blend_tables.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/sprite_format/sprite_rle.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"

namespace render_test {

inline constexpr uint16_t kBackground = 0x4A69;

class RenderDisplay {
 public:
  void Open(int width, int height, bool is555) {
    is555_ = is555;
    width_ = width;
    height_ = height;
    SpriteStoreClear();
    PaletteStoreReset();
    DisplayStateReset();
    BlitClipWindowReset();
    GameBlitReset();
    screen_.assign(static_cast<size_t>(width) * height, kBackground);
    DisplayUseMemory(screen_.data(), width, height, width, is555);
    DisplaySetShadowMask();
    for (int p = 0; p < 2; ++p) {
      for (int i = 0; i < 256; ++i)
        gPaletteStore.palettes[p].entries[i] = {static_cast<uint8_t>(i * 13 + p * 71), static_cast<uint8_t>(i * 29 + p * 37),
                                                static_cast<uint8_t>(i * 7 + p * 113), 0};
      ASSERT_EQ(PaletteAlloc(), p);
      PaletteBuildColourTable(p);
    }
    BlitClipToScreen();
    BlitSetChannelMasks();
  }
  void Close() {
    SpriteStoreClear();
    PaletteStoreReset();
    DisplayStateReset();
    BlitClipWindowReset();
    GameBlitReset();
  }

  // Loads a sprite drawn through palette 1; its store index.
  static int32_t Load(const blit_test::TestSprite& sprite, int32_t colourTable = 1) {
    SpriteHeader header = sprite.header;
    header.colourTable = colourTable;
    const std::string file = *SpriteFileEncode(header, sprite.picture);
    return SpriteLoadFromMemory({reinterpret_cast<const uint8_t*>(file.data()), file.size()});
  }

  void Fill(uint16_t colour) { screen_.assign(screen_.size(), colour); }
  uint16_t& At(int x, int y) { return screen_[static_cast<size_t>(y) * width_ + x]; }
  std::vector<uint16_t>& Screen() { return screen_; }
  testsupport::PixelLayout Layout() const { return blit_test::LayoutOf(is555_); }
  testsupport::RgbImage Image() const { return testsupport::FromPixels16(screen_, width_, height_, Layout()); }
  bool is555() const { return is555_; }
  int width() const { return width_; }
  int height() const { return height_; }

 private:
  bool is555_ = false;
  int width_ = 0, height_ = 0;
  std::vector<uint16_t> screen_;
};

}  // namespace render_test
