// Runs a pack list without a window, as "qvz list.qvl" does: for builds that
// pack their archives through the packer's core (the content build).
// Message boxes become failures, and a pack command that would ask for its
// target packs nothing.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct PackListRun {
  bool opened = false;                // the list could be read
  bool stayOpen = false;              // the list said /noclose
  std::vector<std::string> failures;  // failed rows and refused commands, CP949
  bool Succeeded() const { return opened && failures.empty(); }
};

// `path` is resolved below the game folder, as are the names in the list.
PackListRun RunPackList(std::string_view path);
