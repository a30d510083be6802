/*
 * Carries the transport's bytes over a session object and brings arrivals back to it. Send turns a
 * player mask into one destination id and maps the service's result to the transport's codes.
 * Incoming messages pass through Arrive, which swaps the sender's id for a player number or acts
 * on a system message. The id table links both directions and is atomic, because the receive
 * thread reads and clears it while other threads may send.
 */
#include "game/commands/transport/lan_carrier.h"

#include <bit>
#include <cstring>
#include <vector>

#include "game/commands/transport/net_transport.h"

int32_t NetSendResult(plat::HRESULT r) {
  switch (r) {
    case plat::DP_OK: return 0;
    case plat::DPERR_INVALIDPARAMS: return NET_SEND_INVALID_PARAMS;
    case plat::DPERR_INVALIDPLAYER: return NET_SEND_INVALID_PLAYER;
    case plat::DPERR_NOTLOGGEDIN: return NET_SEND_NOT_LOGGED_IN;
    case plat::DPERR_SENDTOOBIG: return NET_SEND_TOO_BIG;
    case plat::DPERR_CONNECTIONLOST: return NET_SEND_CONNECTION_LOST;
    default: return -1;
  }
}

// Destroying a std::thread that is still joinable ends the program, so the receiver is joined
// first.
LanCarrier::~LanCarrier() { StopReceiving(); }

void LanCarrier::SetPlayerIds(const plat::DPID ids[8], plat::DPID local) {
  for (int p = 0; p < 8; ++p) ids_[p] = ids[p];
  local_ = local;
}

uint32_t LanCarrier::PlayerOf(plat::DPID id) const {
  // 0 marks an empty slot, so a search for it would wrongly find the first player without an id.
  if (id == 0) return 8;
  for (uint32_t p = 0; p < 8; ++p)
    if (ids_[p].load() == id) return p;
  return 8;
}

int32_t LanCarrier::Send(uint32_t mask, const uint8_t* data, uint32_t size) {
  std::shared_ptr<plat::DirectPlay> dp = object_(context_);
  if (!dp) return -1;
  // One send to all players when every other player is asked for, else one
  // to the player.
  plat::DPID to = plat::DPID_ALLPLAYERS;
  // A mask of 0b100 goes to player 2 alone. Any other number of bits goes to everyone.
  if (std::popcount(mask) == 1) to = IdOf(static_cast<uint32_t>(std::countr_zero(mask)));
  plat::HRESULT r;
  do {
    r = dp->Send(local_.load(), to, plat::DPSEND_GUARANTEED, data, size);
  } while (r == plat::DPERR_BUSY);
  return NetSendResult(r);
}

void LanCarrier::Arrive(NetTransport& transport, const uint8_t* data, uint32_t size, plat::DPID from,
                        bool* becameHost) {
  if (from != plat::DPID_SYSMSG) return transport.Dispatch(data, size, PlayerOf(from));
  if (size < 4) return;
  uint32_t type;
  std::memcpy(&type, data, 4);
  if (type == plat::DPSYS_DESTROYPLAYERORGROUP && size >= sizeof(plat::DPMSG_DESTROYPLAYERORGROUP)) {
    plat::DPMSG_DESTROYPLAYERORGROUP m;
    std::memcpy(&m, data, sizeof m);
    const uint32_t p = PlayerOf(m.dpId);
    if (p >= 8) return;
    // Cleared before the report, so a second notice for the same id finds no player and the loss
    // is reported once.
    ClearId(p);
    transport.PlayerLost(p);
  } else if (type == plat::DPSYS_HOST && becameHost) {
    *becameHost = true;
  }
}

// The thread keeps references to both arguments, so they must live until StopReceiving returns.
void LanCarrier::StartReceiving(NetTransport& transport, plat::WaitEvent& wake) {
  stopping_ = false;
  receiver_ = std::thread([this, &transport, &wake] {
    std::vector<uint8_t> buffer(plat::kDpMaxMessageSize);
    while (plat::WaitEvent::WaitEither(wake, stop_) == 0 && !stopping_.load()) {
      std::shared_ptr<plat::DirectPlay> dp = object_(context_);
      if (!dp) continue;
      // One wake-up may stand for several messages, so the queue is emptied before the next wait.
      for (;;) {
        plat::DPID from = 0, to = 0;
        // Reset each round, because Receive overwrites it with the size of the message.
        uint32_t size = static_cast<uint32_t>(buffer.size());
        if (dp->Receive(&from, &to, plat::DPRECEIVE_ALL, buffer.data(), &size) != plat::DP_OK) break;
        Arrive(transport, buffer.data(), size, from, nullptr);
      }
    }
  });
}

void LanCarrier::StopReceiving() {
  if (!receiver_.joinable()) return;
  // Set before the event, so the thread also stops if the wait reports an arrival first.
  stopping_ = true;
  stop_.Set();
  receiver_.join();
}
