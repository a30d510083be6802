/*
 * Stores, tests and changes the map password within its fixed field. The first byte decides how a
 * field is read: zero means no password, the marker means a hash, and anything else is plain text.
 * A change checks the old password, then the confirmation, and writes only when both pass.
 */
#include "landwright/scenario/pages/map_password.h"

#include <sodium.h>

#include <cstring>

namespace {

// The field's first byte when it holds a hash; no typed text starts with it.
constexpr char kHashMarker = '\x01';
// The same for every map: the field has no room for a salt of its own.
constexpr char kPasswordSalt[] = "landwright map edit lock";
// Marker and digits take 15 of the 16 bytes, so the field still ends in a zero.
constexpr int kHashBytes = 7;  // 14 hexadecimal digits after the marker

void HashInto(std::string_view password, char (&out)[MAP_PASSWORD_FIELD]) {
  unsigned char digest[kHashBytes];
  // The salt goes in as the hash's key, without its terminator. Changing the salt or the digest
  // length would make stored hashes stop matching.
  crypto_generichash(digest, sizeof digest, reinterpret_cast<const unsigned char*>(password.data()), password.size(),
                     reinterpret_cast<const unsigned char*>(kPasswordSalt), sizeof kPasswordSalt - 1);
  static constexpr char kHex[] = "0123456789abcdef";
  std::memset(out, 0, sizeof out);
  out[0] = kHashMarker;
  for (int i = 0; i < kHashBytes; ++i) {
    // High half first: byte 0xA7 is written as "a7".
    out[1 + 2 * i] = kHex[digest[i] >> 4];
    out[2 + 2 * i] = kHex[digest[i] & 15];
  }
}

std::string_view FieldText(const char (&field)[MAP_PASSWORD_FIELD]) {
  // A text that fills the field has no terminator, so the search stops at 16 bytes.
  const void* nul = std::memchr(field, 0, MAP_PASSWORD_FIELD);
  return {field, nul ? static_cast<size_t>(static_cast<const char*>(nul) - field) : MAP_PASSWORD_FIELD};
}

}  // namespace

bool MapPasswordIsSet(const char (&field)[MAP_PASSWORD_FIELD]) { return field[0] != 0; }

bool MapPasswordMatches(const char (&field)[MAP_PASSWORD_FIELD], std::string_view password) {
  const std::string_view stored = FieldText(field);
  // An empty field matches only an empty password.
  if (stored.empty() || stored[0] != kHashMarker) return stored == password;
  char hashed[MAP_PASSWORD_FIELD];
  HashInto(password, hashed);
  // Compares all 16 bytes, which works because HashInto zeroes the byte after the digits.
  return sodium_memcmp(hashed, field, MAP_PASSWORD_FIELD) == 0;
}

void MapPasswordStore(char (&field)[MAP_PASSWORD_FIELD], std::string_view password) {
  if (password.empty()) {
    std::memset(field, 0, MAP_PASSWORD_FIELD);
    return;
  }
  HashInto(password, field);
}

MapPasswordResult MapPasswordChange(char (&field)[MAP_PASSWORD_FIELD], std::string_view oldPassword,
                                    std::string_view newPassword, std::string_view confirmation) {
  // A map without a password skips this check, whatever was typed as the old one.
  if (MapPasswordIsSet(field) && !MapPasswordMatches(field, oldPassword)) return MapPasswordResult::kWrongOld;
  if (newPassword != confirmation) return MapPasswordResult::kNotConfirmed;
  // An empty new password with an empty confirmation removes the lock.
  MapPasswordStore(field, newPassword);
  return MapPasswordResult::kStored;
}
