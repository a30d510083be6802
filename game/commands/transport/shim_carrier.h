// A carrier between transports of one process for tests and benchmarks: a
// hub that loses, duplicates and reorders messages as a seeded generator
// says, and counts what it carries. Each transport polls its own inbox.
#pragma once

#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <random>
#include <vector>

#include "game/commands/transport/net_carrier.h"

struct ShimFaults {
  uint32_t lossPercent = 0;
  uint32_t duplicatePercent = 0;
  uint32_t reorderPercent = 0;
  uint64_t seed = 1;
};

class ShimHub {
 public:
  explicit ShimHub(ShimFaults faults = {});
  ~ShimHub();
  void SetFaults(ShimFaults faults);
  // Player p's carrier (made on first use; the hub keeps it).
  NetCarrier& CarrierOf(uint32_t p);
  // Messages sent from p no longer arrive anywhere, and nothing arrives at p
  // (a machine that went silent).
  void Silence(uint32_t p, bool silent = true);
  // Messages from `from` to `to` no longer arrive (one direction of a link).
  void Sever(uint32_t from, uint32_t to, bool severed = true);
  // Hands player p's waiting messages to its transport.
  void Deliver(uint32_t p, class NetTransport& transport);
  // Puts a message into p's inbox as from `from`, past every fault.
  void Inject(uint32_t p, uint32_t from, std::vector<uint8_t> bytes);

  uint64_t BytesSent() const;
  uint64_t MessagesSent() const;
  uint64_t MessagesLost() const;

 private:
  class Carrier;
  struct Message {
    uint32_t from;
    std::vector<uint8_t> bytes;
  };
  int32_t Send(uint32_t from, uint32_t mask, const uint8_t* data, uint32_t size);
  bool Chance(uint32_t percent);

  mutable std::mutex lock_;
  ShimFaults faults_;
  std::mt19937_64 random_;
  std::deque<Message> inbox_[8];
  bool silent_[8] = {};
  uint32_t severed_[8] = {};
  std::unique_ptr<Carrier> carriers_[8];
  uint64_t bytes_ = 0, messages_ = 0, lost_ = 0;
};
