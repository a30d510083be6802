// The "Avatar" window: the local player's eight avatars, the six item slots
// of the selected one, the nine inventory slots, gold and growth points, and
// the lobby server's catalogue of avatars and items for sale (rules in
// avatar_shop.h, catalogue in avatar_catalogue.h).
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

inline constexpr uint32_t kAvatarLayout = 368, kAvatarKeysTable = 1000;
inline constexpr int kAvatarDelete = 10001, kAvatarBuy = 10002, kAvatarSell = 10003, kAvatarEquip = 10004,
                     kAvatarUnequip = 10005, kAvatarQuit = 10006, kAvatarRowFirst = 10007, kAvatarGold = 10015,
                     kAvatarName = 10016, kAvatarPanel = 10018, kAvatarItemSlotFirst = 10019,
                     kAvatarItemPanel = 10025, kAvatarInventoryFirst = 10026, kAvatarTabHeader = 10035,
                     kAvatarTabFirst = 10036, kAvatarList = 10040, kAvatarBar = 10041, kAvatarNewName = 10042,
                     kAvatarGrowth = 10043, kAvatarGrowthPoints = 10044;

// Opens the window over `parent`; false when its layout or a control
// cannot be made.
bool AvatarWindowCreate(plat::HWND parent, uintptr_t instance);
plat::LRESULT AvatarWindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
plat::HWND AvatarWindow();
