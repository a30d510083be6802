// What the tests that run fen_netpeer processes read of them: the end of a
// script, and the fields of the end line each peer prints.
#pragma once

#include <chrono>
#include <regex>
#include <string>
#include <thread>

#include "testsupport/run_program.h"

namespace netpeertest {

// Waits up to `limit` for a peer's script to end, then what it printed.
inline testsupport::ProgramRun Finish(testsupport::BackgroundProgram& p,
                                      std::chrono::seconds limit = std::chrono::seconds(60)) {
  const auto end = std::chrono::steady_clock::now() + limit;
  while (p.Running() && std::chrono::steady_clock::now() < end) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  return p.Stop();
}

// A field of the end line ("end ... key=value ..."), empty without one.
inline std::string Field(const std::string& out, const std::string& key) {
  const std::regex pattern("end .* " + key + "=([^ \n]*)");
  std::smatch m;
  return std::regex_search(out, m, pattern) ? m[1].str() : std::string();
}

}  // namespace netpeertest
