// Seeds of the packet fuzzer: records in order and out of order, resend
// requests, answers, text lines, a vote and a lost player, in the framing
// the fuzzer reads.
#include <cstdint>
#include <cstring>
#include <string>

#include "game/commands/transport/net_transport.h"
#include "platform/netplay/direct_play.h"
#include "testsupport/fuzz_seeds.h"

namespace {

// The raw bytes of one record, as they would travel. Argument 3 is fixed at 0.
std::string Record(uint32_t player, uint32_t sequence, uint32_t code, uint32_t a1 = 0, uint32_t a2 = 0,
                   uint32_t a4 = 0) {
  const CommandRecord r = NetRecord(sequence, player, code, a1, a2, 0, a4);
  std::string out(sizeof r, '\0');
  std::memcpy(out.data(), &r, sizeof r);
  return out;
}

// The length has one byte, so a piece must stay within 255 bytes. A longer one would wrap, and the
// fuzzer would read its tail as new pieces.
std::string Piece(uint8_t header, const std::string& bytes) {
  return std::string(1, static_cast<char>(header)) + static_cast<char>(bytes.size()) + bytes;
}

// Each length counts the closing zero, so "seat" is sent with 5 and "hello" with 6.
std::string Text(const std::string& name, const std::string& text) {
  std::string out(4, '\0');
  out += std::string("\x10\x20\x30", 3) + static_cast<char>(name.size() + 1) + name + '\0';
  out += std::string("\x40\x50\x60", 3) + static_cast<char>(text.size() + 1) + text + '\0';
  return out;
}

}  // namespace

testsupport::FuzzSeeds FuzzerSeeds() {
  std::string ordered, gaps, talk;
  // Sequences 6 to 11 in order: 6 and 9 are sync records, the others unit orders.
  for (uint32_t s = 6; s < 12; ++s) ordered += Piece(1, Record(1, s, s % 3 ? CMD_UNIT_ORDER : CMD_SYNC, s, 0));
  gaps += Piece(2, Record(2, 8, CMD_SYNC)) + Piece(2, Record(2, 7, CMD_SYNC)) + Piece(2, Record(2, 6, CMD_SYNC));
  gaps += Piece(2, Record(0, 6, CMD_RESEND_REQUEST, 2, 0xFFFFFFFF)) + Piece(3, Record(3, 0, CMD_NOTHING_NEWER));
  // 0x11 is sender 1 with bit 4 set, so both records arrive as one session message from id 101.
  gaps += Piece(0x11, Record(1, 6, CMD_SYNC) + Record(1, 7, CMD_SYNC));
  talk += Piece(1, Text("seat", "hello")) + Piece(3, Record(3, 0, CMD_DROP_NOTICE, 1, 0, 1u << 2));
  plat::DPMSG_DESTROYPLAYERORGROUP gone{plat::DPSYS_DESTROYPLAYERORGROUP, 1, 102};
  // 0x30 gives the system id as the sender. The lost id, 102, is player 2 in the fuzzer's table.
  talk += Piece(0x30, std::string(reinterpret_cast<const char*>(&gone), sizeof gone));
  return {{"ordered.bin", ordered}, {"gaps.bin", gaps}, {"talk.bin", talk}};
}
