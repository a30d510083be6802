/*
 * Loads the name tables into the global gRosterNames and joins unit file names from the pieces in
 * its unit file list. RostermillStart has to run first, since the joined names come straight from
 * that list and are empty while it is.
 */
#include "tools/rostermill/core/roster_name_tables.h"

#include "w95_lib/display/display.h"

RosterNameTables gRosterNames;

namespace {

// The stems sit below these numbers in the same list, so a type has to stay under 170 to find a
// stem.
constexpr uint32_t kFilePrefix = 170;
constexpr uint32_t kRecordEnding = 171;
constexpr uint32_t kBundleEnding = 172;

// Type 3 with kRecordEnding gives items 170, 3 and 171 in a row, with no separator added.
std::string UnitFileName(int32_t type, uint32_t ending) {
  const TextList& list = gRosterNames.unitFileList;
  return std::string(list.GetItem(kFilePrefix)) + list.GetItem(static_cast<uint32_t>(type)) + list.GetItem(ending);
}

}  // namespace

void RostermillStart() {
  DisplaySetColourLayout(true);
  struct File {
    // A pointer to member lets one loop load tables that are separate fields of gRosterNames.
    TextList RosterNameTables::*table;
    const char* name;
  };
  static const File kFiles[] = {
      {&RosterNameTables::upgradeNames, "RosterData\\_UpgradeNames.txt"},
      {&RosterNameTables::upgradeDescriptions, "RosterData\\_UpgradeDesc.txt"},
      {&RosterNameTables::itemNames, "RosterData\\_ItemNames.txt"},
      {&RosterNameTables::itemDescriptions, "RosterData\\_ItemDesc.txt"},
      {&RosterNameTables::unitNames, "RosterData\\_UnitNames.txt"},
      {&RosterNameTables::unitFileList, "RosterData\\_UnitFileList.txt"},
      {&RosterNameTables::weaponNames, "RosterData\\_WeaponNames.txt"},
      {&RosterNameTables::magicNames, "RosterData\\_MagicNames.txt"},
  };
  for (const File& f : kFiles) (gRosterNames.*f.table).LoadFile(f.name);
}

std::string UnitRecordFileName(int32_t type) { return UnitFileName(type, kRecordEnding); }
std::string UnitBundleFileName(int32_t type) { return UnitFileName(type, kBundleEnding); }

void RosterNameTablesReset() {
  for (TextList* t : {&gRosterNames.upgradeNames, &gRosterNames.upgradeDescriptions, &gRosterNames.itemNames,
                      &gRosterNames.itemDescriptions, &gRosterNames.unitNames, &gRosterNames.unitFileList,
                      &gRosterNames.weaponNames, &gRosterNames.magicNames}) {
    t->Clear();
  }
}
