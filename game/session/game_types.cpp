/*
 * Shapes a loaded map and the player slots to the chosen game type. GameTypeSetup first restores
 * the master tables, then either keeps the map's own scenario with its overrides or strips it to a
 * neutral start, and after that adds teams, relay roles, observers, names and avatars. The steps
 * share gRoomSettings.slotKind and the masks in gPlayerSlots. Masks only gain bits here, so the
 * caller must have reset them and set userPlayer beforehand.
 */
#include "game/session/game_types.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "game/session/game_state_flags.h"
#include "game/session/game_type_calls.h"
#include "game/session/room_settings.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "game/session/team_relay.h"
#include "multiplayer/skin/menu_text_table.h"
#include "world/map_objects/map_object_pool.h"
#include "world/buildings/avatar_rules.h"
#include "world/overrides/overrides.h"
#include "world/state/map_header_block.h"
#include "world/state/map_properties_block.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_pool.h"
#include "world/update/player_counts.h"
#include "world/update/unit_create.h"

namespace {

constexpr uint8_t kHuman = 0, kComputer = 1, kObserver = 2, kNone = 20;
constexpr uint32_t kBuildingConditions = 4;
constexpr int32_t kCell = 32;

template <class F>
void Counted(uint64_t& count, F* entry) {
  // Counts the request even when no entry is set.
  ++count;
  if (entry) entry();
}

// Reads the room's kind, not gPlayerSlots.types: RelaySetup changes the kinds while the types stay
// as they are. The index is not checked, so callers keep it below 8.
uint8_t KindOf(uint32_t p) { return gRoomSettings.slotKind[p]; }

// The live units that `pick` chooses, gathered before any is removed.
template <class Pick>
std::vector<uint32_t> LiveUnits(Pick&& pick) {
  std::vector<uint32_t> out;
  // Bounds the walk by the pool's size, so links that form a ring cannot keep it going for ever.
  uint32_t steps = 0;
  for (uint32_t u = gMapHeaderBlock.unitLive; UnitOffsetValid(u) && steps < UNIT_POOL_SLOTS; u = UnitAt(u).next, ++steps)
    if (pick(UnitAt(u))) out.push_back(u);
  return out;
}

// Works one way only: `of` gains the bit, and a mutual alliance needs a second call with the
// players exchanged.
void Ally(uint32_t of, uint32_t bit) {
  gPlayerSlots.allianceMask[of] |= 1u << bit;
  gPlayerSlots.visionMask[of] |= 1u << bit;
}

void ClearScenarioState() {
  for (uint32_t u : LiveUnits([](const UnitRecord& r) { return r.owner < 8; })) UnitRemove(u);
  // Units of owners 8 and above stay on the map but lose what they carry, so nothing from the
  // scenario can be won from them.
  for (uint32_t u : LiveUnits([](const UnitRecord& r) { return r.owner >= 8; })) {
    UnitRecord& r = UnitAt(u);
    std::memset(r.bag, 0, sizeof r.bag);
    r.weaponItem = 0;
    r.armourItem = 0;
  }
  RecountTypeCounts();
  // Gathers the offsets before freeing anything, so the walk never reads the link of a freed
  // object.
  std::vector<uint32_t> objects;
  for (uint32_t o = gMapHeaderBlock.mapObjectActive; MapObjectOffsetValid(o) && objects.size() < MAP_OBJECT_SLOTS;
       o = MapObjectAt(o).next)
    objects.push_back(o);
  for (uint32_t o : objects) MapObjectFree(o);

  for (int i = 0; i < PLAYER_SETUP_SLOTS; ++i) {
    // Slot 0 sets the amounts for all: if it holds 400 of resource A, every slot starts with 400.
    // RelaySetup must run later, or its zeroed amounts would be overwritten.
    gPlayerSlots.resourceA[i] = gPlayerSlots.resourceA[0];
    gPlayerSlots.resourceB[i] = gPlayerSlots.resourceB[0];
    gPlayerSlots.resourceC[i] = gPlayerSlots.resourceC[0];
  }
  Counted(gGameTypeCounts.playerStatsClear, gGameTypeCalls.playerStatsClear);
  Counted(gGameTypeCounts.triggerClearRuntime, gGameTypeCalls.triggerClearRuntime);
  Counted(gGameTypeCounts.triggerBlockReset, gGameTypeCalls.triggerBlockReset);

  std::memset(gUnitAvailabilityTable, 1, sizeof gUnitAvailabilityTable);
  std::memset(gMapHeaderBlock.upgradeState, 0, sizeof gMapHeaderBlock.upgradeState);
  // Clears only the leading tables: the size divided by the table count is one table's bytes,
  // times the number to clear. The tables after them keep their contents.
  std::memset(gMapHeaderBlock.upgradeBonus, 0,
              sizeof gMapHeaderBlock.upgradeBonus / UPGRADE_BONUS_TABLE_COUNT * GAME_TYPE_CLEARED_BONUS_TABLES);
  std::memset(gMapHeaderBlock.expReduction, 0, sizeof gMapHeaderBlock.expReduction);
  std::memset(gMapHeaderBlock.unitNames, 0, sizeof gMapHeaderBlock.unitNames);
  gMapHeaderBlock.reservationCount = 0;
}

// Teams by halves of the map's players: player i is in team i / (n / 2).
// A map of fewer than two players forms no teams.
void FormTeams(uint32_t n) {
  // Also keeps `half` from being zero in the divisions below.
  if (n < 2) return;
  // With n = 4, half is 2: players 0 and 1 get mask bits 0011, players 2 and 3 get 1100.
  const uint32_t half = n / 2;
  for (uint32_t i = 0; i < n && i < 8; ++i) {
    for (uint32_t j = 0; j < 8; ++j)
      if (i / half == j / half) Ally(j, i);
    gAlliedVictoryMask |= 1u << i;
  }
}

// Needs n of at least 2, since `half` is a divisor; GameTypeSetup checks this before the call.
void RelaySetup(uint32_t n) {
  const uint32_t half = n / 2;
  gMapHeaderBlock.relayOn = 1;
  uint32_t interval = gRoomSettings.relayInterval;
  gMapHeaderBlock.relayInterval = interval < 1 ? 1 : interval > 10 ? 10 : interval;
  const uint32_t local = gPlayerSlots.userPlayer;
  // Integer division finds the first slot of the local player's half: with n = 6 and local 4, 4 /
  // 3 * 3 = 3.
  gMapHeaderBlock.relayBaseOwner = local / half * half;
  // Marks every human as a member first; the next loop turns the first one in each half back. With
  // six humans, 0 and 3 stay human and 1, 2, 4 and 5 become members. A half without humans gets
  // none.
  for (uint32_t p = 0; p < n && p < 8; ++p)
    if (KindOf(p) == kHuman) gRoomSettings.slotKind[p] = RELAY_MEMBER;
  for (uint32_t h = 0; h < 2; ++h) {
    const uint32_t lo = h == 0 ? 0 : half, hi = h == 0 ? half : n;
    for (uint32_t p = lo; p < hi && p < 8; ++p) {
      if (KindOf(p) != RELAY_MEMBER) continue;
      gRoomSettings.slotKind[p] = kHuman;
      break;
    }
  }
  for (uint32_t p = 0; p < 8; ++p)
    if (KindOf(p) == RELAY_MEMBER) gPlayerSlots.resourceA[p] = 0;
  gMapHeaderBlock.statusDisplay = 0x40;
  gMapHeaderBlock.clockCountdown = 1;
  // Uses the clamped interval, so the clock starts between 30 and 300; an interval of 3 gives 90.
  gMapHeaderBlock.clockSeconds = static_cast<int32_t>(gMapHeaderBlock.relayInterval * 30);
}

void Observers() {
  const uint32_t local = gPlayerSlots.userPlayer;
  uint32_t observers = 0;
  for (uint32_t p = 0; p < 8; ++p) {
    if (KindOf(p) != kObserver) continue;
    observers |= 1u << p;
    // Every slot gains the observer's bit, but the observer gains no player's bit in return.
    for (uint32_t j = 0; j < 8; ++j) Ally(j, p);
    gAlliedVictoryMask |= 1u << p;
    if (p == local && gSessionCalls.viewCentreOn)
      gSessionCalls.viewCentreOn(gMapProperties.width / 2 * kCell, gMapProperties.height / 2 * kCell);
  }
  // Waits for the loop to end because the recipients must include all observers: slots 6 and 7
  // give 0xC0. The range test comes first to keep the shift valid.
  if (local < 8 && (observers >> local & 1) != 0) {
    ++gGameTypeCounts.chatDefaults;
    if (gGameTypeCalls.chatDefaults) gGameTypeCalls.chatDefaults(0, observers);
  }
}

void Names() {
  for (uint32_t p = 0; p < 8; ++p) {
    char* slot = gPlayerSlots.names[p];
    if (KindOf(p) == kComputer) {
      // Computers are marked for shared victory here, whatever the game type.
      gAlliedVictoryMask |= 1u << p;
      // Zeroed: the whole field is shared state, bytes after the name too.
      char name[sizeof gPlayerSlots.names[0]] = {};
      std::snprintf(name, sizeof name, "%s %u", MenuText(COMPUTER_NAME_TEXT), p);
      std::memcpy(slot, name, sizeof name);
      ++gGameTypeCounts.playerRecordNameSet;
      if (gGameTypeCalls.playerRecordNameSet) gGameTypeCalls.playerRecordNameSet(p, name);
      continue;
    }
    ++gGameTypeCounts.playerRecordName;
    const char* record = gGameTypeCalls.playerRecordName ? gGameTypeCalls.playerRecordName(p) : nullptr;
    // Without a record the slot keeps the name it already has.
    if (record == nullptr) continue;
    std::memset(slot, 0, sizeof gPlayerSlots.names[0]);
    std::strncpy(slot, record, sizeof gPlayerSlots.names[0] - 1);
  }
}

}  // namespace

void GameTypeSetup(uint32_t type) {
  RestoreMasterTables();
  gMapHeaderBlock.statusDisplay = 0;
  gMapHeaderBlock.relayOn = 0;
  const uint32_t n = static_cast<uint32_t>(gScenarioBlock.playerCount);
  if (type == GAME_TYPE_FORCES) {
    // Comes after the master tables are restored, so overrides of an earlier game do not pile up.
    ApplyOverrides();
    gMapHeaderBlock.mapSettings = 1;
    // Only units of empty slots go. The owner test must stand first, as KindOf has no entry for
    // neutral owners.
    for (uint32_t u : LiveUnits([](const UnitRecord& r) { return r.owner < 8 && KindOf(r.owner) == kNone; }))
      UnitRemove(u);
    RecountTypeCounts();
  } else {
    ClearScenarioState();
  }
  if (type == 0 || type == GAME_TYPE_RELAY) FormTeams(n);
  if (type == GAME_TYPE_RELAY && n >= 2) RelaySetup(n);
  Observers();
  // The loops meet each pair in both orders, which makes the computers' alliances mutual.
  if (type == 1 || type == GAME_TYPE_FORCES || type == 6) {
    for (uint32_t a = 0; a < 8; ++a)
      for (uint32_t b = 0; b < 8; ++b)
        if (KindOf(a) == kComputer && KindOf(b) == kComputer) Ally(a, b);
  }
  Names();
  gMapHeaderBlock.avatarGame = 0;
  if (type == 3 || type == 4 || type == 7) {
    Counted(gGameTypeCounts.avatarBlockRestore, gGameTypeCalls.avatarBlockRestore);
    gMapHeaderBlock.avatarGame = 1;
  }
  AvatarProductionSetup();
  // The forces type keeps the scenario's own conditions; all others replace them.
  if (type != GAME_TYPE_FORCES) {
    gScenarioBlock.defeatConditions = kBuildingConditions;
    gScenarioBlock.winConditions = kBuildingConditions;
  }
  Counted(gGameTypeCounts.aiBuildProducerIndex, gGameTypeCalls.aiBuildProducerIndex);
}

// GamePlayerSetup and the loop's TeamRelayStep reach these functions only through gSessionCalls,
// so this must run before a game is set up.
void GameTypesInstall() {
  gSessionCalls.gameTypeSetup = GameTypeSetup;
  gSessionCalls.teamRelayStep = TeamRelayStep;
}
