// "VK7_03.QVC", members 0-14: tile set 0 and its 14 doodads, drawn by code.
//
// The tiles lie at the numbers the terrain drawing reads: 200 textures of
// each terrain code 0-5 in the order of the editor's terrain names (earth,
// sand, grass, stony earth, grey rock standing for dry grass, and dark tall
// grass, which magenta brush pixels show), six water frames of 200, the brush
// tiles of codes 1-50 with their four marks, the composite tiles, the
// transition masks (red, green and blue bands that weigh terrain pairs 1, 2
// and 3 along a slope of the mask's own) and the brush blend masks (a blue
// slope). Tiles no cell word can reach are left black. Each doodad file holds
// a palette and four sprites of one decoration.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include "content/builder/archive_stage.h"
#include "content/builder/canvas.h"
#include "content/builder/content_builder.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/archive/archive_format.h"
#include "w95_lib/sprite_format/sprite_rle.h"
#include "world/map/doodad_file.h"
#include "world/map/terrain_tiles.h"

namespace content {
namespace {

constexpr uint16_t kGreen = 0x07E0;    // transparent
constexpr uint16_t kMagenta = 0xF81F;  // shows terrain code 5

constexpr uint16_t Rgb565(int r, int g, int b) {
  return static_cast<uint16_t>(std::clamp(r, 0, 31) << 11 | std::clamp(g, 0, 63) << 5 | std::clamp(b, 0, 31));
}

// A small deterministic hash of a pixel and a tile, for texture grain.
uint32_t Grain(uint32_t x, uint32_t y, uint32_t salt) {
  uint32_t h = x * 73856093u ^ y * 19349663u ^ salt * 83492791u;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  return h ^ (h >> 15);
}

using Tile = std::vector<uint16_t>;  // 1024 pixels

// Texture `variant` of terrain code `code`: a base colour with grain that
// runs on across neighbouring variants (variant v shows cell (v mod 20, v / 20)).
// Each look keeps its own grain.
void Texture(Tile& tile, int code, int variant) {
  struct Look {
    int base[3];
    uint32_t grain;
  };
  static constexpr Look kLooks[6] = {{{17, 26, 8}, 1}, {{26, 46, 15}, 2}, {{7, 34, 6}, 0},
                                     {{12, 18, 8}, 5}, {{15, 30, 15}, 3}, {{4, 22, 4}, 4}};
  const int* base = kLooks[code].base;
  const int cx = variant % 20, cy = variant / 20;
  for (int y = 0; y < TILE_SIDE; ++y) {
    for (int x = 0; x < TILE_SIDE; ++x) {
      const uint32_t g = Grain(static_cast<uint32_t>(cx * 32 + x), static_cast<uint32_t>(cy * 32 + y), kLooks[code].grain);
      const int d = static_cast<int>(g % 5) - 2;
      tile[y * TILE_SIDE + x] = Rgb565(base[0] + d, base[1] + 2 * d, base[2] + d);
    }
  }
}

// Water frame `frame`: ripples that move a little with every frame.
void Water(Tile& tile, int frame, int variant) {
  const int cx = variant % 20, cy = variant / 20;
  for (int y = 0; y < TILE_SIDE; ++y) {
    for (int x = 0; x < TILE_SIDE; ++x) {
      const int wx = cx * 32 + x, wy = cy * 32 + y;
      const int wave = (wx + 2 * wy + frame * 3) % 24;
      const int light = wave < 3 ? 6 : wave < 6 ? 3 : 0;
      tile[y * TILE_SIDE + x] = Rgb565(3 + light / 2, 14 + light * 2, 20 + light);
    }
  }
}

// A slope across the tile: 0 on one side, 31 on the other, turned by
// `direction` (0-7) and moved by `shift`.
int Slope(int x, int y, int direction, int shift) {
  static constexpr int kDir[8][2] = {{0, -1}, {1, -1}, {1, 0}, {1, 1}, {0, 1}, {-1, 1}, {-1, 0}, {-1, -1}};
  const int v = ((x - 16) * kDir[direction][0] + (y - 16) * kDir[direction][1]) * 2 + 16 + shift;
  return std::clamp(v, 0, 31);
}

// A brush tile: rock over the slope's high side, transparent over its low
// side; codes that show terrain keep a magenta band along the edge.
void Brush(Tile& tile, int code, int mark, bool showsTerrain) {
  const int direction = code % 8, shift = (code / 8) % 3 * 4 - 4;
  for (int y = 0; y < TILE_SIDE; ++y) {
    for (int x = 0; x < TILE_SIDE; ++x) {
      const int s = Slope(x, y, direction, shift);
      uint16_t p;
      if (s < 12) {
        p = kGreen;
      } else if (showsTerrain && s < 18) {
        p = kMagenta;
      } else {
        const int d = static_cast<int>(Grain(static_cast<uint32_t>(x), static_cast<uint32_t>(y), static_cast<uint32_t>(code)) % 4);
        p = Rgb565(12 + mark * 2 + d, 24 + mark * 3 + d, 10 + d);
      }
      tile[y * TILE_SIDE + x] = p;
    }
  }
}

// A composite tile: two brush edges meeting, with magenta between them.
void Composite(Tile& tile, int offset) {
  const int a = offset % 8, b = (offset / 8 + 3) % 8;
  for (int y = 0; y < TILE_SIDE; ++y) {
    for (int x = 0; x < TILE_SIDE; ++x) {
      const int s = std::max(Slope(x, y, a, 0), Slope(x, y, b, 0));
      tile[y * TILE_SIDE + x] = s < 10 ? kGreen : s < 16 ? kMagenta : Rgb565(14, 26, 11 + s % 3);
    }
  }
}

// A transition mask: three bands, top red (pair 1), middle green (pair 2),
// bottom blue (pair 3), each weighing its pair's second code along a slope.
// Weights stay above 0, so that each pixel keeps its band's channel.
void TransitionMask(Tile& tile, int offset) {
  const int direction = offset % 8, shift = (offset / 8) % 5 * 4 - 8;
  for (int y = 0; y < TILE_SIDE; ++y) {
    for (int x = 0; x < TILE_SIDE; ++x) {
      const int q = std::max(1, Slope(x, y, direction, shift));
      tile[y * TILE_SIDE + x] = y < 11 ? Rgb565(q, 0, 0) : y < 22 ? Rgb565(0, 2 * q, 0) : Rgb565(0, 0, q);
    }
  }
}

// A blend mask: the brush's weight along a slope in the blue channel.
void BlendMask(Tile& tile, int offset) {
  for (int y = 0; y < TILE_SIDE; ++y)
    for (int x = 0; x < TILE_SIDE; ++x) tile[y * TILE_SIDE + x] = Rgb565(0, 0, Slope(x, y, offset % 8, 0));
}

std::string TileMember() {
  std::vector<Tile> tiles(TILESET_MIN_TILES, Tile(TILE_PIXELS, 0));
  for (int code = 0; code < 6; ++code)
    for (int v = 0; v < TILE_TEXTURES_PER_CODE; ++v) Texture(tiles[code * TILE_TEXTURES_PER_CODE + v], code, v);
  for (int frame = 0; frame < TERRAIN_WATER_FRAMES; ++frame)
    for (int v = 0; v < TILE_TEXTURES_PER_CODE; ++v)
      Water(tiles[TILE_WATER_BASE + frame * TILE_TEXTURES_PER_CODE + v], frame, v);
  for (int code = 1; code <= 50; ++code)
    for (int mark = 0; mark < 4; ++mark)
      Brush(tiles[TILE_BRUSH_BASE + BrushOffset(code, mark)], code, mark, BrushShowsTerrain(code));
  for (int e = 0; e < 2; ++e)
    for (int k = 0; k <= 40; ++k) Composite(tiles[TILE_COMPOSITE_BASE + CompositeOffset(e, k)], CompositeOffset(e, k));
  for (int offset = 0; offset < 400; ++offset) TransitionMask(tiles[TILE_TRANSITION_BASE + offset], offset);
  for (int offset = 0; offset < TILESET_MIN_TILES - TILE_BLEND_BASE; ++offset) BlendMask(tiles[TILE_BLEND_BASE + offset], offset);
  std::string bytes;
  bytes.reserve(tiles.size() * TILE_BYTES);
  for (const Tile& t : tiles) bytes.append(reinterpret_cast<const char*>(t.data()), TILE_BYTES);
  return bytes;
}

// Doodad d: four sprites of one decoration (rocks, bushes, trees, stumps,
// flowers, ...), growing from the first to the last.
std::string DoodadMember(int d) {
  PaletteFile palette{};
  static constexpr PaletteEntry kHue[7] = {{120, 120, 110, 0}, {60, 150, 50, 0},  {40, 110, 40, 0},  {130, 90, 50, 0},
                                           {210, 80, 120, 0},  {200, 190, 90, 0}, {90, 130, 170, 0}};
  const PaletteEntry hue = kHue[d % 7];
  PaletteRamp(palette, 1, 31, Rgb(hue.red / 4, hue.green / 4, hue.blue / 4), hue);
  PaletteRamp(palette, 32, 47, Rgb(40, 25, 10), Rgb(120, 80, 40));  // trunks and shadows
  std::vector<std::string> sprites;
  for (int v = 0; v < 4; ++v) {
    const int size = 14 + 4 * v + (d % 3) * 4;
    Canvas c(size, size + 8);
    if (d % 2 == 1) c.FillRect(size / 2 - 1, size / 2, 3, size / 2 + 8, static_cast<uint8_t>(36 + v));
    c.FillCircle(size / 2, size / 2, size / 2 - 1, static_cast<uint8_t>(12 + v * 4));
    c.FillCircle(size / 2 - size / 6, size / 2 - size / 6, size / 5, static_cast<uint8_t>(26 + v));
    SpriteHeader h{};
    h.width = c.width();
    h.height = c.height();
    h.rx = -c.width() / 2;
    h.ry = -c.height() + 16;
    h.vx = h.rx;
    h.vy = h.ry;
    const auto file = SpriteFileEncode(h, c.pixels());
    if (!file) throw std::runtime_error("a doodad picture does not encode");
    sprites.push_back(*file);
  }
  DoodadRecord record{};
  record.version = DOODAD_VERSION;
  std::snprintf(record.folder, sizeof record.folder, "Doodads\\Set0\\%02d", d);
  std::snprintf(record.name, sizeof record.name, "doodad%02d", d);
  record.id = d;
  record.beforeLand = 1;
  record.beforeBuild = 1;
  record.afterLand = 0;
  record.afterBuild = 0;
  record.cellCount = 1;
  record.cellX[0] = -1;
  record.cellY[0] = -1;
  record.spriteCount = 4;
  record.randomSet = 1;
  record.orderCount = 4;
  for (int v = 0; v < 4; ++v) record.order[v] = v;
  return DoodadFileEncode(record, PaletteFileEncode(palette), sprites);
}

}  // namespace

void BuildTilesetArchive(const BuildPaths& paths) {
  ArchiveStage stage(paths.out, kTilesetArchive, ARCHIVE_ZLIB);
  stage.Add(kTilesetFirstMember, "tiles0.til", TileMember());
  for (uint32_t d = 0; d < kTilesetDoodads; ++d) {
    char name[16];
    std::snprintf(name, sizeof name, "doodad%02u.doo", d);
    stage.Add(kTilesetFirstMember + 1 + d, name, DoodadMember(static_cast<int>(d)));
  }
  stage.Pack();
}

}  // namespace content
