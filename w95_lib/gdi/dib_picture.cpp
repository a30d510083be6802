/*
 * Turns the bytes of a bitmap file into a picture that GDI can draw. The three loaders differ only
 * in where the bytes come from; each ends in Parse, which keeps the file, makes a palette for low
 * colour depths and decodes the pixels to 32-bit colours. Drawing uses those decoded pixels, not
 * the file's own. A load drops the previous picture first, so a failed one leaves the picture
 * empty rather than showing the old image.
 */
#include "w95_lib/gdi/dib_picture.h"

#include <memory>

#include "platform/fs/file_ops.h"
#include "platform/win/gdi/dc_dib.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/bmp/bmp_pixels.h"
#include "w95_lib/services/game_folder.h"

namespace {

bool Parse(DibPicture& picture, std::vector<uint8_t> bytes) {
  DibPictureFree(picture);
  BmpLayout layout;
  if (bytes.size() <= 9 || BmpParse(bytes, layout) != BmpStatus::Ok) return false;
  // From here on the bytes are read through picture.image, because the parameter has been moved
  // from. The layout stays usable since it places the pixels by offset.
  picture.image = std::move(bytes);
  picture.fileHeader = layout.file;
  picture.info = layout.info;
  picture.bits = layout.pixelOffset;
  picture.srcX = 0;
  picture.srcY = 0;
  picture.width = layout.width;
  picture.height = layout.height;
  picture.topDown = layout.topDown;
  if (layout.bitCount <= 8) {
    plat::LOGPALETTE lp;
    lp.palVersion = 0x300;
    lp.palNumEntries = static_cast<uint16_t>(layout.colourCount);
    const std::vector<BmpRgbQuad> table = BmpColourTable(picture.image, layout);
    for (size_t i = 0; i < table.size(); ++i) {
      lp.palPalEntry[i] = plat::PALETTEENTRY{table[i].red, table[i].green, table[i].blue, 0};
    }
    picture.palette = plat::CreatePalette(&lp);
    if (picture.palette == nullptr) {
      // The image and sizes are already filled in at this point, so they are cleared again to keep
      // a failed load from looking half loaded.
      DibPictureFree(picture);
      return false;
    }
  }
  BmpDecodeRgb(picture.image, layout, picture.rgb);
  // Set last, because drawing tests this flag alone before it uses the size and the decoded
  // pixels.
  picture.loaded = true;
  return true;
}

}  // namespace

DibPicture::~DibPicture() { DibPictureFree(*this); }

void DibPictureInit(DibPicture& picture) {
  picture.loaded = false;
  picture.image.clear();
  // The handle is dropped without being deleted, so this is for a picture that owns no palette;
  // DibPictureFree releases one.
  picture.palette = nullptr;
  picture.rgb.clear();
}

void DibPictureFree(DibPicture& picture) {
  picture.image = {};
  picture.rgb = {};
  // The null test and the reset below allow repeated calls: a file load frees once itself and
  // again in Parse, and the destructor frees once more.
  if (picture.palette != nullptr) plat::DeleteObject(picture.palette);
  picture.palette = nullptr;
  picture.loaded = false;
  picture.width = picture.height = 0;
}

void DibPictureDestroy(DibPicture& picture) { DibPictureFree(picture); }

bool DibPictureLoadFile(DibPicture& picture, std::string_view path) {
  DibPictureFree(picture);
  std::optional<std::string> bytes = plat::fs::ReadWholeFile(GameFolder(), path);
  if (!bytes) return false;
  return Parse(picture, std::vector<uint8_t>(bytes->begin(), bytes->end()));
}

bool DibPictureLoadArchiveEntry(DibPicture& picture, std::string_view archivePath, uint32_t member) {
  DibPictureFree(picture);
  ArchiveReader reader;
  std::unique_ptr<uint8_t[]> data = reader.LoadEntryAlloc(archivePath, member, 0);
  if (!data) return false;
  // The returned array carries no length, so the size comes from the entry the reader has just
  // loaded.
  const uint32_t size = reader.Entry().unpackedSize;
  return Parse(picture, std::vector<uint8_t>(data.get(), data.get() + size));
}

bool DibPictureLoadMemory(DibPicture& picture, std::vector<uint8_t> bytes) {
  return Parse(picture, std::move(bytes));
}

int32_t DibPictureWidth(const DibPicture& picture) { return picture.width; }
int32_t DibPictureHeight(const DibPicture& picture) { return picture.height; }

int32_t DibPictureDrawStretched(const DibPicture& picture, plat::HDC dc, const DibRect& destination,
                                const DibRect& source) {
  if (!picture.loaded || dc == nullptr) return 0;
  plat::HPALETTE previous = nullptr;
  if (picture.palette != nullptr) previous = plat::SelectPalette(dc, picture.palette, true);
  // When the picture is shrunk, this mode drops surplus rows and columns instead of combining
  // their colours.
  plat::SetStretchBltMode(dc, plat::COLORONCOLOR);
  // The decoded rows are top first whatever the file's order; the flag carries that order along
  // because the source y is counted from the bottom for a bottom-up file.
  const plat::DibPixels pixels{picture.width, picture.height, !picture.topDown, picture.rgb.data()};
  const int32_t lines =
      plat::StretchDIBits(dc, destination.x, destination.y, destination.width, destination.height, source.x, source.y,
                          source.width, source.height, pixels, plat::DIB_RGB_COLORS, plat::SRCCOPY);
  // Puts the earlier palette back, so the context no longer holds this one when the picture
  // deletes it.
  if (picture.palette != nullptr) plat::SelectPalette(dc, previous, true);
  return lines;
}

void DibPictureDraw(const DibPicture& picture, plat::HDC dc, int32_t x, int32_t y) {
  // Source and destination share one size, so nothing is scaled. The callee handles a picture that
  // is not loaded or a null context.
  DibPictureDrawStretched(picture, dc, DibRect{x, y, picture.width, picture.height},
                          DibRect{picture.srcX, picture.srcY, picture.width, picture.height});
}
