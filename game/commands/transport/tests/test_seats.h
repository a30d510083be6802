// Machines of a game in one process for the transport's tests: each seat
// keeps a small world of its own (a tick count and a hash of the records it
// executed), issues a synchronisation record of that hash every tick, drops
// players as the drops in their own name say, and logs what it executed in
// which tick. All seats read one manual clock.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

#include "game/commands/transport/net_transport.h"
#include "platform/clock/manual_clock.h"

namespace transport_test {

struct Executed {
  uint32_t tick;
  uint32_t player;
  uint32_t code;
  uint32_t a1, a2;
  bool operator==(const Executed&) const = default;
};

class Seat final : public NetMachine {
 public:
  Seat(uint32_t local, uint32_t players, plat::ManualClock& clock, bool multiplayer = true)
      : local_(local), clock_(clock), multiplayer_(multiplayer), transport(*this, lock_) {
    for (uint32_t p = 0; p < 8; ++p) types[p] = p < players ? PLAYER_HUMAN : PLAYER_GONE;
  }

  uint32_t Now() override { return clock_.Peek(); }
  uint32_t LocalPlayer() override { return local_; }
  int32_t PlayerType(uint32_t p) override { return p < 8 ? types[p] : PLAYER_GONE; }
  bool Multiplayer() override { return multiplayer_; }
  uint32_t& LocalCommandCount() override { return localCount_; }
  uint32_t& LocalSentCount() override { return sentCount_; }
  void IssueSync() override {
    CommandRecord r{};
    r.code = CMD_SYNC;
    r.args[0] = tick;
    r.args[1] = hash + (tick >= skewFrom ? 1 : 0);
    transport.Issue(r);
  }
  void Execute(const CommandRecord& r) override {
    log.push_back({tick + 1, r.player, r.code, r.args[0], r.args[1]});
    hash = hash * 31 + r.code * 7 + r.args[0] + r.player;
    if (r.code == CMD_SYNC) transport.SyncCommand(r);
    if (r.code == CMD_LEAVE) {
      // Every machine acknowledges a leave at once; the others give the
      // leaver's slot up, its own machine keeps it until the acknowledgements.
      CommandRecord ack{};
      ack.code = CMD_LEAVE_ACK;
      ack.args[0] = r.player;
      transport.Issue(ack);
      transport.SendUnsent();
      if (r.player != local_) types[r.player] = PLAYER_GONE;
    }
    if (r.code == CMD_LEAVE_ACK && leaving && r.args[0] == local_) {
      acks |= 1u << r.player;
      bool all = true;
      for (uint32_t p = 0; p < 8; ++p) all = all && (types[p] == PLAYER_GONE || (acks >> p & 1) != 0);
      quit = quit || all;
    }
    if (r.code == CMD_DROP_NOTICE && r.args[0] == DROP_DECIDED && r.args[1] == r.player) {
      drops.push_back({tick + 1, r.args[1]});
      // Cut by the others, this machine is out of step with them all: it
      // leaves every other player behind and quits.
      if (r.args[1] == local_) {
        for (uint32_t p = 0; p < 8; ++p)
          if (p != local_) types[p] = PLAYER_GONE;
        quit = true;
      } else {
        types[r.args[1]] = PLAYER_GONE;
      }
    }
  }
  void RecordReplayExtra(const CommandRecord& r) override { extras.push_back(r); }
  void WaitingPageOpen() override { ++pageOpens; }
  void TextLine(const uint8_t* body, uint32_t size) override { lines.emplace_back(body, body + size); }

  // The start of a network game: primed windows, timeouts reset.
  void StartNetwork() {
    transport.WindowsReset();
    transport.WindowsPrime();
    transport.TimeoutsReset();
  }
  // This machine's player leaves the game; it quits once every player
  // still in has acknowledged.
  void Leave() {
    leaving = true;
    acks = 0;
    CommandRecord r{};
    r.code = CMD_LEAVE;
    transport.Issue(r);
  }
  // One frame: the tick's records when they are all here, then the step and
  // the commands issued in it (argument 1 the tick of issue).
  bool Frame() {
    if (!transport.TickSync()) return false;
    ++tick;
    if (commandEvery != 0 && tick % commandEvery == local_) {
      CommandRecord r{};
      r.code = CMD_UNIT_ORDER;
      r.args[0] = tick;
      transport.Issue(r);
    }
    return true;
  }

  int32_t types[8];
  uint32_t tick = 0;
  uint64_t hash = 0;
  uint32_t skewFrom = 0xFFFFFFFF;  // the tick from which this seat's sums go wrong
  uint32_t commandEvery = 0;
  uint32_t pageOpens = 0;
  bool quit = false;
  bool leaving = false;
  uint32_t acks = 0;
  std::vector<Executed> log;
  struct Drop {
    uint32_t tick, victim;
  };
  std::vector<Drop> drops;
  std::vector<CommandRecord> extras;
  std::vector<std::vector<uint8_t>> lines;

 private:
  uint32_t local_;
  plat::ManualClock& clock_;
  bool multiplayer_;
  uint32_t localCount_ = 0, sentCount_ = 0;
  std::recursive_mutex lock_;

 public:
  NetTransport transport;
};

// The records a seat executed of the players in `mask`, from tick `from` on.
inline std::vector<Executed> LogOf(const Seat& s, uint32_t from = 0, uint32_t mask = 0xFF) {
  std::vector<Executed> out;
  for (const Executed& e : s.log)
    if (e.tick >= from && (mask >> e.player & 1) != 0) out.push_back(e);
  return out;
}

}  // namespace transport_test
