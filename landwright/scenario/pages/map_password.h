// The map password: an edit lock of the map's author, not a protection of
// the map file. The scenario block's 16-byte password field holds no text
// but a marker byte and a salted hash of the password; passwords are
// compared as hashes and never shown. An empty field means no password; a
// field from an older map that holds the text itself is still compared (and
// replaced by a hash the next time the password is set).
#pragma once

#include <string_view>

inline constexpr int MAP_PASSWORD_FIELD = 16;
inline constexpr int MAP_PASSWORD_MAX = 15;  // characters a password may have

bool MapPasswordIsSet(const char (&field)[MAP_PASSWORD_FIELD]);
bool MapPasswordMatches(const char (&field)[MAP_PASSWORD_FIELD], std::string_view password);
// Stores the password's hash, or clears the field for an empty password.
void MapPasswordStore(char (&field)[MAP_PASSWORD_FIELD], std::string_view password);

// What the password dialog's OK decides.
enum class MapPasswordResult {
  kStored,       // the new password (or none) is stored
  kWrongOld,     // the old password does not match: nothing stored
  kNotConfirmed  // new password and confirmation differ: nothing stored
};
MapPasswordResult MapPasswordChange(char (&field)[MAP_PASSWORD_FIELD], std::string_view oldPassword,
                                    std::string_view newPassword, std::string_view confirmation);
