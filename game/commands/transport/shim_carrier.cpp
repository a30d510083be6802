/*
 * A send only files copies in the receivers' inboxes, one receiver per set bit of the mask;
 * nothing reaches a transport until that player's own carrier is polled and its whole inbox is
 * dispatched. One mutex guards the inboxes, the faults, the generator and the counters. All
 * chances are drawn from that one generator, so a run repeats only when the seed and the order of
 * the calls are the same.
 */
#include "game/commands/transport/shim_carrier.h"

#include "game/commands/transport/net_transport.h"

class ShimHub::Carrier final : public NetCarrier {
 public:
  Carrier(ShimHub& hub, uint32_t player) : hub_(hub), player_(player) {}
  int32_t Send(uint32_t mask, const uint8_t* data, uint32_t size) override {
    return hub_.Send(player_, mask, data, size);
  }
  void Poll(NetTransport& transport) override { hub_.Deliver(player_, transport); }

 private:
  ShimHub& hub_;
  uint32_t player_;
};

ShimHub::ShimHub(ShimFaults faults) : faults_(faults), random_(faults.seed) {}
ShimHub::~ShimHub() = default;

void ShimHub::SetFaults(ShimFaults faults) {
  std::lock_guard guard(lock_);
  faults_ = faults;
  // Messages already in an inbox stay there; only later sends meet the new faults.
  random_.seed(faults.seed);
}

NetCarrier& ShimHub::CarrierOf(uint32_t p) {
  std::lock_guard guard(lock_);
  if (!carriers_[p]) carriers_[p] = std::make_unique<Carrier>(*this, p);
  return *carriers_[p];
}

void ShimHub::Silence(uint32_t p, bool silent) {
  std::lock_guard guard(lock_);
  silent_[p] = silent;
}

void ShimHub::Sever(uint32_t from, uint32_t to, bool severed) {
  std::lock_guard guard(lock_);
  if (from >= 8 || to >= 8) return;
  if (severed)
    severed_[from] |= 1u << to;
  else
    severed_[from] &= ~(1u << to);
}

// With 20 percent, remainders 0 to 19 hit. At 0 nothing is drawn, so turning one fault off shifts
// the numbers the others get.
bool ShimHub::Chance(uint32_t percent) { return percent > 0 && random_() % 100 < percent; }

int32_t ShimHub::Send(uint32_t from, uint32_t mask, const uint8_t* data, uint32_t size) {
  std::lock_guard guard(lock_);
  for (uint32_t to = 0; to < 8; ++to) {
    if ((mask >> to & 1) == 0) continue;
    bytes_ += size;
    ++messages_;
    if (silent_[from] || silent_[to] || (severed_[from] >> to & 1) != 0 || Chance(faults_.lossPercent)) {
      ++lost_;
      continue;
    }
    const int copies = Chance(faults_.duplicatePercent) ? 2 : 1;
    for (int i = 0; i < copies; ++i) {
      Message m{from, std::vector<uint8_t>(data, data + size)};
      std::deque<Message>& box = inbox_[to];
      // With five messages waiting and back = 2, the new one goes in at index 3 and overtakes two.
      if (!box.empty() && Chance(faults_.reorderPercent)) {
        // In front of one of the last few messages still waiting.
        const size_t back = 1 + random_() % (box.size() < 3 ? box.size() : 3);
        box.insert(box.end() - static_cast<long>(back), std::move(m));
      } else {
        box.push_back(std::move(m));
      }
    }
  }
  // Losses are not reported to the sender.
  return 0;
}

void ShimHub::Inject(uint32_t p, uint32_t from, std::vector<uint8_t> bytes) {
  std::lock_guard guard(lock_);
  inbox_[p].push_back({from, std::move(bytes)});
}

void ShimHub::Deliver(uint32_t p, NetTransport& transport) {
  std::deque<Message> taken;
  {
    std::lock_guard guard(lock_);
    // Dispatch may answer through Send, which takes this same non-recursive lock, so the inbox is
    // emptied first and dispatched unlocked.
    taken.swap(inbox_[p]);
  }
  for (const Message& m : taken) transport.Dispatch(m.bytes.data(), static_cast<uint32_t>(m.bytes.size()), m.from);
}

uint64_t ShimHub::BytesSent() const {
  std::lock_guard guard(lock_);
  return bytes_;
}
uint64_t ShimHub::MessagesSent() const {
  std::lock_guard guard(lock_);
  return messages_;
}
uint64_t ShimHub::MessagesLost() const {
  std::lock_guard guard(lock_);
  return lost_;
}
