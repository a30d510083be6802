/*
 * Puts a map or saved game in force and writes one back out. A load moves in one direction: the
 * blocks held whole go into a staging area and are checked together, the member owners and the
 * tile set stage theirs, and only then is everything copied over the live globals and the
 * follow-up steps run. A save goes through the member table in index order, taking the bytes from
 * those globals or from the owners. Both share one error text, and both rely on the hook and owner
 * tables being filled beforehand.
 */
#include "game/session/map_container.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

#include "w95_lib/members/content_members.h"
#include "game/session/map_container_hooks.h"
#include "game/session/map_member_owner.h"
#include "game/session/map_members.h"
#include "game/session/room_settings.h"
#include "game/session/scenario_block.h"
#include "game/session/game_state_flags.h"
#include "game/shell/setup/setup_data.h"
#include "platform/cp949/cp949.h"
#include "platform/fs/file.h"
#include "platform/fs/file_ops.h"
#include "w95_lib/archive/archive_reader.h"
#include "w95_lib/archive/archive_writer.h"
#include "w95_lib/services/game_folder.h"
#include "world/fog/fog_grids.h"
#include "world/map/map_layers.h"
#include "world/map/resource_reservations.h"
#include "world/map/tileset.h"
#include "world/overrides/overrides.h"
#include "world/path/path_search.h"
#include "world/services/map_view.h"
#include "world/services/map_pings.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/state/pool_links.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"

CurrentMap gCurrentMap;

namespace {

// Cleared at the start of a load or save, so it describes that run alone and is empty after a
// success.
std::string gError;
// MediaOwner::Write needs it through MapSaveTarget(), because the path handed to the owners is the
// temporary file's.
std::string gSaveTarget;  // the name the save in progress puts its file in place as

// Returns false in every case, so a caller can record the reason and leave in one statement. The
// path arrives in CP949 and is converted, since the text is kept as UTF-8.
bool Fail(std::string_view path, const std::string& reason) {
  gError = plat::cp949::ToUtf8(path) + ": " + reason;
  return false;
}

// Every block the container holds whole, staged side by side.
struct MapStaging {
  MapHeaderBlock header;
  MapPropertiesBlock properties;
  ScenarioBlock scenario;
  PlayerSetupBlock players;
  uint8_t availability[PLAYER_COUNT][UNIT_TYPE_COUNT];
  UnitRecord units[UNIT_POOL_SLOTS];
  // The rows have no names of their own: which row is which layer is fixed only by Blocks(), from
  // 0 for the terrain to 6 for the third fog grid.
  uint32_t layers[7][MAP_LAYER_WORDS];
};

// One staging area for the program's life: a load stages about 3 MB, and
// touching fresh pages for it every load cost as much as reading the blocks.
// Loads run on one thread, one at a time.
MapStaging& StagingArea() {
  // Made on the first call and never freed. It still holds the previous load's bytes, which is
  // harmless only because each block is read at its exact size before it is checked.
  static auto* staging = new MapStaging;
  return *staging;
}

// One row serves both phases: a load reads `size` bytes into `staged`, and the commit copies the
// same number to `live`. The live object must therefore be at least as large as the staged one.
struct Block {
  uint32_t member;
  void* staged;
  void* live;
  uint32_t size;
};

// Called once for reading and once for the commit, so a block added here takes part in both. The
// sizes come from the staged types.
std::vector<Block> Blocks(MapStaging& s) {
  constexpr uint32_t L = MAP_LAYER_BYTES;
  // The header has to stay first: the reading loop looks at its magic right after this row, before
  // the larger blocks are read.
  return {{MAP_MEMBER_HEADER, &s.header, &gMapHeaderBlock, sizeof s.header},
          {MAP_MEMBER_PROPERTIES, &s.properties, &gMapProperties, sizeof s.properties},
          {MAP_MEMBER_SCENARIO, &s.scenario, &gScenarioBlock, sizeof s.scenario},
          {MAP_MEMBER_PLAYERS, &s.players, &gPlayerSlots, sizeof s.players},
          {MAP_MEMBER_AVAILABILITY, s.availability, gUnitAvailabilityTable, sizeof s.availability},
          {MAP_MEMBER_UNITS, s.units, gUnitPool, sizeof s.units},
          {MAP_MEMBER_TERRAIN, s.layers[0], gMapTerrain, L},
          {MAP_MEMBER_BRUSHES, s.layers[1], gMapBrushes, L},
          {MAP_MEMBER_OBJECTS, s.layers[2], gMapObjects, L},
          {MAP_MEMBER_FOG1, s.layers[3], gFogGrid1, L},
          {MAP_MEMBER_FOG2, s.layers[4], gFogGrid2, L},
          {MAP_MEMBER_SEEN_OBJECTS, s.layers[5], gMapSeenObjects, L},
          {MAP_MEMBER_FOG3, s.layers[6], gFogGrid3, L}};
}

// PoolLinkFault::None ends at the last text on purpose: CheckBlocks gets here with None when the
// links are sound but UnitPoolValidate refused a record.
const char* PoolFaultText(PoolLinkFault f) {
  switch (f) {
    case PoolLinkFault::WrongSize: return "the pool has the wrong size";
    case PoolLinkFault::Misaligned: return "a list link is not on a record boundary";
    case PoolLinkFault::OutOfRange: return "a list link lies outside the pool";
    case PoolLinkFault::Repeated: return "a unit is reached twice (a cycle, or a unit on two lists)";
    case PoolLinkFault::BadBackLink: return "a back link does not name the unit before it";
    case PoolLinkFault::Missing: return "a unit is on no list";
    case PoolLinkFault::None: break;
  }
  return "a unit's type, owner or state is out of range";
}

// The checks a container's blocks must pass before anything trusts them.
// Tribes outside 0-3 are read as tribe 0.
bool CheckBlocks(MapStaging& s, std::string& reason) {
  // The order matters below: the map size is checked before the start locations are measured
  // against it, and the local player slot before ChooseLocalPlayer uses it as an index. Apart from
  // the tribes, the staged blocks are only read.
  const MapHeaderBlock& h = s.header;
  // The magic is four bytes without a terminator, so it is compared by length and not as a string.
  if (std::memcmp(h.magic, "VORN", 4) != 0) {
    reason = "not a map or saved game (no \"VORN\" in member 0)";
    return false;
  }
  if (h.version != MAP_HEADER_VERSION) {
    reason = "version " + std::to_string(h.version) + ", 151 expected";
    return false;
  }
  const MapPropertiesBlock& p = s.properties;
  if (p.tileSet > 5) {
    reason = "tile set " + std::to_string(p.tileSet) + " (0-5 expected)";
    return false;
  }
  if (p.width < 1 || p.width > MAP_MAX_CELLS || p.height < 1 || p.height > MAP_MAX_CELLS) {
    reason = "map size " + std::to_string(p.width) + " x " + std::to_string(p.height) + " (1-256 cells expected)";
    return false;
  }
  if (s.scenario.playerCount < 1 || s.scenario.playerCount > PLAYER_COUNT) {
    reason = std::to_string(s.scenario.playerCount) + " players (1-8 expected)";
    return false;
  }
  PlayerSetupBlock& pl = s.players;
  // A slot past the end would make ChooseLocalPlayer read and write outside the tribes array.
  if (pl.userPlayer >= static_cast<uint32_t>(PLAYER_COUNT)) {
    reason = "local player slot " + std::to_string(pl.userPlayer) + " (0-7 expected)";
    return false;
  }
  for (int i = 0; i < PLAYER_COUNT; ++i) {
    const int32_t type = pl.types[i];
    if (type != 0 && type != 1 && type != 2 && type != 20) {
      reason = "slot " + std::to_string(i) + " has type " + std::to_string(type) + " (0, 1, 2 or 20 expected)";
      return false;
    }
    const StartLocation at = pl.startLocations[i];
    // Start locations are in pixels while the map size is in cells. On a map 64 cells wide the
    // last x accepted is 64 * MAP_CELL_PIXELS - 1.
    const bool onMap = at.x >= 0 && at.x < p.width * MAP_CELL_PIXELS && at.y >= 0 && at.y < p.height * MAP_CELL_PIXELS;
    // An x of -1 marks a slot without a start location and passes whatever y holds. Any other
    // point off the map refuses the file.
    if (at.x != -1 && !onMap) {
      reason = "start location " + std::to_string(i) + " (" + std::to_string(at.x) + ", " + std::to_string(at.y) +
               ") lies off the map";
      return false;
    }
    // The unsigned cast catches negative values in the same test: -1 becomes 4294967295, which is
    // above 3, so the tribe is set to 0.
    if (static_cast<uint32_t>(pl.tribes[i]) > 3) pl.tribes[i] = 0;
  }
  // The heads of the live, free and dying lists are in the header block, so the pool can only be
  // judged with the header of the same container.
  const uint32_t heads[] = {h.unitLive, h.unitFree, h.unitDying};
  const std::span<const uint8_t> pool(reinterpret_cast<const uint8_t*>(s.units), sizeof s.units);
  const PoolLinkFault fault = PoolLinksCheck(pool, UNIT_POOL_LAYOUT, heads);
  // The links are checked first, and broken links skip UnitPoolValidate. If that second check is
  // the one that refuses, `fault` is still None.
  if (fault != PoolLinkFault::None || !UnitPoolValidate(s.units, h)) {
    reason = std::string("member 7 \"OBC\": ") + PoolFaultText(fault);
    return false;
  }
  // Zero means that no unit is selected and is accepted as it is.
  if (h.primarySelected != 0 && !UnitOffsetValid(h.primarySelected)) {
    reason = "the selected unit " + std::to_string(h.primarySelected) + " is not a unit of the pool";
    return false;
  }
  if (!ResourceReservationsValid(h)) {
    reason = "the gatherers' reservation table in member 0 is broken";
    return false;
  }
  return true;
}

// The local player: kept as the room decided it in a network or local game,
// otherwise the block's, and during replay playback with the tribe the replay
// recorded for room slot 0. The choice is written back into the block.
// True when the room's settings are to be cleared.
bool ChooseLocalPlayer(PlayerSetupBlock& players) {
  // Has to run before the commit: gPlayerSlots still holds the room's choice here, and the commit
  // overwrites it with the staged block.
  const MapContainerHooks& hooks = gMapContainerHooks;
  const bool roomDecided = (hooks.multiplayerGame && hooks.multiplayerGame()) || gLocalGame != 0;
  uint32_t slot = players.userPlayer;
  int32_t tribe = players.tribes[slot];
  // With slot 2 and tribe 1 in force and slot 0 in the file, the staged block ends up with
  // userPlayer 2 and tribes[2] = 1. If the slot in force is out of range, the file's own slot and
  // tribe stay.
  if (roomDecided && gPlayerSlots.userPlayer < static_cast<uint32_t>(PLAYER_SETUP_SLOTS)) {
    slot = gPlayerSlots.userPlayer;
    tribe = gPlayerSlots.tribes[slot];
  }
  const int32_t replayTribe = hooks.replayTribe ? hooks.replayTribe() : -1;
  // A replay's tribe overrides both earlier sources, though not the slot. A recorded 2 is used as
  // 2, a recorded 5 becomes 0, and a negative answer changes nothing.
  if (replayTribe >= 0) tribe = replayTribe > 3 ? 0 : replayTribe;
  players.userPlayer = slot;
  players.tribes[slot] = tribe;
  return !roomDecided;
}

// Filled by StageTileset and emptied into the world by CommitTileset. It is left alone when the
// hook table brings its own tile-set stage.
TilesetStaging gStagedTileset;

bool StageTileset(int32_t set, std::string& reason) {
  if (gMapContainerHooks.tilesetStage) return gMapContainerHooks.tilesetStage(set, reason);
  if (TilesetStage(content::kTilesetArchive, set, gStagedTileset)) return true;
  // The reason is built from the global archive reader's current position, so it must be put
  // together before anything else reads an archive.
  reason = "tile set " + std::to_string(set) + " cannot be loaded (" + gArchiveReader.ArchivePath() + " member " +
           std::to_string(gArchiveReader.MemberIndex()) + ")";
  // Drops whatever part of the tile set was read before the failure.
  gStagedTileset = TilesetStaging{};
  return false;
}
void CommitTileset() {
  // The presence of tilesetStage decides here too, so both halves take the same route. A stage
  // hook without a commit hook puts nothing in force.
  if (gMapContainerHooks.tilesetStage) {
    if (gMapContainerHooks.tilesetCommit) gMapContainerHooks.tilesetCommit();
    return;
  }
  TilesetCommit(std::move(gStagedTileset));
}
// The owners are staged and committed in this order. The first eight are called without a null
// check, so the owner table must have them set; only brushTables may be null.
std::vector<MapMemberOwner*> OwnersInOrder() {
  const MapMemberOwners& o = gMapMemberOwners;
  std::vector<MapMemberOwner*> owners{o.triggers, o.effects, o.mapObjects, o.avatars,
                                      o.ai,       o.overrides, o.forces, o.media};
  if (o.brushTables) owners.push_back(o.brushTables);
  return owners;
}

// Calls a hook only when its entry is filled, so an empty entry skips the step.
template <class F>
void Run(F* f) {
  if (f) f();
}

}  // namespace

// The reference is to the shared text itself, which the next load or save clears. Copy it to keep
// it longer.
const std::string& MapContainerError() { return gError; }

std::string_view MapSaveTarget() { return gSaveTarget; }

namespace {
// Lowered when a load starts and raised just before its first copy into the live blocks. A save
// does not touch it.
bool gLoadPastCommit = false;
}  // namespace

bool MapLoadPastCommit() { return gLoadPastCommit; }

bool LoadSavedGame(std::string_view path, uint32_t first, plat::fs::Origin origin) {
  gError.clear();
  gLoadPastCommit = false;
  std::string reason;
  MapContainerSource source(path, first, origin);
  if (!source.Open(reason)) return Fail(path, reason);

  // Stage and check every block the container holds whole.
  MapStaging& s = StagingArea();
  for (const Block& b : Blocks(s)) {
    const uint32_t index = source.Indexed(b.member);
    if (!source.ReadBlock(index, kMapMembers[b.member].name, b.staged, b.size, true, reason)) return Fail(path, reason);
    // Stopping at a wrong magic lets CheckBlocks say that the file is no map, where reading on
    // could end in a complaint about some later member.
    if (b.member == MAP_MEMBER_HEADER && std::memcmp(s.header.magic, "VORN", 4) != 0) break;  // reported below
  }
  if (!CheckBlocks(s, reason)) return Fail(path, reason);
  const bool clearRoom = ChooseLocalPlayer(s.players);
  // The local-game mark travels both ways: a local game in progress marks the staged header, and a
  // header already marked turns gLocalGame on after the commit. Nothing in this function turns it
  // off.
  if (gLocalGame != 0) s.header.localGame = 1;
  const bool localGame = s.header.localGame != 0;

  // Stage the owners' members, then the tile set; any failure discards
  // everything staged so far.
  const MapStageView view{source, s.header};
  const std::vector<MapMemberOwner*> owners = OwnersInOrder();
  for (size_t i = 0; i < owners.size(); ++i) {
    if (!owners[i]->Stage(view, reason)) {
      // The loop includes the owner that failed, because it may have changed something already:
      // OverridesOwner reads straight into the tables in force. If owner 2 fails, owners 0, 1 and
      // 2 are discarded, and owner 3 was never staged.
      for (size_t j = 0; j <= i; ++j) owners[j]->Discard();
      return Fail(path, reason);
    }
  }
  // The tile set number was limited to 0-5 by CheckBlocks, so the cast cannot change it.
  if (!StageTileset(static_cast<int32_t>(s.properties.tileSet), reason)) {
    for (MapMemberOwner* o : owners) o->Discard();
    return Fail(path, reason);
  }

  // Commit: nothing from here on can refuse the map. The media of the map
  // before are forgotten first; the media owner reads this map's.
  const MapContainerHooks& hooks = gMapContainerHooks;
  // Must come before the owners commit: MediaOwner::Commit reads the new map's media, and a later
  // reset would drop them again.
  Run(hooks.mediaReset);
  // Raised before the first byte is copied, so a false result after this line tells the caller
  // that the old world is gone.
  gLoadPastCommit = true;
  for (const Block& b : Blocks(s)) std::memcpy(b.live, b.staged, b.size);
  UnitPoolReplaced();
  for (MapMemberOwner* o : owners) o->Commit();
  CommitTileset();
  gCurrentMap = CurrentMap{std::string(path), first, origin};
  // Skipped when the room decided the local player, as the game being started still has its
  // settings there.
  if (clearRoom) gRoomSettings = RoomSettings{};
  if (localGame) gLocalGame = 1;
  // Taken from the header just committed, where SaveGame stored it.
  gAlliedVictoryMask = gMapHeaderBlock.alliedVictoryMask;
  if (hooks.mediaSetMapPath) hooks.mediaSetMapPath(path);

  // The steps that follow a load.
  Run(hooks.avatarProductionSetup);
  // Read from the live block after the commit, so it is the tribe ChooseLocalPlayer settled on.
  const int32_t tribe = gPlayerSlots.tribes[gPlayerSlots.userPlayer];
  // The one follow-up step that can fail the load. MapLoadPastCommit() is already true by then,
  // and the steps below are left undone. An empty hook counts as success.
  if (hooks.interfaceLoad && !hooks.interfaceLoad(tribe)) {
    return Fail(path, "the interface of tribe " + std::to_string(tribe) + " cannot be loaded");
  }
  Run(hooks.noteStoreCounts);
  Run(hooks.interfaceLayout);
  Run(hooks.minimapBuild);
  MapPingsClear();
  RecountPlayerUnits();
  RecountTypeCounts();
  Run(hooks.animatedCellsClear);
  // Takes the size from the committed properties, already limited to 1-256 cells. The view is set
  // up after it.
  PathInit(gMapProperties.width, gMapProperties.height);
  Run(hooks.viewSetup);
  Run(hooks.selectionClear);
  Run(hooks.triggerStateClear);
  // Set on every load that gets this far, whatever the option was before.
  gSetupData.fogOption = 1;
  Run(hooks.interfaceStateClear);
  return true;
}

namespace {

uint64_t SystemFileTime() {
  // 100 ns units between 1601-01-01 and 1970-01-01.
  constexpr uint64_t kEpochOffset = 116444736000000000ull;
  const auto since1970 = std::chrono::system_clock::now().time_since_epoch();
  // Nanoseconds divided by 100 give the file time's unit: midnight on 1970-01-01 yields
  // kEpochOffset itself, and one second later adds 10,000,000.
  return kEpochOffset + static_cast<uint64_t>(std::chrono::duration_cast<std::chrono::nanoseconds>(since1970).count() / 100);
}

// The title as the properties block stores it: at most 31 bytes, never
// ending inside a double-byte character, NUL-padded.
void SetTitle(std::string_view title) {
  // The title ends at its first NUL, or runs whole if it has none. One of 40 bytes keeps 31, or 30
  // when the 31st is the first half of a double-byte character.
  const std::string_view kept = plat::cp949::CutToBytes(title.substr(0, title.find('\0')), MAP_TITLE_SIZE - 1);
  // Clearing the whole field first removes the tail of a longer old title and supplies the final
  // NUL.
  std::memset(gMapProperties.title, 0, sizeof gMapProperties.title);
  std::memcpy(gMapProperties.title, kept.data(), kept.size());
}

// Writes the member at one position of the container. Where an owner writes several members at
// once, the first index of the group does the work and the rest return true: 20 writes 20-24, and
// 21 to 24 then add nothing.
bool WriteMember(std::string_view archive, uint32_t index) {
  const MapMember& m = kMapMembers[index];
  const MapMemberOwners& o = gMapMemberOwners;
  // Source of the placeholder members, so none of them may have a table size above
  // MAP_PLACEHOLDER_SIZE.
  static const uint8_t kZeros[MAP_PLACEHOLDER_SIZE] = {};
  switch (index) {
    case MAP_MEMBER_HEADER: return ArchiveAddEntry(archive, m.name, &gMapHeaderBlock, m.size, m.growth, m.method);
    case MAP_MEMBER_PROPERTIES: return ArchiveAddEntry(archive, m.name, &gMapProperties, m.size, m.growth, m.method);
    case MAP_MEMBER_SCENARIO: return ArchiveAddEntry(archive, m.name, &gScenarioBlock, m.size, m.growth, m.method);
    case MAP_MEMBER_PLAYERS: return ArchiveAddEntry(archive, m.name, &gPlayerSlots, m.size, m.growth, m.method);
    case MAP_MEMBER_AVAILABILITY:
      return ArchiveAddEntry(archive, m.name, gUnitAvailabilityTable, m.size, m.growth, m.method);
    case MAP_MEMBER_TRIGGERS: return o.triggers->Write(archive);
    case MAP_MEMBER_EFFECTS: return o.effects->Write(archive);
    case MAP_MEMBER_UNITS: return ArchiveAddEntry(archive, m.name, gUnitPool, m.size, m.growth, m.method);
    case MAP_MEMBER_MAP_OBJECTS: return o.mapObjects->Write(archive);
    case MAP_MEMBER_AVATARS: return o.avatars->Write(archive);
    case MAP_MEMBER_TERRAIN: return ArchiveAddEntry(archive, m.name, gMapTerrain, m.size, m.growth, m.method);
    case MAP_MEMBER_BRUSHES: return ArchiveAddEntry(archive, m.name, gMapBrushes, m.size, m.growth, m.method);
    case MAP_MEMBER_OBJECTS: return ArchiveAddEntry(archive, m.name, gMapObjects, m.size, m.growth, m.method);
    case MAP_MEMBER_FOG1: return ArchiveAddEntry(archive, m.name, gFogGrid1, m.size, m.growth, m.method);
    case MAP_MEMBER_FOG2: return ArchiveAddEntry(archive, m.name, gFogGrid2, m.size, m.growth, m.method);
    case MAP_MEMBER_SEEN_OBJECTS: return ArchiveAddEntry(archive, m.name, gMapSeenObjects, m.size, m.growth, m.method);
    case MAP_MEMBER_FOG3: return ArchiveAddEntry(archive, m.name, gFogGrid3, m.size, m.growth, m.method);
    case MAP_MEMBER_AI: return o.ai->Write(archive);
    case MAP_MEMBER_BRUSH_TABLE:
      if (o.brushTables) return o.brushTables->Write(archive);  // 15 and 16
      return ArchiveAddEntry(archive, m.name, kZeros, m.size, m.growth, m.method);
    // With a brush-table owner this member was already written along with the one before it. A
    // second entry would shift all later members by one.
    case MAP_MEMBER_HILL_TABLE:
      if (o.brushTables) return true;
      return ArchiveAddEntry(archive, m.name, kZeros, m.size, m.growth, m.method);
    case MAP_MEMBER_RESERVED: return ArchiveAddEntry(archive, m.name, kZeros, m.size, m.growth, m.method);
    case 20: return o.overrides->Write(archive);  // 20-24
    case 26: return o.forces->Write(archive);
    case MAP_MEMBER_START_VIDEO: return o.media->Write(archive);  // 27-29 and the voices
    default: return true;  // written with the first member of their group
  }
}

// Writes the container; `runningGame` stores the running game's values
// (the local-game mark, the allied victory mask and the player's view) in
// the header, so that a loaded game opens where the player was looking.
bool SaveContainer(std::string_view path, std::string_view title, bool runningGame) {
  gError.clear();
  const MapContainerHooks& hooks = gMapContainerHooks;
  // Asked before the temporary file exists, so a refusal leaves nothing to remove.
  if (hooks.mediaExtractToTemp && !hooks.mediaExtractToTemp(path)) {
    return Fail(path, "the map's media cannot be copied out of it");
  }
  gSaveTarget = std::string(path);
  // The destructor clears the name on every way out, the early returns included, so it is never
  // left set after a save.
  struct TargetClear {
    ~TargetClear() { gSaveTarget.clear(); }
  } targetClear;
  SetTitle(title);
  if (runningGame) {
    // These go into the live header block, which WriteMember then stores as member 0.
    gMapHeaderBlock.localGame = gLocalGame;
    gMapHeaderBlock.alliedVictoryMask = gAlliedVictoryMask;
    gMapHeaderBlock.viewX = gViewX;
    gMapHeaderBlock.viewY = gViewY;
  }
  const uint64_t now = hooks.fileTimeNow ? hooks.fileTimeNow() : SystemFileTime();
  // Stored lowest byte first on any machine: a time of 0x0102 gives mapTime[0] = 0x02 and
  // mapTime[1] = 0x01, the rest zero.
  for (int i = 0; i < 8; ++i) gMapHeaderBlock.mapTime[i] = static_cast<uint8_t>(now >> (8 * i));

  const std::filesystem::path& base = GameFolder();
  // A slot path lies in the Save folder, which may not exist yet at the first save.
  if (!plat::fs::MakeDirectoryPath(base, plat::fs::FolderPart(path))) {
    return Fail(path, std::string("its folder cannot be created: ") + std::strerror(errno));
  }
  // Made beside the target so that the final rename stays on one volume, where it can replace the
  // file without copying.
  std::optional<plat::fs::TempFile> temp = plat::fs::CreateTempBeside(base, path);
  if (!temp) return Fail(path, std::string("no temporary file can be made beside it: ") + std::strerror(errno));
  // The file starts as an empty archive with the directory a fresh container
  // gets, so that every member is appended in place.
  ArchiveHeader header = ArchiveNewHeader();
  header.capacity = MAP_MEMBER_GROWTH;
  // The member data begins behind the header and a directory of MAP_MEMBER_GROWTH entries, all
  // zero at first.
  header.dataStart = ARCHIVE_HEADER_SIZE + MAP_MEMBER_GROWTH * ARCHIVE_ENTRY_SIZE;
  std::string start(header.dataStart, '\0');
  plat::StoreRecord(start.data(), header);
  const bool started = temp->file.WriteAll(start);
  // Closed before the result is looked at, since the archive writer opens the file again by name
  // and a failed start has to remove it.
  temp->file.Close();
  const std::string tempName = temp->name;
  // The one way out after the temporary file is started. The archive writer is closed before the
  // removal, because Windows can refuse to delete a file that is still open.
  const auto abandon = [&](const std::string& reason) {
    ArchiveWriterClose();
    plat::fs::Remove(base, tempName);
    return Fail(path, reason);
  };
  if (!started) return abandon(std::string("the file cannot be started: ") + std::strerror(errno));
  // Members are found by index on loading, so they must be appended in ascending order without a
  // gap.
  for (uint32_t i = 0; i < MAP_MEMBER_COUNT; ++i) {
    if (!WriteMember(tempName, i)) {
      return abandon("member " + std::to_string(i) + " \"" + kMapMembers[i].name + "\" cannot be written");
    }
  }
  plat::fs::File written = plat::fs::OpenReadWrite(base, tempName);
  // Flushed before the rename, as a power loss could otherwise leave the target's name on
  // incomplete data. The handle is closed as well, so that it cannot stand in the way of the
  // rename.
  if (!written || !written.Sync() || !written.Close()) return abandon("the written file cannot be flushed to the disk");
  // Until this call succeeds, the old file under the target name has not been touched.
  if (!plat::fs::Rename(base, tempName, path)) {
    return abandon(std::string("the written file cannot replace it: ") + std::strerror(errno));
  }
  return true;
}

}  // namespace

bool SaveGame(std::string_view path, std::string_view title) { return SaveContainer(path, title, true); }

// The header's view, local-game mark and victory mask are written as the last load or save left
// them.
bool SaveEditedMap(std::string_view path, std::string_view title) { return SaveContainer(path, title, false); }

std::string SaveSlotPath(int32_t slot) {
  char name[32];
  // Slot 3 gives "Save\_Vk7_03.sav". The slot is not limited here, but even the longest int fits:
  // 10 + 11 + 4 characters and the NUL make 26 of 32 bytes.
  std::snprintf(name, sizeof name, "Save\\_Vk7_%02d.sav", static_cast<int>(slot));
  return name;
}
