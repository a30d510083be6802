// Runs a program as a user would from a shell, for tests of the programs'
// command-line forms: in a given folder, with the test's environment changed
// as asked, standard input empty, both output streams captured.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace testsupport {

struct ProgramRun {
  int status = -1;  // the exit status; 128 + the signal when a signal ended it
  std::string out;
  std::string err;
};

// `environment`: variables to set, or to remove (nullopt), over the test's own.
ProgramRun RunProgram(const std::filesystem::path& program, const std::vector<std::string>& arguments,
                      const std::filesystem::path& folder,
                      const std::map<std::string, std::optional<std::string>>& environment = {});

}  // namespace testsupport
