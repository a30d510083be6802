// Starting another program: from an argument list, never through a shell, so
// that no byte of an argument is ever read as shell syntax.
#pragma once

#include <string>
#include <sys/types.h>
#include <vector>

namespace plat {

// Starts `argv[0]` (a path; relative paths are taken from the working folder,
// with no search) with the arguments that follow, in the working folder,
// without waiting for it. True when the program was started; its process id
// goes to *pid (the caller may wait for it). False (with the reason in *error)
// when the list is empty or the program cannot be executed.
bool RunProgram(const std::vector<std::string>& argv, pid_t* pid = nullptr, std::string* error = nullptr);

}  // namespace plat
