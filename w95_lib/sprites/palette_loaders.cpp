// The palette loaders and the palette file writer.
#include <string>

#include "platform/fs/file.h"
#include "platform/fs/file_ops.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/palette_store.h"

namespace {

// Claims an index, lets `fill` write the palette, builds its table; gives the
// index back when `fill` fails.
template <class Fill>
int32_t LoadPalette(Fill&& fill) {
  const int32_t index = PaletteAlloc();
  if (index < 0) return -1;
  PaletteFile palette;
  if (!fill(palette)) {
    PaletteStoreTruncate(index);
    return -1;
  }
  gPaletteStore.palettes[index] = palette;
  PaletteBuildColourTable(index);
  return index;
}

}  // namespace

int32_t PaletteLoadFromMemory(std::span<const uint8_t> bytes) {
  if (bytes.size() != PALETTE_FILE_SIZE) return -1;
  return LoadPalette([bytes](PaletteFile& out) { return PaletteFileParse(bytes, out); });
}

int32_t PaletteLoadFile(std::string_view path) {
  plat::fs::File file = plat::fs::OpenRead(GameFolder(), path);
  if (!file) return -1;
  return LoadPalette([&file](PaletteFile& out) {
    uint8_t bytes[PALETTE_FILE_SIZE];
    return file.ReadExact(bytes, sizeof bytes) && PaletteFileParse(bytes, out);
  });
}

int32_t PaletteLoadArchiveEntry(std::string_view archivePath, uint32_t member) {
  return LoadPalette([archivePath, member](PaletteFile& out) {
    // The member must be exactly one palette: the whole-member read writes
    // its unpacked size into the buffer.
    uint32_t stored = 0, unpacked = 0;
    if (!ArchiveEntrySizes(archivePath, member, &stored, &unpacked) || unpacked != PALETTE_FILE_SIZE) return false;
    uint8_t bytes[PALETTE_FILE_SIZE];
    return ArchiveReadEntry(archivePath, member, bytes) && PaletteFileParse(bytes, out);
  });
}

bool PaletteSaveFile(int32_t index, std::string_view path) {
  if (index < 0 || index >= MAX_PALETTES) return false;
  return plat::fs::ReplaceFile(GameFolder(), path, PaletteFileEncode(gPaletteStore.palettes[index]));
}
