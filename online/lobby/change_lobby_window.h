// The Change Lobby window: the server's lobbies with their numbers of users,
// a lobby name and an optional password; it enters the named lobby or, when
// none is listed by that name, creates it, and on success opens a fresh
// lobby window in the new lobby.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "platform/win/win_types.h"

enum ChangeLobbyControl : int {
  kChangeLobbyCancel = 2,
  kChangeLobbyName = 1500, kChangeLobbyList = 1502, kChangeLobbyBar = 1503, kChangeLobbyNameFocus = 1504,
  kChangeLobbyChange = 1505, kChangeLobbyPassword = 1506,
  kChangeLobbyTab = 40001, kChangeLobbyBackTab = 40002,
};
inline constexpr uint32_t kChangeLobbyLayout = 353;
inline constexpr uint32_t kChangeLobbyBox = plat::WM_USER + 275;   // 1299: a box with a text and a colour
inline constexpr size_t kLobbyNameMax = 127;

// False when the layout cannot be read or the window or a button cannot be
// made (nothing stays open then).
bool ChangeLobbyWindowCreate(plat::HWND parent, uintptr_t instance);
plat::HWND ChangeLobbyWindow();
plat::LRESULT ChangeLobbyWindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
plat::LRESULT ChangeLobbyControlProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
void ChangeLobbySubmit();
void ChangeLobbyOnReply(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
// One whole packet as the window reads it; what it does not read goes to the
// lobby window as the notification it came with.
void ChangeLobbyOnPacket(plat::HWND hwnd, std::span<const uint8_t> packet, plat::WPARAM wParam, plat::LPARAM lParam);
void LobbyListAdd(plat::HWND list, const std::string& name, uint32_t users, uint32_t key);
void LobbyListRemove(plat::HWND list, uint32_t key);
void LobbyListFree(plat::HWND list);
void ChangeLobbyAccelInstall();
void ChangeLobbyAccelRemove();
