// "VK7_07.QVC", members 0 and 1: the direction tables, computed from the
// angle of each vector in the quadrant each table covers; then the system
// sprite groups (boot_pictures.cpp).
#include "content/builder/archive_stage.h"
#include "content/builder/content_builder.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/archive/archive_format.h"
#include "world/services/direction_tables.h"

namespace content {

void BuildDirectionArchive(const BuildPaths& paths) {
  static uint8_t table16[DIRECTION_TABLE_HEIGHT][DIRECTION_TABLE_WIDTH];
  static uint8_t table8[DIRECTION_TABLE_HEIGHT][DIRECTION_TABLE_WIDTH];
  DirectionTablesBuild(table16, table8);
  ArchiveStage stage(paths.out, kDirectionArchive, ARCHIVE_ZLIB);
  stage.Add(kDirection16Member, "dir16.tbl", {reinterpret_cast<const char*>(table16), sizeof table16});
  stage.Add(kDirection8Member, "dir8.tbl", {reinterpret_cast<const char*>(table8), sizeof table8});
  AddSystemSpriteGroups(stage);
  stage.Pack();
}

}  // namespace content
