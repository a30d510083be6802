// The command record: every change a player makes to a running game travels
// as one of these 36 bytes. The same layout goes over the wire, into the
// players' receive windows and into replays (which keep the tick in the
// length word).
#pragma once

#include <cstdint>

#include "platform/records/packed.h"

struct FEN_PACKED CommandRecord {
  uint32_t kind;      // 1 a command record (0 on the wire: a text line)
  uint32_t length;    // 36; a replay keeps the tick here
  uint32_t sequence;  // the issuing player's running count of sequenced records
  uint8_t player;     // the issuing player 0-7
  uint8_t zero[2];
  uint8_t code;       // command code 0-29
  uint32_t args[5];   // argument 1 first
};
FEN_RECORD_SIZE(CommandRecord, 36);
FEN_RECORD_OFFSET(CommandRecord, kind, 0);
FEN_RECORD_OFFSET(CommandRecord, length, 4);
FEN_RECORD_OFFSET(CommandRecord, sequence, 8);
FEN_RECORD_OFFSET(CommandRecord, player, 12);
FEN_RECORD_OFFSET(CommandRecord, zero, 13);
FEN_RECORD_OFFSET(CommandRecord, code, 15);
FEN_RECORD_OFFSET(CommandRecord, args, 16);
FEN_RECORD_OFFSET(CommandRecord, args[1], 20);
FEN_RECORD_OFFSET(CommandRecord, args[2], 24);
FEN_RECORD_OFFSET(CommandRecord, args[3], 28);
FEN_RECORD_OFFSET(CommandRecord, args[4], 32);

inline constexpr uint32_t COMMAND_RECORD_KIND = 1;
inline constexpr uint32_t COMMAND_RECORD_SIZE = sizeof(CommandRecord);

// A command record of `player` with `code` and its arguments, sequence 0.
inline CommandRecord MakeCommandRecord(uint32_t player, uint32_t code, uint32_t a1 = 0, uint32_t a2 = 0,
                                       uint32_t a3 = 0, uint32_t a4 = 0, uint32_t a5 = 0) {
  CommandRecord r{};
  r.kind = COMMAND_RECORD_KIND;
  r.length = COMMAND_RECORD_SIZE;
  r.player = static_cast<uint8_t>(player);
  r.code = static_cast<uint8_t>(code);
  r.args[0] = a1;
  r.args[1] = a2;
  r.args[2] = a3;
  r.args[3] = a4;
  r.args[4] = a5;
  return r;
}

// The word at offset 12 of a record from a player and a code.
inline constexpr uint32_t CommandWord(uint32_t player, uint32_t code) { return player | code << 24; }

// Bit 31 of argument 1 of the order commands: queued behind the unit's orders.
inline constexpr uint32_t COMMAND_QUEUED = 0x80000000;

enum CommandCode : uint8_t {
  CMD_NONE = 0,
  CMD_PRODUCE = 1,
  CMD_UNIT_ORDER = 2,
  CMD_USE_ITEM = 3,
  CMD_ITEM_SLOT_ORDER = 4,
  CMD_PRODUCE_AVATAR = 5,
  CMD_SET_OPTION_BIT = 6,
  CMD_MARK_UNIT = 7,
  CMD_SET_SECOND_TARGET = 8,
  CMD_ABILITY_ORDER = 9,
  CMD_IDLE_HOLD = 10,
  CMD_SET_VARIANT_FLAG = 11,
  CMD_RESEARCH = 12,
  CMD_CHEAT = 13,
  CMD_CATCH_UP_MODE = 15,
  CMD_SYNC = 16,
  CMD_LEAVE = 19,
  CMD_SET_ALLIANCE = 20,
  CMD_DROP_NOTICE = 21,
  CMD_PAUSE = 22,
  CMD_RESEND_REQUEST = 23,
  CMD_RENAME = 25,
  CMD_BUY_ITEM = 26,
  CMD_NOTHING_NEWER = 28,
  CMD_LEAVE_ACK = 29,
};
inline constexpr uint32_t COMMAND_CODE_COUNT = 30;

// A record's fields as values.
struct Command {
  uint32_t sender;
  uint32_t code;
  uint32_t sequence;
  uint32_t a1, a2, a3, a4, a5;
};
inline Command CommandOf(const CommandRecord& r) {
  return {r.player, r.code, r.sequence, r.args[0], r.args[1], r.args[2], r.args[3], r.args[4]};
}
