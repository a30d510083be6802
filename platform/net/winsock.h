// Windows Sockets in the shape the engine library calls it: IPv4 stream and
// datagram sockets named by handles of our own (never a descriptor, never 0),
// and notifications (read, write, accept, connect, close) posted to a window of
// platform/win by one poll thread, re-armed the way Windows Sockets re-arms
// them:
//  - FD_READ after data arrives, again only after the next recv/recvfrom
//    (and at once when data is still waiting then);
//  - FD_WRITE once a connection is usable (after FD_CONNECT, or when the
//    selection is made on a connected socket), again only after a send
//    failed with WSAEWOULDBLOCK and room has come back;
//  - FD_ACCEPT when a connection waits, again after the next accept;
//  - FD_CONNECT once when a connect completes, with its error;
//  - FD_CLOSE once when the peer has closed and the data before it has been read.
// The message's wParam is the socket, its lParam holds the event in the low
// word and the error in the high word (WSAGETSELECTEVENT, WSAGETSELECTERROR).
//
// Each socket is used by one thread at a time, as the callers keep it; the
// calls themselves may come from any thread. Errors go to a per-thread word
// that WSAGetLastError reads.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/wsa_errors.h"
#include "platform/win/win_types.h"

namespace plat {

using SOCKET = uint32_t;
constexpr SOCKET INVALID_SOCKET = 0xFFFFFFFFu;
constexpr int SOCKET_ERROR = -1;

constexpr int AF_INET = 2;
constexpr int SOCK_STREAM = 1;
constexpr int SOCK_DGRAM = 2;
constexpr int IPPROTO_TCP = 6;
constexpr int IPPROTO_UDP = 17;

constexpr uint32_t INADDR_ANY = 0;
constexpr uint32_t INADDR_NONE = 0xFFFFFFFFu;

// shutdown's directions.
constexpr int SD_RECEIVE = 0;
constexpr int SD_SEND = 1;
constexpr int SD_BOTH = 2;

// Socket options (level SOL_SOCKET).
constexpr int SOL_SOCKET = 0xFFFF;
constexpr int SO_REUSEADDR = 0x0004;
constexpr int SO_BROADCAST = 0x0020;
constexpr int SO_SNDBUF = 0x1001;
constexpr int SO_RCVBUF = 0x1002;
constexpr int SO_ERROR = 0x1007;
constexpr int SO_MAX_MSG_SIZE = 0x2003;  // read only, datagram sockets

// ioctlsocket: non-blocking mode.
constexpr long FIONBIO = 0x8004667E;

// Notification events.
constexpr uint32_t FD_READ = 0x01;
constexpr uint32_t FD_WRITE = 0x02;
constexpr uint32_t FD_OOB = 0x04;
constexpr uint32_t FD_ACCEPT = 0x08;
constexpr uint32_t FD_CONNECT = 0x10;
constexpr uint32_t FD_CLOSE = 0x20;

constexpr uint16_t WSAGETSELECTEVENT(LPARAM l) { return LOWORD(static_cast<uintptr_t>(l)); }
constexpr uint16_t WSAGETSELECTERROR(LPARAM l) { return HIWORD(static_cast<uintptr_t>(l)); }

// The 16-byte IPv4 address record: family, port and address in network order.
struct sockaddr_in {
  uint16_t sin_family = 0;
  uint16_t sin_port = 0;
  uint32_t sin_addr = 0;
  uint8_t sin_zero[8] = {};
};
static_assert(sizeof(sockaddr_in) == 16);

struct WSADATA {
  uint16_t wVersion = 0;
  uint16_t wHighVersion = 0;
};

// Starts the socket service (the poll thread) for the caller; each successful
// call is matched by one WSACleanup. Versions 1.1 to 2.2 are accepted.
int WSAStartup(uint16_t versionRequested, WSADATA* data);
// The last cleanup stops and joins the poll thread and closes every socket left.
int WSACleanup();
int WSAGetLastError();
void WSASetLastError(int error);

SOCKET socket(int family, int type, int protocol);
int closesocket(SOCKET s);
int shutdown(SOCKET s, int how);
int bind(SOCKET s, const sockaddr_in* address);
int listen(SOCKET s, int backlog);
// The peer's address goes to *peer when it is not null.
SOCKET accept(SOCKET s, sockaddr_in* peer);
// On a non-blocking socket a connect in progress fails with WSAEWOULDBLOCK.
int connect(SOCKET s, const sockaddr_in* address);
int send(SOCKET s, const void* data, int length, int flags);
int recv(SOCKET s, void* buffer, int length, int flags);
int sendto(SOCKET s, const void* data, int length, int flags, const sockaddr_in* to);
// The sender's address goes to *from when it is not null.
int recvfrom(SOCKET s, void* buffer, int length, int flags, sockaddr_in* from);
int getsockname(SOCKET s, sockaddr_in* address);
int setsockopt(SOCKET s, int level, int option, int value);
int getsockopt(SOCKET s, int level, int option, int* value);
int ioctlsocket(SOCKET s, long command, uint32_t* argument);

// Asks for `events` to be posted to `window` as `message`; makes the socket
// non-blocking. Events 0 cancels the notifications.
int WSAAsyncSelect(SOCKET s, HWND window, uint32_t message, uint32_t events);

// The largest datagram a datagram socket reports as SO_MAX_MSG_SIZE. There is
// no such limit to ask the system for; it stands in with the largest UDP
// payload over IPv4, 65,507 bytes, and may be set (tests set smaller sizes).
constexpr uint32_t kDefaultMaxMessageSize = 65507;
void SetMaxMessageSize(uint32_t bytes);

// Dotted text to an address in network order; INADDR_NONE when it is not one.
uint32_t inet_addr(const char* text);
// An address in network order as dotted text.
std::string inet_ntoa(uint32_t address);
// Port between host and network order.
uint16_t htons(uint16_t port);
uint16_t ntohs(uint16_t port);

// The local host's name; SOCKET_ERROR when it does not fit `size` with its terminator.
int gethostname(char* name, int size);
// Tests stand another name in for the system's (empty: the system's again).
void OverrideHostNameForTests(const std::string& name);

// What a name lookup gives: the canonical name and the IPv4 addresses in
// network order. The local host's own name lists the addresses of its network
// interfaces that are up, the loopback address only when there is no other.
struct HostEntry {
  std::string name;
  std::vector<uint32_t> addresses;
};
// False, with WSAHOST_NOT_FOUND, when the name does not resolve to an IPv4 address.
bool GetHostByName(const char* name, HostEntry* out);

}  // namespace plat
