// Rules for the names the lobby keeps: account IDs, passwords, the guild mark
// picture sent for guilds without one.
#pragma once

#include <string>
#include <string_view>

// IDs compare without regard to the case of ASCII letters.
bool LobbySameId(std::string_view a, std::string_view b);
// 4-31 bytes of well-formed CP949, no blank or control byte.
bool LobbyValidId(std::string_view id);
// 4-9 bytes, as the game's windows allow.
bool LobbyValidPassword(std::string_view password);
// A small valid BMP: the mark of a guild that has none of its own.
const std::string& LobbyPlainMark();
