#include "game/session/victory_check.h"

#include "game/session/game_start.h"
#include "game/session/game_state_flags.h"
#include "game/session/room_choices.h"
#include "game/session/room_settings.h"
#include "game/session/scenario_block.h"
#include "game/session/session_calls.h"
#include "world/orders/state_numbers.h"
#include "world/state/map_header_block.h"
#include "world/state/player_setup_block.h"
#include "world/units/unit_pool.h"

namespace {

constexpr uint32_t kFirstBuildingType = 96;
constexpr uint32_t kNeverKeepsInGame = 106;  // a building that keeps nobody in the game
constexpr uint32_t kVictoryMapRulesType = 5;    // the game type that plays by the map's own masks
constexpr uint32_t kPlayers = 8;

// Mask bits of the map's victory and defeat conditions.
constexpr uint32_t kAnyUnit = 1, kNonBuilding = 2, kBuilding = 4;

bool Counts(const UnitRecord& u) { return (u.state & STATE_KILL_REQUEST) == 0; }
bool IsBuilding(const UnitRecord& u) { return u.type >= kFirstBuildingType; }

bool Allies(uint32_t a, uint32_t b) {
  return (gPlayerSlots.allianceMask[a] >> b & 1) != 0 && (gPlayerSlots.allianceMask[b] >> a & 1) != 0;
}
bool SharesVictory(uint32_t a, uint32_t b) {
  const uint32_t mask = gAlliedVictoryMask;
  return Allies(a, b) && (mask >> a & 1) != 0 && (mask >> b & 1) != 0;
}

bool InGame(uint32_t slot) {
  const int32_t type = gPlayerSlots.types[slot];
  return type != static_cast<int32_t>(SLOT_OBSERVER) && type != static_cast<int32_t>(SLOT_NONE);
}

// At most one player, or every pair of players allied both ways and sharing
// victory.
bool PlayersAllTogether() {
  uint32_t players[kPlayers];
  uint32_t n = 0;
  for (uint32_t s = 0; s < kPlayers; ++s) {
    if (InGame(s)) players[n++] = s;
  }
  for (uint32_t i = 0; i < n; ++i) {
    for (uint32_t j = i + 1; j < n; ++j) {
      if (!SharesVictory(players[i], players[j])) return false;
    }
  }
  return true;
}

void Decide(uint32_t result) {
  gGameDecided = 1;
  GameResult = result;
}

// What is left of the local player and of the players who do not count the
// local player as allied, by the map's three condition bits.
struct Presence {
  uint32_t own = 0;      // condition bits the local player still meets
  uint32_t enemies = 0;  // condition bits the others still meet
};

Presence Survey(uint32_t local) {
  Presence p;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    if (!Counts(u)) continue;
    const uint32_t bits = kAnyUnit | (IsBuilding(u) ? kBuilding : kNonBuilding);
    if (u.owner == local) p.own |= bits;
    if (u.owner < kPlayers && (gPlayerSlots.allianceMask[u.owner] >> local & 1) == 0) p.enemies |= bits;
  }
  return p;
}

// The map's defeat and victory conditions.
void MapConditions() {
  const Presence p = Survey(PlayerSlotsLocalSeat());
  if ((gScenarioBlock.defeatConditions & ~p.own & (kAnyUnit | kNonBuilding | kBuilding)) != 0) {
    Decide(RESULT_LOSE);
  } else if ((gScenarioBlock.winConditions & ~p.enemies & (kAnyUnit | kNonBuilding | kBuilding)) != 0) {
    Decide(RESULT_WIN);
  }
}

bool KeepsInGame(const UnitRecord& u) { return Counts(u) && IsBuilding(u) && u.type != kNeverKeepsInGame; }

// The network rules: a player without a building that keeps it in the game
// has lost; when every other building belongs to players sharing victory
// with the local one, the game is won (a draw before tick 1800).
void BuildingRules() {
  const uint32_t local = PlayerSlotsLocalSeat();
  const uint32_t judged = gSessionCalls.observedPlayer ? gSessionCalls.observedPlayer() : local;
  bool standing = false, opposed = false;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    if (!KeepsInGame(u)) continue;
    if (u.owner == judged) standing = true;
    if (u.owner < kPlayers && u.owner != local && !SharesVictory(u.owner, local)) opposed = true;
  }
  if (!standing) {
    Decide(RESULT_LOSE);
    return;
  }
  uint32_t players = 0;
  for (uint32_t s = 0; s < kPlayers; ++s) players += InGame(s) ? 1 : 0;
  if (players > 1 && opposed) return;
  Decide(gMapHeaderBlock.tick >= kDrawBeforeTick ? RESULT_WIN : RESULT_DRAW);
}

}  // namespace

bool OpponentConquered() {
  const uint32_t local = PlayerSlotsLocalSeat();
  uint32_t standing = 0;
  for (uint32_t unit = gMapHeaderBlock.unitLive; unit != 0; unit = UnitAt(unit).next) {
    const UnitRecord& u = UnitAt(unit);
    if (KeepsInGame(u) && u.owner < kPlayers) standing |= 1u << u.owner;
  }
  for (uint32_t s = 0; s < kPlayers; ++s)
    if (s != local && InGame(s) && !SharesVictory(s, local) && (standing >> s & 1) == 0) return true;
  return false;
}

void CheckVictory() {
  if (gMapHeaderBlock.tick % kVictoryCheckEvery != 0 || SessionReplayPlaying()) return;
  if (gMultiplayer.load() == 0) {
    MapConditions();
  } else if (gPlayerSlots.types[PlayerSlotsLocalSeat()] == static_cast<int32_t>(SLOT_OBSERVER)) {
    if (PlayersAllTogether()) Decide(RESULT_DRAW);
  } else if (RoomChoices(gRoomSettings).GameType() == kVictoryMapRulesType) {
    MapConditions();
  } else {
    BuildingRules();
  }
}
