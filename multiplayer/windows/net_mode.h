// The network mode every network window and the in-game transport read, the
// providers that make a mode available, and the local player's session
// header.
#pragma once

#include <array>
#include <cstdint>

#include "multiplayer/room/room_records.h"

enum NetModeKind : int32_t {
  kNetModeCompanyLobby = 0,
  kNetModePeerToPeer = 1,
  kNetModeFreeServer = 2,
  kNetModeLanIpx = 3,
  kNetModeModem = 4,    // never offered
  kNetModeSerial = 5,   // never offered
  kNetModeLocalRoom = 6,
};
inline constexpr int32_t kNetModeCount = 6;   // modes with a provider slot

extern int32_t gNetMode;

// A provider's 16-byte identifier; all zero: the mode is unavailable here.
using NetGuid = std::array<uint8_t, 16>;
// One slot per mode 0-5: the TCP/IP provider's identifier for 0-2, IPX for
// 3, modem for 4, serial for 5.
extern std::array<NetGuid, kNetModeCount> gNetProviders;

bool GuidEqual(const NetGuid& a, const NetGuid& b);
// Fills the providers' slots from the identifiers the session layer listed;
// modes 4 and 5 are never offered and stay zero.
void NetProvidersSet(const NetGuid& tcpIp, const NetGuid& ipx);
bool NetModeAvailable(int32_t mode);

// Magic "VORN" and the game version in the session header.
void SessionHeaderInit(uint32_t gameVersion);
// Clears the 414 bytes of each slot's record.
void RoomPlayerTableReset(std::array<RoomPlayerSlot, ROOM_SLOT_COUNT>& slots);
