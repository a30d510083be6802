/*
 * Decides what a Connect command means without touching any window: the id becomes a mode or an
 * action, and the answer goes back as a ConnectOutcome for the caller to carry out. gNetMode holds
 * the choice between calls, so a click only changes it and OK acts on what it holds. For the
 * company lobby and peer to peer, OK also leaves data for the next window in globals.
 */
#include "multiplayer/windows/connect_choice.h"

#include "multiplayer/room/room_records.h"
#include "multiplayer/room/room_session.h"
#include "multiplayer/windows/net_mode.h"
#include "multiplayer/windows/net_settings.h"

bool gPortUnavailable = false;
std::string gServerName;
std::string gServerAddress;

ConnectModeImages ConnectImagesOf(int32_t mode) {
  switch (mode) {
    case kNetModeCompanyLobby: return {1, 2, 3};
    case kNetModePeerToPeer: return {10, 11, 12};
    case kNetModeFreeServer: return {7, 8, 9};
    case kNetModeLanIpx: return {4, 5, 6};
    default: return {0, 0, 0};
  }
}

uint16_t ConnectImageShown(int32_t mode) {
  const ConnectModeImages images = ConnectImagesOf(mode);
  // Availability is asked first, so even the chosen mode shows its unavailable picture.
  if (!NetModeAvailable(mode)) return images.unavailable;
  return mode == gNetMode ? images.chosen : images.other;
}

void ConnectOpen() {
  NetConfigLoad();
  if (gNetMode == kNetModeLocalRoom) gNetMode = kNetModeCompanyLobby;
}

namespace {

int32_t ModeOf(uint16_t id) {
  switch (id) {
    case kConnectCompany: return kNetModeCompanyLobby;
    case kConnectPeer: return kNetModePeerToPeer;
    case kConnectFree: return kNetModeFreeServer;
    case kConnectIpx: return kNetModeLanIpx;
    default: return -1;
  }
}

ConnectOutcome Ok(bool sound, const ConnectCalls& calls) {
  ConnectOutcome out;
  out.sound = sound;
  // The mode is recorded before the availability check, so the header changes even when OK leads
  // nowhere.
  gSessionHeader.netMode = static_cast<uint32_t>(gNetMode);
  if (!NetModeAvailable(gNetMode)) return out;
  switch (gNetMode) {
    case kNetModeCompanyLobby:
      gServerName = gNetSettings.serverName;
      gServerAddress = gNetSettings.serverAddress;
      out.kind = ConnectOutcome::kOpenLogin;
      return out;
    case kNetModePeerToPeer: {
      std::string own;
      // Without an own address the outcome stays kNothing, and gPortUnavailable keeps its earlier
      // value.
      if (!calls.localAddress || !calls.localAddress(&own)) return out;
      gRoomNetSettings.ownAddress = own;
      // A missing port check counts as a taken port.
      const bool free = calls.udpPortFree && calls.udpPortFree(own, gNetSettings.udpPort);
      gPortUnavailable = !free;
      out.kind = free ? ConnectOutcome::kOpenPeer : ConnectOutcome::kPortTaken;
      out.port = gNetSettings.udpPort;
      return out;
    }
    case kNetModeFreeServer: out.kind = ConnectOutcome::kOpenServerList; return out;
    case kNetModeLanIpx: out.kind = ConnectOutcome::kOpenLanName; return out;
    default: return out;
  }
}

}  // namespace

ConnectOutcome ConnectCommandDo(uint16_t id, uint16_t notification, const ConnectCalls& calls) {
  if (const int32_t mode = ModeOf(id); mode >= 0) {
    gNetMode = mode;
    // The mode is set first, so a double click picks and confirms in one command, without the
    // button sound.
    if (notification == kConnectDoubleClick) return Ok(false, calls);
    return {ConnectOutcome::kRedraw};
  }
  switch (id) {
    case kConnectOk: return Ok(true, calls);
    case kConnectCancel: return {ConnectOutcome::kCancelled, true};
    case kConnectSoundOnly: return {ConnectOutcome::kNothing, true};
    default: return {};
  }
}

NetMenuTarget NetMenuTargetFor(int32_t frontEndResult, int32_t mode) {
  if (frontEndResult != 1) return NetMenuTarget::kConnect;
  switch (mode) {
    case kNetModeCompanyLobby:
    case kNetModeFreeServer: return NetMenuTarget::kLobby;
    case kNetModePeerToPeer: return NetMenuTarget::kPeer;
    case kNetModeLanIpx: return NetMenuTarget::kLanList;
    default: return NetMenuTarget::kNothing;
  }
}
