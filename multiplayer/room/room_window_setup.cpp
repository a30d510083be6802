/*
 * Turns the room's state into what a game start needs: the test of the start rule, the settings
 * block, the countdown's steps and the lobby request. BuildRoomSetup settles the slot kinds before
 * the tribes, because the tribe steps read them. Start positions and random tribes draw from one
 * generator, so changing the order or number of draws changes the result for the same seed.
 * RoomGameStartedRequest takes its tribes from a settings block, which therefore has to be filled
 * beforehand.
 */
#include "multiplayer/room/room_window_setup.h"

#include <algorithm>
#include <cstring>

#include "multiplayer/net/lobby_records.h"
#include "multiplayer/room/room_messages.h"

namespace {

bool Plays(uint32_t state) { return state == ROOM_SLOT_PLAYER || state == ROOM_SLOT_COMPUTER; }

}  // namespace

void BuildRoomSetup(RoomSettings& out, const RoomInfo& info, const MapInfo& map, const RoomSetupChoices& choices,
                    uint32_t seconds) {
  out.messageKind = ROOM_KIND_MESSAGE;
  out.messageType = ROOM_MSG_SETTINGS;
  out.messageLength = ROOM_SETTINGS_SIZE;
  out.startResources = choices.startResources;
  const uint32_t type = map.gameType;
  // Entry 0 means an interval of 1. For other game types the field keeps what `out` already held.
  if (type == 8) out.relayInterval = choices.relayEntry + 1;
  // The bar runs opposite to the stored speed: 15 gives 0 and 11 gives 4. Clamping to 15 keeps the
  // unsigned subtraction from wrapping.
  out.gameSpeed = 15 - std::min<uint32_t>(choices.speedBar, 15);
  out.gameType = type;

  RoomSetupRandom random{seconds};
  // The packed record's counts are copied (uint32_t{...}) before std::min, which takes references.
  const uint32_t count = std::min<uint32_t>(uint32_t{info.slotCount}, ROOM_SLOT_COUNT);
  const uint32_t players = map.head.playerCount;
  // Each position starts at its own index and is then only swapped, so none is lost or doubled. On
  // a map for four players, entries 4 to 7 stay as set here. A player count of 0 skips the swaps
  // and with them the division by it.
  for (uint32_t i = 0; i < ROOM_SLOT_COUNT; ++i) out.startPosition[i] = i;
  for (uint32_t i = 0; i < count && i < players; ++i) {
    const uint32_t j = random.Next() % players;
    const uint32_t kept = out.startPosition[i];
    out.startPosition[i] = out.startPosition[j];
    out.startPosition[j] = kept;
  }

  const bool observers = RoomGameTypeOf(type).groups == RoomGroupRule::kMapPlusObservers;
  for (uint32_t s = 0; s < ROOM_SLOT_COUNT; ++s) out.slotKind[s] = ROOM_KIND_NONE;
  for (uint32_t s = 0; s < count; ++s) {
    const uint32_t state = info.slotState[s];
    if (state == ROOM_SLOT_PLAYER)
      out.slotKind[s] = observers && info.slotGroup[s] == 1 ? ROOM_KIND_OBSERVER : ROOM_KIND_HUMAN;
    else if (state == ROOM_SLOT_COMPUTER)
      out.slotKind[s] = ROOM_KIND_COMPUTER;
  }
  for (uint32_t s = 0; s < ROOM_SLOT_COUNT; ++s) out.tribe[s] = 0;
  for (uint32_t s = 0; s < count; ++s) {
    // Kinds from 3 up keep tribe 0 and use up no draw.
    if (out.slotKind[s] >= 3) continue;
    const int32_t t = choices.tribe[s];
    // A draw happens only for a value outside the fixed tribes, such as the -1 of an empty box,
    // and yields 0 to 3.
    out.tribe[s] = static_cast<uint8_t>(t >= 0 && t < static_cast<int32_t>(ROOM_TRIBE_RANDOM) ? t : random.Next() % 4);
  }
  if (type == 8) {
    // Each half plays the tribe of its first human.
    const uint32_t half = count / 2;
    // With six slots the halves are 0-2 and 3-5. Later humans are overwritten with the first one's
    // tribe, while computers keep theirs; a half without humans is left alone.
    for (const auto& [from, to] : {std::pair{0u, half}, std::pair{half, count}}) {
      int32_t first = -1;
      for (uint32_t s = from; s < to; ++s) {
        if (out.slotKind[s] != ROOM_KIND_HUMAN) continue;
        if (first < 0) first = out.tribe[s];
        out.tribe[s] = static_cast<uint8_t>(first);
      }
    }
  }
  for (uint32_t s = 0; s < ROOM_SLOT_COUNT; ++s) {
    if (choices.avatarBlocks)
      std::memcpy(out.avatarItems[s], choices.avatarBlocks + s * ROOM_AVATAR_BLOCK_SIZE, sizeof out.avatarItems[s]);
    else
      std::memset(out.avatarItems[s], 0, sizeof out.avatarItems[s]);
  }
}

bool RoomStartRuleMet(const RoomInfo& info, uint32_t gameType) {
  uint32_t players[ROOM_GROUP_COUNT]{}, humans[ROOM_GROUP_COUNT]{};
  uint32_t total = 0;
  for (uint32_t s = 0; s < std::min<uint32_t>(uint32_t{info.slotCount}, ROOM_SLOT_COUNT); ++s) {
    const uint32_t g = info.slotGroup[s];
    // The group check guards the two arrays, and a slot it drops is missing from the total too.
    if (g >= ROOM_GROUP_COUNT || !Plays(info.slotState[s])) continue;
    ++players[g];
    ++total;
    if (info.slotState[s] == ROOM_SLOT_PLAYER) ++humans[g];
  }
  switch (RoomGameTypeOf(gameType).start) {
    case RoomStartRule::kEachGroupFilled:
      for (uint32_t g = 0; g < std::min<uint32_t>(uint32_t{info.groupCount}, ROOM_GROUP_COUNT); ++g)
        if (players[g] == 0) return false;
      return true;
    case RoomStartRule::kTwoPlayers:
      return total >= 2;
    case RoomStartRule::kTwoPlayersOneHuman:
      // Group 0 alone counts here, so players in other groups do not help to meet the rule.
      return players[0] >= 2 && humans[0] >= 1;
    case RoomStartRule::kNone:
      return true;
  }
  return false;
}

// From 6, the ticks give kTick at 5, 4 and 3, kPrime at 2, kTick at 1 and kStart at 0. The value
// then becomes -1, so kStart comes once and further ticks return kNone until Start is called
// again.
RoomCountdown::Step RoomCountdown::Tick() {
  if (left_ <= 0) return Step::kNone;
  --left_;
  if (left_ == 2) return Step::kPrime;
  if (left_ == 0) {
    left_ = -1;
    return Step::kStart;
  }
  return Step::kTick;
}

std::string RoomGameStartedRequest(const RoomSettings& settings, uint32_t slotCount) {
  // Zeroed first, so slots at or above the count are sent as tribe 0.
  LobbyGameStartedRequest q{};
  for (uint32_t s = 0; s < ROOM_SLOT_COUNT && s < slotCount; ++s) q.tribes[s] = settings.tribe[s];
  return LobbyPacketBytes(q, kLobbyGameStarted);
}
