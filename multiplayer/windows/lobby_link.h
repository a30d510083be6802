// The game's two server connections for the whole run: the lobby connection
// and the update connection, and the calls through which the main window's
// notification handler reads the lobby connection.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "multiplayer/net/tcp_socket.h"

extern LobbyConnection gLobbyConnection;
extern TcpClient gUpdateConnection;

bool LobbyLinkReceive();
std::span<const uint8_t> LobbyLinkPeek();
void LobbyLinkConsume(uint32_t n);
void LobbyLinkFlush();
bool LobbyLinkIsOpen();
void LobbyLinkClose();   // the connection is no longer up
void LobbyLinkMarkDisconnected();
// Sends one whole lobby packet, its checksum stamped; false when the
// connection refused it.
bool LobbyLinkSend(std::string_view packet);
