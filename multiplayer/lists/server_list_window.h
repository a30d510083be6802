// The game server list window ("RUZE"): the player's own servers, each a name
// and an address kept in the setup block, with Add, Delete, Connect (through
// the login window, with the chosen server's name and address) and Cancel,
// which writes the setup file so that the list is kept.
#pragma once

#include <cstdint>

#include "multiplayer/lists/list_paging.h"
#include "platform/win/win_types.h"

inline constexpr int kServerListBox = 8500, kServerNameEdit = 8501, kServerAddressEdit = 8502;
inline constexpr int kServerAdd = 8505, kServerDelete = 8506, kServerConnect = 8507, kServerBar = 8508;
inline constexpr int kServerFocusName = 8503, kServerFocusAddress = 8504, kServerTab = 40001, kServerCancel = 2;
inline constexpr uint32_t kServerListLayout = 357;

// Opens the window; true when the window and all its controls exist.
bool ServerListWindowCreate(plat::HWND parent, uintptr_t instance, void* state);
plat::LRESULT ServerListWindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
plat::HWND ServerListWindow();
// How the list pages now (the bar shown, its range).
ListPage ServerListPage();
// Puts the server into the first free entry and lists it; false when the
// list is full.
bool ServerListAdd(const char* name, const char* address);
// Frees the selected server's entry and removes its item.
void ServerListDelete();
