/*
 * Carries out the Winsock calls on POSIX descriptors. Calls on a handle, closesocket apart, copy
 * the socket's entry out of the service, work on its descriptor without the lock, and write state
 * changes back through Update, whose result tells the watcher whether to look again. The calls
 * that Winsock lets re-enable a notification arm it again after the system call. Failures are kept
 * per thread for WSAGetLastError, except that WSAStartup returns its error directly. Apart from
 * the error functions, the size limit and the address helpers, calls need a WSAStartup first.
 */
#include "platform/net/winsock.h"

#include <atomic>

#include "platform/net/posix_calls.h"
#include "platform/net/socket_service.h"

namespace plat {

using detail::SocketEntry;
using detail::SocketService;
using detail::SocketState;

namespace {

// One per thread, so a failure elsewhere cannot replace the one a caller is about to read. A call
// that succeeds leaves the old value in place.
thread_local int tLastError = 0;
// Relaxed order is enough: the number stands alone and no other data is published with it.
std::atomic<uint32_t> gMaxMessageSize{kDefaultMaxMessageSize};

// Returns SOCKET_ERROR so that a caller can fail in one statement. Calls that return a handle
// write `Fail(error), INVALID_SOCKET` to set the error and give the other value.
int Fail(int error) {
  tLastError = error;
  return SOCKET_ERROR;
}

// Call it straight after the failed call, before another system call can replace the error.
int FailFromSystem() { return Fail(posix::LastError()); }

// The entry of a socket, with the service started; sets the error otherwise.
bool Lookup(SOCKET s, SocketEntry* entry) {
  // The entry is a copy and may be out of date as soon as it is returned. Decisions that must hold
  // are made again inside Update.
  int error = SocketService::Get().Find(s, entry);
  if (error) tLastError = error;
  return error == 0;
}

// Both forms keep address and port in network order, so nothing is swapped here or in FromPosix.
posix::Address ToPosix(const sockaddr_in& a) { return {a.sin_addr, a.sin_port}; }

sockaddr_in FromPosix(posix::Address a) {
  sockaddr_in out;
  out.sin_family = AF_INET;
  out.sin_port = a.port;
  out.sin_addr = a.ip;
  return out;
}

// Arms `event` again when it is selected (the re-enabling calls).
void Rearm(const SocketEntry& known, SOCKET s, uint32_t event) {
  // A cheap way out without the lock for sockets that never selected the event.
  if (!(known.events & event)) return;
  SocketService::Get().Update(s, [&](SocketEntry& e) {
    // Tested again under the lock, since the selection may have changed since the copy, and before
    // `armed` is altered. Only a bit that goes from clear to set wakes the watcher: a second recv
    // on an empty socket changes nothing.
    bool change = (e.events & event) && !(e.armed & event);
    e.armed |= e.events & event;
    return change;
  });
}

bool ValidAddress(const sockaddr_in* a) { return a && a->sin_family == AF_INET; }

}  // namespace

int WSAStartup(uint16_t versionRequested, WSADATA* data) {
  // The major version is the low byte: 0x0101 is 1.1, and 0x0002 is 2.0.
  uint8_t major = versionRequested & 0xFF, minor = versionRequested >> 8;
  if (major < 1 || (major == 1 && minor < 1)) return WSAEINVAL;
  int result = SocketService::Get().Startup();
  if (result == 0 && data) {
    // Versions above 2.2 are answered with 2.2, lower ones with themselves: 0x0302, which is 2.3,
    // gives 0x0202, while 0x0101 stays.
    data->wVersion = major > 2 || (major == 2 && minor > 2) ? 0x0202 : versionRequested;
    data->wHighVersion = 0x0202;
  }
  return result;
}

int WSACleanup() {
  // Cleanup returns nothing, so a call without a matching start-up has to be caught here.
  if (!SocketService::Get().Started()) return Fail(WSANOTINITIALISED);
  SocketService::Get().Cleanup();
  return 0;
}

int WSAGetLastError() { return tLastError; }
void WSASetLastError(int error) { tLastError = error; }

void SetMaxMessageSize(uint32_t bytes) { gMaxMessageSize.store(bytes, std::memory_order_relaxed); }

SOCKET socket(int family, int type, int protocol) {
  if (!SocketService::Get().Started()) return Fail(WSANOTINITIALISED), INVALID_SOCKET;
  bool stream = type == SOCK_STREAM;
  // Protocol 0 takes the type's usual protocol; a stream over UDP or a datagram over TCP is
  // refused.
  bool known = (stream && (protocol == 0 || protocol == IPPROTO_TCP)) ||
               (type == SOCK_DGRAM && (protocol == 0 || protocol == IPPROTO_UDP));
  if (family != AF_INET || !known) return Fail(WSAEINVAL), INVALID_SOCKET;
  int fd = posix::OpenSocket(stream);
  if (fd < 0) return FailFromSystem(), INVALID_SOCKET;
  SocketEntry entry;
  entry.fd = fd;
  entry.stream = stream;
  entry.state = stream ? SocketState::kFresh : SocketState::kDatagram;
  // The service keeps the descriptor from here on, until closesocket takes it back through Remove.
  return SocketService::Get().Add(entry);
}

int closesocket(SOCKET s) {
  if (!SocketService::Get().Started()) return Fail(WSANOTINITIALISED);
  // Remove returns only when no watcher waits on the descriptor. Closing it earlier would let the
  // system give its number to a new socket while the old one is still being watched. The handle is
  // gone even if the close then fails.
  int fd = SocketService::Get().Remove(s);
  if (fd < 0) return Fail(WSAENOTSOCK);
  return posix::Close(fd) == 0 ? 0 : FailFromSystem();
}

int shutdown(SOCKET s, int how) {
  SocketEntry e;
  if (!Lookup(s, &e)) return SOCKET_ERROR;
  if (how < SD_RECEIVE || how > SD_BOTH) return Fail(WSAEINVAL);
  return posix::Shutdown(e.fd, how) == 0 ? 0 : FailFromSystem();
}

int bind(SOCKET s, const sockaddr_in* address) {
  SocketEntry e;
  if (!Lookup(s, &e)) return SOCKET_ERROR;
  if (!ValidAddress(address)) return Fail(WSAEFAULT);
  return posix::Bind(e.fd, ToPosix(*address)) == 0 ? 0 : FailFromSystem();
}

int listen(SOCKET s, int backlog) {
  SocketEntry e;
  if (!Lookup(s, &e)) return SOCKET_ERROR;
  if (!e.stream) return Fail(WSAEOPNOTSUPP);
  if (posix::Listen(e.fd, backlog) != 0) return FailFromSystem();
  // The state changes only after the system accepted the call. The watcher must look again because
  // a listening socket is ready for FD_ACCEPT, not for FD_READ.
  SocketService::Get().Update(s, [](SocketEntry& x) {
    x.state = SocketState::kListening;
    return true;
  });
  return 0;
}

SOCKET accept(SOCKET s, sockaddr_in* peer) {
  SocketEntry e;
  if (!Lookup(s, &e)) return INVALID_SOCKET;
  if (e.state != SocketState::kListening) return Fail(WSAEINVAL), INVALID_SOCKET;
  posix::Address from;
  int fd = posix::Accept(e.fd, &from, e.nonBlocking);
  // Saved before Rearm, which may wake the watcher and so replace the system's error.
  int error = posix::LastError();
  // Comes after the accept: armed earlier, the event could be posted for the very connection being
  // taken. A failed accept arms it too.
  Rearm(e, s, FD_ACCEPT);
  if (fd < 0) return Fail(error), INVALID_SOCKET;
  if (peer) *peer = FromPosix(from);
  // Only the blocking mode is taken from the listener. Window and events stay empty until the
  // owner selects them for the new socket.
  SocketEntry entry;
  entry.fd = fd;
  entry.stream = true;
  entry.nonBlocking = e.nonBlocking;
  entry.state = SocketState::kConnected;
  return SocketService::Get().Add(entry);
}

int connect(SOCKET s, const sockaddr_in* address) {
  SocketEntry e;
  if (!Lookup(s, &e)) return SOCKET_ERROR;
  if (!ValidAddress(address)) return Fail(WSAEFAULT);
  // Connecting a datagram socket only fixes its peer, so there is no state to change and nothing
  // to notify.
  if (!e.stream) return posix::Connect(e.fd, ToPosix(*address)) == 0 ? 0 : FailFromSystem();
  if (e.state != SocketState::kFresh) return Fail(e.state == SocketState::kConnecting ? WSAEALREADY : WSAEISCONN);
  int result = posix::Connect(e.fd, ToPosix(*address));
  int error = result == 0 ? 0 : posix::LastError();
  // WSAEWOULDBLOCK means the connect is under way. Any other error leaves the entry kFresh, so the
  // caller may connect again.
  if (result != 0 && error != WSAEWOULDBLOCK) return Fail(error);
  // Even a connect that completed at once is told by FD_CONNECT, as on Windows.
  SocketService::Get().Update(s, [&](SocketEntry& x) {
    // A blocking socket goes straight to kConnected: it can have no events selected, since
    // selecting makes it non-blocking, so no FD_CONNECT is owed.
    x.state = x.nonBlocking ? SocketState::kConnecting : SocketState::kConnected;
    return true;
  });
  return result == 0 ? 0 : Fail(WSAEWOULDBLOCK);
}

int send(SOCKET s, const void* data, int length, int /*flags*/) {
  SocketEntry e;
  if (!Lookup(s, &e)) return SOCKET_ERROR;
  if (length < 0) return Fail(WSAEINVAL);
  // The system says whether the connection is up, not whether its FD_CONNECT
  // has been seen yet: that waits for whoever watches the sockets.
  if (e.state == SocketState::kConnecting && !posix::PeerConnected(e.fd)) return Fail(WSAENOTCONN);
  long n = posix::Send(e.fd, data, static_cast<size_t>(length));
  if (n >= 0) return static_cast<int>(n);
  int error = posix::LastError();
  // Only a send that found no room arms FD_WRITE. Arming after each send would post it again and
  // again while the buffer has space.
  if (error == WSAEWOULDBLOCK) Rearm(e, s, FD_WRITE);
  return Fail(error);
}

int recv(SOCKET s, void* buffer, int length, int /*flags*/) {
  SocketEntry e;
  if (!Lookup(s, &e)) return SOCKET_ERROR;
  if (length < 0) return Fail(WSAEINVAL);
  long n = 0;
  int error = 0;
  // A zero-length receive reads nothing (the system would report it as the
  // peer's close) but still re-enables FD_READ.
  if (length > 0) {
    n = posix::Receive(e.fd, buffer, static_cast<size_t>(length));
    error = posix::LastError();
  }
  // Comes after the read, so that FD_READ is posted only for bytes still left: with 7 waiting and
  // 2 taken, the other 5 bring it again. A failed receive arms it too.
  Rearm(e, s, FD_READ);
  return n >= 0 ? static_cast<int>(n) : Fail(error);
}

int sendto(SOCKET s, const void* data, int length, int /*flags*/, const sockaddr_in* to) {
  SocketEntry e;
  if (!Lookup(s, &e)) return SOCKET_ERROR;
  if (length < 0) return Fail(WSAEINVAL);
  if (!ValidAddress(to)) return Fail(WSAEFAULT);
  // The limit concerns single datagrams, so streams skip it. The cast is sound because negative
  // lengths were refused above.
  if (!e.stream && static_cast<uint32_t>(length) > gMaxMessageSize.load(std::memory_order_relaxed)) {
    return Fail(WSAEMSGSIZE);
  }
  long n = posix::SendTo(e.fd, data, static_cast<size_t>(length), ToPosix(*to));
  if (n >= 0) return static_cast<int>(n);
  int error = posix::LastError();
  if (error == WSAEWOULDBLOCK) Rearm(e, s, FD_WRITE);
  return Fail(error);
}

int recvfrom(SOCKET s, void* buffer, int length, int /*flags*/, sockaddr_in* from) {
  SocketEntry e;
  if (!Lookup(s, &e)) return SOCKET_ERROR;
  if (length < 0) return Fail(WSAEINVAL);
  posix::Address sender;
  long n = posix::ReceiveFrom(e.fd, buffer, static_cast<size_t>(length), &sender);
  int error = posix::LastError();
  Rearm(e, s, FD_READ);
  // WSAEMSGSIZE means a datagram did arrive but was longer than the buffer. The call still fails,
  // but the sender is filled in first.
  if (n < 0 && error != WSAEMSGSIZE) return Fail(error);
  if (from) *from = FromPosix(sender);
  return n >= 0 ? static_cast<int>(n) : Fail(error);
}

int getsockname(SOCKET s, sockaddr_in* address) {
  SocketEntry e;
  if (!Lookup(s, &e)) return SOCKET_ERROR;
  if (!address) return Fail(WSAEFAULT);
  posix::Address a;
  if (posix::LocalAddress(e.fd, &a) != 0) return FailFromSystem();
  *address = FromPosix(a);
  return 0;
}

namespace {
// SO_ERROR and SO_MAX_MSG_SIZE are not listed: getsockopt answers them itself, and setsockopt
// refuses them with WSAENOPROTOOPT.
bool ToOption(int option, posix::Option* out) {
  switch (option) {
    case SO_SNDBUF: *out = posix::Option::kSendBuffer; return true;
    case SO_RCVBUF: *out = posix::Option::kReceiveBuffer; return true;
    case SO_REUSEADDR: *out = posix::Option::kReuseAddress; return true;
    case SO_BROADCAST: *out = posix::Option::kBroadcast; return true;
  }
  return false;
}
}  // namespace

int setsockopt(SOCKET s, int level, int option, int value) {
  SocketEntry e;
  if (!Lookup(s, &e)) return SOCKET_ERROR;
  posix::Option o;
  if (level != SOL_SOCKET || !ToOption(option, &o)) return Fail(WSAENOPROTOOPT);
  return posix::SetOption(e.fd, o, value) == 0 ? 0 : FailFromSystem();
}

int getsockopt(SOCKET s, int level, int option, int* value) {
  SocketEntry e;
  if (!Lookup(s, &e)) return SOCKET_ERROR;
  if (!value) return Fail(WSAEFAULT);
  if (level != SOL_SOCKET) return Fail(WSAENOPROTOOPT);
  // One limit for the whole process, not kept per socket; streams have no message size to report.
  if (option == SO_MAX_MSG_SIZE) {
    if (e.stream) return Fail(WSAENOPROTOOPT);
    *value = static_cast<int>(gMaxMessageSize.load(std::memory_order_relaxed));
    return 0;
  }
  if (option == SO_ERROR) {
    *value = posix::PendingError(e.fd);
    return 0;
  }
  posix::Option o;
  if (!ToOption(option, &o)) return Fail(WSAENOPROTOOPT);
  return posix::GetOption(e.fd, o, value) == 0 ? 0 : FailFromSystem();
}

int ioctlsocket(SOCKET s, long command, uint32_t* argument) {
  SocketEntry e;
  if (!Lookup(s, &e)) return SOCKET_ERROR;
  if (command != FIONBIO || !argument) return Fail(WSAEINVAL);
  // A socket with notifications stays non-blocking, as Windows requires.
  if (!*argument && e.events) return Fail(WSAEINVAL);
  // The descriptor is changed first, so that a failure leaves the entry with the mode that still
  // holds.
  if (posix::SetNonBlocking(e.fd, *argument != 0) != 0) return FailFromSystem();
  SocketService::Get().Update(s, [&](SocketEntry& x) {
    x.nonBlocking = *argument != 0;
    // The blocking mode does not change what is watched, so the watcher is left asleep.
    return false;
  });
  return 0;
}

int WSAAsyncSelect(SOCKET s, HWND window, uint32_t message, uint32_t events) {
  SocketEntry e;
  if (!Lookup(s, &e)) return SOCKET_ERROR;
  // Done even when `events` is 0: ending the notifications leaves the socket non-blocking until
  // ioctlsocket sets it back.
  if (posix::SetNonBlocking(e.fd, true) != 0) return FailFromSystem();
  SocketService::Get().Update(s, [&](SocketEntry& x) {
    x.nonBlocking = true;
    x.window = events ? window : 0;
    x.message = message;
    x.events = events;
    // The new selection replaces the old one and arms all of it, including events already posted:
    // selecting FD_WRITE again on a writable socket posts it again.
    x.armed = events;
    return true;
  });
  return 0;
}

uint32_t inet_addr(const char* text) {
  uint32_t out;
  return posix::ParseDotted(text, &out) ? out : INADDR_NONE;
}

std::string inet_ntoa(uint32_t address) { return posix::Dotted(address); }
uint16_t htons(uint16_t port) { return posix::HostToNetwork(port); }
uint16_t ntohs(uint16_t port) { return posix::NetworkToHost(port); }

}  // namespace plat
