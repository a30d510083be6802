// The named entries of the palettes the builder draws with. Each picture
// family has a palette of its own and the same names stand for different
// entries in each, so every palette keeps its names in a namespace of its
// own: unqualified, they would clash wherever two of these families are
// compiled together.
#pragma once

#include <cstdint>

namespace content {

// The menu and briefing pages: 0-15 basic colours (15 white), 16-31 gold,
// 32-47 the page's accent (the tribe's colour in the game), 48-63 greys, 64 an
// opaque black: entry 0 is the sprites' transparent colour, so a text's
// shadow in it would show whatever lies beneath the page. The players' colour
// marks on the in-game pages are drawn through the main palette instead
// (player_colours.h).
namespace page_ink {
inline constexpr uint8_t kBlack = 0, kWhite = 15, kGold = 16, kAccent = 32, kGrey = 48, kShadow = 64;
}  // namespace page_ink

// The result screen's sprites: 1 an opaque black, 15 white, 16-31 gold.
namespace result_ink {
inline constexpr uint8_t kShadow = 1, kWhite = 15, kGold = 16;
}  // namespace result_ink

// The loading picture: 0-127 the evening sky from its top down to the
// horizon, 128-175 three hill ranges, 176-207 the title's gold, 208-223
// shadows, 224-255 greys and white (stars, the progress bar's trough).
namespace loading_ink {
inline constexpr int kSky = 0, kHills = 128, kGold = 176, kShadow = 208, kGrey = 224;
}  // namespace loading_ink

// The network, lobby and replay windows' pictures of the UI archive: one
// entry a colour, in this order.
namespace window_ink {
enum Ink : uint8_t {
  kBlack, kWhite, kPanelDark, kPanel, kGold, kGoldDark, kFace, kFacePressed,
  kFaceLight, kFaceShadow, kLabel, kArrow, kTrack, kThumb, kGrey, kInkCount
};
}  // namespace window_ink

}  // namespace content
