// Internal to platform/netplay: the few socket operations the service needs,
// over POSIX sockets. Addresses are in network order, ports in host order.
#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/netplay/byte_queue.h"

namespace plat::sock {

using Clock = std::chrono::steady_clock;

// A TCP listener on any address; -1 on failure. *port gets the bound port.
int ListenTcp(uint16_t* port);
// A UDP socket bound to any address and `port`, able to broadcast. A given
// port is shared with other such sockets (each hears the broadcasts); port 0
// takes a free port of its own.
int OpenUdp(uint16_t port, uint16_t* bound);
// Accepts one pending connection, non-blocking; the peer's address in *ip.
// -1 when none waits, kAcceptExhausted when the system has no descriptor or
// memory for it (the connection stays pending: wait before trying again).
constexpr int kAcceptExhausted = -2;
int Accept(int listenFd, uint32_t* ip);
// A blocking connect bounded by the deadline, left non-blocking; -1 on failure.
int Connect(uint32_t ip, uint16_t port, Clock::time_point deadline);
void Close(int fd);

// Blocking exchange while joining, bounded by the deadline.
bool SendAll(int fd, const std::vector<uint8_t>& bytes, Clock::time_point deadline);
bool ReadFrame(int fd, ByteQueue& stream, std::vector<uint8_t>* frame, Clock::time_point deadline);

// Non-blocking stream I/O. Flush: false when the connection failed.
// ReadSome: the bytes read, 0 when none wait, -1 when the connection closed or failed.
bool Flush(int fd, ByteQueue& out);
long ReadSome(int fd, uint8_t* buffer, size_t size);

bool SendDatagram(int fd, const std::vector<uint8_t>& bytes, uint32_t ip, uint16_t port);
// One datagram; -1 when none waits.
long ReceiveDatagram(int fd, uint8_t* buffer, size_t size, uint32_t* ip, uint16_t* port);

uint32_t ParseAddress(const char* dotted);  // INADDR_NONE (all ones) when not an address

struct PollEntry {
  int fd;
  bool read;
  bool write;
  bool ready = false;
};
// Waits for any entry to be readable or writable, as asked, or for the wake
// descriptor, at most `timeoutMs`.
void Poll(std::vector<PollEntry>& entries, int wakeFd, int timeoutMs);
int MakeWakeFd();
void Wake(int fd);
void DrainWake(int fd);

}  // namespace plat::sock
