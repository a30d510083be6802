#include "landwright/editor/app/editor_bitmaps.h"

#include <QPainter>

#include <array>

#include "world/map/terrain_tiles.h"
#include "world/map/tileset.h"

namespace {

constexpr std::array<int32_t, 6> kTerrainStrips = {210, 212, 211, 230, 241, 264};
constexpr std::array<int32_t, 6> kDoodadStrips = {199, 218, 217, 231, 242, 265};

// Per terrain set: ground, water and rock tints the strips are shaded from.
constexpr std::array<QRgb, 6> kSetTints = {0x5a8a3a, 0x8a7a4a, 0xd0d8e0, 0x6a5a3a, 0x4a6a5a, 0x7a4a3a};

QColor Shade(QRgb base, int32_t step) {
  return QColor(base).lighter(70 + (step * 37) % 90);
}

// n squares of `size` pixels, each shaded from the tint with its number.
QImage Squares(int32_t n, int32_t size, QRgb tint, bool framed) {
  QImage image(n * size, size, QImage::Format_RGB888);
  image.fill(Qt::black);
  QPainter p(&image);
  QFont font = p.font();
  font.setPixelSize(size / 3);
  p.setFont(font);
  for (int32_t i = 0; i < n; ++i) {
    const QRect square(i * size, 0, size, size);
    p.fillRect(square, Shade(tint, i));
    if (framed) {
      p.setPen(QColor(tint).darker(200));
      p.drawRect(square.adjusted(2, 2, -3, -3));
    }
    p.setPen(Qt::white);
    p.drawText(square, Qt::AlignCenter, QString::number(i + 1));
  }
  return image;
}

// A 16-bit tile pixel of the loaded tile set as a colour.
QColor TileColour(uint16_t p, bool is555) {
  if (is555) return QColor((p >> 10 & 31) << 3, (p >> 5 & 31) << 3, (p & 31) << 3);
  return QColor((p >> 11 & 31) << 3, (p >> 5 & 63) << 2, (p & 31) << 3);
}

// The terrain strip of a tile set: pieces 0-6 paint terrain codes 0-6 and
// show that code's texture from the set's tiles (water's first frame), so a
// swatch looks like what it paints; pieces 7-13 are the hill tools: raise,
// lower, the single step, and the four levels 0-3. Without the set's tiles
// loaded the terrain swatches are the set's tint, numbered.
QImage TerrainSwatches(uint32_t tileSet, QRgb tint) {
  constexpr int32_t kSize = 38, kTerrainPieces = 7, kPieces = 14;
  QImage image = Squares(kPieces, kSize, tint, false);
  const bool tiles = gTileset.set == static_cast<int32_t>(tileSet) && gTileset.pixels;
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  for (int32_t piece = 0; piece < kPieces; ++piece) {
    const int32_t left = piece * kSize;
    if (piece < kTerrainPieces) {
      const int32_t base = piece == kTerrainPieces - 1 ? TILE_WATER_BASE : TerrainTileBase(piece);
      const uint16_t* tile = tiles ? TilesetTile(base) : nullptr;
      if (!tile) continue;
      for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
          image.setPixelColor(left + x, y, TileColour(tile[(y * TILE_SIDE / kSize) * TILE_SIDE + x * TILE_SIDE / kSize], gTileset.is555));
      continue;
    }
    // Hill tools: rock grey with the tool's sign.
    p.fillRect(left, 0, kSize, kSize, QColor(120, 112, 100));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(235, 230, 210));
    const int32_t cx = left + kSize / 2;
    if (piece == 7) p.drawPolygon(QPolygon({QPoint(cx, 8), QPoint(cx + 11, 28), QPoint(cx - 11, 28)}));
    if (piece == 8) p.drawPolygon(QPolygon({QPoint(cx - 11, 10), QPoint(cx + 11, 10), QPoint(cx, 30)}));
    if (piece == 9) p.drawPolygon(QPolygon({QPoint(cx, 10), QPoint(cx + 9, 19), QPoint(cx, 28), QPoint(cx - 9, 19)}));
    for (int32_t bar = 0; piece >= 10 && bar <= piece - 10; ++bar) p.drawRect(left + 9, 29 - bar * 6, kSize - 18, 4);
  }
  return image;
}

QImage StartPieces() {
  QImage image(64, 32, QImage::Format_RGB888);
  image.fill(Qt::darkGray);
  QPainter p(&image);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setPen(QPen(Qt::yellow, 2));
  p.drawLine(8, 26, 8, 6);
  p.fillRect(9, 6, 14, 9, Qt::red);
  p.setPen(QPen(Qt::red, 3));
  p.drawLine(38, 6, 58, 26);  // the eraser's cross
  p.drawLine(58, 6, 38, 26);
  return image;
}

QImage Hand() {
  QImage image(16, 16, QImage::Format_RGB888);
  image.fill(QColor(192, 192, 192));
  QPainter p(&image);
  p.setPen(Qt::black);
  p.setBrush(QColor(255, 224, 192));
  p.drawRect(4, 7, 8, 7);
  for (int32_t f = 0; f < 4; ++f) p.drawRect(4 + 2 * f, 2 + (f == 0 || f == 3 ? 2 : 0), 1, 5);
  return image;
}

QImage Splash() {
  QImage image(400, 300, QImage::Format_Indexed8);
  image.setColorCount(256);
  for (int32_t i = 0; i < 256; ++i) image.setColor(i, qRgb(i / 4, i / 2, i));
  for (int32_t y = 0; y < 300; ++y) {
    uchar* row = image.scanLine(y);
    for (int32_t x = 0; x < 400; ++x) row[x] = static_cast<uchar>(64 + (y * 160) / 300);
  }
  QImage rgb = image.convertToFormat(QImage::Format_RGB888);
  QPainter p(&rgb);
  QFont font = p.font();
  font.setPixelSize(44);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(255, 236, 180));
  p.drawText(QRect(0, 90, 400, 70), Qt::AlignCenter, QStringLiteral("Landwright"));
  font.setPixelSize(16);
  font.setBold(false);
  p.setFont(font);
  p.drawText(QRect(0, 170, 400, 30), Qt::AlignCenter, QStringLiteral("the Fenhold map editor"));
  return rgb;
}

}  // namespace

QImage ToolBarBitmap() {
  QImage image(5 * kToolBarButtonWidth, kToolBarButtonHeight, QImage::Format_RGB888);
  image.fill(QColor(192, 192, 192));
  QPainter p(&image);
  p.setPen(Qt::black);
  // New: a page with a turned corner.
  p.setBrush(Qt::white);
  p.drawPolygon(QPolygon({QPoint(3, 1), QPoint(9, 1), QPoint(12, 4), QPoint(12, 13), QPoint(3, 13)}));
  // Open: a folder.
  p.setBrush(QColor(255, 255, 0));
  p.drawRect(16 + 1, 4, 13, 9);
  p.drawRect(16 + 1, 2, 5, 2);
  // Save and Save As: a disk, the second with a pen stroke.
  for (int i = 2; i <= 3; ++i) {
    const int x = i * kToolBarButtonWidth;
    p.setBrush(QColor(0, 0, 128));
    p.drawRect(x + 1, 1, 13, 12);
    p.fillRect(x + 4, 2, 7, 5, Qt::white);
    p.fillRect(x + 5, 9, 5, 4, QColor(192, 192, 192));
    if (i == 3) p.drawLine(x + 9, 14, x + 15, 8);
  }
  // About: a question mark.
  QFont font = p.font();
  font.setPixelSize(13);
  font.setBold(true);
  p.setFont(font);
  p.setPen(QColor(0, 0, 128));
  p.drawText(QRect(4 * kToolBarButtonWidth, 0, kToolBarButtonWidth, kToolBarButtonHeight), Qt::AlignCenter,
             QStringLiteral("?"));
  return image;
}

int32_t TerrainStripBitmap(uint32_t tileSet) { return tileSet < kTerrainStrips.size() ? kTerrainStrips[tileSet] : 0; }

int32_t DoodadStripBitmap(uint32_t tileSet) { return tileSet < kDoodadStrips.size() ? kDoodadStrips[tileSet] : 0; }

QImage EditorBitmap(int32_t id) {
  for (size_t set = 0; set < kTerrainStrips.size(); ++set) {
    if (id == kTerrainStrips[set]) return TerrainSwatches(static_cast<uint32_t>(set), kSetTints[set]);
    if (id == kDoodadStrips[set]) return Squares(15, 38, kSetTints[set], true);
  }
  switch (id) {
    case kStartPiecesBitmap: return StartPieces();
    case kNeutralSpecialBitmap: return Squares(5, 38, 0x806040, true);
    case kHandBitmap: return Hand();
    case kSplashBitmap: return Splash();
    default: return {};
  }
}
