// What the game, its room and the avatar window do with avatars: the
// production caption, the growth an avatar needs, whether it may use an
// item, spending a growth point on it, and copying an avatar unit's items
// back into its avatar (reported to the lobby server).
#pragma once

#include <cstdint>
#include <string_view>

#include "game/interface/narrow_table.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/avatar_records.h"
#include "platform/records/table_entries.h"

struct AvatarUnit;

// What these rules reach outside their module.
struct AvatarCalls {
  // A whole lobby request, its checksum stamped on the way; false when the
  // connection refused it. Sends from the game thread and the window thread
  // go through the connection's one send lock.
  NarrowEntry<bool(std::string_view packet)> lobbySend;
  NarrowEntry<bool()> lobbyConnected;
  NarrowEntry<bool()> replayPlaying;
};
TABLE_ENTRIES(AvatarCalls, lobbySend, lobbyConnected, replayPlaying)
extern AvatarCalls gAvatarCalls;

// A fixed-size request of the avatar and barter windows, sent as `type`.
template <plat::Record T>
bool AvatarSendRecord(const T& record, uint32_t type) {
  return gAvatarCalls.lobbySend(LobbyPacketBytes(record, type));
}
// A request whose body is one u32.
bool AvatarSendValue(uint32_t type, uint32_t value);

// Message line 250 filled with the avatar's name and level + 1, in one
// buffer of 128 bytes that the next call overwrites.
const char* AvatarItemCaption(int32_t owner, int32_t row);
// Always 1: every game kind may be an avatar game.
int32_t AvatarGameAllowed(int32_t, int32_t);

// Owner p's avatar row s of the block as the world's training reads it;
// false outside the block.
bool AvatarBlockEntry(int32_t p, int32_t s, AvatarUnit& out);

// The unit's weapon, armour and four carried items into its avatar's row
// of its owner's record (and, for the local player, into gMyAvatarInfo,
// reported by request 97 when connected, not replaying and not in a
// scenario). Nothing outside a multiplayer game, in game kind 5 or for a
// unit that is no avatar. Always true.
bool AvatarUpdateFromUnit(uint32_t unit);

// The experience the local avatar of `row` needs for its next level: level x
// its type's experience step + its base; at least 1.
int32_t AvatarGrowthThreshold(int32_t row);
// Whether the local avatar of `row` may carry item `item`.
bool AvatarCanUseItem(int32_t row, int32_t item);
// Spends one growth point on the local avatar of `row`; at `threshold` it
// levels up, the growth shared out with draws from a generator of the
// window thread (no game's generator is touched). Reports the avatar by
// request 95. False, with nothing changed or sent, for a bad row, an empty
// avatar or no growth points.
bool AvatarSpendGrowthPoint(int32_t row, int32_t threshold);
