// The local-network carrier: messages of the session service, one send to
// all players or to one player's id, guaranteed; a busy service is asked
// again at once. Arrivals come on a receive thread (the engine's, or the
// carrier's own) and are handed on with the player whose id sent them;
// system messages of the service tell of players lost and of a new host.
#pragma once

#include <atomic>
#include <cstdint>
#include <memory>
#include <thread>

#include "game/commands/transport/net_carrier.h"
#include "platform/netplay/direct_play.h"

inline constexpr int32_t NET_SEND_INVALID_PARAMS = 11, NET_SEND_INVALID_PLAYER = 12, NET_SEND_NOT_LOGGED_IN = 13,
                         NET_SEND_TOO_BIG = 14, NET_SEND_CONNECTION_LOST = 15;

// A send result of the session service as the transport reports it.
int32_t NetSendResult(plat::HRESULT r);

class LanCarrier final : public NetCarrier {
 public:
  // The session object as it stands when a send is made (it may be replaced).
  using ObjectOf = std::shared_ptr<plat::DirectPlay> (*)(void* context);
  LanCarrier(ObjectOf object, void* context) : object_(object), context_(context) {}
  ~LanCarrier() override;

  // The players' ids (0: none) and the local one.
  void SetPlayerIds(const plat::DPID ids[8], plat::DPID local);
  plat::DPID IdOf(uint32_t p) const { return p < 8 ? ids_[p].load() : 0; }
  // The player of an id, or 8.
  uint32_t PlayerOf(plat::DPID id) const;
  void ClearId(uint32_t p) {
    if (p < 8) ids_[p] = 0;
  }

  int32_t Send(uint32_t mask, const uint8_t* data, uint32_t size) override;
  bool SendsToAll() const override { return true; }

  // One message for the transport: from the service itself (id 0) a system
  // message, else a player's bytes. Sets *becameHost on a new-host message.
  void Arrive(NetTransport& transport, const uint8_t* data, uint32_t size, plat::DPID from, bool* becameHost);

  // A thread of the carrier's own that takes the object's messages (the
  // runner, tests); `wake` is the event the object sets on arrival.
  void StartReceiving(NetTransport& transport, plat::WaitEvent& wake);
  void StopReceiving();

 private:
  ObjectOf object_;
  void* context_;
  std::atomic<plat::DPID> ids_[8] = {};
  std::atomic<plat::DPID> local_{0};
  std::thread receiver_;
  std::atomic<bool> stopping_{false};
  plat::WaitEvent stop_;
};
