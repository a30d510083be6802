// The sample maps in "Maps": each starts as the map editor's new map of
// 256 x 256 cells on tile set 0, is drawn by code (map_layout.h), takes its
// title, description, player count, forces and time from its source in
// content/maps, and is written by the game's own map and saved-game writer
// with the members' owners writing their members.
//
// The data tables the override members copy, and the tile set whose doodads
// are placed, are loaded from the archives already built into the output
// folder, through the loaders the game and the editor use.
#include <array>
#include <cstdio>
#include <cstring>
#include <memory>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "content/builder/content_builder.h"
#include "content/builder/map_layout.h"
#include "content/builder/map_units.h"
#include "w95_lib/members/content_members.h"
#include "game/session/map_container.h"
#include "game/session/map_container_hooks.h"
#include "game/session/map_member_owner.h"
#include "game/session/map_members.h"
#include "scripting/triggers/trigger_block.h"
#include "game/session/scenario_block.h"
#include "platform/cp949/cp949.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "w95_lib/sprites/palette_store.h"
#include "w95_lib/sprites/sprite_store.h"
#include "w95_lib/text/text_tables.h"
#include "world/fog/fog_grids.h"
#include "world/items/item_table.h"
#include "world/map/map_layers.h"
#include "world/map/tileset.h"
#include "world/overrides/overrides.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/terrain_edit/brush_cells.h"
#include "world/types/type_loader_hooks.h"
#include "world/types/unit_types.h"
#include "world/types/weapon_tables.h"
#include "world/units/unit_pool.h"
#include "world/upgrades/upgrade_table.h"

namespace content {
namespace {

// A map's source: texts as CP949, the time as a 64-bit file time.
struct MapSource {
  std::string title;
  std::string description;
  uint64_t fileTime = 0;
  int32_t players = 0;
  struct Force {
    std::string name;
    uint32_t members = 0;
  };
  std::vector<Force> forces;
  // Player names a stage keeps (the result screen shows them); a game set
  // up in the room names its players itself.
  std::array<std::string, PLAYER_COUNT> playerNames;
  // The map's triggers as the editor would store them.
  struct Location {
    int32_t index;
    std::string name;
    int32_t left, top, right, bottom;
  };
  std::vector<Location> locations;
  struct Trigger {
    int32_t condition;
    std::vector<int32_t> conditionParams;
    int32_t action;
    std::vector<int32_t> actionParams;
    std::string text;  // CP949, lines ended by CR LF
    bool keep = false;
  };
  std::vector<Trigger> triggers;
  // Units placed by the map (type, owner, map pixel), and teams of them by
  // their order in the source.
  using Unit = PlacedUnit;
  std::vector<Unit> units;
  struct Team {
    int32_t index;
    std::vector<int32_t> units;
  };
  std::vector<Team> teams;
};

// Days from 1970-01-01 to a date of the proleptic Gregorian calendar.
int64_t DaysFromCivil(int64_t y, int64_t m, int64_t d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// "YYYY-MM-DD hh:mm:ss" (UTC) as a file time: 100 ns units since 1601-01-01.
bool FileTimeOf(std::string_view text, uint64_t& out) {
  int y = 0, mo = 0, d = 0, h = 0, mi = 0, s = 0;
  char tail = 0;
  const std::string t(text);
  if (std::sscanf(t.c_str(), "%d-%d-%d %d:%d:%d%c", &y, &mo, &d, &h, &mi, &s, &tail) != 6) return false;
  if (y < 1980 || mo < 1 || mo > 12 || d < 1 || d > 31 || h > 23 || mi > 59 || s > 59 || h < 0 || mi < 0 || s < 0)
    return false;
  const int64_t days = DaysFromCivil(y, mo, d) - DaysFromCivil(1601, 1, 1);
  out = static_cast<uint64_t>((days * 86400 + h * 3600 + mi * 60 + s)) * 10000000ull;
  return true;
}

std::string Trim(std::string_view s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  return std::string(s.substr(a, s.find_last_not_of(" \t\r") - a + 1));
}

// Numbers separated by blanks; false when something else stands among them.
bool Numbers(const std::string& text, std::vector<int32_t>& out) {
  std::istringstream in(text);
  for (int32_t v; in >> v;) out.push_back(v);
  return in.eof();
}

// Where an action keeps its text in its parameter bytes.
int32_t ActionTextOffset(int32_t action) {
  switch (action) {
    case 32:
    case 33: return 4;
    case 34: return 20;
    case 89: return 16;
    default: return 0;
  }
}

// Lines `key = value`; `#` starts a comment line. Keys: title, description,
// time, players, name (`name = player : text`, at most 19 bytes in CP949),
// force (`force = name : player player ...`, up to four),
// location (`location = index : name : left top right bottom`), trigger
// (`trigger = condition p0 p1 ... -> action p0 p1 ... [| text]`, the text's
// lines parted by "\n"; `kept trigger` for one that keeps itself), unit
// (`unit = type owner x y`, map pixels) and team (`team = index : units`,
// the units by their order among the unit lines, from 0).
MapSource ReadMapSource(const std::filesystem::path& path) {
  std::istringstream in(ReadSourceFile(path));
  MapSource source;
  std::string line;
  int number = 0;
  bool timed = false;
  const auto fail = [&](const std::string& why) {
    throw std::runtime_error(path.string() + ":" + std::to_string(number) + ": " + why);
  };
  const auto cp949 = [&](const std::string& utf8, size_t limit) {
    std::optional<std::string> text = plat::cp949::NameFromUtf8(utf8);
    if (!text) fail("text cannot be stored in CP949");
    if (text->size() >= limit) fail("text longer than " + std::to_string(limit - 1) + " bytes in CP949");
    return *text;
  };
  while (std::getline(in, line)) {
    ++number;
    const std::string t = Trim(line);
    if (t.empty() || t[0] == '#') continue;
    const size_t eq = t.find('=');
    if (eq == std::string::npos) fail("no '=' in the line");
    const std::string key = Trim(t.substr(0, eq)), value = Trim(t.substr(eq + 1));
    if (key == "title") {
      source.title = cp949(value, MAP_TITLE_SIZE);
    } else if (key == "description") {
      source.description = cp949(value, MAP_DESCRIPTION_SIZE);
    } else if (key == "time") {
      if (!FileTimeOf(value, source.fileTime)) fail("time is not YYYY-MM-DD hh:mm:ss");
      timed = true;
    } else if (key == "players") {
      source.players = std::atoi(value.c_str());
      if (source.players < 1 || source.players > PLAYER_COUNT) fail("players must be 1-8");
    } else if (key == "force") {
      const size_t colon = value.rfind(':');
      if (colon == std::string::npos) fail("a force is `name : players`");
      if (source.forces.size() == static_cast<size_t>(FORCE_COUNT)) fail("more than four forces");
      MapSource::Force f{cp949(Trim(value.substr(0, colon)), sizeof ForceRecord{}.name), 0};
      std::istringstream players(value.substr(colon + 1));
      int p = 0;
      while (players >> p) {
        if (p < 0 || p >= PLAYER_COUNT) fail("a force's player must be 0-7");
        f.members |= 1u << p;
      }
      if (!players.eof()) fail("a force's players are numbers");
      source.forces.push_back(std::move(f));
    } else if (key == "name") {
      const size_t colon = value.find(':');
      std::vector<int32_t> player;
      if (colon == std::string::npos || !Numbers(value.substr(0, colon), player) || player.size() != 1 ||
          player[0] < 0 || player[0] >= PLAYER_COUNT)
        fail("a name is `player : text`, its player 0-7");
      source.playerNames[static_cast<size_t>(player[0])] = cp949(Trim(value.substr(colon + 1)), sizeof PlayerSetupBlock{}.names[0]);
    } else if (key == "location") {
      const size_t first = value.find(':'), last = value.rfind(':');
      if (first == std::string::npos || first == last) fail("a location is `index : name : left top right bottom`");
      std::vector<int32_t> index, box;
      if (!Numbers(value.substr(0, first), index) || index.size() != 1 || index[0] < 0 ||
          index[0] >= TRIGGER_LOCATIONS || !Numbers(value.substr(last + 1), box) || box.size() != 4)
        fail("a location is `index : name : left top right bottom`, its index 0-63");
      source.locations.push_back(
          {index[0], cp949(Trim(value.substr(first + 1, last - first - 1)), 32), box[0], box[1], box[2], box[3]});
    } else if (key == "unit") {
      std::vector<int32_t> u;
      if (!Numbers(value, u) || u.size() != 4 || u[0] < 0 || u[0] >= UNIT_TYPE_COUNT || u[1] < 0 ||
          u[1] >= OWNER_COUNT)
        fail("a unit is `type owner x y`, its type 0-169 and owner 0-19");
      source.units.push_back({u[0], u[1], u[2], u[3]});
    } else if (key == "team") {
      const size_t colon = value.find(':');
      std::vector<int32_t> index, members;
      if (colon == std::string::npos || !Numbers(value.substr(0, colon), index) || index.size() != 1 ||
          index[0] < 0 || index[0] >= TRIGGER_TEAMS || !Numbers(value.substr(colon + 1), members) ||
          members.size() > static_cast<size_t>(TRIGGER_TEAM_MEMBERS))
        fail("a team is `index : units`, its index 0-127, at most 64 units");
      for (int32_t m : members)
        if (m < 0 || m >= static_cast<int32_t>(source.units.size())) fail("a team's unit is not among the units above");
      source.teams.push_back({index[0], members});
    } else if (key == "trigger" || key == "kept trigger") {
      const size_t arrow = value.find("->"), bar = value.find('|');
      if (arrow == std::string::npos) fail("a trigger is `condition ... -> action ... [| text]`");
      if (source.triggers.size() == static_cast<size_t>(TRIGGER_COUNT)) fail("more than 1,024 triggers");
      MapSource::Trigger trigger{};
      std::vector<int32_t> condition, action;
      if (!Numbers(value.substr(0, arrow), condition) || condition.empty() || condition.size() > 9 ||
          !Numbers(value.substr(arrow + 2, bar == std::string::npos ? std::string::npos : bar - arrow - 2), action) ||
          action.empty() || action.size() > 1 + 16)
        fail("a trigger's condition and action are a code and up to 8 and 16 numbers");
      trigger.keep = key == "kept trigger";
      trigger.condition = condition[0];
      trigger.conditionParams.assign(condition.begin() + 1, condition.end());
      trigger.action = action[0];
      trigger.actionParams.assign(action.begin() + 1, action.end());
      if (bar != std::string::npos) {
        std::string text = Trim(value.substr(bar + 1));
        for (size_t at; (at = text.find("\\n")) != std::string::npos;) text.replace(at, 2, "\r\n");
        const int32_t room = TRIGGER_ACTION_BYTES - ActionTextOffset(trigger.action);
        trigger.text = cp949(text, static_cast<size_t>(room));
        if (ActionTextOffset(trigger.action) < 4 * static_cast<int32_t>(trigger.actionParams.size()))
          fail("the text would cover the action's numbers");
      }
      source.triggers.push_back(std::move(trigger));
    } else {
      fail("unknown key " + key);
    }
  }
  if (source.title.empty() || source.players == 0 || !timed) {
    number = 0;
    fail("title, players and time are needed");
  }
  return source;
}

// The source's units, made as the editor places them, and its teams of them.
void PlaceUnits(const MapSource& source) {
  const std::vector<uint32_t> made = PlaceMapUnits(source.units);
  for (const MapSource::Team& t : source.teams) {
    TriggerTeam& team = gTriggerBlock.teams[t.index];
    team.inUse = 1;
    for (size_t m = 0; m < t.units.size(); ++m)
      team.members[m] = static_cast<int32_t>(made[static_cast<size_t>(t.units[m])] / UNIT_RECORD_SIZE);
    team.memberCount = static_cast<int32_t>(t.units.size());
    ++gTriggerBlock.teamCount;
  }
}

// The map's trigger block: a new block (every slot empty but enabled) with
// the source's locations and triggers, in the slots of their order.
void FillTriggerBlock(const MapSource& source) {
  TriggerBlockReset();
  for (const MapSource::Location& l : source.locations) {
    TriggerLocation& at = gTriggerBlock.locations[l.index];
    std::memcpy(at.name, l.name.data(), l.name.size());
    at.left = l.left;
    at.top = l.top;
    at.right = l.right;
    at.bottom = l.bottom;
    at.inUse = 1;
    ++gTriggerBlock.locationCount;
  }
  int slot = 0;
  for (const MapSource::Trigger& t : source.triggers) {
    TriggerRecord& r = gTriggerBlock.triggers[slot++];
    r.inUse = 1;
    r.keep = t.keep ? 1 : 0;
    std::snprintf(r.name, sizeof r.name, "Trigger %d", slot);
    r.condition.code = t.condition;
    for (size_t i = 0; i < t.conditionParams.size(); ++i) r.condition.p[i] = t.conditionParams[i];
    r.action.code = t.action;
    for (size_t i = 0; i < t.actionParams.size(); ++i) std::memcpy(r.action.params + 4 * i, &t.actionParams[i], 4);
    t.text.copy(reinterpret_cast<char*>(r.action.params + ActionTextOffset(t.action)), t.text.size());
    ++gTriggerBlock.triggerCount;
  }
}

// The data tables and the tile set a map is made with, as the map editor
// loads them: the text tables, the unit types without their sounds, the
// upgrade, weapon, magic and item tables, the override tables' defaults
// captured from them, and tile set 0.
void LoadMapResources(const BuildPaths& paths) {
  SetGameFolder(paths.out);
  SpriteStoreClear();
  PaletteStoreReset();
  gTypeLoaderHooks.readSounds = false;
  gTypeLoaderHooks.applySpriteSet = false;
  const auto need = [](bool loaded, const char* what) {
    if (!loaded) throw std::runtime_error(std::string("the maps need ") + what + ", which does not load from the set");
  };
  need(LoadTextTables(kTextArchive, kMessageLinesMember), "the text tables");
  need(LoadUnitTypes(), "the unit types");
  need(LoadUpgradeTable(), "the upgrade table");
  need(LoadWeaponTable(), "the weapon table");
  need(LoadMagicTable(), "the magic table");
  need(LoadItemTable(), "the item table");
  need(OverridesAlloc(OverrideCounts{}), "the override tables");
  need(LoadTileset(kTilesetArchive, 0), "tile set 0");
}

// The triggers' and the avatars' blocks of a new map, written as their
// members; they are not read back here.
class EmptyBlockOwner : public MapMemberOwner {
 public:
  EmptyBlockOwner(uint32_t member, std::vector<uint8_t> bytes) : member_(member), bytes_(std::move(bytes)) {}
  bool Stage(const MapStageView&, std::string&) override { return true; }
  void Commit() override {}
  void Discard() override {}
  bool Write(std::string_view path) override {
    const MapMember& m = kMapMembers[member_];
    return ArchiveAddEntry(path, m.name, bytes_.data(), static_cast<uint32_t>(bytes_.size()), m.growth, m.method);
  }

 private:
  uint32_t member_;
  std::vector<uint8_t> bytes_;
};

// Every avatar of the twenty records empty: unit type -1.
std::vector<uint8_t> EmptyAvatarBlock() {
  constexpr uint32_t kRecordSize = 1012, kAvatarSize = 116, kTypeAt = 20, kAvatars = 8, kRecords = 20;
  std::vector<uint8_t> block(AVATAR_BLOCK_SIZE, 0);
  const int32_t none = -1;
  for (uint32_t r = 0; r < kRecords; ++r)
    for (uint32_t a = 0; a < kAvatars; ++a) std::memcpy(&block[r * kRecordSize + a * kAvatarSize + kTypeAt], &none, 4);
  return block;
}

// The editor's new map: properties, scenario, players, availability, the
// header and the three pools, the layers and the fog grids.
void NewMap(const MapSource& source) {
  gMapProperties = {};
  std::memcpy(gMapProperties.title, source.title.data(), source.title.size());
  std::memcpy(gMapProperties.description, source.description.data(), source.description.size());
  gMapProperties.tileSet = 0;
  gMapProperties.width = kSampleMapCells;
  gMapProperties.height = kSampleMapCells;

  gScenarioBlock = {};
  gScenarioBlock.playerCount = 2;
  gScenarioBlock.winConditions = 1;
  gScenarioBlock.defeatConditions = 1;

  gPlayerSlots = {};
  for (int i = 0; i < PLAYER_SETUP_SLOTS; ++i) {
    gPlayerSlots.tribes[i] = i % 4;
    gPlayerSlots.types[i] = 0;
    gPlayerSlots.resourceA[i] = gPlayerSlots.resourceB[i] = gPlayerSlots.resourceC[i] = 1000;
    gPlayerSlots.allianceMask[i] = 1u << i;
    gPlayerSlots.visionMask[i] = 1u << i;
  }
  // Twenty start positions, all none: the eight of the players, then those of
  // the neutral owners in the block's last 96 bytes.
  for (StartLocation& at : gPlayerSlots.startLocations) at = {-1, -1};
  std::memset(gPlayerSlots.kept788, 0xFF, sizeof gPlayerSlots.kept788);
  std::memset(gUnitAvailabilityTable, 1, sizeof gUnitAvailabilityTable);

  MapHeaderBlockNewMap(gMapHeaderBlock);
  gMapHeaderBlock.minimapWidth = 116;
  gMapHeaderBlock.minimapHeight = 116;
  gMapHeaderBlock.scoreDisplayX = 10;
  gMapHeaderBlock.scoreDisplayY = 10;
  for (int p = 0; p < PLAYER_COUNT; ++p) gMapHeaderBlock.supplyCap[p] = 180;
  // The three pools chained on their free lists (heads 464, 168 and 60), the
  // media members empty, the overrides and forces at their defaults.
  UnitPoolFresh();
  MapMemberOwnersReset();
  OverridesReset();
  std::memcpy(gForces, gOverrides.forces.defaults.data(), sizeof gForces);

  MapLayersClear();
  MapClearHeightsAndBrush();
  FogGridsClear();
}

// The source's player count and forces, in the working forces the scenario
// sheet edits and in the forces in force.
void SetPlayersAndForces(const MapSource& source, const MapLayout& layout) {
  gScenarioBlock.playerCount = source.players;
  for (size_t p = 0; p < source.playerNames.size(); ++p)
    std::memcpy(gPlayerSlots.names[p], source.playerNames[p].data(), source.playerNames[p].size());
  for (size_t p = 0; p < layout.starts.size(); ++p)
    gPlayerSlots.startLocations[p] = {layout.starts[p].x * 32, layout.starts[p].y * 32};
  for (size_t f = 0; f < static_cast<size_t>(FORCE_COUNT); ++f) {
    ForceRecord& force = gOverrides.forces.working[f];
    std::memset(force.name, 0, sizeof force.name);
    force.members = 0;
    if (f < source.forces.size()) {
      std::memcpy(force.name, source.forces[f].name.data(), source.forces[f].name.size());
      force.members = source.forces[f].members;
    }
    gForces[f] = force;
  }
}

uint64_t gSourceFileTime = 0;

void BuildMap(const BuildPaths& paths, const char* sourceName, const char* file, const MapLayout& layout,
              void (*beforeSave)(int32_t) = nullptr, int32_t value = 0) {
  const MapSource source = ReadMapSource(paths.source / "maps" / sourceName);
  if (static_cast<size_t>(source.players) != layout.starts.size()) {
    throw std::runtime_error(std::string(sourceName) + ": " + std::to_string(source.players) + " players, the layout has " +
                             std::to_string(layout.starts.size()) + " starts");
  }
  LoadMapResources(paths);
  NewMap(source);
  DrawMapGround(layout);
  PlaceBerryFields(layout);
  PlaceDoodads(layout);
  PlaceItems(layout);
  SetPlayersAndForces(source, layout);

  FillTriggerBlock(source);
  PlaceUnits(source);
  EmptyBlockOwner avatars(MAP_MEMBER_AVATARS, EmptyAvatarBlock());
  gMapMemberOwners.avatars = &avatars;
  gSourceFileTime = source.fileTime;
  gMapContainerHooks.fileTimeNow = [] { return gSourceFileTime; };
  if (beforeSave) beforeSave(value);
  const std::string title(source.title);
  const bool saved = SaveGame(file, title);
  MapContainerHooksReset();
  MapMemberOwnersReset();
  if (!saved) throw std::runtime_error(MapContainerError());
  FreeTileset();
}

}  // namespace

void BuildMapFile(const BuildPaths& paths, const char* sourceName, const char* file, const MapLayout& layout,
                  void (*beforeSave)(int32_t), int32_t value) {
  BuildMap(paths, sourceName, file, layout, beforeSave, value);
}

void BuildTwoPlayerMap(const BuildPaths& paths) {
  MapLayout layout;
  layout.starts = {{36, 186}, {214, 62}};
  layout.river = true;
  layout.lakeRadius = 12;
  layout.ponds = true;
  layout.seed = 2;
  BuildMap(paths, "ford.txt", kTwoPlayerMap, layout);
}

void BuildScenarioMap(const BuildPaths& paths) {
  MapLayout layout;
  layout.starts = {{40, 200}, {200, 60}};
  layout.lakeRadius = 10;
  layout.seed = 5;
  BuildMap(paths, "outpost.txt", kScenarioMap, layout);
}

void BuildEightPlayerMap(const BuildPaths& paths) {
  MapLayout layout;
  // Clockwise from the north.
  layout.starts = {{126, 30}, {191, 63}, {222, 126}, {191, 189}, {126, 222}, {61, 189}, {30, 126}, {61, 63}};
  layout.lakeRadius = 28;
  layout.ponds = true;
  layout.seed = 8;
  BuildMap(paths, "octagon.txt", kEightPlayerMap, layout);
}

}  // namespace content
