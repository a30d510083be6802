// A Windows bitmap file held in memory with its GDI palette and drawn on a
// window's device context, 1:1 or stretched. The menu, network and lobby
// windows and their skinned controls hold their pictures this way; the
// online icons and guild marks come from files that other players may have
// made, so every file goes through the checked bitmap parser before it is
// used, and files are opened read-only.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/gdi_objects.h"
#include "w95_lib/bmp/bmp_format.h"

struct DibRect {
  int32_t x = 0, y = 0, width = 0, height = 0;
};

struct DibPicture {
  DibPicture() = default;
  ~DibPicture();
  DibPicture(const DibPicture&) = delete;
  DibPicture& operator=(const DibPicture&) = delete;

  bool loaded = false;
  std::vector<uint8_t> image;           // the whole file
  plat::HPALETTE palette = nullptr;     // for 8 bits per pixel or fewer
  BmpFileHeader fileHeader{};
  BmpInfoHeader info{};                 // the info header at byte 14
  size_t bits = 0;                      // offset of the pixels in `image`
  int32_t srcX = 0, srcY = 0;           // source origin of a plain draw
  int32_t width = 0, height = 0;        // height positive for top-down files too
  bool topDown = false;
  std::vector<uint32_t> rgb;            // the pixels decoded once, top row first
};

void DibPictureInit(DibPicture& picture);
// Frees the image, deletes the palette; the picture is not loaded afterwards.
void DibPictureFree(DibPicture& picture);
void DibPictureDestroy(DibPicture& picture);

// Reads a bitmap file below the game folder. False, with the picture not
// loaded, when the file cannot be read, is 9 bytes or shorter, or is refused
// by the parser.
bool DibPictureLoadFile(DibPicture& picture, std::string_view path);
// The same from an archive member.
bool DibPictureLoadArchiveEntry(DibPicture& picture, std::string_view archivePath, uint32_t member);
// The same from bytes in memory.
bool DibPictureLoadMemory(DibPicture& picture, std::vector<uint8_t> bytes);

int32_t DibPictureWidth(const DibPicture& picture);
int32_t DibPictureHeight(const DibPicture& picture);

// Draws the picture at (x, y) in its own size; nothing when not loaded or
// without a context.
void DibPictureDraw(const DibPicture& picture, plat::HDC dc, int32_t x, int32_t y);
// Draws the source rectangle (y counted from the picture's bottom row for a
// bottom-up file) into the destination rectangle. 0 when not loaded,
// otherwise what StretchDIBits returns.
int32_t DibPictureDrawStretched(const DibPicture& picture, plat::HDC dc, const DibRect& destination,
                                const DibRect& source);
