/*
 * Wraps the system's IPv4 socket, name and interface calls. A failing socket call goes through
 * Fail, which maps errno to a WSA code, keeps it for the calling thread and returns -1; LastError
 * reads it afterwards. Addresses pass through ToSystem and FromSystem without byte swaps. Accepts,
 * sends and receives start again when a signal interrupts them. The host name can be overridden
 * for the whole process under a mutex.
 */
#include "platform/net/posix_calls.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <mutex>

#include "platform/net/wsa_errors.h"

namespace plat::posix {
namespace {

// One value per thread, so a failure elsewhere cannot overwrite it. Success does not clear it, so
// it has meaning only right after a failure.
thread_local int tLastError = 0;

// Must come straight after the failing call, before anything else can change errno.
int Fail() {
  tLastError = MapErrno(errno);
  return -1;
}

sockaddr_in ToSystem(Address a) {
  sockaddr_in out{};
  out.sin_family = AF_INET;
  out.sin_port = a.port;
  out.sin_addr.s_addr = a.ip;
  return out;
}

Address FromSystem(const sockaddr_in& a) { return {a.sin_addr.s_addr, a.sin_port}; }

bool IsIpv4(const sockaddr_storage& a) { return a.ss_family == AF_INET; }

}  // namespace

int LastError() { return tLastError; }

int MapErrno(int error) {
  switch (error) {
    case 0: return 0;
    // Where both names have the same number, a second label would be a duplicate case and would
    // not compile.
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
    // A non-blocking connect that has started reports "would block", as Winsock does.
    case EINPROGRESS: return WSAEWOULDBLOCK;
    case EINTR: return WSAEINTR;
    case EBADF: return WSAENOTSOCK;
    case ENOTSOCK: return WSAENOTSOCK;
    case EACCES: case EPERM: return WSAEACCES;
    case EFAULT: return WSAEFAULT;
    case EMFILE: case ENFILE: return WSAEMFILE;
    case EALREADY: return WSAEALREADY;
    case EMSGSIZE: return WSAEMSGSIZE;
    case ENOPROTOOPT: return WSAENOPROTOOPT;
    case EOPNOTSUPP: return WSAEOPNOTSUPP;
    case EADDRINUSE: return WSAEADDRINUSE;
    case EADDRNOTAVAIL: return WSAEADDRNOTAVAIL;
    case ENETDOWN: return WSAENETDOWN;
    case ENETUNREACH: return WSAENETUNREACH;
    case ECONNABORTED: return WSAECONNABORTED;
    // Sending on a connection that is already broken gives EPIPE, which Winsock callers know as a
    // reset.
    case ECONNRESET: case EPIPE: return WSAECONNRESET;
    case ENOBUFS: case ENOMEM: return WSAENOBUFS;
    case EISCONN: return WSAEISCONN;
    case ENOTCONN: return WSAENOTCONN;
    case ESHUTDOWN: return WSAESHUTDOWN;
    case ETIMEDOUT: return WSAETIMEDOUT;
    case ECONNREFUSED: return WSAECONNREFUSED;
    case EHOSTUNREACH: return WSAEHOSTUNREACH;
    // An unlisted error still becomes a non-zero code, so it cannot pass for success.
    default: return WSAEINVAL;
  }
}

int OpenSocket(bool stream) {
  // Close-on-exec keeps child programs from inheriting the socket and holding its port open.
  int fd = ::socket(AF_INET, (stream ? SOCK_STREAM : SOCK_DGRAM) | SOCK_CLOEXEC, 0);
  if (fd < 0) return Fail();
  // A port whose earlier connections still wait out their close can be bound
  // again at once, as on Windows; two listeners on one port are still refused.
  int on = 1;
  if (stream) ::setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &on, sizeof on);
  return fd;
}

// Not repeated after an interruption: Linux has released the descriptor by then, and a second
// close could hit a number another thread has just been given.
int Close(int fd) { return ::close(fd) == 0 ? 0 : Fail(); }

int Shutdown(int fd, int how) {
  int h = how == 0 ? SHUT_RD : how == 1 ? SHUT_WR : SHUT_RDWR;
  return ::shutdown(fd, h) == 0 ? 0 : Fail();
}

int SetNonBlocking(int fd, bool on) {
  // The current flags are read first, so only the non-blocking bit changes.
  int flags = ::fcntl(fd, F_GETFL);
  if (flags < 0) return Fail();
  flags = on ? (flags | O_NONBLOCK) : (flags & ~O_NONBLOCK);
  return ::fcntl(fd, F_SETFL, flags) == 0 ? 0 : Fail();
}

int Bind(int fd, Address address) {
  sockaddr_in a = ToSystem(address);
  return ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? 0 : Fail();
}

int Listen(int fd, int backlog) { return ::listen(fd, backlog) == 0 ? 0 : Fail(); }

int Accept(int fd, Address* peer, bool nonBlocking) {
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  // accept4 sets both flags as the socket is created, leaving no moment in which another thread's
  // exec could inherit it.
  int flags = SOCK_CLOEXEC | (nonBlocking ? SOCK_NONBLOCK : 0);
  int out;
  do {
    out = ::accept4(fd, reinterpret_cast<sockaddr*>(&a), &len, flags);
  } while (out < 0 && errno == EINTR);
  if (out < 0) return Fail();
  // The peer is optional, and is left unchanged if the address is not IPv4.
  if (peer && IsIpv4(a)) {
    sockaddr_in in;
    std::memcpy(&in, &a, sizeof in);
    *peer = FromSystem(in);
  }
  return out;
}

int Connect(int fd, Address address) {
  sockaddr_in a = ToSystem(address);
  // Not repeated after an interruption, unlike the sends and receives: the attempt goes on in the
  // background, and a second connect would report that instead of the result.
  return ::connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0 ? 0 : Fail();
}

long Send(int fd, const void* data, size_t length) {
  ssize_t n;
  do {
    // Without MSG_NOSIGNAL, sending to a closed peer would raise SIGPIPE, which ends the process
    // by default. The result can be less than the length asked for.
    n = ::send(fd, data, length, MSG_NOSIGNAL);
  } while (n < 0 && errno == EINTR);
  return n < 0 ? Fail() : static_cast<long>(n);
}

long Receive(int fd, void* buffer, size_t length) {
  ssize_t n;
  do {
    n = ::recv(fd, buffer, length, 0);
  } while (n < 0 && errno == EINTR);
  return n < 0 ? Fail() : static_cast<long>(n);
}

long SendTo(int fd, const void* data, size_t length, Address to) {
  sockaddr_in a = ToSystem(to);
  ssize_t n;
  do {
    n = ::sendto(fd, data, length, MSG_NOSIGNAL, reinterpret_cast<sockaddr*>(&a), sizeof a);
  } while (n < 0 && errno == EINTR);
  return n < 0 ? Fail() : static_cast<long>(n);
}

long ReceiveFrom(int fd, void* buffer, size_t length, Address* from) {
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  ssize_t n;
  do {
    // MSG_TRUNC: a datagram longer than the buffer is an error, as Windows reports it.
    n = ::recvfrom(fd, buffer, length, MSG_TRUNC, reinterpret_cast<sockaddr*>(&a), &len);
  } while (n < 0 && errno == EINTR);
  if (n < 0) return Fail();
  // Filled in before the length check, so the caller learns the sender even of a datagram that is
  // too long.
  if (from && IsIpv4(a)) {
    sockaddr_in in;
    std::memcpy(&in, &a, sizeof in);
    *from = FromSystem(in);
  }
  // With MSG_TRUNC the result is the datagram's full length: 1500 bytes sent into a 1024-byte
  // buffer give 1500, and so an error. The buffer then holds the first 1024 bytes and the rest is
  // lost.
  if (static_cast<size_t>(n) > length) {
    tLastError = WSAEMSGSIZE;
    return -1;
  }
  return static_cast<long>(n);
}

int LocalAddress(int fd, Address* out) {
  sockaddr_storage a{};
  socklen_t len = sizeof a;
  if (::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) return Fail();
  // The system call succeeded here, so errno says nothing and the error is set by hand.
  if (!IsIpv4(a)) {
    tLastError = WSAEINVAL;
    return -1;
  }
  sockaddr_in in;
  std::memcpy(&in, &a, sizeof in);
  *out = FromSystem(in);
  return 0;
}

namespace {
int SystemOption(Option option) {
  switch (option) {
    case Option::kSendBuffer: return SO_SNDBUF;
    case Option::kReceiveBuffer: return SO_RCVBUF;
    case Option::kReuseAddress: return SO_REUSEADDR;
    case Option::kBroadcast: return SO_BROADCAST;
  }
  return -1;
}
}  // namespace

int SetOption(int fd, Option option, int value) {
  // Linux doubles the buffer sizes it is given, so GetOption can return more than was set.
  return ::setsockopt(fd, SOL_SOCKET, SystemOption(option), &value, sizeof value) == 0 ? 0 : Fail();
}

int GetOption(int fd, Option option, int* value) {
  socklen_t len = sizeof *value;
  return ::getsockopt(fd, SOL_SOCKET, SystemOption(option), value, &len) == 0 ? 0 : Fail();
}

bool PeerConnected(int fd) {
  sockaddr_storage peer;
  socklen_t size = sizeof peer;
  return ::getpeername(fd, reinterpret_cast<sockaddr*>(&peer), &size) == 0;
}

// Reading SO_ERROR also clears it, so a second call returns 0 and the caller must keep the first
// answer. The code is returned directly and LastError stays as it was.
int PendingError(int fd) {
  int error = 0;
  socklen_t len = sizeof error;
  if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len) != 0) return MapErrno(errno);
  return MapErrno(error);
}

int BytesAvailable(int fd) {
  int n = 0;
  // A failed query counts as nothing waiting.
  return ::ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

bool ReadEnded(int fd) {
  char byte;
  // Peeking leaves the byte for the real read, and MSG_DONTWAIT keeps even a blocking socket from
  // stalling here.
  const ssize_t n = ::recv(fd, &byte, 1, MSG_PEEK | MSG_DONTWAIT);
  if (n >= 0) return n == 0;
  return errno != EAGAIN && errno != EWOULDBLOCK && errno != EINTR;
}

namespace {
std::mutex gHostNameMutex;
std::string gHostNameOverride;
}  // namespace

void OverrideHostName(const std::string& name) {
  std::lock_guard lock(gHostNameMutex);
  gHostNameOverride = name;
}

std::string HostName() {
  {
    std::lock_guard lock(gHostNameMutex);
    // An empty override means none, so setting an empty name brings back the system's.
    if (!gHostNameOverride.empty()) return gHostNameOverride;
  }
  // The last byte is kept out of the call and stays zero, so a name cut short is still terminated.
  char name[256] = {};
  if (::gethostname(name, sizeof name - 1) != 0) return {};
  return name;
}

bool Resolve(const char* name, std::vector<uint32_t>* addresses, std::string* canonical) {
  addrinfo hints{};
  hints.ai_family = AF_INET;
  // Naming one socket type keeps getaddrinfo from listing each address once per type.
  hints.ai_socktype = SOCK_STREAM;
  hints.ai_flags = AI_CANONNAME;
  addrinfo* list = nullptr;
  if (::getaddrinfo(name, nullptr, &hints, &list) != 0 || !list) return false;
  // The canonical name comes with the first entry alone. It must be copied before the list is
  // freed.
  if (canonical) *canonical = list->ai_canonname ? list->ai_canonname : name;
  for (addrinfo* a = list; a; a = a->ai_next) {
    sockaddr_in in;
    std::memcpy(&in, a->ai_addr, sizeof in);
    bool seen = false;
    // Drops duplicates but keeps the resolver's order. Addresses are added to what the vector
    // holds, and success means it is not empty, so callers must pass an empty one.
    for (uint32_t x : *addresses) seen = seen || x == in.sin_addr.s_addr;
    if (!seen) addresses->push_back(in.sin_addr.s_addr);
  }
  ::freeaddrinfo(list);
  return !addresses->empty();
}

std::vector<uint32_t> InterfaceAddresses() {
  std::vector<uint32_t> out;
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return out;
  for (ifaddrs* i = list; i; i = i->ifa_next) {
    // An interface can have no address, so the null check must come before the family is read.
    if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET) continue;
    if (!(i->ifa_flags & IFF_UP) || (i->ifa_flags & IFF_LOOPBACK)) continue;
    sockaddr_in in;
    std::memcpy(&in, i->ifa_addr, sizeof in);
    out.push_back(in.sin_addr.s_addr);
  }
  ::freeifaddrs(list);
  return out;
}

bool ParseDotted(const char* text, uint32_t* out) {
  in_addr a{};
  // inet_aton also takes short forms, such as "127.1" for 127.0.0.1. On failure the output is
  // untouched.
  if (!text || ::inet_aton(text, &a) == 0) return false;
  *out = a.s_addr;
  return true;
}

std::string Dotted(uint32_t address) {
  in_addr a{};
  a.s_addr = address;
  char text[INET_ADDRSTRLEN] = {};
  ::inet_ntop(AF_INET, &a, text, sizeof text);
  return text;
}

uint16_t HostToNetwork(uint16_t port) { return ::htons(port); }
// Both directions are the same swap: on a little-endian machine port 80, 0x0050, becomes 0x5000.
uint16_t NetworkToHost(uint16_t port) { return ::ntohs(port); }

}  // namespace plat::posix
