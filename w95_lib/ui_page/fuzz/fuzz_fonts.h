// The font slots the UI page fuzzer fills, one of each kind the bitmap text
// draws with, so that page data choosing its slots reaches every glyph path.
// Slots from kFuzzFontSlots on stay empty.
#pragma once

#include <cstdint>

enum FuzzFontSlot : int32_t {
  kFuzzFontNarrowFixed,
  kFuzzFontNarrowWidths,
  kFuzzFontJohab,
  kFuzzFontSyllables,
  kFuzzFontSlots
};
