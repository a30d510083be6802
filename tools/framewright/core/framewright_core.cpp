/*
 * Holds the tool's state and keeps its dependent parts in step: a new picture renews the display
 * copy, a new output kind sets up its grid, and a generator move renews the output name. The
 * setters store first and then tell the user interface, so its handlers see the new values. Grids
 * are set up from the current picture and cell size, so both must be in place before a grid kind
 * is selected.
 */
#include "tools/framewright/core/framewright_core.h"

#include <cstring>

void FramewrightCore::SetCurrentPicture(const uint8_t* pixels, int32_t width, int32_t height) {
  picture.width = width;
  picture.height = height;
  // Only the pointer is kept: the caller's pixels must outlive their time as the current picture.
  picture.pixels = pixels;
  // Cleared first, so a null picture, an empty size or an unusable depth leaves no old image on
  // display.
  picture.displayCopy.clear();
  if (IsWritableDepth(picture.depth) && pixels != nullptr && width > 0 && height > 0) {
    const size_t size = static_cast<size_t>(width) * static_cast<size_t>(height) * (picture.depth / 8);
    picture.displayCopy.assign(pixels, pixels + size);
    BmpImage::FlipRows(width, height, picture.depth, picture.displayCopy.data());
  }
}

GridPick* FramewrightCore::GridOfKind(int32_t kind) {
  switch (kind) {
    case kOutputTrt: return &tileGrid;
    case kOutputTrq: return &diamondGrid;
    case kOutputMcs: return &cursorGrid;
    case kOutputFnt: return &fontGrid;
    default: return nullptr;
  }
}

bool FramewrightCore::InitGrid(int32_t kind) {
  GridPick* grid = GridOfKind(kind);
  if (grid == nullptr) return false;
  return grid->Init(picture.pixels, picture.depth, picture.width, picture.height, frame.cellWidth, frame.cellHeight);
}

bool FramewrightCore::SelectKind(int32_t kind) {
  outputKind = kind;
  // The kind stays selected even when its grid refuses the cell size; only the result tells the
  // caller.
  const bool ok = !IsGridKind(kind) || InitGrid(kind);
  ui_.KindChanged();
  ui_.PictureChanged();
  return ok;
}

void FramewrightCore::SelectBits(int32_t bits) {
  outputBits = bits;
  ui_.BitsChanged();
}

void FramewrightCore::SetOutputName(std::string name) {
  frame.outputName = std::move(name);
  ui_.NameChanged();
}

bool FramewrightCore::SetupGenerator(std::string_view format, std::string_view order, std::string_view start,
                                     std::string_view end) {
  if (!frame.generator.Setup(format, order, start, end)) return false;
  SetOutputName(frame.generator.Build());
  return true;
}

void FramewrightCore::GeneratorStep(int delta) {
  if (!frame.generator.Valid() || delta == 0) return;
  // Only the sign counts: a change of -5 moves one name on, just as -1 does.
  if (delta < 0) {
    frame.generator.Next();
  } else {
    frame.generator.Previous();
  }
  SetOutputName(frame.generator.Build());
}

FrameRect RectToWrite(const FrameRect& set, int32_t width, int32_t height) {
  // The edges are inclusive, so an unset rectangle over 640 x 480 ends at (639, 479). A set one is
  // passed on without clipping.
  return set.flag ? set : FrameRect{0, 0, 0, width - 1, height - 1};
}
