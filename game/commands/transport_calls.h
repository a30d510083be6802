// What the commands ask of the in-game transport and of the parts of the game
// that are built with it (the receive windows and sends, the synchronisation
// compare, the waiting state, the team relay and the players' connections),
// and of the avatars and the music. The program fills the table when those
// parts exist; until an entry is set its call does only what its comment
// names, and every call is counted, so tests and the runner see what the
// commands asked of parts that are not there.
#pragma once

#include <cstdint>

#include "game/commands/command_record.h"
#include "platform/records/table_entries.h"

struct CommandTransportCalls {
  // Stores the record in the receive window of its player.
  void (*windowStore)(const CommandRecord& record) = nullptr;
  // The next sequence number player p's own receive window expects (unset: 0).
  uint32_t (*nextExpectedSequence)(uint32_t player) = nullptr;
  // Sends the local records first .. last (sequence numbers) to the others.
  void (*sendRange)(uint32_t first, uint32_t last) = nullptr;
  // Sends one record to every other player at once.
  void (*sendAll)(const CommandRecord& record) = nullptr;
  // A player's synchronisation record has been executed.
  void (*syncCommand)(const CommandRecord& record) = nullptr;
  // The base relay hands a player's team base on when the player goes.
  void (*teamMemberLeft)(uint32_t player) = nullptr;
  // Clears the connection id of player p's record.
  void (*connectionClear)(uint32_t player) = nullptr;
  // The kind a replay being played recorded: 0 alone, 1 with other machines,
  // 2 a local game of the room (unset: 1).
  uint32_t (*replayGameKind)() = nullptr;
  // The local player of the machine a replay being played was recorded on
  // (unset: 8, no player).
  uint32_t (*replayLocalPlayer)() = nullptr;
  // Player p's avatar unit of slot 1-8 is on the map, or being made (unset:
  // false).
  bool (*avatarUnitPresent)(uint32_t player, int32_t slot) = nullptr;
  bool (*avatarUnitInProduction)(uint32_t player, int32_t slot) = nullptr;
  // The music track pauses and resumes.
};
TABLE_ENTRIES(CommandTransportCalls, windowStore, nextExpectedSequence, sendRange, sendAll, syncCommand, teamMemberLeft, connectionClear, replayGameKind, replayLocalPlayer, avatarUnitPresent, avatarUnitInProduction)
extern CommandTransportCalls gCommandTransport;

// How often each entry was called since the last reset.
struct CommandTransportCounts {
  uint64_t windowStore = 0, nextExpectedSequence = 0, sendRange = 0, sendAll = 0, syncCommand = 0;
  uint64_t teamMemberLeft = 0, connectionClear = 0, replayGameKind = 0;
  uint64_t replayLocalPlayer = 0;
  uint64_t avatarUnitPresent = 0, avatarUnitInProduction = 0;
};
extern CommandTransportCounts gCommandTransportCounts;
// The table emptied and the counts zeroed (tests, and the start of the program).
void CommandTransportReset();

void TransportWindowStore(const CommandRecord& record);
uint32_t TransportNextExpectedSequence(uint32_t player);
void TransportSendRange(uint32_t first, uint32_t last);
void TransportSendAll(const CommandRecord& record);
void TransportSyncCommand(const CommandRecord& record);
void TransportTeamMemberLeft(uint32_t player);
void TransportConnectionClear(uint32_t player);
uint32_t TransportReplayGameKind();
uint32_t TransportReplayLocalPlayer();
bool TransportAvatarUnitPresent(uint32_t player, int32_t slot);
bool TransportAvatarUnitInProduction(uint32_t player, int32_t slot);
