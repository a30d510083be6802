// The room's start: the host's test of the game type's start rule, the
// settings block every machine starts the game from, the countdown that
// hands the room over to the game, and the lobby's game-started request.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "game/session/room_settings.h"
#include "multiplayer/room/room_records.h"

// The run-time library's generator the start block draws from.
struct RoomSetupRandom {
  uint32_t state;
  uint32_t Next() {
    state = state * 214013u + 2531011u;
    return state >> 16 & 0x7FFF;
  }
};

// What the room shows that the start block takes.
struct RoomSetupChoices {
  uint32_t startResources = 0;  // the start-resource box's entry
  uint32_t relayEntry = 0;      // game type 8: the value box's entry
  uint32_t speedBar = 0;        // 0-15
  int32_t tribe[ROOM_SLOT_COUNT]{};  // each tribe box's value, -1 empty
  const uint8_t* avatarBlocks = nullptr;  // eight 1012-byte records, or none
};
inline constexpr uint32_t ROOM_AVATAR_BLOCK_SIZE = 1012;

// Fills `out` (its screen size and map path kept) from the room, drawing
// from a generator seeded with `seconds`.
void BuildRoomSetup(RoomSettings& out, const RoomInfo& info, const MapInfo& map, const RoomSetupChoices& choices,
                    uint32_t seconds);

// The game type's start rule over the room's slots.
bool RoomStartRuleMet(const RoomInfo& info, uint32_t gameType);

// The countdown a second at a time: 6 at the start, the command windows
// primed at 2 (Cancel no longer possible), the game handed over at 0.
class RoomCountdown {
 public:
  enum class Step : uint8_t { kNone, kTick, kPrime, kStart };
  void Start() { left_ = 6; }
  void Stop() { left_ = -1; }
  bool Running() const { return left_ >= 0; }
  int32_t Left() const { return left_; }
  bool CancelAllowed() const { return left_ > 2; }
  // One timer tick: the value drops by one.
  Step Tick();

 private:
  int32_t left_ = -1;
};

// Lobby request 40: the tribe of each slot below the count.
std::string RoomGameStartedRequest(const RoomSettings& settings, uint32_t slotCount);
