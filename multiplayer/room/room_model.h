// A game room without its window: the room's state (slot records, its own
// slot, the host's connection, flags, download progress), the dispatcher that
// runs each arriving room message on it, and the senders. A `RoomView` shows
// what changes (the room window in the game); the session transport
// implements `RoomCarrier`. The game has one room; tests make many.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "game/session/room_settings.h"
#include "multiplayer/room/room_messages.h"
#include "multiplayer/room/room_records.h"

// Network modes as the mode chooser numbers them.
inline constexpr uint32_t ROOM_MODE_LOCAL = 6;
inline bool RoomModeTcp(uint32_t mode) { return mode <= 2; }
inline bool RoomModeDirectPlay(uint32_t mode) { return mode >= 3 && mode <= 5; }
inline bool RoomModeLobby(uint32_t mode) { return mode == 0 || mode == 2; }

// The room's carrier: sends to a connection id, 0 for everyone; negative on
// failure. Flags 1: guaranteed delivery.
class RoomCarrier {
 public:
  virtual ~RoomCarrier() = default;
  virtual int32_t Send(uint32_t to, uint32_t flags, const uint8_t* data, uint32_t size) = 0;
  virtual void CloseConnections() {}  // the internet modes, before a refused joiner leaves
  // The internet modes: one connection closes (a kicked player's).
  virtual void CloseConnection(uint32_t) {}
  // What tells one connection from a later one that takes the same id (a
  // reused socket handle): 0 when the id has no connection. Session player
  // ids are never given twice, so they stand for themselves.
  virtual uint64_t ConnectionNumber(uint32_t id) const { return id; }
};

// What shows the room's changes: the room window in the game, the room
// machine of fen_netpeer, the join request's room (which shows nothing);
// each says what it does with every call.
class RoomView {
 public:
  virtual ~RoomView() = default;
  virtual void RowRefresh(uint32_t slot) = 0;                 // state, tribe, download and latency of a row
  virtual void SlotLostExpected(uint32_t slot) = 0;           // the expected slot's boxes disabled
  virtual void TribeSelect(uint32_t slot, uint32_t tribe) = 0;
  virtual void BoxValue(uint32_t type, uint32_t value) = 0;   // 4, 8, 43: the box or bar shows `value`
  virtual void Box(uint32_t colour, const std::string& text) = 0;
  virtual void ChatLine(std::span<const uint8_t> line) = 0;   // posted to the own chat view
  virtual void CountdownStart() = 0;
  virtual void CountdownCancel(uint32_t slot) = 0;  // the player of `slot` called the start off
  virtual bool MapCheckBegin() = 0;                           // false: the map check cannot begin
  virtual void SessionClose() = 0;
  virtual void Leave() = 0;
  virtual int32_t OwnScreenSize() = 0;                        // the own screen-size box's entry, -1 none
  virtual void AvatarStore(uint32_t slot, std::span<const uint8_t> items) = 0;
  virtual void AvatarSwap(uint32_t a, uint32_t b) = 0;
  virtual void HandshakeStart() = 0;
  virtual void HandshakeStop() = 0;
  virtual void HandshakeAsk(uint32_t from, uint32_t to) = 0;  // 37 meant for this machine
  virtual void HandshakeDone(uint32_t slot) = 0;              // 39 on the host
  virtual void MapChunk(uint32_t offset, std::span<const uint8_t> bytes) = 0;
  virtual void MapProgress(uint32_t slot, uint32_t percent) = 0;
  virtual void MapNext(uint32_t slot, uint32_t offset) = 0;
};

// Menu texts the room shows.
inline constexpr uint32_t ROOM_TEXT_JOIN_RESULT = 42;  // + the code
inline constexpr uint32_t ROOM_TEXT_ANNOUNCE = 73, ROOM_TEXT_REMOVED = 74, ROOM_TEXT_OWN_REMOVED = 75;
inline constexpr uint32_t ROOM_TEXT_HOST_LEFT = 30, ROOM_TEXT_MAP_CHECK = 26;

// Why the room was left, as the result file of a launched game says it: the
// player's Cancel; the host (it left, or closed the room to this player); the
// map (it cannot be checked); the network (a port, an address, a download or
// the lobby connection failed).
inline constexpr uint32_t ROOM_LEFT_CANCELLED = 1, ROOM_LEFT_BY_HOST = 2, ROOM_LEFT_MAP = 3, ROOM_LEFT_NETWORK = 5;

// Substitutes `args` for the %s, %d and %u of `pattern` in order; any other
// text, and a conversion with no argument left, stays as it is.

// What a room holds; a room that opens starts from a fresh one.
struct RoomState {
  uint32_t mode = ROOM_MODE_LOCAL;
  // Connection ids: this machine's and the host's. A TCP joiner's own id is
  // its connection to the host, so the two are equal there: `host` tells.
  uint32_t ownId = 0, hostId = 0;
  bool host = false;
  uint32_t version = 0;
  uint32_t ownSlot = 0, expectedSlot = 0;
  bool seated = false;
  bool countdown = false;
  bool joinable = true;  // taking players
  bool left = false;
  PlayerRecord self{};
  RoomInfo info{};
  MapInfo map{};
  RoomSettings settings{};
  std::array<RoomPlayerSlot, ROOM_SLOT_COUNT> players{};
  // Map download progress per slot in percent: 100 is also the value of a
  // slot without a download (the host's, a player whose copy matched).
  std::array<uint32_t, ROOM_SLOT_COUNT> progress{100, 100, 100, 100, 100, 100, 100, 100};
  static_assert(ROOM_SLOT_COUNT == 8);
  // Host, internet modes: the connections that passed the join checks (id
  // and connection number); only they may ask for a seat, and only while
  // that same connection lasts.
  std::vector<std::pair<uint32_t, uint64_t>> admitted;
  // Host: the connections of kicked players, never seated again.
  std::vector<std::pair<uint32_t, uint64_t>> refused;
  // The own addresses the joiner reports after its seat: local and as seen.
  char localAddress[16]{}, seenAddress[16]{};
  uint32_t localPort = 0, seenPort = 0;
};

class RoomModel : public RoomState {
 public:
  RoomModel(RoomCarrier& carrier, RoomView& view) : carrier_(carrier), view_(view) {}

  // The room opens: the host with the description it built, a joiner with
  // the description and map the host sent; the own record is copied into the
  // own slot (the host's) and kept for the join.
  void OpenAsHost(uint32_t mode, uint32_t ownId, uint32_t version, const PlayerRecord& self, const RoomInfo& room,
                  const MapInfo& map);
  void OpenAsJoiner(uint32_t mode, uint32_t ownId, uint32_t hostId, uint32_t version, const PlayerRecord& self);

  // One arrived message or chat line from connection `sender`: checked
  // (kind, size, who may send it, slot fields) and handled.
  void Dispatch(uint32_t sender, std::span<const uint8_t> data);

  // Senders. Each builds its message and sends it with guaranteed delivery.
  int32_t SendMessage(uint32_t to, uint32_t flags, void* message, uint32_t total);
  int32_t SendRaw(uint32_t to, uint32_t flags, const uint8_t* data, uint32_t size);
  void RelayChat(std::span<const uint8_t> line, uint32_t except);
  int32_t SendJoinRequest(uint32_t hostId, std::string_view name, std::string_view password);
  int32_t SendValue(uint32_t type, uint32_t value, uint32_t to = 0);
  int32_t SendPair(uint32_t type, uint32_t a, uint32_t b, uint32_t to = 0);
  int32_t SendPlayer(uint32_t type, uint32_t slot, uint32_t to = 0);
  int32_t SendAvatar(std::span<const uint8_t> items);
  int32_t SendSettings(const RoomSettings& settings);  // 29 to all, the own countdown started
  int32_t SendSeatRequest();                           // 12 with the own slot and record to the host
  // The room's full state: every slot below the count in slot order (a
  // player's record, else its state as 1, 2 or 3), each followed by its
  // tribe (19). After a TCP seat it goes to all with the records as 32; as
  // the answer to a seated player's 13 it goes to that player alone, the
  // records as 12, and then the start-resource entry (4), the value entry
  // (43) and the speed bar (8).
  void SendFullState(uint32_t to = 0, bool answer = false);
  // The host's own click on a group heading, or a joiner's request sent on.
  void GroupMove(uint32_t slot, uint32_t group);

  // Slot changes on this machine.
  void SetState(uint32_t slot, uint32_t state);
  void RemovePlayer(uint32_t slot);
  void Exchange(uint32_t a, uint32_t b);
  int32_t FirstOpen() const;
  // Host: a connection closed; what it was granted goes with it.
  void ConnectionGone(uint32_t connection);
  // Host: a kicked player's connection loses its admission and is never
  // seated again; on TCP it is closed.
  void Revoke(uint32_t connection);

  PlayerRecord& Player(uint32_t slot) { return players[slot].record; }
  bool Host() const { return host; }
  RoomView& View() { return view_; }

 private:
  void OnJoinRequest(uint32_t sender, const RoomJoinRequest& r);
  void OnSeatRequest(uint32_t sender, uint32_t slot, const PlayerRecord& r);
  void OnJoinResult(uint32_t slot, uint32_t code);
  void OnSettings(std::span<const uint8_t> data);
  void Seat(uint32_t sender, uint32_t slot, const PlayerRecord& r);
  void ShowPlayer(uint32_t slot);
  void LeaveRoom();
  bool SlotOk(uint32_t slot) const { return slot < info.slotCount && slot < ROOM_SLOT_COUNT; }
  int32_t SlotOf(uint32_t connection) const;
  bool Listed(const std::vector<std::pair<uint32_t, uint64_t>>& list, uint32_t connection) const;

  RoomCarrier& carrier_;
  RoomView& view_;
};

// Runs the handler of the message's type on `room`.
inline void RoomDispatchMessage(RoomModel& room, uint32_t sender, std::span<const uint8_t> data) {
  room.Dispatch(sender, data);
}
