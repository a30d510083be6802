// The editor's side of the map blocks it shares with the game: the reset of a
// new map, the drawing surface (the view's back buffer, always 5-5-5), the
// data tables and pictures the editor draws with, and the map render.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

class BrushMap;
class HillBrushMap;

class EditorData {
 public:
  EditorData(BrushMap& brush, HillBrushMap& hill) : brush_(brush), hill_(hill) {}
  virtual ~EditorData();
  EditorData(const EditorData&) = delete;
  EditorData& operator=(const EditorData&) = delete;

  // Every map block becomes the empty map of the size and terrain set in the
  // properties block. The view's scroll is its caller's.
  void ResetMapData();

  // Points the engine's drawing at `pixels`, `width` x `height` 5-5-5 pixels
  // (width a multiple of 4).
  void SetupEditorDisplay(uint16_t* pixels, int32_t width, int32_t height);

  // Loads the fonts, tables and pictures once; the game folder is `folder`.
  // False at the first failure, with `error` the text the caller shows with
  // the caption "Editor" (empty for the silent failures).
  bool LoadEditorResources(const std::filesystem::path& folder, std::string& error);
  bool ResourcesLoaded() const { return loaded_; }

  // The map world at the header's view position into the back buffer.
  void DrawEditorMap();

  // The game folder, taken when the resources load; map files are read and
  // written with it as the base.
  const std::filesystem::path& WorkingDirectory() const { return workingDirectory_; }
  // The scenario sheet's copy of the map password; emptied after a load.
  std::string& PasswordCopy() { return password_; }

 private:
  BrushMap& brush_;
  HillBrushMap& hill_;
  std::filesystem::path workingDirectory_;
  std::string password_;
  bool loaded_ = false;
  bool audioOpen_ = false;
};
