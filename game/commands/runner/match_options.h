// The command line of fen_matchrun: a network match of several seats of the
// program on loopback, each writing its per-tick sums.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct MatchFault {
  uint32_t seat = 0;
  uint32_t tick = 0;
};

struct MatchOptions {
  uint32_t players = 0;
  uint32_t ticks = 0;
  uint64_t seed = 0;
  std::string map;
  std::string out;
  bool lan = false;         // --carrier lan (default udp)
  uint32_t lossPercent = 0; // --loss: datagrams a seat drops on arrival
  uint32_t intervalMs = 45;
  std::optional<MatchFault> desync, kill;
  bool replay = false;      // --replay: each seat saves its replay
  std::string content;      // --content: the content set the map belongs to
  uint32_t computers = 0;   // --computers: computer players after the seats
  // Set in the seats the runner starts.
  std::optional<uint32_t> seat;
  bool help = false;
};

// The options, or an error naming the option and the reason.
struct MatchParse {
  MatchOptions options;
  std::string error;
};
MatchParse ParseMatchOptions(const std::vector<std::string>& args);

// The --help text.
const char* MatchUsage();
