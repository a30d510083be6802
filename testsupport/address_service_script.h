// A stand-in for the lobby server's address service on 127.0.0.1: a UDP
// socket on a free port, answered from a thread. A query is 28 bytes
// {2, 35, 28, the asker's 16-byte address record}; the answer has the same
// first three words and the address record the service saw, or the one the
// test scripted (a private address, say). A silent service answers nothing.
#pragma once

#include <atomic>
#include <cstdint>
#include <optional>
#include <string>
#include <thread>

namespace testsupport {

class AddressServiceScript {
 public:
  // `reported`: the dotted address to report instead of the sender's.
  explicit AddressServiceScript(std::optional<std::string> reported = std::nullopt, bool silent = false);
  ~AddressServiceScript();
  AddressServiceScript(const AddressServiceScript&) = delete;
  AddressServiceScript& operator=(const AddressServiceScript&) = delete;

  uint16_t port() const { return port_; }
  uint32_t queries() const { return queries_; }

 private:
  void Serve();
  int fd_ = -1;
  uint16_t port_ = 0;
  std::optional<std::string> reported_;
  bool silent_;
  std::atomic<bool> stop_{false};
  std::atomic<uint32_t> queries_{0};
  std::thread thread_;
};

}  // namespace testsupport
