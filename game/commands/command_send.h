// The senders: the local player's commands go into the shared outgoing
// record, into the player's own receive window and out to the other players.
// While a replay plays nothing is sent or stored: its records come from the
// replay.
#pragma once

#include <cstdint>

// A sequenced record: numbered with the next sequence number of the own
// receive window, counted, stored there; with other humans in the game sent
// at once over the local network (mode 3), otherwise by the next tick's
// synchronisation step.
void SendCommand(uint32_t word, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5);
// The same, with argument 1 marked queued while either Shift key is down.
void SendCommandQueued(uint32_t word, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5);
// Sent at once to the other players, neither stored nor numbered (the
// sequence word keeps the last sequenced record's number): the drop notice.
void SendCommandDirect(uint32_t word, uint32_t a1, uint32_t a2, uint32_t a3, uint32_t a4, uint32_t a5);
// The stored local records not yet sent go out now.
void SendUnsentCommands();
