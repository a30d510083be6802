// The editor's category tree, read from "RosterData\_LeftViewMenu.txt":
// headings and the entries that choose the unit, building, weapon and magic,
// item, upgrade, doodad and miscellaneous views. A line is a level, a label
// in double quotes and a keyword; ";" starts a comment line. A CHARACTER
// line is a heading followed by the unit type numbers it lists, up to a -1,
// which may run on over the following lines. MISC and END end the reading.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

enum LeftMenuKind : int32_t {
  kLeftNone = 0,
  kLeftCharacter = 1,
  kLeftBuilding = 2,
  kLeftMagic = 3,
  kLeftWeapon = 4,
  kLeftItem = 5,
  kLeftUpgrade = 6,
  kLeftDoodad = 7,
  kLeftMisc = 8,
};

struct LeftMenuItem {
  int32_t level = 0;
  std::string text;  // CP949, at most 127 bytes, cut on a character
  int32_t kind = kLeftNone;
  int32_t value = -1;  // the unit type of a CHARACTER entry
};

// Parses the category file's text. False with the message-box text in
// `error` (the records then empty) for a keyword that is none of the ten or
// a label without its closing quote.
bool LeftMenuParse(std::string_view text, const std::string& path, std::vector<LeftMenuItem>& records,
                   std::string& error);
// Reads the file below the game folder and parses it; a file that cannot be
// read gives the read error.
bool LeftMenuLoad(const std::string& path, std::vector<LeftMenuItem>& records, std::string& error);

// Inserts the records into a tree from `index` on: a record one level deeper
// than the one before it becomes that record's child; a record shallower
// than the first returns. `insert` takes the parent handle and the record's
// index and returns the new item's handle; `root` is the tree's root handle.
// Returns the index of the first record not inserted.
size_t LeftMenuBuildTree(const std::vector<LeftMenuItem>& records, size_t index, int64_t root,
                         const std::function<int64_t(int64_t parent, size_t record)>& insert);

// The child id of the view an item chooses (1 units, 2 buildings, 4 weapons
// and magic, 5 items, 6 upgrades, 7 doodads, 8 miscellaneous), or 0 for a
// heading and for a unit type outside the name table.
int32_t LeftMenuViewFor(const LeftMenuItem& item, int32_t typeCount);
