/*
 * Lets commands call the transport and other game parts through a table whose entries may be
 * empty. Each wrapper hands its counter, its entry and its arguments to Call, which counts first,
 * so a request is recorded even when nothing answers it.
 */
#include "game/commands/transport_calls.h"

CommandTransportCalls gCommandTransport;
CommandTransportCounts gCommandTransportCounts;

// Clears the transport's installed entries too; until they are set again, sends only raise their
// counts.
void CommandTransportReset() {
  gCommandTransport = {};
  gCommandTransportCounts = {};
}

namespace {

// Counts the call, then calls the entry when it is set, else answers `unset`.
template <class R, class... Args, class... Given>
R Call(uint64_t& count, R (*entry)(Args...), R unset, Given... given) {
  ++count;
  return entry ? entry(given...) : unset;
}
// Serves entries that return nothing, as the form above would need a parameter of type void. Given
// takes arguments by value, so an entry receives a reference to a copy of the record that ends
// with the call and must not keep its address.
template <class... Args, class... Given>
void Call(uint64_t& count, void (*entry)(Args...), Given... given) {
  ++count;
  if (entry) entry(given...);
}

}  // namespace


void TransportWindowStore(const CommandRecord& r) { Call(gCommandTransportCounts.windowStore, gCommandTransport.windowStore, r); }
uint32_t TransportNextExpectedSequence(uint32_t p) {
  return Call(gCommandTransportCounts.nextExpectedSequence, gCommandTransport.nextExpectedSequence, 0u, p);
}
void TransportSendRange(uint32_t first, uint32_t last) { Call(gCommandTransportCounts.sendRange, gCommandTransport.sendRange, first, last); }
void TransportSendAll(const CommandRecord& r) { Call(gCommandTransportCounts.sendAll, gCommandTransport.sendAll, r); }
void TransportSyncCommand(const CommandRecord& r) { Call(gCommandTransportCounts.syncCommand, gCommandTransport.syncCommand, r); }
void TransportTeamMemberLeft(uint32_t p) { Call(gCommandTransportCounts.teamMemberLeft, gCommandTransport.teamMemberLeft, p); }
void TransportConnectionClear(uint32_t p) { Call(gCommandTransportCounts.connectionClear, gCommandTransport.connectionClear, p); }
// The answer's type must match the entry's return type exactly for R to be deduced, hence 1u and
// not 1.
uint32_t TransportReplayGameKind() { return Call(gCommandTransportCounts.replayGameKind, gCommandTransport.replayGameKind, 1u); }
uint32_t TransportReplayLocalPlayer() {
  return Call(gCommandTransportCounts.replayLocalPlayer, gCommandTransport.replayLocalPlayer, 8u);
}
bool TransportAvatarUnitPresent(uint32_t p, int32_t slot) {
  return Call(gCommandTransportCounts.avatarUnitPresent, gCommandTransport.avatarUnitPresent, false, p, slot);
}
bool TransportAvatarUnitInProduction(uint32_t p, int32_t slot) {
  return Call(gCommandTransportCounts.avatarUnitInProduction, gCommandTransport.avatarUnitInProduction, false, p, slot);
}
