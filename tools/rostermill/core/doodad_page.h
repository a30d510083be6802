// The doodad editor's page without a window: one doodad record and the
// palette and sprites of its folder, the canvas it is previewed on (a 5-5-5
// picture around a centre point with a 32-pixel cell grid and the occupied
// cells tinted), the animation counter, and the doodad files (".doo") it
// writes into that folder and reads back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/rostermill/core/media_folder.h"
#include "tools/rostermill/core/picture_555.h"
#include "tools/rostermill/core/record_form_fields.h"
#include "world/map/doodad_file.h"

namespace doodad_id {
inline constexpr int32_t kName = 1352, kId = 1038, kChooseFolder = 1353, kFolder = 1354, kOrder = 1159;
inline constexpr int32_t kCanvas = 1344, kInfo = 1366, kSpriteList = 1074;
inline constexpr int32_t kPlay = 1359, kPause = 1361, kStop = 1360;
inline constexpr int32_t kFirst = 1355, kBack = 1356, kNext = 1357, kLast = 1358;
inline constexpr int32_t kBackground = 1362, kLoad = 1363, kSave = 1364, kGrid = 1369, kCells = 1370;
inline constexpr int32_t kAnimation = 1136, kRandomSet = 1137;
}  // namespace doodad_id

// The lines of the ID list, in order (UTF-8).
extern const char* const kDoodadIdLines[5];

std::span<const RecordFormField> DoodadFormFields();

// A text the window draws on the canvas, white on black: its top at y and
// its middle at x, in canvas pixels.
struct DoodadCanvasText {
  int32_t x = 0;
  int32_t y = 0;
  std::string text;  // UTF-8
};

class DoodadPage {
 public:
  DoodadRecord record{};
  FormValues values;
  std::string info;
  MediaFolder media;
  bool grid = true, centreMarker = true, cells = true;
  bool randomSet = true;  // the mode: 1 random set, 0 animation
  int32_t frame = 0;      // the animation counter
  bool paused = false;
  bool timer = false;

  // The canvas: its size in pixels, centre (rounded down to a cell corner),
  // row pitch in bytes, and the background and work pictures.
  int32_t width = 0, height = 0, centreX = 0, centreY = 0, pitch = 0;
  std::vector<uint16_t> background, work;
  std::optional<DoodadCanvasText> canvasText;  // what the last Render said over the canvas

  // Start-up: the canvas of a control of the given client size, overlays on,
  // random-set mode.
  void Start(int32_t clientWidth, int32_t clientHeight);
  ~DoodadPage();

  // The pixels of the canvas as a surface (pitch in pixels).
  BlitSurface WorkSurface();

  void ScanFolder(const std::string& folder);
  void RecordToControls();
  // A refused value stores nothing, is said and comes back with its control.
  std::optional<FormRefusal> ControlsToRecord();
  void ParseOrder();
  // Draws the canvas into the work picture; `canvasText` is the text to
  // draw over it when the order is empty.
  void Render();
  // A click at (x, y) in the canvas control's client coordinates.
  void ToggleCell(int32_t x, int32_t y);
  // The mode radios: random set (true) or animation.
  void SetMode(bool random);

  // Playback and stepping; the window renders after each.
  void Play();
  void Pause() { paused = !paused; }
  void Stop();
  // A timer tick: unless paused, renders and moves on one frame.
  void Tick();
  void StepFirst() { frame = 0; }
  void StepBack() { frame = static_cast<int32_t>(static_cast<uint32_t>(frame) - 1u); }
  void StepNext() { frame = static_cast<int32_t>(static_cast<uint32_t>(frame) + 1u); }
  void StepLast() { frame = OrderCount() - 1; }

  // The record's counts as far as their lists reach.
  int32_t OrderCount() const;
  int32_t CellCount() const;

  // Reads the file at `path` whole into `buffer`; its length, or -1 when it
  // cannot be read.
  static int64_t ReadWholeFile(const std::string& path, std::string& buffer);

  // Writes folder\name.doo whole (a failed write leaves the old file) once
  // the name, the palette and every sprite have passed their checks; says
  // the outcome.
  bool DoodadSave();
  // Reads a doodad file's record; a file that is short or of another version
  // is refused with the page as it was. Otherwise rescans the file's folder
  // and keeps the file's order.
  bool DoodadLoad(const std::string& path);
  // The background picture; false when the file is no bitmap.
  bool LoadBackground(const std::string& path);
  // A dropped path: a doodad file is loaded, anything else scanned as a folder.
  void Drop(const std::string& path);
};
