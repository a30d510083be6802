/*
 * Loads the catalogue text into memory, answers lookups in it, and converts avatar records to and
 * from their stored bytes. The loader works line by line: the first word picks a branch, the
 * branch parses its fields and sets a flag, and a shared ending rejects the line if the flag is
 * false or words are left over. Files named on a line are read at once, during the load. The
 * result is a whole catalogue or none, so callers do not see one that is half filled. The avatar
 * functions all use the same packed record, in which a unit type of -1 marks an empty row.
 */
#include "servers/lobbyd/lobby_catalogue.h"

#include <sys/stat.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

#include "multiplayer/net/lobby_messages.h"
#include "servers/lobbyd/lobby_names.h"
#include "world/records/table_files.h"
#include "world/records/unit_bundle.h"

// The first match in file order wins, and the loader accepts several lines for one type, so a
// later duplicate has no effect here. The pointer leads into the vector and lasts only as long as
// the vector is unchanged.
const LobbyUnitOffer* LobbyCatalogue::Unit(int32_t unitType) const {
  for (const LobbyUnitOffer& u : units)
    if (u.unitType == unitType) return &u;
  return nullptr;
}

const LobbyUnitGrowth* LobbyCatalogue::Growth(int32_t unitType) const {
  for (const LobbyUnitGrowth& g : growth)
    if (g.unitType == unitType) return &g;
  return nullptr;
}

const ItemRecord* LobbyCatalogue::Item(int32_t item) const {
  // Testing for at least 1 first keeps a negative number from turning into a huge size_t. With no
  // table loaded, the result is null for any number.
  return item >= 1 && static_cast<size_t>(item) < items.size() ? &items[item] : nullptr;
}

int32_t LobbyCatalogue::SellPrice(int32_t item) const {
  if (item < 1 || static_cast<size_t>(item) >= itemPrice.size()) return 0;
  // The product is formed in 64 bits because a large price times 70 would overflow 32. The
  // division rounds down: a price of 99 gives 6930 / 100 = 69.
  return static_cast<int32_t>(static_cast<int64_t>(itemPrice[item]) * 70 / 100);
}

// Searches the guilds in index order and passes over indexes without one. The loader admits an ID
// to one guild only, so there is at most one match.
std::optional<int32_t> LobbyCatalogue::GuildOf(std::string_view id) const {
  for (size_t g = 0; g < guilds.size(); ++g)
    if (guilds[g])
      for (const std::string& m : guilds[g]->members)
        if (LobbySameId(m, id)) return static_cast<int32_t>(g);
  return std::nullopt;
}

// The object is built on first use and lives until the program ends, so the reference can be kept.
const LobbyGuild& LobbyPlainGuild() {
  static const LobbyGuild plain{"", "", LobbyPlainMark(), 946684800, {}};   // 2000-01-01, a valid file time
  return plain;
}

namespace {

bool ReadFile(const std::filesystem::path& path, std::string& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  return true;
}

bool LoadItemTableFile(const std::filesystem::path& path, std::vector<ItemRecord>& items) {
  std::string bytes;
  if (!ReadFile(path, bytes)) return false;
  // The reader fills a table of full capacity, which is then cut to the number of records read.
  // The caller's vector is replaced only after success.
  std::vector<ItemRecord> table(ITEM_TABLE_CAPACITY);
  TableFileRead r = ReadItemTableFile(bytes, ITEM_TABLE_VERSION, table, true);
  if (r.status != TableFileStatus::Ok) return false;
  table.resize(r.count);
  items = std::move(table);
  return true;
}

// An offer whose stats are those of the game's unit record file (as the unit
// editor writes it): hit points, mana, attack and defence.
bool LoadUnitRecordFile(const std::filesystem::path& path, LobbyUnitOffer& offer) {
  std::string bytes;
  UnitTypeRecord r{};
  if (!ReadFile(path, bytes) ||
      UnitRecordFileParse({reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()}, r) != UnitRecordFileError::kNone)
    return false;
  // The file's stats are unsigned and the offer's are signed. Capping them keeps a value such as
  // 3,000,000,000 from turning negative; it becomes 2,147,483,647.
  auto stat = [](uint32_t v) { return static_cast<int32_t>(std::min<uint32_t>(v, INT32_MAX)); };
  offer.maxHitPoints = stat(r.hp);
  offer.maxMana = stat(r.mp);
  offer.attack = stat(r.op);
  offer.defence = stat(r.dp);
  return true;
}

}  // namespace

// The error pointer is written without a null test, and only when the load fails, so callers must
// pass a valid one.
std::optional<LobbyCatalogue> LobbyCatalogueLoad(const std::string& path, std::string* error) {
  LobbyCatalogue c;
  if (path.empty()) return c;
  std::ifstream in(path);
  if (!in) {
    *error = path + ":0: cannot be opened";
    return std::nullopt;
  }
  std::string line;
  for (int number = 1; std::getline(in, line); ++number) {
    // Without a '#', find gives npos and substr keeps the whole line. The cut is made anywhere,
    // even inside a word, so a file name on a line cannot contain '#'.
    std::istringstream words(line.substr(0, line.find('#')));
    std::string what;
    if (!(words >> what)) continue;
    // Stays false when no branch knows the first word, so a misspelt keyword is reported as a bad
    // line.
    bool ok = false;
    if (what == "unit") {
      LobbyUnitOffer u;
      ok = static_cast<bool>(words >> u.unitType >> u.price >> u.maxHitPoints >> u.maxMana >> u.attack >> u.defence) &&
           u.unitType >= 0 && u.price >= 0;
      if (ok) c.units.push_back(u);
    } else if (what == "unitrecord") {
      LobbyUnitOffer u;
      std::string file;
      ok = static_cast<bool>(words >> u.unitType >> u.price >> file) && u.unitType >= 0 && u.price >= 0;
      if (ok) {
        // Joining with an absolute path replaces the folder, so absolute names work as well. The
        // name was read as one word and therefore cannot contain spaces.
        std::filesystem::path where = std::filesystem::path(path).parent_path() / file;
        if (!LoadUnitRecordFile(where, u)) {
          *error = path + ":" + std::to_string(number) + ": " + where.string() + " is no unit record";
          return std::nullopt;
        }
        c.units.push_back(u);
      }
    } else if (what == "item") {
      int32_t index = 0, onSale = 0, price = 0;
      ok = static_cast<bool>(words >> index >> onSale >> price) && index >= 1 && index < 150 && price >= 0;
      if (ok) {
        // Both vectors grow together, so one size test serves both. If the first line is for item
        // 5, they get 6 entries, and 0 to 4 stay at price 0 and not on sale. A repeated line
        // overwrites the earlier one.
        if (c.itemPrice.size() <= static_cast<size_t>(index)) {
          c.itemPrice.resize(index + 1, 0);
          c.itemOnSale.resize(index + 1, 0);
        }
        c.itemOnSale[index] = onSale;
        c.itemPrice[index] = price;
      }
    } else if (what == "growth") {
      LobbyUnitGrowth g;
      // The experience base and step may be negative, unlike the type and the limits on each stat.
      ok = static_cast<bool>(words >> g.unitType >> g.experienceBase >> g.experienceStep >> g.maxHitPoints >> g.maxMana >>
                             g.attack >> g.defence) &&
           g.unitType >= 0 && g.maxHitPoints >= 0 && g.maxMana >= 0 && g.attack >= 0 && g.defence >= 0;
      if (ok) c.growth.push_back(g);
    } else if (what == "items") {
      std::string file;
      ok = static_cast<bool>(words >> file);
      if (ok) {
        std::filesystem::path where = std::filesystem::path(path).parent_path() / file;
        if (!LoadItemTableFile(where, c.items)) {
          *error = path + ":" + std::to_string(number) + ": " + where.string() + " is no item table";
          return std::nullopt;
        }
      }
    } else if (what == "guild") {
      int32_t index = -1;
      std::string name, mark, site;
      ok = static_cast<bool>(words >> index >> name >> mark >> site) && index >= 0 &&
           index < static_cast<int32_t>(kLobbyGuildCount) && name.size() <= 31;
      if (ok) {
        LobbyGuild g;
        g.name = name;
        g.site = site == "-" ? "" : site;
        // Starts from the plain mark and stamp, which stay in place when the line gives "-" for
        // the mark.
        g.mark = LobbyPlainGuild().mark;
        g.stamp = LobbyPlainGuild().stamp;
        if (mark != "-") {
          std::filesystem::path where = std::filesystem::path(path).parent_path() / mark;
          struct stat info {};
          // The order matters: the packet builder is tried on the bytes that ReadFile has just put
          // into g.mark, so a mark too big to send stops the load instead of failing later.
          if (stat(where.c_str(), &info) != 0 || !ReadFile(where, g.mark) || !LobbyBuildGuildMark(index, g.mark)) {
            *error = path + ":" + std::to_string(number) + ": " + where.string() + " is no mark that fits a packet";
            return std::nullopt;
          }
          // A file time of 0, before 1970 or beyond 32 bits does not fit the stamp, so the plain
          // one is kept.
          if (info.st_mtime > 0 && info.st_mtime <= UINT32_MAX) g.stamp = static_cast<uint32_t>(info.st_mtime);
        }
        if (c.guilds.size() <= static_cast<size_t>(index)) c.guilds.resize(index + 1);
        // A second line for the same guild replaces its name, mark and site but keeps the members
        // read so far.
        if (c.guilds[index]) g.members = std::move(c.guilds[index]->members);
        c.guilds[index] = std::move(g);
      }
    } else if (what == "member") {
      int32_t index = -1;
      std::string id;
      // The bounds are tested before guilds[index] is touched, and the guild must already exist,
      // hence the rule that its line comes first. GuildOf turns away an ID that is already a
      // member of any guild.
      ok = static_cast<bool>(words >> index >> id) && index >= 0 && static_cast<size_t>(index) < c.guilds.size() &&
           c.guilds[index] && LobbyValidId(id) && !c.GuildOf(id);
      if (ok) c.guilds[index]->members.push_back(id);
    } else if (what == "gold") {
      ok = static_cast<bool>(words >> c.startingGold) && c.startingGold >= 0;
    } else if (what == "version") {
      ok = static_cast<bool>(words >> c.unitVersion >> c.itemVersion);
    }
    std::string rest;
    // A word left over makes the line bad, so "gold 5 6" is refused instead of being read as 5.
    if (ok && (words >> rest)) ok = false;
    if (!ok) {
      *error = path + ":" + std::to_string(number) + ": bad catalogue line";
      return std::nullopt;
    }
  }
  // Without the item table no equip of an offered item could be checked, and
  // every one would be refused after the player had bought the item.
  const bool offered = std::any_of(c.itemOnSale.begin(), c.itemOnSale.end(), [](int32_t v) { return v != 0; });
  // Tested after the last line, so "items" may come before or after the "item" lines.
  if (offered && c.items.empty()) {
    *error = path + ":0: items are offered but no item table is named (\"items FILE\")";
    return std::nullopt;
  }
  return c;
}

std::string LobbyStartingAvatar(const LobbyUnitOffer& unit, const LobbyCatalogue& catalogue) {
  LobbyAvatarInfo info{};
  // Zero is a valid unit type, so a row left zeroed would count as an avatar.
  for (LobbyAvatarItem& a : info.avatars) a.unitType = -1;
  // The level is left at 0, which LobbyBestLevel counts as level 1.
  LobbyAvatarItem& first = info.avatars[0];
  first.unitType = unit.unitType;
  first.maxHitPoints = unit.maxHitPoints;
  first.maxMana = unit.maxMana;
  first.attack = unit.attack;
  first.defence = unit.defence;
  info.gold = catalogue.startingGold;
  return LobbyAvatarBytes(info);
}

LobbyAvatarInfo LobbyAvatarOf(std::string_view avatar) {
  LobbyAvatarInfo info{};
  for (LobbyAvatarItem& a : info.avatars) a.unitType = -1;
  // Only a record of exactly the right size is loaded. For any other length the empty rows and
  // zero gold set above are returned.
  if (avatar.size() == sizeof(LobbyAvatarInfo))
    info = plat::LoadRecordAt<LobbyAvatarInfo>(reinterpret_cast<const uint8_t*>(avatar.data()));
  return info;
}

std::string LobbyAvatarBytes(const LobbyAvatarInfo& info) { return std::string(plat::RecordBytes(info)); }

int32_t LobbyBestLevel(std::string_view avatar) {
  LobbyAvatarInfo info = LobbyAvatarOf(avatar);
  int32_t best = 0;
  // Stored levels count from 0, so rows at levels 0 and 4 give 5. INT32_MAX is left out because
  // adding 1 to it would overflow.
  for (const LobbyAvatarItem& a : info.avatars)
    if (a.unitType >= 0 && a.level >= 0 && a.level < INT32_MAX) best = std::max(best, a.level + 1);
  return best;
}
