// Runs a program as a user would from a shell, for tests of the programs'
// command-line forms: in a given folder, with the test's environment changed
// as asked, standard input empty, both output streams captured.
#pragma once

#include <sys/types.h>

#include <csignal>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace testsupport {

struct ProgramRun {
  int status = -1;  // the exit status; 128 + the signal when a signal ended it
  std::string out;
  std::string err;
};

// `environment`: variables to set, or to remove (nullopt), over the test's own.
using ProgramEnvironment = std::map<std::string, std::optional<std::string>>;

// The environment of a terminal without a display of any kind, where every
// program's command-line forms must work.
inline const ProgramEnvironment kNoDisplay = {
    {"QT_QPA_PLATFORM", std::nullopt}, {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}};

ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder, const ProgramEnvironment& environment = {});

// A program left running while the test goes on (a display server, a window
// that must be seen open); stopped with SIGTERM when the test is done with it.
class BackgroundProgram {
 public:
  BackgroundProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                    const std::filesystem::path& folder, const ProgramEnvironment& environment = {});
  ~BackgroundProgram();
  BackgroundProgram(const BackgroundProgram&) = delete;
  BackgroundProgram& operator=(const BackgroundProgram&) = delete;

  // Whether it has not ended yet.
  bool Running();
  // What it has written to standard output so far.
  std::string OutputSoFar() const;
  // Ends it with `signal` (unless it ended by itself) and returns what it
  // wrote and how it ended.
  ProgramRun Stop(int signal = SIGTERM);

 private:
  pid_t pid_ = -1;
  std::optional<int> status_;
  std::string outName_, errName_;
};

// The program of that name in a folder of PATH; empty when there is none.
std::filesystem::path FindOnPath(std::string_view name);

}  // namespace testsupport
