// The socket library's general services for the game: starting and ending
// Windows Sockets, the local host's name and address, and address records.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/net/winsock.h"

// True when Windows Sockets was started (or already was); the game asks for 2.0.
bool SockStartup(uint8_t lowVersion, uint8_t highVersion);
// Ends Windows Sockets when SockStartup started it.
void SockCleanup();

// 10.0.0.0/8, 172.16.0.0/12 and 192.168.0.0/16; the address in network order.
bool SockIsPrivateAddress(uint32_t address);
// The first address that is not private, else the first; INADDR_NONE for none.
uint32_t SockFirstPublicAddress(const std::vector<uint32_t>& addresses);
// The local host's canonical name (at most 127 characters) and its first
// address that is not private (else its first) as dotted text; false when the
// name does not resolve or the host has no address.
bool SockGetLocalHost(std::string* hostName, std::string* addressText);
bool SockGetLocalName(plat::SOCKET s, plat::sockaddr_in* out);

// An IPv4 address record of dotted text and a port (host order).
void UdpMakeAddress(plat::sockaddr_in* out, const char* addressText, uint16_t port);
void TcpMakeAddress(plat::sockaddr_in* out, const char* addressText, uint16_t port);

// Every close of a connection here: shut down for sending, then close.
void SockCloseGracefully(plat::SOCKET s);
