/*
 * Makes, loads and saves the item and upgrade tables held in gRosterTables. Load and Save are
 * written once as templates and take what differs between the tables from a TableKind. Names and
 * descriptions come from gRosterNames after a make or a load, so the name tables have to be loaded
 * before RosterTablesMake, which also sizes the tables that a later load fills.
 */
#include "tools/rostermill/core/roster_tables.h"

#include "platform/fs/file_ops.h"
#include "platform/records/packed.h"
#include "tools/rostermill/core/roster_name_tables.h"
#include "w95_lib/services/game_folder.h"
#include "world/records/record_checks.h"
#include "world/records/table_files.h"

RosterTables gRosterTables;

namespace rt = roster_text;

namespace {

// Walks the records, not the names, so a record beyond the end of a name table gets empty texts
// instead of keeping old ones.
template <class T>
void Name(std::vector<T>& table, const TextList& names, const TextList& descriptions) {
  for (size_t i = 0; i < table.size(); ++i) {
    const auto n = static_cast<uint32_t>(i);
    plat::SetFieldText(table[i].name, n < names.Count() ? names.GetItem(n) : "");
    plat::SetFieldText(table[i].description, n < descriptions.Count() ? descriptions.GetItem(n) : "");
  }
}

void NameItems() { Name(gRosterTables.items, gRosterNames.itemNames, gRosterNames.itemDescriptions); }
void NameUpgrades() { Name(gRosterTables.upgrades, gRosterNames.upgradeNames, gRosterNames.upgradeDescriptions); }

// One table's file operations: its version, its records and the texts it shows.
template <class T>
struct TableKind {
  uint32_t version;
  // Checked by Save alone; a load is bounded by the size of the table in memory.
  int32_t gameLimit;
  const char* tooBig;
  // A reference to the vector in gRosterTables, so what Load moves into it is at once the editor's
  // table.
  std::vector<T>& table;
  TableFileRead (*read)(std::string_view, uint32_t, std::span<T>, bool);
  // Gives the name of the first field it objects to, or null when the record is accepted.
  const char* (*fault)(const T&);
  std::string (*write)(uint32_t, std::span<const T>);
  void (*rename)();
};

TableKind<ItemRecord> Items() {
  return {ITEM_TABLE_VERSION, ITEM_TABLE_CAPACITY, rt::kItemTableTooBig, gRosterTables.items, ReadItemTableFile,
          ItemRecordFault, WriteItemTableFile, NameItems};
}
TableKind<UpgradeRecord> Upgrades() {
  return {UPGRADE_TABLE_VERSION, UPGRADE_TABLE_CAPACITY, rt::kUpgradeTableTooBig, gRosterTables.upgrades,
          ReadUpgradeTableFile, UpgradeRecordFault, WriteUpgradeTableFile, NameUpgrades};
}

template <class T>
bool Load(const TableKind<T>& k, const std::string& path, MessageList& boxes) {
  const auto bytes = plat::fs::ReadWholeFile(GameFolder(), path);
  if (!bytes) {
    boxes.push_back(Printf(rt::kOpenFailed, RosterName(path).c_str()));
    return false;
  }
  // Read into a copy: the table changes only when every record checks.
  std::vector<T> staged = k.table;
  // The copy keeps the table's full size, so a file of 10 records read into a table of 150
  // replaces the first 10 and leaves the other 140 as they were.
  const TableFileRead r = k.read(*bytes, k.version, staged, false);
  switch (r.status) {
    case TableFileStatus::Ok:
      for (uint32_t i = 0; i < r.count; ++i) {
        // The message names record and field, as in "3: field", and the staged copy is dropped
        // with the earlier records in it.
        if (const char* field = k.fault(staged[i])) {
          boxes.push_back(Printf(rt::kRecordFieldError, Printf("%u: %s", i, field).c_str()));
          return false;
        }
      }
      k.table = std::move(staged);
      // The records just read bring the file's own texts, which are replaced here by those of the
      // name tables.
      k.rename();
      return true;
    case TableFileStatus::BadVersion: boxes.push_back(rt::kWrongVersion); return false;
    case TableFileStatus::TooMany: boxes.push_back(k.tooBig); return false;
    case TableFileStatus::Short:
    case TableFileStatus::Oversized:
      // The expected size is 8 bytes plus the records: a count of 10 with records of 100 bytes
      // would give 1008. The product is taken in 64 bits and narrowed for the format's %d.
      boxes.push_back(Printf(rt::kSizeMismatch, static_cast<long long>(bytes->size()),
                             static_cast<int>(8 + uint64_t{r.count} * sizeof(T))));
      return false;
  }
  return false;
}

template <class T>
bool Save(const TableKind<T>& k, const std::string& path, MessageList& boxes) {
  // Checked before the file is touched, so a table that is too large leaves the old file in place.
  if (k.table.size() > static_cast<size_t>(k.gameLimit)) {
    boxes.push_back(Printf(rt::kTooManyForGame, static_cast<int>(k.table.size()), k.gameLimit));
    return false;
  }
  if (!plat::fs::ReplaceFile(GameFolder(), path, k.write(k.version, k.table))) {
    boxes.push_back(Printf(rt::kSaveFailed, RosterName(path).c_str()));
    return false;
  }
  boxes.push_back(Printf(rt::kSaved, RosterName(path).c_str()));
  return true;
}

}  // namespace

void RosterTablesMake() {
  gRosterTables.items.assign(gRosterNames.itemNames.Count(), ItemRecord{});
  // Zero would be a valid unit type number, so "no change" needs -1.
  for (ItemRecord& r : gRosterTables.items) r.changeUnit = -1;
  gRosterTables.upgrades.assign(gRosterNames.upgradeNames.Count(), UpgradeRecord{});
  NameItems();
  NameUpgrades();
}

bool ItemTableLoad(const std::string& path, MessageList& boxes) { return Load(Items(), path, boxes); }
bool UpgradeTableLoad(const std::string& path, MessageList& boxes) { return Load(Upgrades(), path, boxes); }
bool ItemTableSave(const std::string& path, MessageList& boxes) { return Save(Items(), path, boxes); }
bool UpgradeTableSave(const std::string& path, MessageList& boxes) { return Save(Upgrades(), path, boxes); }
