// Recorders: stand-ins installed for one test that keep what the code under test
// asked for instead of acting on it.
#pragma once

#include <string>
#include <vector>

#include "w95_lib/app/app_context.h"
#include "w95_lib/app/lib_hooks.h"

namespace testsupport {

// Records every fatal archive report made through the library's hook table,
// with the caption line asked for and the failing archive and member that the
// application record holds at that moment.
class FatalReportRecorder {
 public:
  struct Report {
    int captionLine;
    std::string file;
    uint32_t member;
  };

  FatalReportRecorder() : previous_(gLibHooks.FatalArchiveReport) {
    active_ = this;
    gLibHooks.FatalArchiveReport = [](int captionLine) {
      active_->reports.push_back({captionLine, gAppContext.failingFileName, gAppContext.failingFileNumber});
    };
  }
  ~FatalReportRecorder() {
    gLibHooks.FatalArchiveReport = previous_;
    active_ = nullptr;
  }
  FatalReportRecorder(const FatalReportRecorder&) = delete;
  FatalReportRecorder& operator=(const FatalReportRecorder&) = delete;

  std::vector<Report> reports;

 private:
  void (*previous_)(int);
  static inline FatalReportRecorder* active_ = nullptr;
};

}  // namespace testsupport
