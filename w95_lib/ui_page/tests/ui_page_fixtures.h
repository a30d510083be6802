// What the page tests share: a game folder, the display in memory with the
// blitters and fonts pointed at its back surface, empty stores and input,
// sound without a device (the test drives it), a manual clock, and the pieces
// of a page: palettes, solid sprites, WAVEs, movies and the demo page the
// tests load.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/clock/manual_clock.h"
#include "platform/display/display_device.h"
#include "platform/display/test_hooks.h"
#include "platform/media/media_writer.h"
#include "testsupport/temp_game_dir.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/app/lib_hooks.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/display/display.h"
#include "w95_lib/fonts/text_screen.h"
#include "w95_lib/fonts/text_state.h"
#include "w95_lib/input/input_event_ring.h"
#include "w95_lib/input/input_state.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sound/sound_channels.h"
#include "w95_lib/wave_format/wave_format.h"
#include "w95_lib/sprite_format/palette_file.h"
#include "w95_lib/sprite_format/sprite_rle.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/ui_page/ui_page.h"
#include "w95_lib/ui_page/ui_page_writer.h"

namespace ui_page_test {

inline constexpr const char* kArchive = "VK7_02.QVC";

inline std::span<const uint8_t> AsSpan(const std::string& s) {
  return {reinterpret_cast<const uint8_t*>(s.data()), s.size()};
}

// A palette whose entry i is (i, 255 - i, i / 2).
inline std::string Palette(uint8_t tint = 0) {
  PaletteFile p{};
  for (int i = 0; i < 256; ++i) {
    p.entries[i] = {static_cast<uint8_t>(i ^ tint), static_cast<uint8_t>(255 - i), static_cast<uint8_t>(i / 2), 0};
  }
  return PaletteFileEncode(p);
}

// A width x height sprite file of one colour index.
inline std::string SolidSprite(int32_t width, int32_t height, uint8_t colour) {
  SpriteHeader h{};
  h.width = width;
  h.height = height;
  std::vector<uint8_t> pixels(static_cast<size_t>(width) * height, colour);
  return *SpriteFileEncode(h, pixels);
}

// A short mono WAVE whose samples are all `level`.
inline std::string Wave(int16_t level, size_t frames = 64) {
  std::string samples(frames * 2, '\0');
  for (size_t i = 0; i < frames; ++i) std::memcpy(&samples[i * 2], &level, 2);
  return WaveBuild(1, 22050, 16, samples);
}

// Colours in the middle of their 5-bit steps, one per movie frame.
struct Rgb {
  uint8_t r, g, b;
};
inline constexpr Rgb kFrameColours[] = {{0xC4, 0x24, 0x24}, {0x24, 0xC4, 0x24}, {0x24, 0x24, 0xC4}, {0xC4, 0xC4, 0x24}};

// A silent movie of `frames` solid frames in the colours above, 10 a second.
inline std::string MovieBytes(const std::filesystem::path& folder, uint32_t frames, uint32_t width = 32,
                              uint32_t height = 24) {
  plat::media::MovieSpec spec;
  spec.width = width;
  spec.height = height;
  spec.frameCount = frames;
  spec.fpsNum = 10;
  const std::filesystem::path file = folder / "movie.avi";
  const bool written = plat::media::WriteMovieFile(
      file, spec,
      [&](uint32_t index, uint8_t* rgb) {
        const Rgb c = kFrameColours[index % 4];
        for (uint32_t p = 0; p < width * height; ++p) {
          rgb[p * 3] = c.r;
          rgb[p * 3 + 1] = c.g;
          rgb[p * 3 + 2] = c.b;
        }
      },
      nullptr, 0);
  EXPECT_TRUE(written);
  return testsupport::ReadFileBytes(file);
}

// Controls of the demo page.
enum DemoControl : int32_t {
  kBackground,      // the page's picture, (0, 0, 399, 299), disabled
  kButton,          // sprites 1-3, sounds 0-1, hot character 'P', hot key F1
  kField,           // text field, limit 8
  kSlider,          // horizontal, range 10, track of 100 pixels
  kColumn,          // vertical slider, range 5
  kHeldMovie,       // animation of raw block 0, stops on its last frame
  kLoopMovie,       // animation of raw block 1, loops
  kDisabled,        // disabled, hot character 'D'
  kDemoControls
};
inline constexpr uint8_t kScanF1 = 0x3B;

// Page sprite numbers of the demo page.
enum DemoSprite : int32_t {
  kSpriteBackground,
  kSpriteNormal,
  kSpriteHover,
  kSpritePressed,
  kSpriteTrack,
  kSpriteDecrease,
  kSpriteDecreaseHeld,
  kSpriteIncrease,
  kSpriteIncreaseHeld,
  kSpriteThumb,
  kSpriteColumnDecrease,
  kSpriteColumnIncrease,
  kSpriteColumnThumb,
  kDemoSprites
};
// Sprites 0-3 come before the WAVEs and use palette 0 of the page; the rest
// come after the second palette.
inline constexpr int32_t kSpritesBeforeSecondPalette = 4;

inline UiControl Control(int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t flags) {
  UiControl c = UiControlBlank();
  c.left = left;
  c.top = top;
  c.right = right;
  c.bottom = bottom;
  c.flags = flags;
  return c;
}

inline std::vector<UiControl> DemoControls() {
  std::vector<UiControl> c(kDemoControls);
  // A picture: disabled, so that presses go to the controls on it.
  c[kBackground] = Control(0, 0, 399, 299, UI_CONTROL_STATE_SPRITES);
  c[kBackground].state = UI_STATE_DISABLED;
  c[kBackground].spriteDisabled = kSpriteBackground;

  c[kButton] = Control(20, 20, 59, 39, UI_CONTROL_STATE_SPRITES | UI_CONTROL_SOUNDS);
  c[kButton].spriteNormal = kSpriteNormal;
  c[kButton].spriteHover = kSpriteHover;
  c[kButton].spritePressed = kSpritePressed;
  c[kButton].soundCancel = 0;
  c[kButton].soundPress = 1;
  c[kButton].hotChar = 'P';
  c[kButton].hotKey = kScanF1;

  c[kField] = Control(20, 50, 119, 69, UI_CONTROL_TEXT_FIELD | UI_CONTROL_TEXT);
  c[kField].textLimit = 8;

  c[kSlider] = Control(20, 80, 140, 95, UI_CONTROL_SLIDER);
  c[kSlider].sliderRange = 10;
  c[kSlider].spriteTrack = kSpriteTrack;
  c[kSlider].spriteDecrease = kSpriteDecrease;
  c[kSlider].spriteDecreaseHeld = kSpriteDecreaseHeld;
  c[kSlider].spriteIncrease = kSpriteIncrease;
  c[kSlider].spriteIncreaseHeld = kSpriteIncreaseHeld;
  c[kSlider].spriteThumb = kSpriteThumb;

  c[kColumn] = Control(160, 20, 175, 140, UI_CONTROL_SLIDER | UI_CONTROL_VERTICAL);
  c[kColumn].sliderRange = 5;
  c[kColumn].spriteDecrease = kSpriteColumnDecrease;
  c[kColumn].spriteIncrease = kSpriteColumnIncrease;
  c[kColumn].spriteThumb = kSpriteColumnThumb;

  c[kHeldMovie] = Control(200, 20, 231, 43, UI_CONTROL_ANIMATION);
  c[kHeldMovie].animationBlock = 0;
  c[kHeldMovie].animationHold = 1;
  c[kLoopMovie] = Control(250, 20, 281, 43, UI_CONTROL_ANIMATION);
  c[kLoopMovie].animationBlock = 1;

  c[kDisabled] = Control(20, 200, 59, 219, UI_CONTROL_STATE_SPRITES | UI_CONTROL_SOUNDS);
  c[kDisabled].state = UI_STATE_DISABLED;
  c[kDisabled].hotChar = 'D';
  c[kDisabled].soundPress = 1;
  return c;
}

// The sprites of the demo page: each a solid block of colour index 10 + its
// number.
inline std::vector<std::string> DemoSprites() {
  std::vector<std::string> s(kDemoSprites);
  s[kSpriteBackground] = SolidSprite(8, 8, 10);
  s[kSpriteNormal] = SolidSprite(40, 20, 11);
  s[kSpriteHover] = SolidSprite(40, 20, 12);
  s[kSpritePressed] = SolidSprite(40, 20, 13);
  s[kSpriteTrack] = SolidSprite(100, 16, 14);
  s[kSpriteDecrease] = SolidSprite(10, 16, 15);
  s[kSpriteDecreaseHeld] = SolidSprite(10, 16, 16);
  s[kSpriteIncrease] = SolidSprite(10, 16, 17);
  s[kSpriteIncreaseHeld] = SolidSprite(10, 16, 18);
  s[kSpriteThumb] = SolidSprite(10, 16, 19);
  s[kSpriteColumnDecrease] = SolidSprite(16, 10, 20);
  s[kSpriteColumnIncrease] = SolidSprite(16, 10, 21);
  s[kSpriteColumnThumb] = SolidSprite(16, 10, 22);
  return s;
}

// The demo page file: palette, sprites 0-3, the two WAVEs (so that chunks
// follow a WAVE), a second palette, the other sprites, then the two movies.
inline std::string DemoPage(const std::string& heldMovie, const std::string& loopMovie) {
  const std::vector<UiControl> controls = DemoControls();
  const std::vector<std::string> sprites = DemoSprites();
  const std::string first = Palette(), second = Palette(0x55);
  const std::string cancel = Wave(1000), press = Wave(2000);
  std::vector<UiPageChunk> chunks;
  chunks.push_back({UI_CHUNK_PALETTE, first});
  for (int i = 0; i < kSpritesBeforeSecondPalette; ++i) chunks.push_back({UI_CHUNK_SPRITE, sprites[i]});
  chunks.push_back({UI_CHUNK_WAVE, cancel});
  chunks.push_back({UI_CHUNK_WAVE, press});
  chunks.push_back({UI_CHUNK_PALETTE, second});
  for (int i = kSpritesBeforeSecondPalette; i < kDemoSprites; ++i) chunks.push_back({UI_CHUNK_SPRITE, sprites[i]});
  chunks.push_back({UI_CHUNK_RAW, heldMovie});
  chunks.push_back({UI_CHUNK_RAW, loopMovie});
  return UiPageWrite(controls, chunks);
}

// The pointer to (x, y) and a left-button event there queued, as the
// window's hook queues it; false when the ring is full.
inline bool QueueButton(uint16_t code, int32_t x, int32_t y) {
  gInputState.mouseX = static_cast<uint16_t>(x);
  gInputState.mouseY = static_cast<uint16_t>(y);
  InputEvent e{};
  e.kind = kInputEventMouse;
  e.mouseEvent = code;
  e.buttons = code == kMouseLeftDown ? kButtonLeft : 0;
  e.x = x;
  e.y = y;
  return InputQueueMouse(e);
}

class UiPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DisplayStateReset();
    plat::display_test::Reset();
    LibHooksReset();
    AppContextReset();
    plat::DisplaySelectPixelLayout(plat::PixelLayout::Rgb565);
    gDisplayState.windowed = 1;
    gDisplayState.width = 800;
    gDisplayState.height = 600;
    gDisplayState.bitsPerPixel = 16;
    ASSERT_EQ(DisplayInit(1), plat::DD_OK);
    BlitClipToScreen();
    TextStateReset();
    TextTargetToScreen();
    SpriteStoreClear();
    PaletteStoreReset();
    InputEventRingReset();
    InputStateReset();
  }

  void TearDown() override {
    ArchiveClose();
    SoundShutdown();
    SpriteStoreClear();
    PaletteStoreReset();
    InputEventRingReset();
    InputStateReset();
    TextStateReset();
    DisplayStateReset();
    plat::display_test::Reset();
    LibHooksReset();
  }

  static void StartSound() {
    plat::SoundOptions options;
    options.output = plat::SoundOutput::kManual;
    ASSERT_TRUE(SoundInit(options));
  }

  void AddPage(const std::string& bytes) {
    ASSERT_TRUE(ArchiveAddEntry(kArchive, "page", bytes.data(), static_cast<uint32_t>(bytes.size()), 8,
                                ARCHIVE_STORED));
  }

  // Writes the demo page as member 0 and loads it.
  void LoadDemo(UiPage& page) {
    if (movieHeld_.empty()) {
      movieHeld_ = MovieBytes(dir_.path(), 3);
      movieLoop_ = MovieBytes(dir_.path(), 2);
    }
    AddPage(DemoPage(movieHeld_, movieLoop_));
    ASSERT_TRUE(UiPageLoadEntry(page, kArchive, 0));
  }

  static uint16_t BackAt(int32_t x, int32_t y) {
    uint16_t v;
    std::memcpy(&v, gDisplayState.backPixels + gDisplayState.rowOffset[y] + x * 2, 2);
    return v;
  }
  static void FillBack(uint16_t v) {
    auto* p = reinterpret_cast<uint16_t*>(gDisplayState.backPixels);
    std::fill(p, p + static_cast<size_t>(gDisplayState.width) * gDisplayState.height, v);
  }
  // The screen colour of colour index `index` of the palette store's table.
  static uint16_t Colour(int32_t table, int32_t index) { return gPaletteStore.colourTables[table][index]; }

  // The nearest of the movie frame colours to a pixel, as its frame index.
  static int FrameAt(int32_t x, int32_t y) {
    const uint16_t p = BackAt(x, y);
    const int r = (p >> 11) << 3, g = ((p >> 5) & 0x3F) << 2, b = (p & 0x1F) << 3;
    int best = -1, bestDistance = 1 << 30;
    for (int i = 0; i < 4; ++i) {
      const Rgb c = kFrameColours[i];
      const int d = (r - c.r) * (r - c.r) + (g - c.g) * (g - c.g) + (b - c.b) * (b - c.b);
      if (d < bestDistance) {
        bestDistance = d;
        best = i;
      }
    }
    return bestDistance < 40 * 40 ? best : -1;
  }

  // Input as the hook queues it.
  static void Key(uint32_t scan) { ASSERT_TRUE(InputQueueKey(scan)); }
  static void Char(uint8_t c) { ASSERT_TRUE(InputQueueKey(uint32_t{c} << 8)); }
  static void PointerAt(int32_t x, int32_t y) {
    gInputState.mouseX = static_cast<uint16_t>(x);
    gInputState.mouseY = static_cast<uint16_t>(y);
  }
  static void Button(uint16_t code, int32_t x, int32_t y) { ASSERT_TRUE(QueueButton(code, x, y)); }

  // One tracking step; the activated control (or -1) and the last state
  // reported (or -9).
  struct Step {
    bool activated;
    int32_t control;
    int32_t state;
  };
  static Step Track(UiPage& page) {
    Step s{false, -1, -9};
    s.activated = UiPageTrack(page, s.control, s.state);
    return s;
  }

  // Whether a sound slot's own buffer plays.
  static bool Playing(int32_t slot) {
    uint32_t status = 0;
    auto& buffer = gSoundChannels.slots[static_cast<size_t>(slot)];
    return buffer && buffer->GetStatus(&status) == plat::DS_OK && (status & plat::DSBSTATUS_PLAYING);
  }
  static void StopAll() {
    for (auto& b : gSoundChannels.slots) {
      if (b) b->Stop();
    }
  }

  testsupport::TempGameDir dir_;
  ScopedGameFolder folder_{dir_.path()};
  plat::ScopedManualClock clock_{1000};
  std::string movieHeld_, movieLoop_;
};

}  // namespace ui_page_test
