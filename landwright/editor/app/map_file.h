// The editor's map file: the game's map container in the editor's form, its
// brush tables kept whole in members 15 and 16, and the checks the document
// makes before it reads one. Paths are names of the program's own (CP949,
// relative to the game folder or absolute).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

// Makes members 15 and 16 the editor's (the brush tables whole) in every
// save and load of the container from now on.
void MapFileInstall();

// Writes every map block as a map file at `path` with `title` (cut to 31
// bytes). The file is built beside the target and put in place whole, so a
// failed save leaves the old file as it was; a folder that is not there is
// refused, not made. MapFileError() says why.
bool SaveMapFile(std::string_view path, std::string_view title);

// Reads the map file whose members 0-19 start at index `first`. Every block
// is checked before any changes; a refused file changes nothing. After a
// load, MapFileBrushRead() and MapFileHillRead() tell whether the brush
// tables came from the file (a game's saved game carries placeholders).
bool LoadMapFile(std::string_view path, uint32_t first);
bool MapFileBrushRead();
bool MapFileHillRead();

// The last save's or load's failure: the file, then the reason (UTF-8).
const std::string& MapFileError();

// What the document finds in member 0 of a file before it reads it.
enum class MapFileCheck {
  kOk,
  kNoMember,    // no file, no archive or no member 0
  kUnreadable,  // member 0 cannot be read (then its magic does not match)
  kNotAMap,     // member 0 does not begin with the magic
  kOtherVersion,
};
MapFileCheck CheckMapFile(std::string_view path);

// The players of the map (its playable count) without a start location, as
// "P0, P3"; empty when every one has one.
std::string MissingStartLocations();
