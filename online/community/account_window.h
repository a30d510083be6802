// The account window: the form in which a player makes a new account on the
// lobby server (ID, password twice, a fourth text line, location, year of
// birth, sex and one of four starting avatars with its portrait and values).
// Opened by the login's New Account; on success it opens the lobby, on
// Cancel it goes back to the login.
#pragma once

#include <cstdint>

#include "platform/win/win_types.h"

inline constexpr int kAccountIdEdit = 5500;
inline constexpr int kAccountPasswordEdit = 5501;
inline constexpr int kAccountAgainEdit = 5502;
inline constexpr int kAccountServerText = 5506;
inline constexpr int kAccountFourthEdit = 5507;
inline constexpr int kAccountLocation = 5508;
inline constexpr int kAccountYear = 5509;
inline constexpr int kAccountSex = 5510;
inline constexpr int kAccountAvatarFirst = 5511;   // 5511-5514
inline constexpr int kAccountAvatarIcon = 5515;
inline constexpr int kAccountStats = 5516;
inline constexpr int kAccountOk = 1;
inline constexpr int kAccountCancel = 2;
inline constexpr int kAccountTab = 40001;
inline constexpr int kAccountBackTab = 40002;
inline constexpr uint32_t kAccountLayout = 362;

// Opens the window prefilled with the login's ID and password, makes it the
// window that hears the lobby connection and asks for the server's text.
// False, nothing left open, when the layout or a control cannot be made.
bool AccountWindowCreate(plat::HWND parent, uintptr_t instance, const char* id, const char* password);
plat::LRESULT AccountWindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
// Redraws the avatar buttons and portrait and writes the four value lines.
void AccountStatsUpdate();
// The open window, or 0; the avatar chosen (kept between openings).
plat::HWND AccountWindow();
int32_t AccountAvatarChoice();
