/*
 * Sends requests over one loopback TCP connection and reads replies by length alone, so earlier
 * replies must be drained before Exchange or their bytes would count towards the next one.
 */
#include "bench/online/plain_rank_client.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <sys/socket.h>
#include <unistd.h>

#include <vector>

PlainRankClient::PlainRankClient(uint16_t port) {
  fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  a.sin_port = htons(port);
  const int one = 1;
  ::setsockopt(fd_, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
  ::connect(fd_, reinterpret_cast<const sockaddr*>(&a), sizeof a);
}

PlainRankClient::~PlainRankClient() {
  if (fd_ >= 0) ::close(fd_);
}

bool PlainRankClient::Send(const std::string& bytes) const {
  return ::send(fd_, bytes.data(), bytes.size(), MSG_NOSIGNAL) == static_cast<ssize_t>(bytes.size());
}

void PlainRankClient::Drain() const {
  char buffer[4096];
  // Only this read is non-blocking: the loop ends once nothing is queued, and later bytes stay
  // unread.
  while (::recv(fd_, buffer, sizeof buffer, MSG_DONTWAIT) > 0) {
  }
}

bool PlainRankClient::Exchange(const std::string& request, size_t replyBytes) const {
  if (!Send(request)) return false;
  std::vector<char> reply(replyBytes);
  for (size_t got = 0; got < replyBytes;) {
    // TCP may split a reply, so each pass asks just for the remainder; 0 means the peer closed.
    const ssize_t n = ::recv(fd_, reply.data() + got, replyBytes - got, 0);
    if (n <= 0) return false;
    got += static_cast<size_t>(n);
  }
  return true;
}
