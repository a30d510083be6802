/*
 * Checks the cursor member's header and exact length before the first image is stored, then copies
 * each image's pixels and hot spot into the software cursor's store, converting the pixels in
 * place on a 5-5-5 display.
 */
#include "game/shell/cursor_images.h"

#include <cstring>

#include "w95_lib/members/content_members.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/input/software_cursor.h"

namespace {

constexpr uint32_t kImagePixels = kCursorSide * kCursorSide;
constexpr uint32_t kImageBytes = sizeof(CursorImageEntry) + kImagePixels * 2;

}  // namespace

uint16_t CursorPixelTo555(uint16_t pixel, uint32_t redMask, uint32_t greenMask, uint32_t blueMask) {
  // The shift moves red and green down one bit, which drops green's lowest bit, and the masks cut
  // off what crosses into a neighbour. With masks 0x7C00, 0x03E0 and 0x001F, white 0xFFFF becomes
  // 0x7FFF.
  return static_cast<uint16_t>(((pixel >> 1) & redMask) + ((pixel >> 1) & greenMask) + (pixel & blueMask));
}

bool CursorImagesLoad() {
  const int64_t size = ArchiveEntrySize(content::kSystemArchive, content::kCursorImagesMember);
  if (size < static_cast<int64_t>(sizeof(CursorImagesHeader))) return false;
  std::unique_ptr<uint8_t[]> bytes = ArchiveLoadEntryAlloc(content::kSystemArchive, content::kCursorImagesMember, 0);
  if (!bytes) return false;
  const CursorImagesHeader header = plat::LoadRecordAt<CursorImagesHeader>(bytes.get());
  // An image takes 16 + 32 * 32 * 2 = 2064 bytes, so a member with 100 images must be exactly
  // 206416 bytes long. This match keeps the loop below inside the buffer.
  if (header.bitsPerPixel != 16 || header.width != kCursorSide || header.height != kCursorSide ||
      header.imageCount < 1 || header.imageCount > static_cast<uint32_t>(kCursorImageCount) ||
      static_cast<uint64_t>(size) != sizeof header + uint64_t{header.imageCount} * kImageBytes) {
    return false;
  }
  const DisplayState& d = gDisplayState;
  const uint8_t* at = bytes.get() + sizeof header;
  for (uint32_t i = 0; i < header.imageCount; ++i, at += kImageBytes) {
    uint16_t* image = CursorImageMemory(static_cast<int32_t>(i));
    if (!image) return false;
    const CursorImageEntry entry = plat::LoadRecordAt<CursorImageEntry>(at);
    std::memcpy(image, at + sizeof entry, kImagePixels * 2);
    if (d.is555) {
      for (uint32_t p = 0; p < kImagePixels; ++p) {
        image[p] = CursorPixelTo555(image[p], d.redMask, d.greenMask, d.blueMask);
      }
    }
    gSoftwareCursor.hotSpot[i] = {entry.hotX, entry.hotY};
  }
  return true;
}
