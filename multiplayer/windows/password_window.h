// The Change Password window: four edits (ID, current password, new
// password, confirmation), the server's notice and the skinned OK and
// Cancel buttons over the background picture. It answers the lobby
// connection's notifications while it is open and logs the player straight
// into the lobby when the server accepts the change.
#pragma once

#include <cstdint>
#include <span>

#include "game/interface/narrow_table.h"
#include "platform/win/win_types.h"
#include "platform/records/table_entries.h"

inline constexpr int kPasswordIdEdit = 4500;
inline constexpr int kPasswordCurrentEdit = 4501;
inline constexpr int kPasswordNewEdit = 4502;
inline constexpr int kPasswordConfirmEdit = 4503;
inline constexpr int kPasswordNoticeEdit = 4508;
inline constexpr int kPasswordOk = 1;
inline constexpr int kPasswordCancel = 2;
inline constexpr int kPasswordTab = 40001;
inline constexpr uint32_t kPasswordLayout = 354;

// What the window reaches in the rest of the game.
struct PasswordWindowCalls {
  NarrowEntry<void(plat::HWND window)> setLobbyTarget;    // the window that hears the lobby connection (0 none)
  NarrowEntry<void()> playButtonSound;
  NarrowEntry<void(const char* id)> keepOwnId;           // the player's own ID for the lobby windows
  NarrowEntry<void(const char* id)> storeLobbyId;        // into the setup data, which is then written
  NarrowEntry<void(std::span<const uint8_t> record)> setAvatar;
  NarrowEntry<void()> clearLoggedIn;                     // the login's greeted flag
  NarrowEntry<void()> openLobby;
  NarrowEntry<void()> openLogin;
  NarrowEntry<void()> openConnect;
  NarrowEntry<bool()> fullScreen;
};
TABLE_ENTRIES(PasswordWindowCalls, setLobbyTarget, playButtonSound, keepOwnId, storeLobbyId, setAvatar, clearLoggedIn, openLobby, openLogin, openConnect, fullScreen)
extern PasswordWindowCalls gPasswordWindowCalls;

// Opens the window over `parent` with the ID and password typed in the
// login window; true when the window and all its controls exist.
bool ChangePasswordWindowCreate(plat::HWND parent, uintptr_t instance, const char* id, const char* password);
plat::LRESULT ChangePasswordWindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
// The open window, or 0.
plat::HWND ChangePasswordWindow();
