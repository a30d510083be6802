// A game run without a window on the content set (the computer players'
// soak, the network match runner, the replay runner): the game's boot loads
// of what the world and the computer players read, and what the game's
// start-up plugs in that changes shared state.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>

// Makes `content` the game folder and loads from it, in boot's order, the
// text tables, the direction tables, the unit types, the weapon, magic,
// upgrade and item tables, and the game version. Sounds are not read:
// nothing shared hears them. False with the archive, the member and what
// was being read in `error`.
bool ContentGameLoad(const std::filesystem::path& content, std::string& error);
// The game's rules as every program plugs them in (game_rules.h), the unit
// names and the placement check; the setup data, the loader's hooks and the
// game flags reset, a local game. A caller that empties the session's calls
// afterwards plugs the rules in again (GameRulesInstall).
void ContentGameInstall();
// The game version of the content set last loaded (0 when it has none).
uint32_t ContentGameVersion();

// A map or saved game named as the shell sees it (relative to the current
// folder, or a full path) is used there, made absolute; any other name is
// left as given, to be looked up in the content set.
std::string GameFileName(const std::string& given);
