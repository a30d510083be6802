// The lobby window's controls and pictures, shared by its files.
#pragma once

#include <array>
#include <cstdint>
#include <map>

#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_scroll_bar.h"
#include "multiplayer/windows/window_parts.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/win_types.h"
#include "w95_lib/gdi/dib_picture.h"

// A user list entry's record (the room's player record layout).
using LobbyUserRecord = std::array<uint8_t, 414>;

// One row of the lobby's control table.
struct LobbyButtonRow {
  int32_t item;
  int id;
  const char* caption;
  uint16_t first, second;
};
inline constexpr int kLobbyButtonCount = 28;

struct LobbyParts {
  plat::HWND userList = 0, chatView = 0;
  std::array<SkinButton, kLobbyButtonCount> buttons;
  SkinScrollBar userBar, chatBar;
  std::map<plat::HWND, plat::WNDPROC> keptProcs;   // each child's procedure before the lobby's
  DibPicture background;
  plat::HFONT font = nullptr;
  SkinDialogSave accelerators;
  uintptr_t instance = 0;
};
extern LobbyParts gLobbyParts;

// The skinned button of a control id, or none.
SkinButton* LobbyButton(int id);
// Lobby requests.
void LobbySendValue(uint32_t type, uint32_t value);
void LobbySendName(uint32_t type, const std::string& name);
// An OK box over the lobby with the text in red.
void LobbyRedBox(const std::string& text);
// The lobby's commands (WM_COMMAND).
void LobbyCommand(plat::HWND hwnd, plat::WPARAM wParam);
// A notice popup's answer (1282 first button, 1283 second) of a kind.
void LobbyNoticeAnswer(uint32_t message, plat::WPARAM kind);
