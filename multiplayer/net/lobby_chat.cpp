/*
 * Writes and reads the two-part chat texts, a name and a line each with its colour. The request
 * and the relayed line share one body format through AppendPart and ReadParts; they differ only in
 * what goes before it, a packet header or four zero bytes. The readers answer nothing unless the
 * two parts fill their bytes exactly.
 */
#include "multiplayer/net/lobby_chat.h"

#include <algorithm>

#include "multiplayer/net/lobby_packet.h"

namespace {

// A part as it travels: colour, length byte (text and NUL), text, NUL.
void AppendPart(std::string& out, const LobbyColour& colour, std::string_view text) {
  // 254 bytes of text and the NUL make 255, the most a length byte holds. "hi" is sent with length
  // 3.
  text = text.substr(0, std::min<size_t>(text.size(), 254));
  out.append(reinterpret_cast<const char*>(colour.data()), 3);
  out.push_back(static_cast<char>(text.size() + 1));
  out.append(text);
  out.push_back('\0');
}

// Reads the two parts from `bytes`, which start at the name colour.
std::optional<LobbyChatParts> ReadParts(std::span<const uint8_t> bytes) {
  LobbyChatParts out;
  size_t at = 0;
  for (int part = 0; part < 2; ++part) {
    // Three colour bytes and the length must be there before they are read.
    if (bytes.size() < at + 4) return std::nullopt;
    LobbyColour c{bytes[at], bytes[at + 1], bytes[at + 2]};
    size_t n = bytes[at + 3];
    at += 4;
    if (bytes.size() < at + n) return std::nullopt;
    std::string_view field(reinterpret_cast<const char*>(bytes.data() + at), n);
    // The text ends at the first NUL; a field without one is taken whole, and length 0 gives an
    // empty text.
    field = field.substr(0, field.find('\0'));
    (part == 0 ? out.nameColour : out.textColour) = c;
    (part == 0 ? out.name : out.text) = std::string(field);
    at += n;
  }
  // Bytes left after the second part mean the lengths do not match the frame.
  if (at != bytes.size()) return std::nullopt;
  return out;
}

}  // namespace

std::string LobbyBuildChatRequest(const LobbyChatParts& chat) {
  std::string body;
  AppendPart(body, chat.nameColour, chat.name);
  AppendPart(body, chat.textColour, chat.text);
  return LobbyPacketWriter(kLobbyChatRequestType, kLobbyKindChat).Bytes(body).Finish();
}

std::optional<LobbyChatParts> LobbyReadChatRequest(std::span<const uint8_t> packet) {
  if (packet.size() < kLobbyHeaderBytes) return std::nullopt;
  uint32_t total = plat::ReadLE<uint32_t>(packet.data() + 8);
  // Bytes after the stated total are ignored, but a total beyond the bytes given is refused.
  if (total < kLobbyHeaderBytes || total > packet.size()) return std::nullopt;
  return ReadParts(packet.subspan(kLobbyHeaderBytes, total - kLobbyHeaderBytes));
}

std::string LobbyBuildChatLine(const LobbyChatParts& chat) {
  std::string out(4, '\0');
  AppendPart(out, chat.nameColour, chat.name);
  AppendPart(out, chat.textColour, chat.text);
  return out;
}

std::optional<LobbyChatParts> LobbyReadChatLine(std::span<const uint8_t> line) {
  // Four zero bytes and two parts of colour and length make 12, the least that can be parsed.
  if (line.size() < 12 || plat::ReadLE<uint32_t>(line.data()) != 0) return std::nullopt;
  return ReadParts(line.subspan(4));
}
