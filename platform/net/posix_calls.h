// Internal to platform/net: the system's socket calls behind plain types, in
// the one file that includes the system's socket headers (their macros share
// names with the Windows-style constants of winsock.h). Addresses and ports
// are in network order; failures return -1 and leave the error for LastError,
// already mapped to a WSA code.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace plat::posix {

struct Address {
  uint32_t ip = 0;    // network order
  uint16_t port = 0;  // network order
};

int LastError();
int MapErrno(int error);

int OpenSocket(bool stream);
int Close(int fd);
int Shutdown(int fd, int how);  // 0 receive, 1 send, 2 both
int SetNonBlocking(int fd, bool on);
int Bind(int fd, Address address);
int Listen(int fd, int backlog);
int Accept(int fd, Address* peer, bool nonBlocking);
int Connect(int fd, Address address);
long Send(int fd, const void* data, size_t length);
long Receive(int fd, void* buffer, size_t length);
long SendTo(int fd, const void* data, size_t length, Address to);
long ReceiveFrom(int fd, void* buffer, size_t length, Address* from);
int LocalAddress(int fd, Address* out);

enum class Option { kSendBuffer, kReceiveBuffer, kReuseAddress, kBroadcast };
int SetOption(int fd, Option option, int value);
int GetOption(int fd, Option option, int* value);
// The pending error of a socket as a WSA code (0 none).
int PendingError(int fd);
// Whether a stream socket's connection is up (it has a peer).
bool PeerConnected(int fd);
// Bytes waiting to be read.
int BytesAvailable(int fd);
// Whether reading has ended: the peer closed (a read would return 0) or the
// connection failed. A socket that merely has nothing waiting has not ended.
bool ReadEnded(int fd);

std::string HostName();
void OverrideHostName(const std::string& name);
// IPv4 addresses of a name (dotted text or resolved), with the canonical name.
bool Resolve(const char* name, std::vector<uint32_t>* addresses, std::string* canonical);
// IPv4 addresses of the network interfaces that are up, loopback excluded.
std::vector<uint32_t> InterfaceAddresses();
bool ParseDotted(const char* text, uint32_t* out);
std::string Dotted(uint32_t address);
uint16_t HostToNetwork(uint16_t port);
uint16_t NetworkToHost(uint16_t port);

}  // namespace plat::posix
