// The editor without a window: the lattices, the 5-5-5 back buffer and the
// resources a document works with, maps opened as the document opens them,
// and one fixed script of edits. The headless edit command and the tests use
// it to show that an edited map saves the same bytes on every run and in
// every build.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "landwright/editor/app/editor_data.h"
#include "landwright/editor/mapdata/brush_map.h"
#include "landwright/editor/mapdata/hill_brush_map.h"

class HeadlessEditor {
 public:
  static constexpr int kWidth = 800, kHeight = 600;

  // Links the lattices, installs the editor's hooks and points the drawing
  // at the back buffer.
  HeadlessEditor();
  // Empties the container's hooks and member owners again.
  ~HeadlessEditor();
  HeadlessEditor(const HeadlessEditor&) = delete;
  HeadlessEditor& operator=(const HeadlessEditor&) = delete;

  // The editor's fonts, tables and pictures from the game folder `folder`;
  // false with the reason in `error`.
  bool LoadResources(const std::filesystem::path& folder, std::string& error);
  // Reads `map` (a program name, relative to the game folder) over whatever
  // map is open, lattices included; false with MapFileError() saying why.
  bool Open(const std::string& map);
  // The fixed script over the open map, the local variant generator seeded
  // with `seed`: a stroke of brushes, a raised hill, a doodad placed and a
  // second one erased, a berry bush, a start location and six units of
  // players 0 and 1 (each taking its draws from the synchronised generator).
  void RunScript(uint32_t seed);

  BrushMap brush;
  HillBrushMap hill;
  EditorData data{brush, hill};
  std::vector<uint16_t> pixels = std::vector<uint16_t>(kWidth * kHeight);
};
