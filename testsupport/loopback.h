// Loopback helpers for network tests: listeners on 127.0.0.1 port 0 and plain
// blocking clients with a safety timeout, so a broken peer fails the test
// instead of hanging it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace testsupport {

// An owned socket descriptor.
class Socket {
 public:
  Socket() = default;
  explicit Socket(int fd) : fd_(fd) {}
  ~Socket();
  Socket(Socket&& other) noexcept : fd_(other.release()) {}
  Socket& operator=(Socket&& other) noexcept;
  Socket(const Socket&) = delete;
  Socket& operator=(const Socket&) = delete;

  int fd() const { return fd_; }
  bool valid() const { return fd_ >= 0; }
  int release() {
    int fd = fd_;
    fd_ = -1;
    return fd;
  }

  bool SendAll(std::string_view bytes);
  // Reads exactly n bytes, or nothing when the peer closes or the timeout passes.
  std::optional<std::string> ReceiveExactly(size_t n, int timeoutMs = 5000);

 private:
  int fd_ = -1;
};

class TcpListener {
 public:
  TcpListener();  // bound to 127.0.0.1, an ephemeral port, listening
  uint16_t port() const { return port_; }
  std::optional<Socket> Accept(int timeoutMs = 5000);

 private:
  Socket socket_;
  uint16_t port_ = 0;
};

std::optional<Socket> ConnectLoopback(uint16_t port);

// A UDP socket bound to 127.0.0.1 on an ephemeral port.
class UdpEndpoint {
 public:
  UdpEndpoint();
  uint16_t port() const { return port_; }
  bool SendTo(uint16_t port, std::string_view bytes);
  std::optional<std::string> Receive(int timeoutMs = 5000);

 private:
  Socket socket_;
  uint16_t port_ = 0;
};

}  // namespace testsupport
