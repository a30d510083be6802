/*
 * Wraps IPv4 sockets so that callers deal in plain descriptors, deadlines and byte counts rather
 * than errno. Descriptors opened or accepted here are non-blocking and close-on-exec; the calls
 * that appear to block, Connect, SendAll and ReadFrame, get there by alternating a non-blocking
 * attempt with WaitFor until the deadline. ReadFrame and Flush keep unfinished bytes in the
 * caller's ByteQueue, so the same queue must stay with its connection from call to call. Poll
 * multiplexes many sockets with one wake descriptor, which Wake makes readable and DrainWake
 * resets. A descriptor returned to the caller is the caller's to close.
 */
#include "platform/netplay/sockets.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/netplay/wire.h"

namespace plat::sock {
namespace {

// Only the port is swapped here; the address is already in network order and goes in as it is.
sockaddr_in Address(uint32_t ip, uint16_t port) {
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_port = htons(port);
  a.sin_addr.s_addr = ip;
  return a;
}


int RemainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
  return left < 0 ? 0 : static_cast<int>(left);
}

// True also when poll reports an error or hangup, so the caller's next socket call has to find out
// which. A deadline already past still gets one immediate check.
bool WaitFor(int fd, short events, Clock::time_point deadline) {
  pollfd p{fd, events, 0};
  for (;;) {
    // The time left is worked out afresh each round, so interrupting signals cannot stretch the
    // wait.
    int n = ::poll(&p, 1, RemainingMs(deadline));
    if (n < 0 && errno == EINTR) continue;
    return n > 0;
  }
}

uint16_t BoundPort(int fd) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len);
  return ntohs(a.sin_port);
}

}  // namespace

int ListenTcp(uint16_t* port) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  sockaddr_in a = Address(INADDR_ANY, 0);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 16) != 0) {
    ::close(fd);
    return -1;
  }
  *port = BoundPort(fd);
  return fd;
}

int OpenUdp(uint16_t port, uint16_t* bound) {
  int fd = ::socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  int on = 1;
  // Several hosts on one machine each hear the broadcasts on a given
  // discovery port. A socket on any free port shares it with nobody: with
  // address reuse on both, the system may hand it a port another such socket
  // holds, and datagrams meant for that one (a host's requests) come here.
  if (port != 0) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  ::setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &on, sizeof on);
  sockaddr_in a = Address(INADDR_ANY, port);
  if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    ::close(fd);
    return -1;
  }
  *bound = BoundPort(fd);
  return fd;
}

int Accept(int listenFd, uint32_t* ip) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  int fd;
  do {
    fd = ::accept4(listenFd, reinterpret_cast<sockaddr*>(&a), &len, SOCK_CLOEXEC | SOCK_NONBLOCK);
  } while (fd < 0 && errno == EINTR);
  // errno is examined before any further system call can overwrite it.
  if (fd < 0) {
    bool exhausted = errno == EMFILE || errno == ENFILE || errno == ENOBUFS || errno == ENOMEM;
    return exhausted ? kAcceptExhausted : -1;
  }
  int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  *ip = a.sin_addr.s_addr;
  return fd;
}

int Connect(uint32_t ip, uint16_t port, Clock::time_point deadline) {
  int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return -1;
  sockaddr_in a = Address(ip, port);
  if (::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    int error = 0;
    socklen_t len = sizeof error;
    // A non-blocking connect normally reports EINPROGRESS and turns writable when it ends, whether
    // it succeeded or not; SO_ERROR tells the two apart.
    if (errno != EINPROGRESS || !WaitFor(fd, POLLOUT, deadline) ||
        ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0 || error != 0) {
      ::close(fd);
      return -1;
    }
  }
  int on = 1;
  ::setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &on, sizeof on);
  return fd;
}

void Close(int fd) {
  if (fd >= 0) ::close(fd);
}

bool SendAll(int fd, const std::vector<uint8_t>& bytes, Clock::time_point deadline) {
  size_t sent = 0;
  while (sent < bytes.size()) {
    ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
    if (n > 0) {
      // A send may take only part of the bytes; the next round resumes at this offset.
      sent += static_cast<size_t>(n);
    } else if (n < 0 && (errno == EAGAIN || errno == EINTR)) {
      if (!WaitFor(fd, POLLOUT, deadline)) return false;
    } else {
      return false;
    }
  }
  return true;
}

bool ReadFrame(int fd, ByteQueue& stream, std::vector<uint8_t>* frame, Clock::time_point deadline) {
  uint8_t buffer[16384];
  for (bool open = true;;) {
    int got = wire::TakeFrame(stream, frame);
    // A negative result fails at once: more bytes would not mend a stream that cannot be framed.
    if (got != 0) return got > 0;
    // A frame that came just before the peer closed still counts.
    if (!open || !WaitFor(fd, POLLIN, deadline)) return false;
    // Only as much as the frame still lacks, so that nothing waits beyond it.
    size_t want = stream.size() < 4 ? 4 - stream.size() : sizeof buffer;
    if (stream.size() >= 4) {
      uint32_t length;
      std::memcpy(&length, stream.data(), 4);
      size_t missing = 4 + static_cast<size_t>(length) - stream.size();
      want = missing < want ? missing : want;
    }
    for (long n; open && (n = ReadSome(fd, buffer, want)) != 0;) {
      if (n < 0) {
        // Goes round once more without reading, so that TakeFrame gets a last look at the queue.
        open = false;
      } else {
        stream.Append(buffer, static_cast<size_t>(n));
        break;
      }
    }
  }
}

bool Flush(int fd, ByteQueue& out) {
  while (!out.empty()) {
    ssize_t n = ::send(fd, out.data(), out.size(), MSG_NOSIGNAL);
    if (n > 0) {
      out.Consume(static_cast<size_t>(n));
    } else if (n < 0 && errno == EINTR) {
      continue;
    } else {
      // A full send buffer is no failure: the rest stays in `out` for a later call.
      return n < 0 && errno == EAGAIN;
    }
  }
  return true;
}

long ReadSome(int fd, uint8_t* buffer, size_t size) {
  for (;;) {
    ssize_t n = ::recv(fd, buffer, size, 0);
    if (n > 0) return static_cast<long>(n);
    if (n < 0 && errno == EINTR) continue;
    // recv gives 0 when the peer has closed, which becomes -1 here, since 0 already means that
    // nothing waits.
    return n < 0 && errno == EAGAIN ? 0 : -1;
  }
}

bool SendDatagram(int fd, const std::vector<uint8_t>& bytes, uint32_t ip, uint16_t port) {
  sockaddr_in a = Address(ip, port);
  return ::sendto(fd, bytes.data(), bytes.size(), MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&a), sizeof a) ==
         static_cast<ssize_t>(bytes.size());
}

long ReceiveDatagram(int fd, uint8_t* buffer, size_t size, uint32_t* ip, uint16_t* port) {
  sockaddr_in a{};
  socklen_t len = sizeof a;
  // With MSG_TRUNC the result is the datagram's real length, even beyond `size`: 600 bytes
  // arriving for a 512-byte buffer give 600, which the check below turns into 0.
  ssize_t n = ::recvfrom(fd, buffer, size, MSG_TRUNC, reinterpret_cast<sockaddr*>(&a), &len);
  if (n < 0) return -1;
  *ip = a.sin_addr.s_addr;
  *port = ntohs(a.sin_port);
  return static_cast<size_t>(n) > size ? 0 : n;  // a truncated datagram is no message
}

uint32_t ParseAddress(const char* dotted) {
  in_addr a{};
  return dotted && ::inet_aton(dotted, &a) ? a.s_addr : INADDR_NONE;
}

void Poll(std::vector<PollEntry>& entries, int wakeFd, int timeoutMs) {
  std::vector<pollfd> fds(entries.size() + 1);
  // The wake descriptor takes slot 0, so entry i is found at slot i + 1.
  fds[0] = {wakeFd, POLLIN, 0};
  for (size_t i = 0; i < entries.size(); ++i) {
    short events = static_cast<short>((entries[i].read ? POLLIN : 0) | (entries[i].write ? POLLOUT : 0));
    fds[i + 1] = {entries[i].fd, events, 0};
  }
  // On a timeout or an error the `ready` flags are left as the caller set them.
  if (::poll(fds.data(), fds.size(), timeoutMs) <= 0) return;
  // Any event counts, including an error or hangup that was not asked for, so an entry with
  // neither read nor write set can still become ready.
  for (size_t i = 0; i < entries.size(); ++i) entries[i].ready = fds[i + 1].revents != 0;
}

int MakeWakeFd() { return ::eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK); }

void Wake(int fd) {
  // An eventfd takes writes of eight bytes, added to its counter; several wakes before a drain
  // merge into one.
  uint64_t one = 1;
  [[maybe_unused]] ssize_t n = ::write(fd, &one, sizeof one);
}

// Reading sets the counter back to zero. Until then the descriptor stays readable and every Poll
// on it returns at once.
void DrainWake(int fd) {
  uint64_t v;
  [[maybe_unused]] ssize_t n = ::read(fd, &v, sizeof v);
}

}  // namespace plat::sock
