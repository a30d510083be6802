#include "platform/win/run_program.h"

#include <spawn.h>
#include <unistd.h>

#include <cstring>

extern char** environ;

namespace plat {

bool RunProgram(const std::vector<std::string>& argv, pid_t* pid, std::string* error) {
  if (argv.empty() || argv[0].empty()) {
    if (error) *error = "no program named";
    return false;
  }
  std::vector<char*> args;
  args.reserve(argv.size() + 1);
  for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
  args.push_back(nullptr);
  pid_t child = 0;
  // posix_spawn reports a program that cannot be executed as its result (and
  // has then already collected the failed child).
  int result = posix_spawn(&child, argv[0].c_str(), nullptr, nullptr, args.data(), environ);
  if (result != 0) {
    if (error) *error = std::strerror(result);
    return false;
  }
  if (pid) *pid = child;
  return true;
}

}  // namespace plat
