/*
 * Turns the room's choices into the state a game starts from, in two calls around the map load.
 * GameScreenSetup comes first and settles the local slot and the display size; GamePlayerSetup
 * then fills gPlayerSlots, lets the game type rework them, places the start units and stores the
 * finished slots in the map header. The order matters, because the game type can remove player
 * units and only adds bits to the masks set here.
 */
#include "game/session/game_start.h"

#include <algorithm>
#include <cstring>
#include <string_view>

#include "game/render/map_ping_view.h"
#include "game/session/game_state_flags.h"
#include "game/session/room_choices.h"
#include "game/session/room_settings.h"
#include "game/session/session_calls.h"
#include "game/shell/setup/setup_data.h"
#include "platform/cp949/cp949.h"
#include "w95_lib/display/display_state.h"
#include "w95_lib/services/timer.h"
#include "world/records/unit_type_record.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/types/unit_types.h"
#include "world/units/unit_pool.h"
#include "world/update/unit_create.h"
#include "world/update/unit_placement.h"

uint8_t gPlayerLeaveResult[kPlayerSlots];
uint32_t gHumanCount;
uint32_t gGameStartTime;

namespace {

constexpr int32_t kScreenWidth = 800, kScreenHeight = 600;
constexpr int32_t kScreen800x600 = 1;
constexpr uint32_t kMapRulesGameType = 5;
constexpr int32_t kWorkersPerSlot = 5;
constexpr size_t kNameBytes = 19;
constexpr int32_t kMainBuildingOfTribe = 96, kWorkerOfTribe = 0, kTribeStride = 16;

void SetName(int32_t slot) {
  // Reads at most 64 bytes of the room's name; without a name the field ends up all zero.
  const char* name = gSessionCalls.roomPlayerName ? gSessionCalls.roomPlayerName(slot) : nullptr;
  const std::string_view cut = plat::cp949::CutToBytes(name ? std::string_view(name, strnlen(name, 64)) : "", kNameBytes);
  char* field = gPlayerSlots.names[slot];
  // Clears the whole field first, since the copy below brings no terminator and would leave the
  // tail of a longer old name.
  std::memset(field, 0, sizeof gPlayerSlots.names[slot]);
  std::memcpy(field, cut.data(), cut.size());
}

// The tribe's main building at the slot's start location, full and in the
// world, and five workers beside its exit. Creation alone puts a worker in
// play and counts it; only the building, created under construction, is
// entered into the world.
void StartUnits(int32_t slot, const RoomChoices& room) {
  const int32_t start = room.StartLocation(slot);
  if (start < 0) return;
  const StartLocation& at = gPlayerSlots.startLocations[start];
  if (at.x == -1) return;
  const int32_t tribe = static_cast<int32_t>(room.Tribe(slot));
  // Unit types of one tribe lie 16 apart: tribe 1 has building 96 + 16 = 112 and worker 0 + 16 =
  // 16.
  const int32_t buildingType = kMainBuildingOfTribe + kTribeStride * tribe;
  const int32_t workerType = kWorkerOfTribe + kTribeStride * tribe;
  const uint32_t building = UnitCreate(buildingType, slot, at.x, at.y);
  if (building == 0) return;
  UnitRecord& b = UnitAt(building);
  b.hp = static_cast<int32_t>(gUnitTypes[buildingType].hp);
  UnitEnterWorld(building);
  if (slot == static_cast<int32_t>(gPlayerSlots.userPlayer)) {
    SessionCall(gSessionCalls.viewCentreOn, b.x, b.y);
    SessionCall(gSessionCalls.viewPositionSet, 0, b.x, b.y);
  }
  const UnitTypeRecord& bt = gUnitTypes[buildingType];
  const UnitTypeRecord& wt = gUnitTypes[workerType];
  const int32_t x = b.x + bt.exitX + wt.exitX + 2, y = b.y + bt.exitY + wt.exitY;
  // The workers stand on the height level of the building's cell.
  MapHeightProbe(b.x >> 5, b.y >> 5);
  // All five are created at the same point, and a failed creation does not stop the others.
  for (int32_t n = 0; n < kWorkersPerSlot; ++n) UnitCreate(workerType, slot, x, y);
}

}  // namespace

int32_t RoomLocalSlot() {
  const int32_t slot = gSessionCalls.roomLocalSlot ? gSessionCalls.roomLocalSlot() : 0;
  // An answer outside 0-7 becomes slot 0, so callers can index the slot arrays with it.
  return slot >= 0 && slot < kPlayerSlots ? slot : 0;
}

void GameScreenSetup() {
  SessionCall(gSessionCalls.avatarBackup);
  const int32_t local = RoomLocalSlot();
  RoomChoices room(gRoomSettings);
  gPlayerSlots.userPlayer = static_cast<uint32_t>(local);
  gPlayerSlots.tribes[local] = static_cast<int32_t>(room.Tribe(local));
  gRoomSettings.screenSize = kScreen800x600;
  gSetupData.screenWidth = kScreenWidth;
  gSetupData.screenHeight = kScreenHeight;
  gDisplayState.width = kScreenWidth;
  gDisplayState.height = kScreenHeight;
  SessionCall(gSessionCalls.displaySetMode, kScreenWidth, kScreenHeight);
}

void GamePlayerSetup(bool network) {
  RoomChoices room(gRoomSettings);
  gGameStartTime = TimerNow();
  // A 1 left from the last game would let MultiplayerSettlement keep a win that should be a draw.
  std::memset(gPlayerLeaveResult, 0, sizeof gPlayerLeaveResult);
  // Must come before the game type's set-up, which only adds bits to this mask.
  gAlliedVictoryMask = 0;
  gPlayerSlots.userPlayer = static_cast<uint32_t>(RoomLocalSlot());
  gHumanCount = 0;
  gSetupData.gameSpeed = room.Speed();
  SessionCall(gSessionCalls.viewPositionsClear);
  // The two options are opposites: reveal 1 gives fog 0, reveal 0 gives fog 1.
  gSetupData.fogOption = room.RevealChoice() ^ 1;

  const uint32_t resources = room.ResourceChoice();
  for (int32_t slot = 0; slot < kPlayerSlots; ++slot) {
    SetName(slot);
    gPlayerSlots.allianceMask[slot] = 1u << slot;
    gPlayerSlots.visionMask[slot] = 1u << slot;
    gPlayerSlots.tribes[slot] = static_cast<int32_t>(room.Tribe(slot));
    const uint32_t kind = room.SlotKind(slot);
    // A player type is never a team member: that is a room kind only.
    gPlayerSlots.types[slot] = static_cast<int32_t>(kind == SLOT_TEAM_MEMBER ? SLOT_HUMAN : kind);
    // Choice 3 gives each slot 1000. Choice 0 writes nothing, so the amounts already in the slots
    // stand.
    if (resources != 0) gPlayerSlots.resourceA[slot] = kStartResources[resources];
  }

  const uint32_t gameType = room.GameType();
  SessionCall(gSessionCalls.gameTypeSetup, gameType);

  for (int32_t slot = 0; slot < kPlayerSlots; ++slot) {
    const uint32_t kind = room.SlotKind(slot);
    if (kind == SLOT_NONE) continue;
    if (kind != SLOT_COMPUTER) {
      gHumanCount += 1;
      // Already counted as human, but given no start units; an observer in a local game does get
      // them.
      if (kind == SLOT_TEAM_MEMBER || (network && kind == SLOT_OBSERVER)) continue;
    }
    // A game on the map's own rules starts with the map's units only.
    if (gameType != kMapRulesGameType) StartUnits(slot, room);
  }

  gMapHeaderBlock.tick = 0;
  gMapHeaderBlock.frameCount = 0;
  static_assert(sizeof gMapHeaderBlock.playerSetupCopy == sizeof gPlayerSlots);
  // Copied after the game type has changed names and masks. MultiplayerEndResult later counts the
  // filled slots in this copy, not in the live ones.
  std::memcpy(gMapHeaderBlock.playerSetupCopy, &gPlayerSlots, sizeof gPlayerSlots);
  MinimapViewSetup();
  SessionCall(gSessionCalls.computerPlayersStart);
}
