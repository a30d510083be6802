// What a program's install test asks of its tables of calls: every entry the
// install left unset, as "table.entry", except those on the program's allowed
// list (each with the reason it may stay unset). A name on the list that is
// no entry of the tables is reported too, so the list follows the tables.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "platform/records/table_entries.h"

namespace testsupport {

struct NamedTable {
  std::string name;
  TableEntryList entries;
};

// The problems, one line each; empty when the install matches the list.
inline std::vector<std::string> EntryProblems(const std::vector<NamedTable>& tables,
                                              const std::map<std::string, std::string>& allowed) {
  std::vector<std::string> out;
  std::map<std::string, bool> seen;
  for (const NamedTable& t : tables)
    for (const TableEntry& e : t.entries) {
      const std::string name = t.name + "." + e.name;
      const bool listed = allowed.count(name) != 0;
      if (listed) seen[name] = true;
      if (!e.set && !listed) out.push_back(name + " is not set");
    }
  for (const auto& [name, reason] : allowed)
    if (!seen.count(name)) out.push_back(name + " in the allowed list names no entry");
  return out;
}

}  // namespace testsupport

#define NAMED_TABLE(global) testsupport::NamedTable{#global, TableEntriesOf(global)}
