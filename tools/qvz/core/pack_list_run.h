// Runs a pack list without a window, as "qvz list.qvl" does and as builds
// that pack their archives through the packer's core (the content build) do.
// Message boxes become failures, and a pack command that would ask for its
// target packs nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "tools/qvz/core/pack_document.h"

struct PackListRun {
  bool opened = false;                // the list could be read
  bool stayOpen = false;              // the list said /noclose
  int lines = 0;                      // lines run
  int packedFiles = 0;                // rows packed into archives and bundles
  int writes = 0;                     // commands run that write files (packs, copies)
  std::vector<PackReport> reports;    // failures and notes, in order, CP949
  std::vector<std::string> failures;  // the failed reports' texts
  bool Succeeded() const { return opened && failures.empty(); }
};

// `path` is resolved below the game folder, as are the names in the list.
PackListRun RunPackList(std::string_view path);

// What a document that ran a list reports.
PackListRun PackListRunOf(const PackDocument& document, bool opened);
