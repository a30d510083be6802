// What a machine of fen_netpeer or of a loopback room test runs in: the
// window system on its null backend, sockets started, and menu texts that
// name themselves ("t<n>"), since these programs carry no content.
#pragma once

#include <string>

#include "multiplayer/skin/menu_text_table.h"
#include "platform/net/winsock.h"
#include "platform/win/desktop.h"
#include "platform/win/null_backend.h"

struct RoomPeerWorld {
  RoomPeerWorld() {
    plat::WindowSystemInit(backend);
    plat::WSADATA data;
    started = plat::WSAStartup(0x0002, &data) == 0;
    std::string text;
    for (int i = 0; i < 300; ++i) text += "t" + std::to_string(i) + "\n";
    started = gMenuTextTable.LoadText(text) && started;
  }
  ~RoomPeerWorld() {
    gMenuTextTable.Free();
    plat::WSACleanup();
    plat::WindowSystemShutdown();
  }
  RoomPeerWorld(const RoomPeerWorld&) = delete;
  RoomPeerWorld& operator=(const RoomPeerWorld&) = delete;

  plat::NullBackend backend;
  bool started = false;
};
