// The computer players' soak: a map of the content set in the game folder
// played by computer players only, started as the room starts a local game
// (its first slots computer players, game type 0 with the teams formed by
// halves of those players: half against half) and stepped
// tick by tick as the game loop steps it, with the triggers, the victory
// check and the computer players' turn at their places.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

// What the soak reports at its end: the decided tick and result, and the
// highest count of live units, active effects and items on the map seen
// after any tick.
struct SoakMarks {
  uint32_t units = 0, effects = 0, items = 0;
};

// Makes `content` the game folder and loads the game's data tables from it,
// then the map (a name of that folder), and starts the game with
// `computers` (2-8) computer players. False with the file and the reason in
// `error`.
bool ComputerSoakStart(const std::filesystem::path& content, const std::string& map, int32_t computers,
                       std::string& error);
// The same game started on data tables already loaded, in boot's order, from
// the game folder's content set (the game's own boot, for a soak that also
// draws what it plays).
bool ComputerSoakBegin(const std::string& map, int32_t computers, std::string& error);
// Goes on from a game the soak saved: the data tables, then the saved game,
// then every computer player's script compiled again and the producer index
// rebuilt after it. A saved game of another number of computer players than
// `computers` is not gone on from.
enum class SoakLoad { kLoaded, kFailed, kOtherGame };
SoakLoad ComputerSoakLoad(const std::filesystem::path& content, const std::string& file, int32_t computers,
                          std::string& error);
// Writes the running game as the game saves one.
bool ComputerSoakSave(const std::string& file, std::string& error);

// One world tick as the game loop steps it; the marks take in its end.
void ComputerSoakStep(SoakMarks& marks);
// The victory check has decided the game.
bool ComputerSoakDecided();
// "# ..." lines: the decided tick and result (or the last tick), each
// computer player's attack waves and expansions, and the marks.
void ComputerSoakPrintEnd(std::FILE* to, const SoakMarks& marks);
