// The game's own run-length sprite blitters for units, buildings, effects and
// a few interface sprites, beside the library's blit table. They decode the
// library's sprite format into the 16-bit back surface (the blitters' clip
// window) and differ in three things: whether colour indexes 245-254 take the
// owner's team colours, whether the sprite is drawn mirrored, and what a
// colour pixel becomes (plain, blended, tinted, grey, brightened, shifted).
//
// Every member takes a stored sprite's index and a screen position and reads
// its other parameters from gGameBlit, which the caller sets right before the
// call. Sprites are taken through SpriteViewOf: an index the store does not
// hold as a run-length sprite draws nothing.
//
// Team colours: a member with team colours first copies the ten colours of
// its slot (entries 16 x slot .. 16 x slot + 9 of colour table 0) into
// entries 245-254 of the sprite's own colour table, where they stay; a later
// blit without team colours through the same table shows them. A slot above
// 15 has no colours in table 0 and copies nothing.
#pragma once

#include <cstdint>

#include "w95_lib/blit/blit_surface.h"

struct GameBlitParams {
  uint8_t teamSlot = 0;       // the owner's player number
  int32_t alpha = 31;         // blend level 0-31 (taken into 0-31)
  uint8_t shift = 0;          // colour index offset of the shifted member
  int32_t columnLimit = 0;    // colour pixels drawn in sprite columns below it
  // Brighten amounts, each already in its channel's bit position; an amount
  // may pass the channel's maximum (the result saturates), hence 32 bits.
  uint32_t brightenRed = 0, brightenGreen = 0, brightenBlue = 0;
  // Tint masks for the display's layout (BlitSetChannelMasks).
  uint16_t redTint = 0xC000, greenTint = 0x0600, blueTint = 0x0018, teamBlueTint = 0x0018;
};
extern GameBlitParams gGameBlit;

// The tint masks for the display's current layout (5-5-5 or 5-6-5); run by
// the screen set-up after every mode set.
void BlitSetChannelMasks();
// Parameters and masks back to their start values (tests).
void GameBlitReset();

// While one lives, a paint is under way that neither reloads sprites nor
// changes colour tables other than by the team colours the members copy:
// the pre-coloured form of a sprite and owner is then compared with the
// sprite once in the paint instead of at every draw.
class PrecolouredPaintScope {
 public:
  PrecolouredPaintScope();
  ~PrecolouredPaintScope();
  PrecolouredPaintScope(const PrecolouredPaintScope&) = delete;
  PrecolouredPaintScope& operator=(const PrecolouredPaintScope&) = delete;
};

// Team colours, no mirror: plain colour pixels, index 1 a shadow.
void BlitRleTeam(int32_t sprite, int32_t x, int32_t y);
void BlitRleTeamMirrored(int32_t sprite, int32_t x, int32_t y);
// Team colours, colour pixels blended over the destination at gGameBlit.alpha;
// index 1 draws nothing.
void BlitRleTeamBlend(int32_t sprite, int32_t x, int32_t y);
void BlitRleTeamBlendMirrored(int32_t sprite, int32_t x, int32_t y);
// As BlitRleTeamBlend without team colours.
void BlitRleBlend(int32_t sprite, int32_t x, int32_t y);
// The same two as the world's effects ask for them: in `owner`'s team
// colours, and blended at `level` (0-31), the blend level then put back.
void BlitRleTeamOf(int32_t sprite, int32_t x, int32_t y, uint32_t owner);
void BlitRleBlendAt(int32_t sprite, int32_t x, int32_t y, int32_t level);
// Plain colours with shadows, no team colours.
void BlitRleShadowPlain(int32_t sprite, int32_t x, int32_t y);
// Colour pixels only in sprite columns 0 .. gGameBlit.columnLimit - 1 of each
// row; shadows everywhere.
void BlitRleColumnLimit(int32_t sprite, int32_t x, int32_t y);
// Every code, 1 included, drawn as colour entry (code + gGameBlit.shift) mod 256.
void BlitRleShifted(int32_t sprite, int32_t x, int32_t y);
// Colour entry OR the display's full blue mask; shadows.
void BlitRleOrBlue(int32_t sprite, int32_t x, int32_t y);
// Colour entry OR a tint mask; shadows; no team colours.
void BlitRleTintRed(int32_t sprite, int32_t x, int32_t y);
void BlitRleTintRedMirrored(int32_t sprite, int32_t x, int32_t y);
void BlitRleTintGreen(int32_t sprite, int32_t x, int32_t y);
void BlitRleTintGreenMirrored(int32_t sprite, int32_t x, int32_t y);
void BlitRleTintBlue(int32_t sprite, int32_t x, int32_t y);
void BlitRleTintBlueMirrored(int32_t sprite, int32_t x, int32_t y);
// Team colours, colour entry OR the team blue tint mask; shadows.
void BlitRleTeamTintBlue(int32_t sprite, int32_t x, int32_t y);
void BlitRleTeamTintBlueMirrored(int32_t sprite, int32_t x, int32_t y);
// Grey of the colour entry; shadows; no team colours.
void BlitRleGrey(int32_t sprite, int32_t x, int32_t y);
void BlitRleGreyMirrored(int32_t sprite, int32_t x, int32_t y);
// Team colours, each channel + its brighten amount, saturated; shadows.
void BlitRleTeamBrighten(int32_t sprite, int32_t x, int32_t y);
void BlitRleTeamBrightenMirrored(int32_t sprite, int32_t x, int32_t y);
// Team colours, each channel looked up in the blend tables of library blit
// mode 4 (destination level, source level); index 1 is a colour too.
void BlitRleTeamBlendTable(int32_t sprite, int32_t x, int32_t y);

// The members as drawing code of their own (tests, benchmarks, programs that
// draw into a buffer) reaches them: the same rows drawn into any surface with
// a given layout and parameters. Team colours are not copied here; the
// stored members above do that before they draw.
enum class GameBlitMember : uint8_t {
  kTeam,          // plain colours, shadows (BlitRleTeam, BlitRleShadowPlain)
  kBlend,         // blended colours, no shadows (BlitRleTeamBlend, BlitRleBlend)
  kColumnLimit,
  kShifted,
  kOrBlue,
  kTintRed,
  kTintGreen,
  kTintBlue,
  kTeamTintBlue,
  kGrey,
  kBrighten,
  kBlendTable,
};
void GameBlitDraw(const BlitSurface& target, const BlitFormat& format, const GameBlitParams& params,
                  GameBlitMember member, bool mirrored, const SpriteView& sprite, int32_t x, int32_t y);

// Below AVX-512 (BlitAllowAvx512), the members draw with their AVX2 build on
// a CPU that has AVX2 and with their SSE2 build otherwise; false keeps them
// on the SSE2 build (tests). Returns the setting before the call.
bool GameBlitAllowAvx2(bool allowed);

// Copies slot `slot`'s ten team colours from colour table 0 into entries
// 245-254 of colour table `table`; nothing for a slot above 15 or a table
// outside the palette store.
void GameBlitApplyTeamColours(int32_t table, uint8_t slot);
