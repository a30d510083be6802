/*
 * Shows a full-screen 8-bit picture by borrowing a palette index for the length of one call: the
 * palette member is loaded, each byte of the picture is looked up in its 16-bit table on the way
 * to the back surface, and the index is given back before the flip.
 */
#include "w95_lib/sprites/archive_picture.h"

#include <memory>
#include <new>

#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/display/display.h"
#include "w95_lib/sprites/palette_store.h"

bool ShowArchivePicture(std::string_view archivePath, uint32_t member) {
  const int32_t palette = PaletteLoadArchiveEntry(archivePath, member);
  if (palette < 0) return false;
  const int32_t width = gDisplayState.width;
  const int32_t height = gDisplayState.height;
  uint8_t* const back = gDisplayState.backPixels;
  // A zero or negative dimension gives 0 pixels, which the test below refuses, so no negative
  // value reaches the cast to size_t.
  const size_t pixels = width > 0 && height > 0 ? static_cast<size_t>(width) * static_cast<size_t>(height) : 0;
  // The picture must be exactly one byte per pixel of the screen; the
  // whole-member read fills the buffer with the member's unpacked size.
  uint32_t stored = 0, unpacked = 0;
  std::unique_ptr<uint8_t[]> picture;
  bool ok = back != nullptr && pixels != 0 && gDisplayState.rowOffset.size() >= static_cast<size_t>(height) &&
            ArchiveEntrySizes(archivePath, member + 1, &stored, &unpacked) &&
            unpacked == pixels;
  if (ok) {
    picture.reset(new (std::nothrow) uint8_t[pixels]);
    ok = picture && ArchiveReadEntry(archivePath, member + 1, picture.get());
  }
  if (ok) {
    const ColourTable& colours = gPaletteStore.colourTables[palette];
    const uint8_t* src = picture.get();
    for (int32_t y = 0; y < height; ++y) {
      uint16_t* row = reinterpret_cast<uint16_t*>(back + gDisplayState.rowOffset[y]);
      for (int32_t x = 0; x < width; ++x) row[x] = colours[*src++];
    }
  }
  picture.reset();
  // Runs on success and failure alike. The index was the count before the load, so truncating to
  // it drops just this palette.
  PaletteStoreTruncate(palette);
  if (!ok) return false;
  DisplayFlip();
  return true;
}
