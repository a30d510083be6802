// Seeds of the command fuzzer: records of every code that name the fixture
// world's own units and buildings, so that mutations start past the checks.
#include <cstdint>
#include <cstring>
#include <string>

#include "game/commands/command_record.h"
#include "game/commands/fuzz/command_fuzz_world.h"
#include "testsupport/fuzz_seeds.h"

namespace {

// Copies the whole CommandRecord byte for byte into a string, so joining results with + gives
// records back to back, each sizeof(CommandRecord) long. Arguments left out are sent as 0.
std::string Record(uint32_t player, uint32_t code, uint32_t a1 = 0, uint32_t a2 = 0, uint32_t a3 = 0, uint32_t a4 = 0,
                   uint32_t a5 = 0) {
  const CommandRecord r = MakeCommandRecord(player, code, a1, a2, a3, a4, a5);
  std::string out(sizeof r, '\0');
  std::memcpy(out.data(), &r, sizeof r);
  return out;
}

}  // namespace

testsupport::FuzzSeeds FuzzerSeeds() {
  // Set up before the lookups, because the unit and building words they return are written into
  // the records below.
  CommandFuzzWorld(false);
  const uint32_t a = CommandFuzzUnit(0, 0), b = CommandFuzzUnit(0, 1), c = CommandFuzzUnit(1, 0);
  const uint32_t hall = CommandFuzzBuilding(0);
  std::string orders;
  // Each request gives two records: unit a onto c at (200, 240), then b with no target and the
  // queued bit added. Eight requests make 16 records.
  for (uint32_t request : {1u, 5u, 7u, 18u, 19u, 20u, 21u, 33u}) {
    orders += Record(0, CMD_UNIT_ORDER, request, a, c, 200, 240);
    orders += Record(0, CMD_UNIT_ORDER, request | COMMAND_QUEUED, b, 0, 300, 100);
  }
  orders += Record(0, CMD_ABILITY_ORDER, 19, a, 0, 0, 0) + Record(0, CMD_ABILITY_ORDER, 3, b, c, 50, 60);
  orders += Record(0, CMD_ITEM_SLOT_ORDER, 3 | COMMAND_QUEUED, a, 0, 10, 10) + Record(0, CMD_USE_ITEM, 5, a);
  orders += Record(0, CMD_IDLE_HOLD, 0, b) + Record(0, CMD_SET_OPTION_BIT, 7, a) + Record(0, CMD_MARK_UNIT, 0, b);
  orders += Record(0, CMD_SET_SECOND_TARGET, 0, a, c, 64, 64) + Record(0, CMD_SET_VARIANT_FLAG, 0, a, 0x80000000);
  // The one order in this seed from player 1. It names c, looked up with player index 1 where a
  // and b use 0.
  orders += Record(1, CMD_UNIT_ORDER, 1, c, 0, 100, 100);

  std::string production;
  for (int i = 0; i < 5; ++i) production += Record(0, CMD_PRODUCE, 1, hall, 0, 0, 0);
  production += Record(0, CMD_PRODUCE, 1, hall, 1, 2) + Record(0, CMD_PRODUCE, 0, hall, 1, 0xFFFFFFFF);
  production += Record(0, CMD_RESEARCH, 2, hall) + Record(0, CMD_RESEARCH, 2, hall, 1, 0xFFFFFFFF);
  production += Record(0, CMD_BUY_ITEM, 5, hall) + Record(0, CMD_BUY_ITEM, 5, hall, 1, 1);
  production += Record(0, CMD_PRODUCE_AVATAR, 1, hall, 0, 0, 1);

  std::string players;
  // Even subs come from player 0 and odd ones from player 1, 20 records in all.
  for (uint32_t sub = 0; sub <= 19; ++sub) players += Record(sub % 2, CMD_CHEAT, sub, a);
  players += Record(1, CMD_PAUSE, 1) + Record(2, CMD_PAUSE, 0) + Record(0, CMD_CATCH_UP_MODE, 1);
  players += Record(0, CMD_SET_ALLIANCE, 1, 0, 0, 3, 1) + Record(1, CMD_DROP_NOTICE, 1, 0, 0, 4);
  players += Record(1, CMD_DROP_NOTICE, 0, 0, 0, 0) + Record(2, CMD_LEAVE, 1, 0, 0, 2) + Record(0, CMD_LEAVE_ACK, 0);
  players += Record(0, CMD_RENAME, a, 0x6E726F54, 0x00000000) + Record(0, CMD_RENAME, b, 0x6E726F54) +
             Record(0, CMD_RENAME, a) + Record(0, CMD_SYNC, 5, 6, 7, 8, 9);
  // The last seed is players.bin plus one byte, so its length is not a whole number of records.
  return {
      {"orders.bin", orders},
      {"production.bin", production},
      {"players.bin", players},
      {"players_network.bin", players + "\x01"},
  };
}
