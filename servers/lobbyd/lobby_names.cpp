#include "servers/lobbyd/lobby_names.h"

#include <cstdint>

#include "platform/records/packed.h"

namespace {

char Lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// A double-byte character begins with a byte from 0x81 on; its second byte
// may carry an ASCII letter's code, which is not a letter there.
bool Lead(char c) { return static_cast<uint8_t>(c) >= 0x81 && static_cast<uint8_t>(c) <= 0xFE; }

}  // namespace

bool LobbySameId(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (Lead(a[i]) && i + 1 < a.size()) {
      // A double-byte character matches only byte for byte.
      if (a[i] != b[i] || a[i + 1] != b[i + 1]) return false;
      ++i;
    } else if (Lower(a[i]) != Lower(b[i])) {
      return false;
    }
  }
  return true;
}

std::string LobbyIdKey(std::string_view id) {
  std::string out(id);
  for (size_t i = 0; i < out.size(); ++i) {
    if (Lead(out[i]) && i + 1 < out.size()) ++i;   // both bytes as they are
    else out[i] = Lower(out[i]);
  }
  return out;
}

std::string LobbyLikePrefix(std::string_view prefix) {
  std::string out;
  for (size_t i = 0; i < prefix.size(); ++i) {
    const char c = prefix[i];
    if (Lead(c) && i + 1 < prefix.size()) {
      out += c;
      const char trail = prefix[++i];
      if (trail == '\\' || trail == '%' || trail == '_') out += '\\';
      out += trail;
      continue;
    }
    if (c == '\\' || c == '%' || c == '_') out += '\\';
    out += Lower(c);
  }
  return out + '%';
}

bool LobbyValidId(std::string_view id) {
  if (id.size() < 4 || id.size() > 31) return false;
  for (size_t i = 0; i < id.size(); ++i) {
    auto c = static_cast<uint8_t>(id[i]);
    if (c <= 0x20 || c == 0x7F || c == 0x80 || c == 0xFF) return false;
    if (c > 0x80) {   // a lead byte needs its trail byte
      if (i + 1 >= id.size()) return false;
      auto t = static_cast<uint8_t>(id[++i]);
      bool trail = (t >= 0x41 && t <= 0x5A) || (t >= 0x61 && t <= 0x7A) || (t >= 0x81 && t <= 0xFE);
      if (!trail) return false;
    }
  }
  return true;
}

bool LobbyValidPassword(std::string_view password) { return password.size() >= 4 && password.size() <= 9; }

const std::string& LobbyPlainMark() {
  // A 1 x 1 picture of 24 bits, one grey pixel padded to four bytes.
  static const std::string mark = [] {
    std::string b(58, '\0');
    b[0] = 'B';
    b[1] = 'M';
    plat::WriteLE<uint32_t>(b.data() + 2, 58);
    plat::WriteLE<uint32_t>(b.data() + 10, 54);
    plat::WriteLE<uint32_t>(b.data() + 14, 40);
    plat::WriteLE<int32_t>(b.data() + 18, 1);
    plat::WriteLE<int32_t>(b.data() + 22, 1);
    plat::WriteLE<uint16_t>(b.data() + 26, 1);
    plat::WriteLE<uint16_t>(b.data() + 28, 24);
    plat::WriteLE<uint32_t>(b.data() + 34, 4);
    b[54] = b[55] = b[56] = '\x80';
    return b;
  }();
  return mark;
}
