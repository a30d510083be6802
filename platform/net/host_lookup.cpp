/*
 * Answers host name queries in the Winsock manner on top of the posix layer, reporting failures
 * through WSASetLastError. The local host's own name is answered with its interface addresses
 * instead of the resolver's.
 */
#include <cstring>

#include "platform/net/posix_calls.h"
#include "platform/net/winsock.h"

namespace plat {

int gethostname(char* name, int size) {
  std::string host = posix::HostName();
  // The terminator must fit as well: a nine-letter name needs a size of 10.
  if (!name || size <= 0 || host.size() + 1 > static_cast<size_t>(size)) {
    WSASetLastError(WSAEFAULT);
    return SOCKET_ERROR;
  }
  std::memcpy(name, host.c_str(), host.size() + 1);
  return 0;
}

void OverrideHostNameForTests(const std::string& name) { posix::OverrideHostName(name); }

bool GetHostByName(const char* name, HostEntry* out) {
  // Cleared first, so a failed lookup leaves no earlier result behind.
  out->name.clear();
  out->addresses.clear();
  std::string canonical;
  std::vector<uint32_t> resolved;
  bool ok = name && posix::Resolve(name, &resolved, &canonical);
  if (ok && posix::HostName() == name) {
    // The local host, when its name resolves: its interfaces, as Windows
    // lists a host's own adapters.
    std::vector<uint32_t> own = posix::InterfaceAddresses();
    // With no interface up besides loopback, the list still holds one address.
    if (own.empty()) own.push_back(inet_addr("127.0.0.1"));
    out->name = canonical;
    out->addresses = own;
    return true;
  }
  if (!ok) {
    WSASetLastError(WSAHOST_NOT_FOUND);
    return false;
  }
  out->name = canonical;
  out->addresses = resolved;
  return true;
}

}  // namespace plat
