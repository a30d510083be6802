// The local-network player name window ("IPX"): the name the player is known
// by on the local network, proposed from the setup block or the system's user
// name; OK checks the local-network provider and connection, stores the name
// and opens the local-network game list.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/win/win_types.h"

inline constexpr int kLanNameEdit = 4001, kLanNameInfo = 4000, kLanNameFocus = 4002;
inline constexpr int kLanNameOk = 1, kLanNameCancel = 2;
inline constexpr uint32_t kLanNameLayout = 358, kLanNameInfoText = 346;
inline constexpr size_t kLanNameMax = 32;

bool IpxNameWindowCreate(plat::HWND parent, uintptr_t instance, void* state);
plat::LRESULT IpxNameWindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
plat::HWND IpxNameWindow();
// Initialises the front end's session object on the first local-network
// connection that takes it; false when none does.
bool LanConnectionInit(struct NetPlayState* state);
