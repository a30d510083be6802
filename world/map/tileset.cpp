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

// Puts the parsed doodad files into the stores as the tile set's decoration
// groups, in place of the previous ones. False when a store is full or memory
// runs out; the stores are then cut back to where the groups began.
bool StoreDoodads(const std::vector<DoodadFile>& files) {
  Tileset& t = gTileset;
  DropDecorationGroups();
  const int32_t spriteFirst = gSpriteStore.count;
  const int32_t paletteFirst = gPaletteStore.count;
  int32_t lastPalette = -1;
  for (const DoodadFile& file : files) {
    if (!StoreDoodad(file, lastPalette)) {
      SpriteStoreTruncate(spriteFirst);
      PaletteStoreTruncate(paletteFirst);
      return false;
    }
  }
  t.decorationSpriteFirst = spriteFirst;
  t.decorationSpriteCount = gSpriteStore.count - spriteFirst;
  t.decorationPaletteFirst = paletteFirst;
  t.decorationPaletteCount = gPaletteStore.count - paletteFirst;
  return true;
}

// Where the decoration groups of a newly committed set will begin: where the
// current set's begin (they are dropped first), else the stores' ends.
int32_t GroupStart(int32_t first, int32_t count) { return first >= 0 ? first : count; }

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

bool TilesetMakeTiles(std::span<const uint8_t> member, bool is555, Tileset& out) {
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
  out.pixels = std::move(pixels);
  out.averages = std::move(averages);
  out.tileCount = static_cast<int32_t>(count);
  out.is555 = is555;
  out.set = -1;
  return true;
}

bool TilesetSetTiles(std::span<const uint8_t> member, bool is555) { return TilesetMakeTiles(member, is555, gTileset); }

bool TilesetStage(std::string_view archivePath, int32_t set, TilesetStaging& out) {
  out = TilesetStaging{};
  out.set = set;
  // The set in force is kept only in the display's layout: a game on a
  // display of the other layout reads its tiles anew.
  if (set >= 0 && set == gTileset.set && gTileset.is555 == (gDisplayState.is555 != 0)) {
    out.same = true;
    return true;
  }
  if (set < 0 || set > static_cast<int32_t>((UINT32_MAX - TILESET_DOODADS) / TILESET_MEMBERS)) return false;
  const uint32_t first = static_cast<uint32_t>(set) * TILESET_MEMBERS;
  {
    const std::unique_ptr<uint8_t[]> bytes = ArchiveLoadEntryAlloc(archivePath, first, 0);
    if (!bytes || !TilesetMakeTiles({bytes.get(), gArchiveReader.Entry().unpackedSize}, gDisplayState.is555 != 0,
                                    out.tiles)) {
      return false;
    }
  }
  size_t sprites = 0, palettes = 0;
  for (int32_t d = 0; d < TILESET_DOODADS; ++d) {
    std::unique_ptr<uint8_t[]> bytes = ArchiveLoadEntryAlloc(archivePath, first + 1 + static_cast<uint32_t>(d), 0);
    if (!bytes) return false;
    const std::span<const uint8_t> all(bytes.get(), gArchiveReader.Entry().unpackedSize);
    DoodadFile file;
    if (DoodadFileParse(all, file) != DoodadFileError::kNone) return false;
    out.tiles.doodads[d] = file.record;
    sprites += file.sprites.size();
    palettes += file.palettes.size();
    out.doodadBytes.push_back(std::move(bytes));
    out.doodadFiles.push_back(std::move(file));
  }
  // The groups must fit where they will go, so that the commit can place them.
  const int32_t spriteStart = GroupStart(gTileset.decorationSpriteFirst, gSpriteStore.count);
  const int32_t paletteStart = GroupStart(gTileset.decorationPaletteFirst, gPaletteStore.count);
  return sprites <= static_cast<size_t>(MAX_SPRITES - spriteStart) &&
         palettes <= static_cast<size_t>(MAX_PALETTES - paletteStart);
}

void TilesetCommit(TilesetStaging&& staged) {
  Tileset& t = gTileset;
  if (staged.same) {
    SpriteStoreTruncate(t.decorationSpriteFirst + t.decorationSpriteCount);
    PaletteStoreTruncate(t.decorationPaletteFirst + t.decorationPaletteCount);
    return;
  }
  t.pixels = std::move(staged.tiles.pixels);
  t.averages = std::move(staged.tiles.averages);
  t.tileCount = staged.tiles.tileCount;
  t.is555 = staged.tiles.is555;
  for (int32_t d = 0; d < TILESET_DOODADS; ++d) t.doodads[d] = staged.tiles.doodads[d];
  t.set = staged.set;
  // Room was checked when the set was staged; only memory running out can
  // keep the groups out, and the tiles stay usable without them.
  StoreDoodads(staged.doodadFiles);
  staged = TilesetStaging{};
}

bool LoadTileset(std::string_view archivePath, int32_t set) {
  TilesetStaging staged;
  if (!TilesetStage(archivePath, set, staged)) {
    FreeTileset();
    return false;
  }
  const bool same = staged.same;
  TilesetCommit(std::move(staged));
  if (!same && gTileset.decorationSpriteFirst < 0) {
    FreeTileset();
    return false;
  }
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
