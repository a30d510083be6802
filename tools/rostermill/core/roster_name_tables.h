// The editor's eight name tables, plain text tables of the "RosterData"
// folder below the folder the editor starts in, loaded once at start: the
// names of upgrades, items, unit types, weapons and magic, the descriptions
// of upgrades and items, and the unit file list (items 0-169 the file stem of
// each type, 170 the prefix of every unit file name, 171 the ending of a
// record file, 172 the ending of a bundle).
#pragma once

#include <string>

#include "w95_lib/text/text_list.h"

struct RosterNameTables {
  TextList upgradeNames;
  TextList upgradeDescriptions;
  TextList itemNames;
  TextList itemDescriptions;
  TextList unitNames;      // its count is the number of types
  TextList unitFileList;
  TextList weaponNames;
  TextList magicNames;
};

extern RosterNameTables gRosterNames;

// What the editor does at start, before any window: the display's colour
// fields set to 5-5-5 with their blend tables, as its previews draw into
// 5-5-5 pictures, then the eight tables loaded in order. A table whose file
// cannot be read stays empty; nothing is reported.
void RostermillStart();

// The file names of a unit type: item 170, the type's stem and item 171 (the
// record file) or 172 (the bundle), joined as they are. Missing items are
// empty texts.
std::string UnitRecordFileName(int32_t type);
std::string UnitBundleFileName(int32_t type);

// Empties the eight tables (tests).
void RosterNameTablesReset();
