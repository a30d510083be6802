// The command line of every program: "--help" prints the usage and ends with
// status 0, a command line the program cannot take prints what is wrong and
// the usage and ends with status 2; messages go to the terminal as UTF-8
// (texts inside the programs are CP949), naming the file, the line and the
// reason of what failed.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace plat::cli {

inline constexpr int kExitWrongCommandLine = 2;

// The program's arguments after its own name.
std::vector<std::string> Arguments(int argc, char** argv);

// True when the arguments ask for help ("--help", "-h" or "-?").
bool AsksForHelp(const std::vector<std::string>& arguments);

// Prints `usage` to standard output; returns 0, the status of --help.
int PrintUsage(std::string_view usage);

// Prints "<program>: <problem>" and `usage` to standard error; returns 2.
int WrongCommandLine(std::string_view program, std::string_view problem, std::string_view usage);

// Writes one line to `stream`, converting a CP949 text to UTF-8.
void PrintCp949Line(std::FILE* stream, std::string_view cp949);

// "<file>:<line>: <text>", or "<file>: <text>" when `line` is 0, or `text`
// alone without a file: the place a message is about, in front of it.
std::string Located(std::string_view file, int line, std::string_view text);

// A display Qt can open: a platform named in QT_QPA_PLATFORM, or an X11 or
// Wayland display in the environment.
bool DisplayAvailable();

}  // namespace plat::cli
