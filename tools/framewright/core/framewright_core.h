// The sprite tool's state without its window: what the application object
// holds (the current picture, the readers, the sprite, the four grids, the
// script, the output kind and depth) and what the main frame holds (the
// sprite settings, the cell size, the screen and bitmap rectangles, the frame
// range, the file-name generator and the output name). The window program and
// the command-line runner drive the same object, so a sprite script runs the
// same way from both.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/framewright/core/cell_grid.h"
#include "tools/framewright/core/cursor_file.h"
#include "tools/framewright/core/diamond_grid.h"
#include "tools/framewright/core/file_name_generator.h"
#include "tools/framewright/core/font_file.h"
#include "tools/framewright/core/framewright_ui.h"
#include "tools/framewright/core/picture_state.h"
#include "tools/framewright/core/sprite_cut.h"
#include "tools/framewright/core/sprite_script.h"
#include "tools/framewright/picture/bmp_image.h"
#include "tools/framewright/readers/flic_reader.h"
#include "tools/framewright/readers/pcx_reader.h"
#include "tools/framewright/readers/tga_reader.h"

// A rectangle of the main frame, all edges inclusive. `flag` tells that it
// was set (by a script line or the mouse); until then the whole picture is meant.
struct FrameRect {
  uint8_t flag = 0;
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The rectangle that a save of the screen or bitmap kinds writes, and that
// the view shows: the one set, or the whole W x H picture while none is set.
FrameRect RectToWrite(const FrameRect& set, int32_t width, int32_t height);

// The main frame's settings.
struct MainFrameSettings {
  int32_t currentFrame = 0;  // Save All of an animation runs from this frame
  int32_t lastFrame = 0;     // up to and including this one
  SpriteSettings sprite;
  int32_t cellWidth = 32;  // SX
  int32_t cellHeight = 32; // SY
  FrameRect screenRect;
  FrameRect bitmapRect;
  FileNameGenerator generator;
  std::string outputName = "None";  // the name bar's output name
};

class FramewrightCore {
 public:
  explicit FramewrightCore(FramewrightUi& ui) : ui_(ui) {}
  FramewrightCore(const FramewrightCore&) = delete;
  FramewrightCore& operator=(const FramewrightCore&) = delete;

  FramewrightUi& Ui() { return ui_; }

  // Makes the given pixels current (the depth, bitmap info and palette are set
  // by the caller beforehand) and builds the display copy.
  void SetCurrentPicture(const uint8_t* pixels, int32_t width, int32_t height);

  // Stores the output kind; for a grid kind, sets its grid up over the current
  // picture with the cell size. False when that grid cannot use the cell size.
  bool SelectKind(int32_t kind);
  void SelectBits(int32_t bits);
  // The grid of a grid kind, or null.
  GridPick* GridOfKind(int32_t kind);
  // Sets the grid of a grid kind up anew over the current picture.
  bool InitGrid(int32_t kind);
  void SetOutputName(std::string name);

  // The generator's setup; on success its first name becomes the output name.
  bool SetupGenerator(std::string_view format, std::string_view order, std::string_view start, std::string_view end);
  // The name bar's spin: a negative change moves to the next name, a positive
  // one to the previous.
  void GeneratorStep(int delta);

  CurrentPicture picture;
  InputKind inputKind = InputKind::kNone;
  bool batchRunning = false;
  SpriteScript script;
  FlicReader flic;
  PcxReader pcx;
  TgaReader tga;
  BmpImage bmp;
  SpriteCut sprite;
  DiamondGrid diamondGrid;
  TileGrid tileGrid;
  CursorGrid cursorGrid;
  FontGrid fontGrid;
  int32_t outputKind = kOutputSpr;
  int32_t outputBits = 0;
  MainFrameSettings frame;

 private:
  FramewrightUi& ui_;
};
