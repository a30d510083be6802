// A sprite written by the sprite tool is what the engine draws: loaded into the
// sprite store with the palette the tool wrote beside it, it draws every source
// pixel in that palette's colour and leaves colour 0 transparent.
#include <gtest/gtest.h>

#include <vector>

#include "testsupport/temp_game_dir.h"
#include "tools/framewright/core/script_run.h"
#include "tools/framewright/core/tests/recording_ui.h"
#include "tools/framewright/readers/tests/picture_fixtures.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/blit/sprite_blitters.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"

namespace {

TEST(SpriteStoreRoundTrip, SpzDrawsTheSourceColours) {
  testsupport::TempGameDir dir;
  ScopedGameFolder folder(dir.path());
  SpriteStoreClear();
  PaletteStoreReset();
  constexpr int32_t w = 20, h = 12;
  std::vector<uint8_t> source(w * h, 0);
  for (int32_t y = 2; y < 10; ++y)
    for (int32_t x = 3; x < 17; ++x) source[static_cast<size_t>(y * w + x)] = static_cast<uint8_t>((x * 13 + y * 7) % 256);
  source[5 * w + 8] = 0;  // a hole inside
  const fwfix::Colours colours = fwfix::TestColours();
  dir.Write("hero.pcx", fwfix::PcxFile(w, h, source, colours));
  RecordingUi ui;
  dir.Write("make.spt", "hero.pcx hero.spz /spz /sprrvset -3 -2 0 0\r\nhero.pcx /pnt\r\n");
  ASSERT_TRUE(RunSpriteScript("make.spt", ui).Succeeded());

  const int32_t sprite = SpriteLoadFile("hero.spz");
  const int32_t palette = PaletteLoadFile("hero.pnt");
  ASSERT_GE(sprite, 0);
  ASSERT_GE(palette, 0);
  ASSERT_TRUE(SpriteSetColourTable(sprite, palette));
  SpriteView view;
  ASSERT_TRUE(SpriteViewOf(sprite, false, view));
  EXPECT_EQ(view.header.width, 14);
  EXPECT_EQ(view.header.height, 8);

  // Drawn at (3, 2) with rx, ry = -3, -2: the sprite lands where it was cut from.
  constexpr uint16_t kBackground = 0x1234;
  std::vector<uint16_t> target(w * h, kBackground);
  BlitSurface surface{target.data(), w, w, h};
  BlitSprite(surface, BlitFormatForLayout(false), BLIT_PLAIN, view, 6, 4);
  for (int32_t y = 0; y < h; ++y) {
    for (int32_t x = 0; x < w; ++x) {
      const uint8_t index = source[static_cast<size_t>(y * w + x)];
      const uint8_t r = colours[index * 3], g = colours[index * 3 + 1], b = colours[index * 3 + 2];
      const uint16_t expected = index == 0 ? kBackground : static_cast<uint16_t>((r >> 3) << 11 | (g >> 2) << 5 | (b >> 3));
      ASSERT_EQ(target[static_cast<size_t>(y * w + x)], expected) << x << "," << y;
    }
  }
  SpriteStoreClear();
  PaletteStoreReset();
}

}  // namespace
