#include "game/input/message_line_add.h"

#include <algorithm>
#include <cstring>

#include "game/render/text_overlay.h"
#include "platform/clock/clock.h"
#include "platform/cp949/cp949.h"

namespace {

constexpr uint32_t kHead = 4;  // colour bytes and the length byte
constexpr uint32_t kLineBytes = sizeof(MessageLineSlot::data);

}  // namespace

std::string_view CutToWholeChars(std::string_view text, size_t maxBytes) {
  std::string_view cut = plat::cp949::CutToBytes(text, maxBytes);
  // CutToBytes keeps a lead byte that ends the text (it has no partner to
  // split); the lead's character is incomplete, so it goes.
  size_t last = 0;
  bool lone = false;
  for (size_t i = 0; i < cut.size();) {
    last = i;
    const bool lead = plat::cp949::IsLeadByte(static_cast<uint8_t>(cut[i]));
    lone = lead && i + 1 >= cut.size();
    i += lead && i + 1 < cut.size() ? 2 : 1;
  }
  return lone ? cut.substr(0, last) : cut;
}

void MessageSegmentAppend(std::string& out, const uint8_t colour[3], std::string_view text) {
  const std::string_view kept = CutToWholeChars(text.substr(0, text.find('\0')), 254);
  out.append(reinterpret_cast<const char*>(colour), 3);
  out.push_back(static_cast<char>(kept.size() + 1));
  out.append(kept);
  out.push_back('\0');
}

bool MessageLineAdd(const uint8_t* data, uint32_t length) {
  if (data == nullptr || length < kHead) return false;
  const uint32_t first = kHead + data[3];
  if (first > length) return false;
  uint32_t second = 0;  // bytes of the second segment, 0 none
  if (length - first >= kHead) {
    second = kHead + data[first + 3];
    if (first + second > length) return false;
  }

  uint8_t line[kLineBytes] = {};
  // Copies the segment of `bytes` bytes at `from` to `at` of the line: its
  // text up to its NUL, cut to the room left, with a NUL after it. A segment
  // without room for a byte of text is left out.
  auto copySegment = [&](uint32_t at, uint32_t from, uint32_t bytes) {
    const uint32_t room = kLineBytes - at;
    if (room < kHead + 1) return;
    std::memcpy(line + at, data + from, 3);
    const uint32_t declared = bytes - kHead;
    if (declared == 0) return;  // an empty segment stays empty
    const std::string_view text(reinterpret_cast<const char*>(data + from + kHead), declared);
    const uint32_t maxChars = std::min(declared, room - kHead) - 1;
    const std::string_view kept = CutToWholeChars(text.substr(0, text.find('\0')), maxChars);
    line[at + 3] = static_cast<uint8_t>(kept.size() + 1);
    std::memcpy(line + at + kHead, kept.data(), kept.size());
  };
  copySegment(0, 0, first);
  const uint32_t firstKept = kHead + line[3];
  if (second != 0) copySegment(firstKept, first, second);

  std::lock_guard guard(gMessageLineLock);
  std::memmove(&gMessageLineSlots[0], &gMessageLineSlots[1], sizeof(MessageLineSlot) * (MESSAGE_LINE_SLOTS - 1));
  MessageLineSlot& slot = gMessageLineSlots[MESSAGE_LINE_SLOTS - 1];
  slot.active = 1;
  slot.expiry = plat::ActiveClock().Now() + MESSAGE_LINE_SHOWN_MS;
  std::memcpy(slot.data, line, sizeof line);
  return true;
}
