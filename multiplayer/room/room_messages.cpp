/*
 * Holds the size and sender rules that RoomModel::Dispatch applies before handling a message, and
 * builds and checks chat lines. Both builders write one layout, which the check accepts once the
 * first four bytes hold the chat kind, 0.
 */
#include "multiplayer/room/room_messages.h"

#include <algorithm>
#include <array>
#include <cstring>

namespace {

// The size of each type's message; types with no handler are 0. The map
// chunk is its head; the settings message is the whole start block.
constexpr std::array<uint32_t, ROOM_MESSAGE_TYPES + 1> kMinimum = {
    0,                                     // 0
    16, 16, 16, 16, 16, 16, 16, 16,        // 1-8
    70, 406, 20, 430, 16, 16, 16, 16,      // 9-16
    20, 20, 20, 16, 744, 20, 20, 20,       // 17-24
    16, 20, 20, 16, 8092, 16, 0, 430,      // 25-32
    430, 332, 0, 56, 20, 36, 20, 12,       // 33-40
    944, 0, 16,                            // 41-43
};

// Low byte first: 0x0000FAFA is written as FA, FA, 00.
void PutColour(std::vector<uint8_t>& out, uint32_t colour) {
  out.push_back(static_cast<uint8_t>(colour));
  out.push_back(static_cast<uint8_t>(colour >> 8));
  out.push_back(static_cast<uint8_t>(colour >> 16));
}

// 254 characters and the NUL make 255, the most a length byte holds.
std::string_view Cut(std::string_view text) { return text.substr(0, std::min<size_t>(text.size(), 254)); }

}  // namespace

// The range test keeps a type taken from the network from indexing past the table.
uint32_t RoomMessageMinimum(uint32_t type) { return type <= ROOM_MESSAGE_TYPES ? kMinimum[type] : 0; }

// Dispatch drops these types when they come from anyone but the host, and also when the receiver
// is itself the host.
bool RoomMessageHostOnly(uint32_t type) {
  switch (type) {
    case 1: case 2: case 3: case 4: case 8: case 10: case 11: case 18: case 21: case 22:
    case 29: case 32: case 34: case 40: case 43:
      return true;
    default:
      return false;
  }
}

// Name "Al" and text "hi" each count 3 with their NUL, giving 12 + 3 + 3 = 18 bytes.
std::optional<std::vector<uint8_t>> ChatLineBuild(uint32_t nameColour, std::string_view name, uint32_t textColour,
                                                  std::string_view text) {
  if (name.empty() && text.empty()) return std::nullopt;
  name = Cut(name);
  text = Cut(text);
  std::vector<uint8_t> out(4, 0);
  PutColour(out, nameColour);
  out.push_back(static_cast<uint8_t>(name.size() + 1));
  out.insert(out.end(), name.begin(), name.end());
  out.push_back(0);
  PutColour(out, textColour);
  out.push_back(static_cast<uint8_t>(text.size() + 1));
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
  return out;
}

std::vector<uint8_t> ChatLineAnnouncement(uint32_t nameColour, std::string_view name) {
  // No NUL is counted here, so the full 255 fit.
  name = name.substr(0, std::min<size_t>(name.size(), 255));
  std::vector<uint8_t> out(4, 0);
  PutColour(out, nameColour);
  out.push_back(static_cast<uint8_t>(name.size()));
  out.insert(out.end(), name.begin(), name.end());
  // Three bytes of text colour and a text length of 0.
  out.insert(out.end(), 4, 0);
  return out;
}

bool ChatLineWellFormed(std::span<const uint8_t> line) {
  // 12 bytes are the kind, two colours and two length bytes with both texts empty.
  if (line.size() < 12) return false;
  uint32_t kind;
  std::memcpy(&kind, line.data(), 4);
  if (kind != ROOM_KIND_CHAT) return false;
  const size_t n = line[7];
  // Proves the second length byte lies inside the line before it is read.
  if (8 + n + 4 > line.size()) return false;
  const size_t m = line[8 + n + 3];
  return 12 + n + m == line.size();
}
