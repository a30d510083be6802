// Rules for the names the lobby keeps: account IDs, passwords, the guild mark
// picture sent for guilds without one.
#pragma once

#include <string>
#include <string_view>

// IDs compare without regard to the case of ASCII letters that are
// characters of their own (not the second byte of a double-byte character).
bool LobbySameId(std::string_view a, std::string_view b);
// The form IDs are keyed by: those ASCII letters lowered, other bytes kept.
std::string LobbyIdKey(std::string_view id);
// 4-31 bytes of well-formed CP949, no blank or control byte.
bool LobbyValidId(std::string_view id);
// 4-9 bytes, as the game's windows allow.
bool LobbyValidPassword(std::string_view password);
// A LIKE pattern for IDs beginning with `prefix`, lowered as keys are, with '\\'
// escaping the pattern's own wildcards (statements say ESCAPE '\\').
std::string LobbyLikePrefix(std::string_view prefix);
// A small valid BMP: the mark of a guild that has none of its own.
const std::string& LobbyPlainMark();
