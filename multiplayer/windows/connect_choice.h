// The Connect window's choices apart from the window: which mode each button
// picks, what OK does in each mode, the images the mode buttons show, and
// where the network menu opens.
#pragma once

#include <cstdint>
#include <string>
#include "platform/records/table_entries.h"

// The Connect window's command ids.
enum ConnectCommand : uint16_t {
  kConnectOk = 1, kConnectCancel = 2, kConnectCompany = 2000, kConnectIpx = 2001, kConnectNothingM = 2002,
  kConnectNothingD = 2003, kConnectFree = 2004, kConnectDescription = 2005, kConnectSoundOnly = 2006,
  kConnectPeer = 2007,
};
inline constexpr uint16_t kConnectDoubleClick = 5;   // a button's double-click notification
inline constexpr uint32_t kConnectTextNoSessions = 61;
inline constexpr uint32_t kConnectTextPortTaken = 94;

// A mode button's pictures: normal (its mode chosen), pressed (another
// chosen), and the one shown in both states when the mode is unavailable.
struct ConnectModeImages {
  uint16_t chosen, other, unavailable;
};
ConnectModeImages ConnectImagesOf(int32_t mode);
// The picture the button of `mode` shows now.
uint16_t ConnectImageShown(int32_t mode);

// What the window does after a command.
struct ConnectOutcome {
  enum Kind {
    kNothing,
    kRedraw,           // a mode was chosen
    kOpenLogin,        // company lobby: server name and address set from the settings
    kOpenPeer,         // peer to peer: the own address kept, the port proven free
    kOpenServerList,   // free internet game servers
    kOpenLanName,      // local network
    kPortTaken,        // menu text 94 with `port`; the window stays
    kCancelled,        // front-end result 2, sockets shut down, the menu closes
  } kind = kNothing;
  bool sound = false;   // the button sound plays first
  uint16_t port = 0;
};

// What OK needs of the machine for peer to peer.
struct ConnectCalls {
  bool (*localAddress)(std::string* dotted) = nullptr;
  bool (*udpPortFree)(const std::string& dotted, uint16_t port) = nullptr;
};
TABLE_ENTRIES(ConnectCalls, localAddress, udpPortFree)

// Opening: the settings are loaded (again, when they were missing) and a
// local room's mode 6 becomes the company lobby.
void ConnectOpen();
// A command from a button, the keys or a double click (`notification`).
ConnectOutcome ConnectCommandDo(uint16_t id, uint16_t notification, const ConnectCalls& calls);

extern bool gPortUnavailable;        // the in-game port could not be opened at the last check
extern std::string gServerName;      // the lobby server the login shows and connects to
extern std::string gServerAddress;

// Where the network menu opens: after a game (front-end result 1) the window
// of the mode; otherwise the Connect window.
enum class NetMenuTarget { kConnect, kLobby, kPeer, kLanList, kNothing };
NetMenuTarget NetMenuTargetFor(int32_t frontEndResult, int32_t mode);
