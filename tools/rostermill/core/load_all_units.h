// The load-all dialog's work: reads every unit type's record file from one
// base folder into the editor's records, listing each file read and each
// that failed, and why.
#pragma once

#include <string>
#include <vector>

struct LoadAllResult {
  std::vector<std::string> lines;  // UTF-8, as the dialog's list shows them
  int32_t errors = 0;
};

// Makes `baseFolder` item 170 of the unit file list (the base of every later
// unit file name) and reads the record file of each type of the unit name
// table. The records of files that fail stay as they were.
LoadAllResult LoadAllUnitRecords(const std::string& baseFolder);
