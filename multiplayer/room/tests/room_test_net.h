// Rooms of several machines in one process: each model's sends are queued
// and delivered to the addressed models when the test pumps. On TCP a
// joiner's message to everyone reaches the host alone.
#pragma once

#include <cstring>
#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "multiplayer/room/room_model.h"
#include "multiplayer/room/room_quiet_view.h"

namespace room_test {

struct Sent {
  // A `to` of 0 addresses everyone.
  uint32_t from, to;
  std::vector<uint8_t> bytes;
  // The type is the second word, after the kind. A message shorter than 8 bytes gives 0.
  uint32_t Type() const {
    uint32_t t = 0;
    if (bytes.size() >= 8) std::memcpy(&t, bytes.data() + 4, 4);
    return t;
  }
  // The offset counts from the start of the message, so 12 is the first word after the header. A
  // word that does not fit gives 0, which a test cannot tell from a real 0.
  uint32_t Field(uint32_t offset) const {
    uint32_t v = 0;
    if (bytes.size() >= offset + 4) std::memcpy(&v, bytes.data() + offset, 4);
    return v;
  }
};

// Records what the room shows.
struct RecordingView : RoomQuietView {
  void RowRefresh(uint32_t slot) override { rows.push_back(slot); }
  void SlotLostExpected(uint32_t slot) override { lostExpected = static_cast<int32_t>(slot); }
  void TribeSelect(uint32_t slot, uint32_t tribe) override { tribes.push_back({slot, tribe}); }
  void BoxValue(uint32_t type, uint32_t value) override { values.push_back({type, value}); }
  void Box(uint32_t, const std::string& text) override { boxes.push_back(text); }
  void ChatLine(std::span<const uint8_t> line) override { chat.emplace_back(line.begin(), line.end()); }
  void CountdownStart() override { ++countdowns; }
  void CountdownCancel(uint32_t slot) override { cancelledBy = static_cast<int32_t>(slot); }
  bool MapCheckBegin() override { return mapCheckOk; }
  void SessionClose() override { ++sessionCloses; }
  void Leave() override { ++leaves; }
  int32_t OwnScreenSize() override { return 1; }
  void AvatarStore(uint32_t slot, std::span<const uint8_t>) override { avatars.push_back(slot); }
  void AvatarSwap(uint32_t, uint32_t) override {}
  void HandshakeStart() override { ++handshakes; }
  void HandshakeAsk(uint32_t from, uint32_t) override { asks.push_back(from); }
  void HandshakeDone(uint32_t slot) override { doneSlots.push_back(slot); }

  std::vector<uint32_t> rows;
  // -1 means the view was never told, since 0 is a valid slot.
  int32_t lostExpected = -1;
  std::vector<std::pair<uint32_t, uint32_t>> tribes, values;
  std::vector<std::string> boxes;
  std::vector<std::vector<uint8_t>> chat;
  int countdowns = 0, sessionCloses = 0, leaves = 0, handshakes = 0;
  int32_t cancelledBy = -1;
  bool mapCheckOk = true;
  std::vector<uint32_t> avatars, asks, doneSlots;
};

class Net;

struct QueueCarrier : RoomCarrier {
  int32_t Send(uint32_t to, uint32_t, const uint8_t* data, uint32_t size) override;
  Net* net = nullptr;
  uint32_t id = 0;
  bool failing = false;
  int closes = 0;
  void CloseConnections() override { ++closes; }
  // The connection numbers of a real connection layer, when a test has one.
  std::function<uint64_t(uint32_t)> numbers;
  uint64_t ConnectionNumber(uint32_t id) const override { return numbers ? numbers(id) : id; }
};

struct Machine {
  // The carrier and view are declared before the room, so they exist when the room receives them.
  // Moving `room` up would break that.
  explicit Machine(uint32_t id) : room(carrier, view) { carrier.id = id; }
  QueueCarrier carrier;
  RecordingView view;
  RoomModel room;
};

class Net {
 public:
  explicit Net(uint32_t mode) : mode(mode) {}
  Machine& Add(uint32_t id) {
    // Held by pointer, so references returned earlier stay valid when the vector grows.
    machines.push_back(std::make_unique<Machine>(id));
    machines.back()->carrier.net = this;
    return *machines.back();
  }
  Machine* ById(uint32_t id) {
    for (auto& m : machines)
      if (m->carrier.id == id) return m.get();
    return nullptr;
  }
  // Delivers until nothing is queued; what `hold` matches waits in `held`
  // until `Release`.
  void Pump() {
    // Dispatch may send again; those messages join the end of the queue and are delivered in the
    // same Pump.
    while (!queue.empty()) {
      const Sent s = queue.front();
      queue.pop_front();
      if (hold && hold(s)) {
        held.push_back(s);
        continue;
      }
      for (auto& m : machines) {
        const uint32_t id = m->carrier.id;
        if (id == s.from) continue;
        // With host 100 and joiners 101 and 102 on TCP, a message from 101 to everyone reaches 100
        // alone, and one from 100 reaches both joiners. In other modes everyone but the sender
        // gets it.
        const bool everyone = s.to == 0 && (!RoomModeTcp(mode) || id == hostId || s.from == hostId);
        if (everyone || s.to == id) m->room.Dispatch(s.from, s.bytes);
      }
    }
  }
  void Release() {
    // Cleared first, or Pump would hold the same messages again.
    hold = nullptr;
    queue.insert(queue.end(), held.begin(), held.end());
    held.clear();
    Pump();
  }
  uint32_t mode;
  uint32_t hostId = 0;
  std::function<bool(const Sent&)> hold;
  std::deque<Sent> queue, held;
  // Every message sent, in order, including those still held. Pump does not empty it.
  std::vector<Sent> log;
  std::vector<std::unique_ptr<Machine>> machines;
};

inline int32_t QueueCarrier::Send(uint32_t to, uint32_t, const uint8_t* data, uint32_t size) {
  // A failing carrier neither queues nor logs, so the log shows just what went out.
  if (failing) return -1;
  Sent s{id, to, std::vector<uint8_t>(data, data + size)};
  net->queue.push_back(s);
  net->log.push_back(s);
  return static_cast<int32_t>(size);
}

}  // namespace room_test
