// Plain loopback UDP sockets for the network benchmark: the echoing peer and
// the reference round trip, kept apart from the Windows-style names of the
// layer under test.
#pragma once

#include <cstddef>
#include <cstdint>

namespace netbench {

class PlainUdp {
 public:
  PlainUdp();  // bound to 127.0.0.1 on a free port, non-blocking
  ~PlainUdp();
  PlainUdp(const PlainUdp&) = delete;
  PlainUdp& operator=(const PlainUdp&) = delete;

  bool ok() const { return fd_ >= 0; }
  uint16_t port() const { return port_; }
  bool SendTo(uint16_t port, const void* data, size_t size);
  // One datagram, or -1 when none waits.
  long Receive(void* buffer, size_t size);
  // Waits for one datagram; the sender's port in *from.
  long ReceiveWaiting(void* buffer, size_t size, uint16_t* from);

 private:
  int fd_ = -1;
  uint16_t port_ = 0;
};

}  // namespace netbench
