// What the runner's tests find: the program, the committed streams and the
// content set (the folder FEN_CONTENT_DIR names, else the build's own); and
// the check of a run against its committed stream.
#pragma once

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testsupport/checkout_paths.h"
#include "testsupport/run_program.h"

inline const std::filesystem::path kRunner = testsupport::BuildPath(FEN_WORLDRUN);
inline const std::filesystem::path kStreams = testsupport::SourcePath(FEN_WORLDRUN_STREAMS);

inline std::filesystem::path ContentDir() {
  if (const char* dir = std::getenv("FEN_CONTENT_DIR"); dir != nullptr && *dir != '\0') return dir;
  return testsupport::BuildPath(FEN_CONTENT_DIR);
}

// A committed stream's text.
inline std::string Committed(const std::string& name) {
  std::ifstream in(kStreams / name);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A run's arguments as one command line.
inline std::string RunnerCommand(const std::vector<std::string>& arguments) {
  std::string command = kRunner.string();
  for (const std::string& a : arguments) command += " " + a;
  return command;
}

// The committed stream `name` is made by a plain run of `plain`; `out` is
// what a run of `plain` that also wrote files on the way printed. One run
// checks both that the world's ticks are those committed and that writing
// the files left them alone; on a difference the plain run tells which.
inline void ExpectCommitted(const std::string& out, const std::vector<std::string>& plain, const std::string& name,
                            const std::filesystem::path& folder) {
  const std::string committed = Committed(name);
  if (out == committed) return;
  if (testsupport::RunProgram(kRunner, plain, folder).out == committed)
    ADD_FAILURE() << "writing a snapshot or a saved game changed the ticks after it";
  else
    ADD_FAILURE() << "the stream " << name << " changed; if that is meant, write it anew with: " << RunnerCommand(plain)
                  << " > " << (kStreams / name).string();
}
