#include "world/map/tileset.h"

#include <cstring>
#include <new>
#include <vector>

#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "world/map/terrain_tiles.h"

Tileset gTileset;

namespace {

constexpr uint16_t kGreen565 = 0x07E0, kMagenta565 = 0xF81F;
constexpr uint16_t kGreen555 = 0x03E0, kMagenta555 = 0x7C1F;

// Red and green one bit down, blue kept.
constexpr uint16_t To555(uint16_t p) { return static_cast<uint16_t>(((p >> 1) & 0x7FE0) | (p & 0x1F)); }

// Drops the decoration groups from the stores.
void DropDecorationGroups() {
  Tileset& t = gTileset;
  if (t.decorationSpriteFirst >= 0) SpriteStoreTruncate(t.decorationSpriteFirst);
  if (t.decorationPaletteFirst >= 0) PaletteStoreTruncate(t.decorationPaletteFirst);
  t.decorationSpriteFirst = -1;
  t.decorationSpriteCount = 0;
  t.decorationPaletteFirst = -1;
  t.decorationPaletteCount = 0;
}

// Puts one doodad file's palettes and sprites into the stores, each sprite
// drawn through the last palette read before it. `lastPalette` carries the
// store index of the last palette read so far in this load (-1 none) from
// file to file.
bool StoreDoodad(const DoodadFile& file, int32_t& lastPalette) {
  std::vector<int32_t> storeIndex;
  for (const std::span<const uint8_t> palette : file.palettes) {
    const int32_t index = PaletteLoadFromMemory(palette);
    if (index < 0) return false;
    storeIndex.push_back(index);
  }
  const int32_t carried = lastPalette;
  for (const DoodadFile::Sprite& sprite : file.sprites) {
    SpriteHeader header;
    plat::LoadRecord(sprite.bytes, header);
    // A sprite with no palette before it in the whole load keeps the colour
    // table its header names (checked like any other).
    const int32_t table = sprite.palette >= 0 ? storeIndex[static_cast<size_t>(sprite.palette)] : carried;
    if (table >= 0) header.colourTable = table;
    int32_t index;
    uint8_t* data;
    if (!SpriteStoreAlloc(static_cast<size_t>(header.dataSize), index, data)) return false;
    std::memcpy(data, sprite.bytes.data() + sizeof header, static_cast<size_t>(header.dataSize));
    if (!SpriteStoreFinish(index, header, SpriteDataKind::kRle)) {
      SpriteStoreTruncate(index);
      return false;
    }
  }
  if (!storeIndex.empty()) lastPalette = storeIndex.back();
  return true;
}

bool LoadDoodads(std::string_view archivePath, int32_t set) {
  Tileset& t = gTileset;
  DropDecorationGroups();
  const int32_t spriteFirst = gSpriteStore.count;
  const int32_t paletteFirst = gPaletteStore.count;
  int32_t lastPalette = -1;
  for (int32_t d = 0; d < TILESET_DOODADS; ++d) {
    const uint32_t member = static_cast<uint32_t>(set) * TILESET_MEMBERS + 1 + static_cast<uint32_t>(d);
    const std::unique_ptr<uint8_t[]> bytes = ArchiveLoadEntryAlloc(archivePath, member, 0);
    bool ok = bytes != nullptr;
    DoodadFile file;
    if (ok) {
      const std::span<const uint8_t> all(bytes.get(), gArchiveReader.Entry().unpackedSize);
      ok = DoodadFileParse(all, file) == DoodadFileError::kNone && StoreDoodad(file, lastPalette);
    }
    if (!ok) {
      SpriteStoreTruncate(spriteFirst);
      PaletteStoreTruncate(paletteFirst);
      return false;
    }
    t.doodads[d] = file.record;
  }
  t.decorationSpriteFirst = spriteFirst;
  t.decorationSpriteCount = gSpriteStore.count - spriteFirst;
  t.decorationPaletteFirst = paletteFirst;
  t.decorationPaletteCount = gPaletteStore.count - paletteFirst;
  return true;
}

}  // namespace

uint16_t TileAverageColour(const uint16_t* tile, bool is555) {
  const uint16_t green = is555 ? kGreen555 : kGreen565;
  const uint16_t magenta = is555 ? kMagenta555 : kMagenta565;
  const int redShift = is555 ? 10 : 11;
  const uint32_t greenMax = is555 ? 31 : 63;
  uint32_t r = 0, g = 0, b = 0, counted = 0;
  for (int i = 0; i < TILE_PIXELS; i += 16) {
    const uint16_t p = tile[i];
    if (p == green || p == magenta) continue;
    r += (p >> redShift) & 31;
    g += (p >> 5) & greenMax;
    b += p & 31;
    ++counted;
  }
  if (counted != 0) {
    r /= counted;
    g /= counted;
    b /= counted;
  }
  return static_cast<uint16_t>(r << redShift | g << 5 | b);
}

bool TilesetSetTiles(std::span<const uint8_t> member, bool is555) {
  const size_t count = member.size() / TILE_BYTES;
  if (count < static_cast<size_t>(TILESET_MIN_TILES) || count > static_cast<size_t>(INT32_MAX / TILE_PIXELS)) return false;
  std::unique_ptr<uint16_t[]> pixels(new (std::nothrow) uint16_t[count * TILE_PIXELS]);
  std::unique_ptr<uint16_t[]> averages(new (std::nothrow) uint16_t[count]);
  if (!pixels || !averages) return false;
  std::memcpy(pixels.get(), member.data(), count * TILE_BYTES);
  if (is555) {
    for (size_t i = 0; i < count * TILE_PIXELS; ++i) pixels[i] = To555(pixels[i]);
  }
  for (size_t t = 0; t < count; ++t) averages[t] = TileAverageColour(&pixels[t * TILE_PIXELS], is555);
  gTileset.pixels = std::move(pixels);
  gTileset.averages = std::move(averages);
  gTileset.tileCount = static_cast<int32_t>(count);
  gTileset.is555 = is555;
  gTileset.set = -1;
  return true;
}

bool LoadTileset(std::string_view archivePath, int32_t set) {
  Tileset& t = gTileset;
  if (set >= 0 && set == t.set) {
    SpriteStoreTruncate(t.decorationSpriteFirst + t.decorationSpriteCount);
    PaletteStoreTruncate(t.decorationPaletteFirst + t.decorationPaletteCount);
    return true;
  }
  bool ok = set >= 0 && set <= static_cast<int32_t>((UINT32_MAX - TILESET_DOODADS) / TILESET_MEMBERS);
  if (ok) {
    const uint32_t member = static_cast<uint32_t>(set) * TILESET_MEMBERS;
    const std::unique_ptr<uint8_t[]> bytes = ArchiveLoadEntryAlloc(archivePath, member, 0);
    ok = bytes != nullptr &&
         TilesetSetTiles({bytes.get(), gArchiveReader.Entry().unpackedSize}, gDisplayState.is555 != 0) &&
         LoadDoodads(archivePath, set);
  }
  if (!ok) {
    FreeTileset();
    return false;
  }
  t.set = set;
  return true;
}

void FreeTileset() {
  DropDecorationGroups();
  gTileset.pixels.reset();
  gTileset.averages.reset();
  gTileset.tileCount = 0;
  gTileset.set = -1;
  for (DoodadRecord& d : gTileset.doodads) d = DoodadRecord{};
}

const uint16_t* TilesetTile(int32_t tile) {
  if (tile < 0 || tile >= gTileset.tileCount || !gTileset.pixels) return nullptr;
  return &gTileset.pixels[static_cast<size_t>(tile) * TILE_PIXELS];
}
