// The sprite tool's document: opening an input by its extension (a sprite
// script, a FLIC animation, or a PCX, BMP or TGA picture), the three save
// paths (Save under the output name, Save All over the frames of an
// animation, and the dispatcher that writes the current picture in the
// current output kind), and the batch run of a sprite script.
//
// Every save reports what it did: a writer that refuses or fails is reported
// ("Write '%s' error or unsupported works !", as a message box, or as a line
// of the script viewer during a batch), and only files really written are
// counted.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "tools/framewright/core/framewright_core.h"

// What a batch run did.
struct BatchResult {
  int32_t lines = 0;        // lines parsed
  int32_t outputLines = 0;  // lines that named an output kind: the lines that ask for a conversion
  int32_t errorLines = 0;   // lines refused: unknown commands, unreadable inputs, unusable settings
  int32_t failedSaves = 0;  // saves that wrote no file
  int32_t total = 0;        // files written
  bool Succeeded() const { return errorLines == 0 && failedSaves == 0; }
};

class FramewrightDocument {
 public:
  explicit FramewrightDocument(FramewrightCore& core) : core_(core) {}

  // Opens by the real extension of the name's last component, compared without
  // regard to case: ".spt" loads a script, ".flc" and ".fli" an animation,
  // ".pcx", ".bmp" and ".tga" a picture, which becomes the current picture.
  bool OnOpenDocument(std::string_view path);

  // Save under the output name; reports a failure.
  bool SaveNamed();
  // Writes the current picture in the current output kind; true when the file
  // was written.
  bool SpriteKindSave(std::string_view path);
  // Save All: one save, or one per frame of an animation from the main frame's
  // current frame up to its last frame (never past the animation's last),
  // with names from the generator when it is on.
  void SaveAll();
  // Runs every remaining line of the loaded script.
  BatchResult SpriteBatchRun();

  // The window's Save and Save All commands.
  bool CommandSave();
  void CommandSaveAll();

  bool Loaded() const { return loaded_; }
  // Files written, and saves that failed, since the batch last reset them.
  int32_t SaveCount() const { return saveCount_; }
  int32_t FailedCount() const { return failedCount_; }

 private:
  bool SavePalette(std::string_view path, bool withFlags);
  bool SaveBitmap(std::string_view path);
  bool GridFitsPicture(const GridPick& grid) const;
  // Reports a refused script line and why.
  void ErrorLine(std::string_view reason);
  // Why the current picture cannot be saved in the current output kind.
  std::string SaveFailureReason();
  // Why the read name of a script line cannot be opened.
  std::string OpenFailureReason(std::string_view name) const;
  // Sets the line's grid up and marks its cell range; false when the grid
  // cannot use the line's cell size.
  bool ConfigureGridLine(int32_t kind, const LineSettings& line);

  FramewrightCore& core_;
  bool loaded_ = false;
  int32_t saveCount_ = 0;
  int32_t failedCount_ = 0;
};

// The report of a failed save, and the other fixed texts of the document.
std::string WriteErrorText(std::string_view path);
inline constexpr char kNotSupportedText[] = "Not Support file !";
inline constexpr char kNeeds8BitText[] = "needs an 8-bit palette picture";
