// The memo window's data without the window: the memo box of reply 110 read
// within the packet, the memo lines, and the memo requests.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct MemoEntry {
  uint32_t id = 0;
  std::string sender, date;
  uint32_t read = 0;
};
inline constexpr size_t kMemoEntryBytes = 60;
inline constexpr size_t kMemoNameBytes = 32;
inline constexpr size_t kMemoTextMax = 254;

struct MemoBox {
  std::vector<MemoEntry> memos;
  std::vector<std::string> friends, guild;
};

// Reply 110: each count bounded by what the packet holds after the parts
// before it; nothing when the packet is shorter than its three counts.
std::optional<MemoBox> MemoReadBox(std::span<const uint8_t> packet);
// "%-16s  [%s]    READ(O)" for a read memo, "READ(X)" otherwise.
std::string MemoLine(const MemoEntry& memo);
// 111: the recipient and the text (at most 254 bytes), NUL-terminated.
std::string MemoBuildSend(std::string_view recipient, std::string_view text);
