// Before an internet game starts, every player proves by UDP that it can
// reach every other: the address query that tells a machine how the address
// service sees it, and the handshake of requests (message 37) and probes
// (datagram 38) that the room's timer steps every 300 ms.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "multiplayer/room/room_model.h"

// The UDP endpoint as the handshake uses it.
class RoomUdp {
 public:
  virtual ~RoomUdp() = default;
  virtual bool SendTo(const uint8_t* data, uint32_t size, const std::string& address, uint32_t port) = 0;
  // The next datagram whole, with its sender. False when none is waiting;
  // `error` set when reading failed.
  struct Datagram {
    std::vector<uint8_t> bytes;
    std::string address;
    uint32_t port = 0;
  };
  virtual bool Next(Datagram& out, bool& error) = 0;
  // The in-game transport's address of `slot`.
  virtual void SetPeer(uint32_t slot, const std::string& address, uint32_t port) = 0;
};

inline constexpr uint32_t ROOM_HANDSHAKE_PERIOD_MS = 300;
inline constexpr uint32_t ROOM_HANDSHAKE_LIMIT_MS = 5001;
inline constexpr uint32_t ROOM_TEXT_UNREACHABLE = 95;

// The host's start of the handshake: its own two addresses go into the
// start block, then every slot's addresses to all (message 34). False when
// the send failed.
bool RoomSendAddressBook(RoomModel& room);

// The handshake of one room. `running` is the room's timer.
class RoomReachability {
 public:
  RoomReachability(RoomModel& room, RoomUdp& udp) : room_(room), udp_(udp) {}

  void Start();  // message 34 on every player, the host's Start
  void Step();   // one timer tick
  void Stop() { running = false; }  // message 40
  // Message 37 that names this machine: a probe to the asker.
  void Probe(uint32_t asker);
  // Message 39 on the host: `slot` reached everyone.
  void Done(uint32_t slot);

  bool running = false;
  bool reported = false;
  bool complete = false;   // host: every seated slot done; the start block may go out
  bool gaveUp = false;     // the 17th tick came first
  uint32_t round = 0;
  bool reached[ROOM_SLOT_COUNT]{};
  bool done[ROOM_SLOT_COUNT]{};

 private:
  bool Seated(uint32_t slot) const { return room_.players[slot].record.connectionId != 0; }
  void ReadProbes();
  void CheckAllDone();

  RoomModel& room_;
  RoomUdp& udp_;
  bool toggle_ = false;  // alternates the probe between a peer's two addresses
};

// Asks the address service at `server`:`port` how it sees this machine:
// up to three sends, each followed by up to three reads 200 ms apart (on the
// active clock). An answer counts only from the queried address and port,
// with the query's kind, type and total. True and `seen` filled when one
// came; else `seen` is `local`.
bool RoomAddressQuery(RoomUdp& udp, const std::string& server, uint32_t port, const uint8_t local[16], uint8_t seen[16]);
