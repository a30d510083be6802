/*
 * Turns a memo box reply into vectors and strings and builds the request that sends a memo,
 * without touching a window. MemoReadBox walks the packet with one offset, first over the memos
 * and then, through MemoNames, over the friend and guild names, so the three blocks have to be
 * read in that order. MemoBounded caps each block's count before storage for it is allocated.
 */
#include "online/community/memo_box.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "platform/records/packed.h"

namespace {

std::string MemoField(const uint8_t* field, size_t size) {
  const char* text = reinterpret_cast<const char*>(field);
  return std::string(text, strnlen(text, size));
}

// `count` records of `size` bytes from `at`, no more than the packet holds.
size_t MemoBounded(uint32_t count, size_t at, size_t total, size_t size) {
  // 1000 records of 60 bytes claimed from offset 25 of a 210-byte packet give min(1000, 185 / 60)
  // = 3. Without the test of `at` the unsigned subtraction could wrap.
  const size_t room = at < total ? (total - at) / size : 0;
  return std::min<size_t>(count, room);
}

std::vector<std::string> MemoNames(std::span<const uint8_t> p, size_t& at, uint32_t count) {
  std::vector<std::string> names(MemoBounded(count, at, p.size(), kMemoNameBytes));
  for (std::string& name : names) {
    name = MemoField(p.data() + at, kMemoNameBytes);
    at += kMemoNameBytes;
  }
  return names;
}

}  // namespace

std::optional<MemoBox> MemoReadBox(std::span<const uint8_t> packet) {
  const LobbyPacketView view(packet);
  const std::span<const uint8_t> p = packet.first(std::min<size_t>(packet.size(), view.total()));
  if (p.size() < 25) return std::nullopt;
  const uint32_t m = plat::ReadLE<uint32_t>(p.data() + 13), f = plat::ReadLE<uint32_t>(p.data() + 17),
                 g = plat::ReadLE<uint32_t>(p.data() + 21);
  MemoBox box;
  size_t at = 25;
  box.memos.resize(MemoBounded(m, at, p.size(), kMemoEntryBytes));
  for (MemoEntry& memo : box.memos) {
    // One entry is the id (4 bytes), the sender (32), the date (20) and the read mark (4), 60 in
    // all.
    memo.id = plat::ReadLE<uint32_t>(p.data() + at);
    memo.sender = MemoField(p.data() + at + 4, 32);
    memo.date = MemoField(p.data() + at + 36, 20);
    memo.read = plat::ReadLE<uint32_t>(p.data() + at + 56);
    at += kMemoEntryBytes;
  }
  box.friends = MemoNames(p, at, f);
  box.guild = MemoNames(p, at, g);
  return box;
}

std::string MemoLine(const MemoEntry& memo) {
  std::string line = memo.sender;
  // Pads but does not cut: a 20-byte sender stays whole and pushes the date right.
  if (line.size() < 16) line.append(16 - line.size(), ' ');
  return line + "  [" + memo.date + "]    " + (memo.read != 0 ? "READ(O)" : "READ(X)");
}

std::string MemoBuildSend(std::string_view recipient, std::string_view text) {
  LobbyMemoSendRequest r{};
  std::memcpy(r.recipient, recipient.data(), std::min<size_t>(recipient.size(), 31));
  std::memcpy(r.text, text.data(), std::min(text.size(), kMemoTextMax));
  return LobbyPacketBytes(r, kLobbyMemoSend);
}
