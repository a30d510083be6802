/*
 * Loads the game's glyph fonts from the system archive into the font slots and adds one GDI slot
 * without glyph data. The glyph bytes belong to gGlyphs, while slots and selections hold plain
 * pointers to them. Loading therefore starts by freeing, which clears those pointers before the
 * memory goes.
 */
#include "w95_lib/fonts/game_fonts.h"

#include <memory>

#include "w95_lib/members/content_members.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/fonts/bitmap_font.h"
#include "w95_lib/fonts/text_state.h"

namespace {

struct GameFont {
  int32_t slot;
  uint32_t member;
  uint8_t type;
  int32_t width;
  int32_t height;
};

constexpr int32_t kGdiSlot = 4;
constexpr GameFont kGlyphFonts[] = {
    {0, content::kNarrowFontMembers[0], FONT_TYPE_NARROW_WIDTHS, 8, 9},
    {1, content::kNarrowFontMembers[1], FONT_TYPE_NARROW_WIDTHS, 10, 11},
    {2, content::kNarrowFontMembers[2], FONT_TYPE_NARROW_WIDTHS, 12, 15},
    {GAME_FONT_WIDE, content::kSyllableFontMember, FONT_TYPE_KSX1001, 15, 15},
    {GAME_FONT_SMALL_WIDE, content::kSmallSyllableFontMember, FONT_TYPE_KSX1001, 10, 10},
};
constexpr int32_t kGameFontSlots = GAME_FONT_SMALL_WIDE + 1;

// Indexed by row of kGlyphFonts, not by slot number.
std::unique_ptr<uint8_t[]> gGlyphs[std::size(kGlyphFonts)];

// A selection is a copy of its slot, so clearing the slot alone would leave the old glyph pointer
// in it, and selecting the same slot again returns early without refreshing it.
void DropSelection(SelectedFont& selected) {
  if (selected.slot >= 0 && selected.slot < kGameFontSlots) selected = SelectedFont{};
}

}  // namespace

void GameFontsFree() {
  DropSelection(gTextState.narrowFont);
  DropSelection(gTextState.wideFont);
  for (int32_t slot = 0; slot < kGameFontSlots; ++slot) FontRegister(slot, 0, 0, 0, nullptr);
  for (auto& glyphs : gGlyphs) glyphs.reset();
}

bool GameFontsLoad() {
  GameFontsFree();
  for (size_t i = 0; i < std::size(kGlyphFonts); ++i) {
    const GameFont& font = kGlyphFonts[i];
    const int64_t size = ArchiveEntrySize(content::kSystemArchive, font.member);
    // Drawing reads every glyph cell, so a member must hold all of them.
    if (size < 0 || static_cast<uint64_t>(size) < FontDataBytes(font.type, font.width, font.height)) return false;
    std::unique_ptr<uint8_t[]> glyphs = ArchiveLoadEntryAlloc(content::kSystemArchive, font.member, 0);
    if (!glyphs) return false;
    FontRegister(font.slot, font.type, font.width, font.height, glyphs.get());
    gGlyphs[i] = std::move(glyphs);
  }
  return FontRegister(kGdiSlot, FONT_TYPE_GDI, 8, 16, nullptr);
}
