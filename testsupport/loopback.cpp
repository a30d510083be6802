#include "testsupport/loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <stdexcept>

namespace testsupport {
namespace {

sockaddr_in LoopbackAddress(uint16_t port) {
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_port = htons(port);
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return addr;
}

uint16_t BindLoopback(int fd) {
  sockaddr_in addr = LoopbackAddress(0);
  if (bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) throw std::runtime_error("bind failed");
  socklen_t len = sizeof addr;
  getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
  return ntohs(addr.sin_port);
}

// A closed or failed connection also wakes poll, so true can mean that the next recv reports the
// end instead of bytes.
bool WaitReadable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  return poll(&p, 1, timeoutMs) == 1;
}

}  // namespace

Socket::~Socket() {
  if (fd_ >= 0) close(fd_);
}

Socket& Socket::operator=(Socket&& other) noexcept {
  // Moving a socket onto itself would otherwise close the descriptor and then keep its stale
  // number.
  if (this != &other) {
    if (fd_ >= 0) close(fd_);
    fd_ = other.release();
  }
  return *this;
}

bool Socket::SendAll(std::string_view bytes) {
  while (!bytes.empty()) {
    // MSG_NOSIGNAL makes a write to a closed peer return an error, where SIGPIPE would by default
    // end the test program.
    ssize_t n = send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<size_t>(n));
  }
  return true;
}

std::optional<std::string> Socket::ReceiveExactly(size_t n, int timeoutMs) {
  std::string out;
  out.reserve(n);
  char buffer[4096];
  while (out.size() < n) {
    if (!WaitReadable(fd_, timeoutMs)) return std::nullopt;
    // Asking only for what is missing leaves later bytes in the socket for the next call: n = 5000
    // asks for 4096, then 904 after a full first read.
    size_t want = std::min(sizeof buffer, n - out.size());
    ssize_t got = recv(fd_, buffer, want, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return std::nullopt;
    out.append(buffer, static_cast<size_t>(got));
  }
  return out;
}

TcpListener::TcpListener() : socket_(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0)) {
  if (!socket_.valid()) throw std::runtime_error("socket failed");
  port_ = BindLoopback(socket_.fd());
  // From here the kernel queues connections, so ConnectLoopback can succeed before Accept is
  // called.
  if (listen(socket_.fd(), 16) != 0) throw std::runtime_error("listen failed");
}

std::optional<Socket> TcpListener::Accept(int timeoutMs) {
  if (!WaitReadable(socket_.fd(), timeoutMs)) return std::nullopt;
  int fd = accept4(socket_.fd(), nullptr, nullptr, SOCK_CLOEXEC);
  if (fd < 0) return std::nullopt;
  return Socket(fd);
}

std::optional<Socket> ConnectLoopback(uint16_t port) {
  Socket s(::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0));
  sockaddr_in addr = LoopbackAddress(port);
  if (!s.valid() || connect(s.fd(), reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) return std::nullopt;
  return s;
}

UdpEndpoint::UdpEndpoint() : socket_(::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0)) {
  if (!socket_.valid()) throw std::runtime_error("socket failed");
  port_ = BindLoopback(socket_.fd());
}

bool UdpEndpoint::SendTo(uint16_t port, std::string_view bytes) {
  sockaddr_in addr = LoopbackAddress(port);
  return sendto(socket_.fd(), bytes.data(), bytes.size(), 0, reinterpret_cast<sockaddr*>(&addr), sizeof addr) ==
         static_cast<ssize_t>(bytes.size());
}

std::optional<std::string> UdpEndpoint::Receive(int timeoutMs) {
  if (!WaitReadable(socket_.fd(), timeoutMs)) return std::nullopt;
  // Larger than any IPv4 UDP payload, so no datagram is cut short; an empty one gives an empty
  // string, not nullopt.
  std::string out(65536, '\0');
  ssize_t n = recv(socket_.fd(), out.data(), out.size(), 0);
  if (n < 0) return std::nullopt;
  out.resize(static_cast<size_t>(n));
  return out;
}

}  // namespace testsupport
