// Feeds arbitrary bytes as a sprite member (a header, then its rows) to the
// sprite store, and draws whatever the store takes with every member of the
// game's blitters, mirrored twins included, at positions around a small
// screen without touching memory outside it, and with the same pixels on
// every instruction path. The parameters (team slot, alpha, shift, column
// limit, brighten amounts) come from the header, past their ranges too.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>
#include <vector>

#include "game/render/game_blitters.h"
#include "platform/records/packed.h"
#include "w95_lib/blit/blit_table.h"
#include "w95_lib/blit/sprite_blitters.h"
#include "w95_lib/display/blend_tables.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"

namespace {

constexpr int kW = 24, kH = 16, kMargin = 2, kPitch = kW + 2 * kMargin;
constexpr uint16_t kGuard = 0xABCD;

using Member = void (*)(int32_t, int32_t, int32_t);
constexpr Member kMembers[] = {
    BlitRleTeam,          BlitRleTeamMirrored,      BlitRleTeamBlend,         BlitRleTeamBlendMirrored,
    BlitRleBlend,         BlitRleShadowPlain,       BlitRleColumnLimit,       BlitRleShifted,
    BlitRleOrBlue,        BlitRleTintRed,           BlitRleTintRedMirrored,   BlitRleTintGreen,
    BlitRleTintGreenMirrored, BlitRleTintBlue,      BlitRleTintBlueMirrored,  BlitRleTeamTintBlue,
    BlitRleTeamTintBlueMirrored, BlitRleGrey,       BlitRleGreyMirrored,      BlitRleTeamBrighten,
    BlitRleTeamBrightenMirrored, BlitRleTeamBlendTable,
};

std::vector<uint16_t>& Buffer() {
  static std::vector<uint16_t> buffer(static_cast<size_t>(kPitch) * (kH + 2 * kMargin), kGuard);
  return buffer;
}

// The back surface is a window inside a larger buffer whose margin must stay
// as it was.
void OpenDisplay(bool is555) {
  DisplayUseMemory(Buffer().data() + kMargin * kPitch + kMargin, kW, kH, kPitch, is555);
  DisplaySetShadowMask();
  BlitClipToScreen();
  BlitSetChannelMasks();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool ready = [] {
    SpriteStoreClear();
    PaletteStoreReset();
    for (int p = 0; p < 3; ++p) {
      for (int i = 0; i < 256; ++i) gPaletteStore.palettes[p].entries[i] = {static_cast<uint8_t>(i), 7, 9, 0};
      PaletteAlloc();
      PaletteBuildColourTable(p);
    }
    return true;
  }();
  (void)ready;
  if (size < sizeof(SpriteHeader)) return 0;
  const SpriteHeader header = plat::LoadRecordAt<SpriteHeader>(data);
  OpenDisplay(header.rx & 1);
  const int32_t sprite = SpriteLoadFromMemory({data, size});
  if (sprite < 0) return 0;

  const uint32_t mix = static_cast<uint32_t>(header.rx) ^ static_cast<uint32_t>(header.ry) * 7u ^
                       static_cast<uint32_t>(header.vx) * 13u ^ static_cast<uint32_t>(header.vy) * 31u;
  gGameBlit.teamSlot = static_cast<uint8_t>(mix % 20);
  gGameBlit.alpha = static_cast<int32_t>(mix >> 5 & 63) - 16;
  gGameBlit.shift = static_cast<uint8_t>(mix >> 8);
  gGameBlit.columnLimit = static_cast<int32_t>(mix >> 12 & 63) - 8;
  gGameBlit.brightenRed = mix << 11;
  gGameBlit.brightenGreen = mix << 5;
  gGameBlit.brightenBlue = mix >> 3;

  auto at = [](int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); };
  const int32_t xs[] = {at(-int64_t{header.width} - 2), at(-int64_t{header.rx} - 1), 0, 5, kW - 3,
                        at(int64_t{kW} - header.rx), at(-int64_t{header.vx} - 1), at(int64_t{kW} - header.vx)};
  const int32_t ys[] = {at(-int64_t{header.height} - 1), at(-int64_t{header.ry} - 1), 0, 3, kH - 2,
                        at(int64_t{kH} - header.ry), at(-int64_t{header.vy} - 1)};
  // Each draw on every path the CPU has (AVX-512, the AVX2 and SSE2 builds
  // of the portable one) from the same screen: the paths draw the same pixels.
  std::vector<uint16_t>& buffer = Buffer();
  std::vector<uint16_t> drawn;
  for (int32_t x : xs)
    for (int32_t y : ys)
      for (Member member : kMembers) {
        const std::vector<uint16_t> before = buffer;
        for (const auto& [wide, avx2] : {std::pair{true, true}, std::pair{false, true}, std::pair{false, false}}) {
          buffer = before;
          const bool was = BlitAllowAvx512(wide), wasAvx2 = GameBlitAllowAvx2(avx2);
          member(sprite, x, y);
          BlitAllowAvx512(was);
          GameBlitAllowAvx2(wasAvx2);
          if (wide) drawn = buffer;
          else if (buffer != drawn) std::abort();
        }
      }

  for (int row = 0; row < kH + 2 * kMargin; ++row)
    for (int col = 0; col < kPitch; ++col) {
      const bool inside = row >= kMargin && row < kH + kMargin && col >= kMargin && col < kW + kMargin;
      if (!inside && buffer[static_cast<size_t>(row) * kPitch + col] != kGuard) std::abort();
    }
  SpriteStoreTruncate(0);
  return 0;
}
