// Tests that play rooms of several machines on loopback in one process: the
// world they run in, and a loop that runs every machine until a condition
// holds.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "multiplayer/room/netpeer/room_peer_machine.h"
#include "multiplayer/room/netpeer/room_peer_world.h"
#include "platform/win/message_pump.h"

namespace room_test {

class RoomPeerTest : public testing::Test {
 protected:
  void SetUp() override {
    world_ = std::make_unique<RoomPeerWorld>();
    ASSERT_TRUE(world_->started);
    settings_.ownAddress = "127.0.0.1";
  }
  void TearDown() override {
    machines_.clear();
    world_.reset();
  }
  RoomPeerMachine& Add(uint32_t mode, const std::string& name) {
    machines_.push_back(std::make_unique<RoomPeerMachine>(mode, name));
    return *machines_.back();
  }
  void Drop(RoomPeerMachine& m) {
    std::erase_if(machines_, [&](const auto& p) { return p.get() == &m; });
  }
  // Runs every machine until `done` holds; false after `ms`.
  bool Run(const std::function<bool()>& done, int ms = 15000) {
    const auto start = std::chrono::steady_clock::now();
    for (;;) {
      plat::PumpWaiting();
      const auto now = static_cast<uint32_t>(
          std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start).count());
      for (auto& m : machines_) m->Poll(now);
      if (done()) return true;
      if (now > static_cast<uint32_t>(ms)) return false;
      world_->backend.WaitForEvents(5);
    }
  }

  std::unique_ptr<RoomPeerWorld> world_;
  RoomNetSettings settings_;
  std::vector<std::unique_ptr<RoomPeerMachine>> machines_;
};

}  // namespace room_test
