/*
 * Exchanges datagrams over one non-blocking loopback socket; construction ends either with a bound
 * descriptor and its port, or with fd_ at -1, which ok() reports.
 */
#include "bench/net/plain_udp.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace netbench {
namespace {
sockaddr_in Loopback(uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  return a;
}
}  // namespace

PlainUdp::PlainUdp() : fd_(::socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0)) {
  sockaddr_in a = Loopback(0);
  socklen_t len = sizeof a;
  // Binding to port 0 lets the kernel pick a free port, so getsockname has to follow bind to learn
  // which; it overwrites the address in a.
  if (fd_ < 0 || ::bind(fd_, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 ||
      ::getsockname(fd_, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    return;
  }
  port_ = ntohs(a.sin_port);
}

PlainUdp::~PlainUdp() {
  if (fd_ >= 0) ::close(fd_);
}

bool PlainUdp::SendTo(uint16_t port, const void* data, size_t size) {
  sockaddr_in a = Loopback(port);
  return ::sendto(fd_, data, size, 0, reinterpret_cast<sockaddr*>(&a), sizeof a) == static_cast<ssize_t>(size);
}

long PlainUdp::Receive(void* buffer, size_t size) { return ::recv(fd_, buffer, size, 0); }

long PlainUdp::ReceiveWaiting(void* buffer, size_t size, uint16_t* from) {
  pollfd p{fd_, POLLIN, 0};
  // Waits up to 1000 ms, since the socket itself never blocks; on a timeout or poll error *from is
  // left unwritten.
  if (::poll(&p, 1, 1000) != 1) return -1;
  sockaddr_in a{};
  socklen_t len = sizeof a;
  long n = ::recvfrom(fd_, buffer, size, 0, reinterpret_cast<sockaddr*>(&a), &len);
  *from = ntohs(a.sin_port);
  return n;
}

}  // namespace netbench
