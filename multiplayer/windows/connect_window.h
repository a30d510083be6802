// The Connect window: four mode buttons, the chosen mode's description and
// the skinned OK and Cancel buttons over the background picture. OK opens
// the next window of the chosen mode; Cancel leaves the network menus.
#pragma once

#include <cstdint>
#include <string>

#include "game/interface/narrow_table.h"
#include "platform/win/win_types.h"
#include "platform/records/table_entries.h"

inline constexpr uint32_t kConnectLayout = 355;

// What the window reaches in the rest of the game.
struct ConnectWindowCalls {
  NarrowEntry<void()> playButtonSound;
  NarrowEntry<bool()> fullScreen;
  // The tribe icon sheets (when no tribe interface is loaded yet) and the
  // built-in lobby icons.
  NarrowEntry<void()> loadIcons;
  // Starts the session layer and lists its providers into the modes'
  // provider slots; false when it cannot start.
  NarrowEntry<bool()> listProviders;
  NarrowEntry<uint32_t()> gameVersion;
  NarrowEntry<void(plat::HWND window)> setLobbyTarget;   // 0: no window hears the lobby connection
  NarrowEntry<bool(std::string* dotted)> localAddress;
  NarrowEntry<bool(const std::string& dotted, uint16_t port)> udpPortFree;
  // Cancel: the front end's result, the socket layer shut down, the menus resumed.
  NarrowEntry<void(int32_t result)> frontEndResult;
  NarrowEntry<void()> sockCleanup;
  NarrowEntry<void()> netMenuClose;
  // The next window of each mode.
  NarrowEntry<void()> openLogin;
  NarrowEntry<void()> openPeer;
  NarrowEntry<void()> openServerList;
  NarrowEntry<void()> openLanName;
};
TABLE_ENTRIES(ConnectWindowCalls, playButtonSound, fullScreen, loadIcons, listProviders, gameVersion, setLobbyTarget, localAddress, udpPortFree, frontEndResult, sockCleanup, netMenuClose, openLogin, openPeer, openServerList, openLanName)
extern ConnectWindowCalls gConnectWindowCalls;

// Opens the window over `parent`; true when the window and all its controls exist.
bool ConnectWindowCreate(plat::HWND parent, uintptr_t instance);
plat::LRESULT ConnectWindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
// The open window, or 0.
plat::HWND ConnectWindow();
