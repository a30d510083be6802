// The "Barter" window: the player's nine inventory slots, the four slots
// each side offers, the gold offered by each, readiness, and the lobby
// replies that carry the trade (state and rules in barter_state.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/win/win_types.h"

inline constexpr uint32_t kBarterLayout = 369;
inline constexpr uint32_t kBarterTimer = 1, kBarterTimerMs = 1000;
inline constexpr int kBarterOwnName = 10101, kBarterOwnGold = 10102, kBarterInventoryFirst = 10103,
                     kBarterOfferFirst = 10112, kBarterInsert = 10120, kBarterDeleteButton = 10121,
                     kBarterGoldEdit = 10122, kBarterPartnerGold = 10123, kBarterOk = 10124, kBarterCancel = 10125,
                     kBarterReadyLight = 10126, kBarterClose = 10127, kBarterItemPanel = 10128,
                     kBarterPartnerPanel = 10129;

// Opens the window over `returnWindow` (which hears the lobby again when the
// barter ends) for `ownName`; `partnerInfo` is the partner's name and a
// second text, 32 bytes each (a bare name is read as far as it goes).
bool BarterWindowCreate(plat::HWND returnWindow, uintptr_t instance, std::string_view ownName,
                        std::span<const char> partnerInfo);
plat::LRESULT BarterWindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
plat::HWND BarterWindow();
