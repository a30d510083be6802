// The events between lobbyd processes as text: the fields packed little-endian,
// then written in hexadecimal, as a notification carries only text.
#include "servers/lobbyd/lobby_mesh.h"

namespace {

// Low byte first whatever the machine: 0x01020304 goes out as 04 03 02 01.
void PutWord(std::string& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>(v >> (8 * i)));
}

void PutPiece(std::string& out, const std::string& piece) {
  PutWord(out, static_cast<uint32_t>(piece.size()));
  out += piece;
}

// Reads the packed form front to back; any read past the end spoils it.
struct MeshReader {
  // A view only: the string it was made from must outlive the reader.
  std::string_view rest;
  // Never set back to true, so the decoder can read all its fields and ask once at the end.
  bool ok = true;
  uint32_t Word() {
    if (rest.size() < 4) {
      ok = false;
      return 0;
    }
    uint32_t v = 0;
    for (int i = 0; i < 4; ++i) v |= uint32_t{static_cast<uint8_t>(rest[i])} << (8 * i);
    rest.remove_prefix(4);
    return v;
  }
  std::string Piece() {
    uint32_t n = Word();
    // Checked before the bytes are taken, so a length larger than what is left copies nothing.
    if (!ok || n > rest.size()) {
      ok = false;
      return {};
    }
    std::string out(rest.substr(0, n));
    rest.remove_prefix(n);
    return out;
  }
};

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

}  // namespace

// The order of the fields is the format; LobbyMeshDecode must read them in the same one.
std::string LobbyMeshEncode(const LobbyMeshEvent& e) {
  std::string packed;
  PutWord(packed, e.kind);
  for (uint32_t v : {e.server, e.key, e.userId, e.valueA, e.valueB}) PutWord(packed, v);
  PutPiece(packed, e.account);
  PutPiece(packed, e.bytes);
  static const char kDigits[] = "0123456789abcdef";
  std::string text;
  // Unsigned, as a negative char shifted right would index before the digits.
  for (unsigned char c : packed) {
    text.push_back(kDigits[c >> 4]);
    text.push_back(kDigits[c & 15]);
  }
  return text;
}

std::optional<LobbyMeshEvent> LobbyMeshDecode(std::string_view text) {
  if (text.size() % 2) return std::nullopt;
  std::string packed;
  for (size_t i = 0; i < text.size(); i += 2) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) return std::nullopt;
    packed.push_back(static_cast<char>(hi * 16 + lo));
  }
  MeshReader r{packed};
  LobbyMeshEvent e;
  uint32_t kind = r.Word();
  e.server = r.Word();
  e.key = r.Word();
  e.userId = r.Word();
  e.valueA = r.Word();
  e.valueB = r.Word();
  e.account = r.Piece();
  e.bytes = r.Piece();
  // The kind is compared as the full word: 257, cut to a byte first, would pass for 1. Bytes left
  // over are refused as well.
  if (!r.ok || !r.rest.empty() || kind < LobbyMeshEvent::kEnter || kind > LobbyMeshEvent::kGameResult) return std::nullopt;
  e.kind = static_cast<LobbyMeshEvent::Kind>(kind);
  return e;
}
