// A game folder with a unit data folder whose SPR and SOUND files a test
// names, and the editor started over it (5-5-5 colours, name tables).
#pragma once

#include <string>
#include <vector>

#include "tools/rostermill/core/roster_name_tables.h"
#include "tools/rostermill/core/unit_asset_scan.h"
#include "world/records/tests/record_fixtures.h"
#include "world/types/tests/types_fixture.h"

namespace roster_test {

class ScanTest : public types_test::TypesTest {
 protected:
  ScanTest() {
    RosterNameTablesReset();
    RostermillStart();
  }
  ~ScanTest() override { RosterNameTablesReset(); }

  // Writes a palette, the named sprite files (each a distinct small frame)
  // and the named sound files into Media/<unit>.
  void MakeFolder(const std::vector<std::string>& sprites, const std::vector<std::string>& sounds = {},
                  const std::string& unit = "Unit") {
    dir_.Write("Media/" + unit + "/SPR/unit.pnt", record_test::Palette(3));
    int seed = 1;
    for (const std::string& s : sprites) dir_.Write("Media/" + unit + "/SPR/" + s, record_test::Sprite(seed++ % 5, 6, 4));
    std::filesystem::create_directories(dir_ / ("Media/" + unit + "/SOUND"));
    for (const std::string& s : sounds) dir_.Write("Media/" + unit + "/SOUND/" + s, record_test::Wave(seed++));
  }

  void Scan(const std::string& unit = "Unit") { catalogue_.Build("Media\\" + unit, record_, messages_); }

  UnitAssetCatalogue catalogue_;
  UnitTypeRecord record_ = record_test::UnitRecord();
  MessageList messages_;
};

}  // namespace roster_test
