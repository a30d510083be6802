// The rank page benchmark's reference: a plain blocking loopback client with
// delays off, on the system's sockets alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

class PlainRankClient {
 public:
  explicit PlainRankClient(uint16_t port);
  ~PlainRankClient();
  PlainRankClient(const PlainRankClient&) = delete;
  PlainRankClient& operator=(const PlainRankClient&) = delete;

  bool Send(const std::string& bytes) const;
  // Reads away whatever has come so far.
  void Drain() const;
  // Sends `request` and reads `replyBytes` bytes without looking into them.
  bool Exchange(const std::string& request, size_t replyBytes) const;

 private:
  int fd_ = -1;
};
