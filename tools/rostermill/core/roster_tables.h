// The item and upgrade tables the editor holds in memory, one record for
// each name of its item and upgrade name tables, and their table files
// (".itm", ".upi"). Loads and saves report what happened in message boxes,
// whose texts they append to `boxes`.
#pragma once

#include <string>
#include <vector>

#include "tools/rostermill/core/roster_messages.h"
#include "world/records/item_record.h"
#include "world/records/upgrade_record.h"

struct RosterTables {
  std::vector<ItemRecord> items;
  std::vector<UpgradeRecord> upgrades;
};
extern RosterTables gRosterTables;

// Both tables made anew from the name tables: all zero, then every record's
// name and description from its lines, and no item converting its holder.
void RosterTablesMake();

// Reads a table file over the first records of the table. Refused, with the
// table unchanged, when the file cannot be read, has another version, holds
// more records than the table, or is shorter or longer than its count says.
bool ItemTableLoad(const std::string& path, MessageList& boxes);
bool UpgradeTableLoad(const std::string& path, MessageList& boxes);

// Writes the whole table, replacing the file at once (a failed save leaves
// the old file). Refused when the table holds more records than the game can
// load (150 items, 64 upgrades).
bool ItemTableSave(const std::string& path, MessageList& boxes);
bool UpgradeTableSave(const std::string& path, MessageList& boxes);
