/*
 * Keeps palettes and their 16-bit colour tables in one global store, where the count is both the
 * number claimed and the next free index. A loader claims an index, writes the palette and then
 * has its table built. The grey and red builders write at the count without claiming it, so a
 * second builder call overwrites the first table unless PaletteAlloc runs in between. Tables keep
 * the pixel layout they were built for and must be rebuilt if it changes.
 */
#include "w95_lib/sprites/palette_store.h"

#include "w95_lib/display/display_state.h"
#include "w95_lib/sprites/colour_convert.h"

PaletteStore gPaletteStore;

namespace {

bool InStore(int32_t index) { return index >= 0 && index < MAX_PALETTES; }
bool Is555() { return gDisplayState.is555 != 0; }

// The first free table for a builder, or -1 when every index is claimed.
int32_t FreeTable(int32_t source) {
  // The source is held to the array bounds only, not to the count, so an unclaimed index is
  // accepted, even the one about to be written.
  if (!InStore(source) || gPaletteStore.count >= MAX_PALETTES) return -1;
  return gPaletteStore.count;
}

// Fills `table` with one colour for each of the palette's 256 entries.
template <class Convert>
void FillFromPalette(const PaletteFile& palette, ColourTable& table, Convert convert) {
  for (int i = 0; i < 256; ++i) {
    const PaletteEntry& e = palette.entries[i];
    table[i] = convert(e);
  }
}

// A table of its own, made from palette `source`; -1 when every table is claimed.
template <class Convert>
int32_t BuildFromPalette(int32_t source, Convert convert) {
  const int32_t index = FreeTable(source);
  if (index < 0) return -1;
  FillFromPalette(gPaletteStore.palettes[source], gPaletteStore.colourTables[index], convert);
  return index;
}

}  // namespace

void PaletteStoreReset() {
  for (int32_t i = 0; i < MAX_PALETTES; ++i) {
    gPaletteStore.palettes[i] = PaletteFile{};
    gPaletteStore.colourTables[i].fill(0);
  }
  gPaletteStore.count = 0;
  gPaletteStore.shadowMask = 0;
}

int32_t PaletteAlloc() {
  if (gPaletteStore.count >= MAX_PALETTES) return -1;
  return gPaletteStore.count++;
}

void PaletteStoreTruncate(int32_t first) {
  if (first < 0) first = 0;
  if (first < gPaletteStore.count) gPaletteStore.count = first;
}

void PaletteBuildColourTable(int32_t index) {
  if (!InStore(index)) return;
  const bool is555 = Is555();
  FillFromPalette(gPaletteStore.palettes[index], gPaletteStore.colourTables[index],
                  [&](const PaletteEntry& e) { return ColourFromRgb(e.red, e.green, e.blue, is555); });
}

int32_t PaletteBuildGreyTable(int32_t source) {
  const bool is555 = Is555();
  return BuildFromPalette(source, [&](const PaletteEntry& e) { return GreyFromRgb(e.red, e.green, e.blue, is555); });
}

int32_t PaletteBuildRedFillTable(int32_t source) {
  const int32_t index = FreeTable(source);
  if (index < 0) return -1;
  const uint16_t redMask = static_cast<uint16_t>(gDisplayState.redMask);
  const ColourTable from = gPaletteStore.colourTables[source];  // source may be the free table itself
  ColourTable& table = gPaletteStore.colourTables[index];
  // The OR raises red to full and keeps green and blue: with a mask of 0xF800, 0x07E0 becomes
  // 0xFFE0.
  for (int i = 0; i < 256; ++i) table[i] = static_cast<uint16_t>(from[i] | redMask);
  return index;
}

int32_t PaletteBuildRedBoostTable(int32_t source, uint16_t add) {
  const bool is555 = Is555();
  return BuildFromPalette(
      source, [&](const PaletteEntry& e) { return RedBoostFromRgb(e.red, e.green, e.blue, add, is555); });
}

uint32_t DisplaySetShadowMask() {
  const bool is555 = Is555();
  // Each constant clears the lowest bit of every channel, so the shift moves no bit into the
  // channel below. In 5-6-5, 0xFFFF becomes 0xF7DE and then 0x7BEF, which is 15, 31, 15.
  gPaletteStore.shadowMask = is555 ? 0x7BDE : 0xF7DE;
  return is555 ? 1 : 0;
}
