// landwright's one document: it gives the map blocks a file, a modified
// state and the New, Open, Save and Save As paths. The map itself lives in
// the process-wide blocks; loading and saving go through the map file.
#pragma once

#include <string>

#include "platform/appkit/document.h"

class CLandwrightDoc : public plat::appkit::Document {
  Q_OBJECT

 public:
  CLandwrightDoc();

  // A new empty map of the size in the properties block.
  bool OnNewDocument();
  // Opens the map file at `path` (UTF-8). When the file is refused (an
  // empty file too) the document becomes a new empty map.
  bool OnOpenDocument(const std::string& path);
  // Saves to `path` (UTF-8); the map stays modified when the save fails.
  bool OnSaveDocument(const std::string& path);

  // The document's own steps, with their messages.
  bool LoadMapFile(const std::string& path);
  bool SaveMapFile(const std::string& path);

 private:
  const char* Text(uint32_t item) const;
  void Warn(const std::string& text);
};
