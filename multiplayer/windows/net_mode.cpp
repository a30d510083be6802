/*
 * Holds the chosen network mode and the provider slots that decide whether a mode can be used.
 * NetProvidersSet fills the slots and NetModeAvailable reads an all-zero one as unavailable, so
 * before the first fill no mode is available.
 */
#include "multiplayer/windows/net_mode.h"

#include <cstring>

int32_t gNetMode = kNetModeCompanyLobby;
std::array<NetGuid, kNetModeCount> gNetProviders{};

bool GuidEqual(const NetGuid& a, const NetGuid& b) { return a == b; }

void NetProvidersSet(const NetGuid& tcpIp, const NetGuid& ipx) {
  gNetProviders[kNetModeCompanyLobby] = tcpIp;
  gNetProviders[kNetModePeerToPeer] = tcpIp;
  gNetProviders[kNetModeFreeServer] = tcpIp;
  gNetProviders[kNetModeLanIpx] = ipx;
  gNetProviders[kNetModeModem] = NetGuid{};
  gNetProviders[kNetModeSerial] = NetGuid{};
}

bool NetModeAvailable(int32_t mode) {
  // Mode 6, the local room, has no slot, so it is refused here before the cast and the index.
  if (mode < 0 || mode >= kNetModeCount) return false;
  return !GuidEqual(gNetProviders[static_cast<size_t>(mode)], NetGuid{});
}

void SessionHeaderInit(uint32_t gameVersion) {
  std::memcpy(gSessionHeader.magic, "VORN", 4);
  gSessionHeader.version = gameVersion;
}

void RoomPlayerTableReset(std::array<RoomPlayerSlot, ROOM_SLOT_COUNT>& slots) {
  for (RoomPlayerSlot& slot : slots) slot.record = PlayerRecord{};
}
