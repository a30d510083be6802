// Arbitrary bytes as an upgrade table file. A refused file must leave the
// table as it was; an accepted one must write back to the bytes it came from.
// Its records are then researched to the top by every player: no count, type
// number or formula may lead a write outside the header block's tables, and
// no level may pass 255.
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "testsupport/fuzz_folder.h"
#include "world/records/table_files.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/upgrades/upgrade_research.h"
#include "world/upgrades/upgrade_table.h"

using testsupport::FuzzCheck;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  static std::vector<UpgradeRecord> table(UPGRADE_TABLE_CAPACITY);
  std::memset(table.data(), 0x5A, table.size() * sizeof(UpgradeRecord));
  static const std::vector<UpgradeRecord> before = table;  // the same fill every run
  const TableFileRead r = ReadUpgradeTableFile(bytes, TABLE_ANY_VERSION, table);
  if (r.status != TableFileStatus::Ok) {
    FuzzCheck(std::memcmp(table.data(), before.data(), table.size() * sizeof(UpgradeRecord)) == 0);
    return 0;
  }
  FuzzCheck(WriteUpgradeTableFile(r.version, std::span(table.data(), r.count)) == bytes);

  UpgradeTableReset();
  MapHeaderBlockReset();
  PlayerSlotsReset();
  std::memcpy(gUpgradeTable, table.data(), r.count * sizeof(UpgradeRecord));
  gUpgradeCount = static_cast<int32_t>(r.count);
  for (int p = 0; p < PLAYER_SETUP_SLOTS; ++p) gPlayerSlots.resourceA[p] = gPlayerSlots.resourceB[p] = 0xFFFFFFFFu;
  for (int32_t u = -1; u <= static_cast<int32_t>(r.count); ++u) {
    for (int32_t p = -1; p <= PLAYER_COUNT; ++p) {
      for (int step = 0; step < 300 && UpgradeAvailability(u, p) == UPGRADE_AVAILABLE; ++step) {
        FuzzCheck(UpgradePay(u, p));
        UpgradeRefund(u, p);
        UpgradeLevelUp(p, u);
      }
      UpgradeLevelUp(p, u);
      UpgradeClearPending(u, p);
    }
  }
  return 0;
}
