// The player profile window: one player's profile as the lobby server sent
// it (name, guild mark, sex, age, location, introduction, two groups of
// scores, up to eight avatars). The player's own profile can be changed and
// sent back; another player's offers an item deal and a memo. One at a time;
// it never hears the lobby connection itself.
#pragma once

#include <cstdint>
#include <span>

#include "platform/win/controls/control_messages.h"
#include "platform/win/gdi/gdi_types.h"
#include "platform/win/win_types.h"

struct NetPlayState;

inline constexpr int kProfileName = 8001;
inline constexpr int kProfileSex = 8002;
inline constexpr int kProfileAge = 8003;
inline constexpr int kProfileCountsA1 = 8004;
inline constexpr int kProfileCountsB1 = 8005;
inline constexpr int kProfileIntroduction = 8006;
inline constexpr int kProfileItemDeal = 8007;
inline constexpr int kProfileMemo = 8008;
inline constexpr int kProfileGuildIcon = 8009;
inline constexpr int kProfileMarkText = 8010;
inline constexpr int kProfileLocation = 8011;
inline constexpr int kProfileCountsA2 = 8012;
inline constexpr int kProfileCountsB2 = 8013;
inline constexpr int kProfileAvatarFirst = 8014;   // 8014-8021
inline constexpr int kProfileOk = 1;
inline constexpr int kProfileCancel = 2;
inline constexpr uint32_t kProfileLayout = 365;

// Opens the window for a profile reply (52 or 56) asked for `name`, with
// `parent` as the window that opened it. False, changing nothing, while a
// profile window is open, for a reply shorter than a profile, or when the
// layout or a control cannot be made.
bool ProfileWindowCreate(plat::HWND parent, uintptr_t instance, NetPlayState* net, std::span<const uint8_t> reply,
                         const char* name);
plat::LRESULT ProfileWindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
// Avatar button `item`: the portrait of `unitType` at (6, 4), the level + 1
// under it.
void ProfileAvatarCaptionDraw(plat::HWND button, int32_t unitType, int32_t level, const plat::DRAWITEMSTRUCT* item);
plat::HWND ProfileWindow();
bool ProfileIsOwnShown();
