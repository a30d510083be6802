/*
 * Starts and ends Windows Sockets behind one flag and lock, and works out which local address to
 * show to others. SockGetLocalHost resolves the machine's own name and passes the address list
 * through SockFirstPublicAddress, which tests each entry with SockIsPrivateAddress. Addresses stay
 * in network order throughout; only the range test converts them.
 */
#include "w95_lib/net/sock_services.h"

#include <cstring>
#include <mutex>

namespace {
// Start-up and clean-up may come from several threads: one lock makes the
// test and the change one step, so Windows Sockets is started once.
std::mutex gSockMutex;
bool gSockStarted = false;

uint32_t HostOrder(uint32_t networkOrder) {
  uint8_t b[4];
  std::memcpy(b, &networkOrder, 4);
  return static_cast<uint32_t>(b[0]) << 24 | static_cast<uint32_t>(b[1]) << 16 | static_cast<uint32_t>(b[2]) << 8 | b[3];
}
}  // namespace

// The version word has the low version in its low byte, so (2, 0) gives 0x0002. A failed start
// leaves the flag clear, and a later call tries again.
bool SockStartup(uint8_t lowVersion, uint8_t highVersion) {
  std::lock_guard lock(gSockMutex);
  if (gSockStarted) return true;
  plat::WSADATA data;
  if (plat::WSAStartup(static_cast<uint16_t>(lowVersion | highVersion << 8), &data) != 0) return false;
  gSockStarted = true;
  return true;
}

void SockCleanup() {
  std::lock_guard lock(gSockMutex);
  if (!gSockStarted) return;
  gSockStarted = false;
  plat::WSACleanup();
}

bool SockIsPrivateAddress(uint32_t address) {
  uint32_t a = HostOrder(address);
  // The middle test compares the top 12 bits: 172.16 and 172.31 both give 0xAC1, while 172.32
  // gives 0xAC2 and is public.
  return (a >> 24) == 10 || (a >> 20) == ((172u << 4) | 1) || (a >> 16) == ((192u << 8) | 168);
}

uint32_t SockFirstPublicAddress(const std::vector<uint32_t>& addresses) {
  for (uint32_t a : addresses) {
    if (!SockIsPrivateAddress(a)) return a;
  }
  return addresses.empty() ? plat::INADDR_NONE : addresses.front();
}

bool SockGetLocalHost(std::string* hostName, std::string* addressText) {
  char name[128] = {};
  if (plat::gethostname(name, sizeof name) != 0) return false;
  plat::HostEntry host;
  if (!plat::GetHostByName(name, &host) || host.addresses.empty()) return false;
  *hostName = host.name.substr(0, 127);
  *addressText = plat::inet_ntoa(SockFirstPublicAddress(host.addresses));
  return true;
}

bool SockGetLocalName(plat::SOCKET s, plat::sockaddr_in* out) { return plat::getsockname(s, out) == 0; }

void UdpMakeAddress(plat::sockaddr_in* out, const char* addressText, uint16_t port) {
  *out = plat::sockaddr_in();
  out->sin_family = plat::AF_INET;
  out->sin_port = plat::htons(port);
  out->sin_addr = plat::inet_addr(addressText);
}

void TcpMakeAddress(plat::sockaddr_in* out, const char* addressText, uint16_t port) {
  UdpMakeAddress(out, addressText, port);
}

void SockCloseGracefully(plat::SOCKET s) {
  plat::shutdown(s, plat::SD_SEND);
  plat::closesocket(s);
}
