// The command line of a launch by another program: "-NET" with "-ID:" (and
// optionally "-PASS:") and either "-MAP:" (host that map of the "Maps"
// folder) or "-IP:" (join that address). Keywords are found in any case;
// values keep their case. "-ID:" and "-PASS:" run to the next blank,
// "-MAP:" and "-IP:" to the end of the line (a map name may hold blanks).
//
// The line arrives as UTF-8. Each value is converted exactly to CP949 and
// must fit its field with its terminator; a line longer than 511 bytes, a
// value that does not convert or one too long is refused, naming the keyword
// and the limit, so the launcher learns of it from the result file instead
// of a game under a cut name.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

struct LaunchFields {
  char id[64];
  char password[64];
  char mapFile[260];
  char address[32];
  uint8_t host;    // 1 with "-MAP:", 0 with "-IP:"
  uint8_t launch;  // 1 when the line asks for a launch
};

// The fields of this run, filled once before the window system starts.
extern LaunchFields gLaunchFields;

inline constexpr size_t LAUNCH_LINE_LIMIT = 511;

struct LaunchLine {
  enum Kind { kMenus, kLaunch, kRefused } kind = kMenus;
  // Why a line starts the menus (words without "-NET", or "-NET" without
  // what a launch needs), or why it was refused; empty for an empty line
  // and for a launch.
  std::string message;
};

// Fills `fields` (cleared first) from `line`.
LaunchLine ParseCommandLine(std::string_view line, LaunchFields& fields);
