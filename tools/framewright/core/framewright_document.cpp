/*
 * Opens inputs by extension and writes the current picture in the chosen output kind. An opened
 * picture is shared through core_.picture, which points into its reader; SpriteKindSave then picks
 * the writer and counts the result. SaveNamed adds the error report, and SaveAll and the two
 * commands add frame stepping and generated names on top of it. Sprite kinds are written from the
 * cut sprite and grid kinds from their grid, so these must be brought up to date before a save.
 */
#include "tools/framewright/core/framewright_document.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string>
#include <utility>

#include "platform/fs/file_ops.h"
#include "tools/framewright/core/output_file.h"
#include "tools/framewright/core/screen_file.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprite_format/palette_file.h"

std::string WriteErrorText(std::string_view path) {
  return "Write '" + std::string(path) + "' error or unsupported works !";
}

bool FramewrightDocument::OnOpenDocument(std::string_view path) {
  const std::string ext = NameExtension(path);
  FramewrightCore& c = core_;
  bool ok = false;
  // The depth is set before SetCurrentPicture, which needs it to size and build the display copy.
  auto takeIndexed = [&](const IndexedPicture& reader, InputKind kind) {
    c.inputKind = kind;
    c.picture.bitmapInfo = &reader.Info();
    c.picture.palette = &reader.Palette();
    c.picture.depth = 8;
    c.SetCurrentPicture(reader.Pixels().data(), reader.Width(), reader.Height());
  };
  if (ext == ".spt") {
    ok = c.script.Open(path);
    if (ok) c.inputKind = InputKind::kScript;
  } else if (ext == ".flc" || ext == ".fli") {
    ok = c.flic.Open(path);
    if (ok) {
      takeIndexed(c.flic, ext == ".flc" ? InputKind::kFlc : InputKind::kFli);
      c.frame.currentFrame = 0;
      // Frame numbers start at 0 and the last one is included, so 20 frames give the range 0 to
      // 19.
      c.frame.lastFrame = c.flic.FrameCount() - 1;
    }
  } else if (ext == ".pcx") {
    ok = c.pcx.Open(path);
    if (ok) takeIndexed(c.pcx, InputKind::kPcx);
  } else if (ext == ".tga") {
    ok = c.tga.Open(path);
    if (ok) takeIndexed(c.tga, InputKind::kTga);
  } else if (ext == ".bmp") {
    // Taken before Load, because after a failed load the picture would still point at the reader's
    // old pixels. A picture from another reader stays current when a BMP fails.
    const bool wasCurrent = c.picture.pixels != nullptr && c.picture.bitmapInfo == &c.bmp.DisplayInfo();
    ok = c.bmp.Load(path);
    if (ok) {
      c.inputKind = InputKind::kBmp;
      c.picture.bitmapInfo = &c.bmp.DisplayInfo();
      c.picture.palette = &c.bmp.Palette();
      c.picture.depth = static_cast<uint8_t>(c.bmp.BitCount());
      c.SetCurrentPicture(c.bmp.Pixels().data(), c.bmp.Width(), c.bmp.Height());
    } else if (wasCurrent) {
      // The reader let its pixels go before it failed: there is no picture now.
      c.picture.depth = 8;
      c.SetCurrentPicture(nullptr, 0, 0);
    }
  }
  loaded_ = ok;
  // A script brings no picture of its own, so the view has nothing new to show.
  if (ok && c.inputKind != InputKind::kScript) c.Ui().PictureChanged();
  return ok;
}

// Asked before each grid save, because a grid reads through the pixel pointer and sizes it was set
// up with, not through core_.picture.
bool FramewrightDocument::GridFitsPicture(const GridPick& grid) const {
  const CurrentPicture& p = core_.picture;
  return grid.Matches(p.pixels, p.depth, p.width, p.height);
}

bool FramewrightDocument::SavePalette(std::string_view path, bool withFlags) {
  const CurrentPicture& p = core_.picture;
  if (p.depth != 8 || p.palette == nullptr || p.pixels == nullptr) return false;
  std::string bytes;
  if (withFlags) {
    PaletteFile file;
    std::copy_n(p.palette->entries, 256, file.entries);
    bytes = PaletteFileEncode(file);
  } else {
    // Plain triples of red, green and blue without a header: 256 entries make 768 bytes.
    for (const PaletteEntry& e : p.palette->entries) {
      bytes.push_back(static_cast<char>(e.red));
      bytes.push_back(static_cast<char>(e.green));
      bytes.push_back(static_cast<char>(e.blue));
    }
  }
  return WriteOutputFile(path, bytes, false);
}

bool FramewrightDocument::SaveBitmap(std::string_view path) {
  const CurrentPicture& p = core_.picture;
  if (p.depth != 8 || p.bitmapInfo == nullptr || p.pixels == nullptr) return false;
  const FrameRect r = RectToWrite(core_.frame.bitmapRect, p.width, p.height);
  // The corners may come in either order, as when a rectangle is drawn from right to left. Both
  // edges count: x from 10 to 3 becomes 3 to 10, a width of 8.
  const int32_t x1 = std::min(r.x1, r.x2), x2 = std::max(r.x1, r.x2);
  const int32_t y1 = std::min(r.y1, r.y2), y2 = std::max(r.y1, r.y2);
  return BmpImage::Save(path, x1, y1, x2 - x1 + 1, y2 - y1 + 1, p.pixels, p.width, p.height, p.bitmapInfo->colours, 8,
                        BI_RGB);
}

bool FramewrightDocument::SpriteKindSave(std::string_view path) {
  FramewrightCore& c = core_;
  const CurrentPicture& p = c.picture;
  bool ok = false;
  switch (c.outputKind) {
    case kOutputSpr: ok = c.sprite.SaveSpr(path); break;
    case kOutputSpa: ok = c.sprite.SaveSpa(path); break;
    case kOutputSpz: ok = c.sprite.SaveSpz(path); break;
    case kOutputTrt:
      ok = GridFitsPicture(c.tileGrid) && TileSheetSave(c.tileGrid, path, c.tileGrid.append, c.outputBits);
      break;
    case kOutputTrq:
      ok = GridFitsPicture(c.diamondGrid) && DiamondTileSave(c.diamondGrid, path, c.diamondGrid.append, c.outputBits);
      break;
    case kOutputPnt: ok = SavePalette(path, true); break;
    case kOutputPal: ok = SavePalette(path, false); break;
    case kOutputScr: {
      const FrameRect r = RectToWrite(c.frame.screenRect, p.width, p.height);
      ok = ScreenSave(path, p.pixels, p.width, p.height, p.depth, r.x1, r.y1, r.x2, r.y2, c.outputBits);
      break;
    }
    case kOutputBmp: ok = SaveBitmap(path); break;
    case kOutputMcs:
      ok = GridFitsPicture(c.cursorGrid) && McsSave(c.cursorGrid, path, c.cursorGrid.append, c.outputBits);
      break;
    case kOutputFnt:
      ok = GridFitsPicture(c.fontGrid) &&
           FontSheetSave(c.fontGrid, path, c.fontGrid.append, c.outputBits, c.fontGrid.noWidth);
      break;
    // Returns before the counters, so this success does not count as a written file.
    default: return true;  // no output kind: nothing to write
  }
  if (ok) {
    ++saveCount_;
  } else {
    ++failedCount_;
  }
  return ok;
}

// Works out the reason after the fact by repeating the writers' preconditions, from the most
// general to the most special. It must run before the picture, the kind or the grid changes, or it
// would explain a different save.
std::string FramewrightDocument::SaveFailureReason() {
  const CurrentPicture& p = core_.picture;
  const int32_t kind = core_.outputKind;
  if (p.pixels == nullptr) return "no picture is open";
  const bool indexedOnly = IsSpriteKind(kind) || kind == kOutputPnt || kind == kOutputPal || kind == kOutputBmp;
  if (indexedOnly && p.depth != 8) return kNeeds8BitText;
  if (const GridPick* grid = core_.GridOfKind(kind); grid && !GridFitsPicture(*grid)) {
    return "the cell grid does not fit the picture";
  }
  return errno != 0 ? std::strerror(errno) : "the writer refused the picture";
}

// The tests go from the name alone to the disk, so a wrong extension is reported even when the
// file is missing too. Only a file that exists and has a known extension is called unreadable.
std::string FramewrightDocument::OpenFailureReason(std::string_view name) const {
  if (name.empty()) return "no input picture named";
  const std::string ext = NameExtension(name);
  if (ext == ".spt") return "a script line cannot open another script";
  if (ext != ".flc" && ext != ".fli" && ext != ".pcx" && ext != ".tga" && ext != ".bmp") {
    return "not a picture kind the tool reads (FLC, FLI, PCX, TGA, BMP)";
  }
  if (!plat::fs::Exists(GameFolder(), name)) return std::strerror(ENOENT);
  // Drops the dot, so ".pcx" reads as "pcx"; the tests above leave no empty extension here.
  return "not a readable " + ext.substr(1) + " picture";
}

bool FramewrightDocument::SaveNamed() {
  const std::string name = core_.frame.outputName;
  // Cleared so that SaveFailureReason does not report an error left behind by some earlier call.
  errno = 0;
  if (SpriteKindSave(name)) return true;
  // A batch reports to the script viewer, with the script's path and line, and goes on without a
  // message box.
  if (core_.batchRunning) {
    core_.Ui().ScriptViewerLine(WriteErrorText(name));
    core_.Ui().ScriptProblem(core_.script.Path(), core_.script.FileLine(),
                             WriteErrorText(name) + " (" + SaveFailureReason() + ")");
  } else {
    core_.Ui().ErrorBox(WriteErrorText(name));
  }
  return false;
}

void FramewrightDocument::SaveAll() {
  FramewrightCore& c = core_;
  const bool animation = c.inputKind == InputKind::kFlc || c.inputKind == InputKind::kFli;
  // A still picture keeps 0 to 0, so the loop below runs once for it.
  int32_t first = 0, last = 0;
  if (animation) {
    // Limits the range to frames that exist: from 3 to 99 in an animation of 20 frames saves 3 to
    // 19. A start beyond the end saves nothing.
    first = std::max(c.frame.currentFrame, 0);
    last = std::min(c.frame.lastFrame, c.flic.FrameCount() - 1);
  }
  for (int32_t frame = first; frame <= last; ++frame) {
    // The name is built before the save, so the output name ends as the last one used while the
    // generator stands one further. With the generator off, the frames all go to the same output
    // name.
    if (c.frame.generator.Valid()) c.SetOutputName(c.frame.generator.Build());
    if (animation) {
      c.flic.GoToFrame(frame);
      // Needed for each frame, since it also rebuilds the display copy.
      c.SetCurrentPicture(c.flic.Pixels().data(), c.flic.Width(), c.flic.Height());
    }
    if (IsSpriteKind(c.outputKind)) {
      if (c.frame.sprite.sprAuto == 1) c.sprite.SetBox(0, 0, c.picture.width, c.picture.height);
      // The sprite writers take their data from c.sprite, so without a new cut each file would
      // repeat the previous frame's sprite.
      SpriteRecut(c.sprite, c.frame.sprite, c.picture);
    }
    SaveNamed();
    // Moves on even after a failed save, so the numbering stays in step with the frames.
    if (c.frame.generator.Valid()) c.frame.generator.Next();
    c.Ui().PictureChanged();
  }
}

// Saves under the name already shown and only then moves on, so the name bar offers the next file.
// The generator advances after a failed save too; the result is that of the save alone.
bool FramewrightDocument::CommandSave() {
  const bool ok = SaveNamed();
  if (core_.frame.generator.Valid()) {
    core_.frame.generator.Next();
    core_.SetOutputName(core_.frame.generator.Build());
  }
  return ok;
}

void FramewrightDocument::CommandSaveAll() {
  // With automatic boxes SaveAll sets the sprite box to the whole picture for each frame. The
  // setting stays on afterwards.
  if (core_.inputKind == InputKind::kFlc || core_.inputKind == InputKind::kFli) core_.frame.sprite.sprAuto = 1;
  SaveAll();
}
