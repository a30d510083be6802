// The lobby login window: the ID and password edits, the server's notice and
// five skinned buttons over the background picture. It connects the lobby
// connection, runs the login's exchange with the server (LoginSession) and
// the update download over the update connection, and hands over to the
// lobby, the New Account or the Change Password window.
#pragma once

#include <cstdint>
#include <span>
#include <string>

#include "game/interface/narrow_table.h"
#include "platform/win/win_types.h"
#include "platform/records/table_entries.h"

inline constexpr int kLoginIdEdit = 5002;
inline constexpr int kLoginPasswordEdit = 5003;
inline constexpr int kLoginNoticeEdit = 5005;
inline constexpr int kLoginNewAccount = 5001;
inline constexpr int kLoginChangePassword = 5004;
inline constexpr int kLoginOk = 1;
inline constexpr int kLoginCancel = 2;
inline constexpr int kLoginFocusId = 5006;
inline constexpr int kLoginFocusPassword = 5007;
inline constexpr int kLoginServerPicture = 5008;
inline constexpr int kLoginTab = 40001;
inline constexpr int kLoginBackTab = 40002;
inline constexpr uint32_t kLoginLayout = 361;
inline constexpr uint32_t kLoginUpdateMessage = plat::WM_USER + 102;

// What the window reaches in the rest of the game.
struct LoginWindowCalls {
  NarrowEntry<void()> playButtonSound;
  NarrowEntry<bool()> fullScreen;
  NarrowEntry<uint32_t()> gameVersion;
  NarrowEntry<void(plat::HWND window)> setLobbyTarget;   // 0: no window hears the lobby connection
  NarrowEntry<std::string()> country;                   // the user's country name in English
  NarrowEntry<bool(const std::string& dotted, uint16_t port)> udpPortFree;
  NarrowEntry<const char*()> lobbyId;                   // the setup data's lobby ID
  NarrowEntry<void(const char* id)> keepOwnId;           // the player's own ID for the lobby windows
  NarrowEntry<void(const char* id)> storeLobbyId;        // into the setup data, which is then written
  NarrowEntry<void(std::span<const uint8_t> record)> setAvatar;
  // The guild marks of the icon table.
  NarrowEntry<bool(uint32_t guild)> markLoaded;
  NarrowEntry<uint32_t(uint32_t guild)> markValue;
  NarrowEntry<void(uint32_t guild)> markFree;
  NarrowEntry<void(uint32_t guild, uint32_t value, std::span<const uint8_t> bmp)> markStore;
  // Where the window hands over.
  NarrowEntry<void()> openLobby;
  NarrowEntry<void(const char* id, const char* password)> openAccount;
  NarrowEntry<void(const char* id, const char* password)> openPassword;
  NarrowEntry<void()> openConnect;
  NarrowEntry<void()> openServerList;
  // Asks the main window to run the verified update program and close the game.
  NarrowEntry<void()> runUpdate;
  // Just before the connecting box opens (tests hold the opening there to let
  // the greeting come first).
  NarrowEntry<void()> connectingBoxOpens;
};
TABLE_ENTRIES(LoginWindowCalls, playButtonSound, fullScreen, gameVersion, setLobbyTarget, country, udpPortFree, lobbyId, keepOwnId, storeLobbyId, setAvatar, markLoaded, markValue, markFree, markStore, openLobby, openAccount, openPassword, openConnect, openServerList, runUpdate, connectingBoxOpens)
extern LoginWindowCalls gLoginWindowCalls;

// Opens the window over `parent` and starts the connection unless it is
// already greeted; true when the window and all its controls exist.
bool LoginWindowCreate(plat::HWND parent, uintptr_t instance);
plat::LRESULT LoginWindowProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
// Closes the window and goes back where the player came from: the server
// list for a free internet game server, else the Connect window.
void LoginWindowBack();
// The open window, or 0.
plat::HWND LoginWindow();

// Kept across windows: the connection is greeted (the notice arrived).
bool LoginLoggedIn();
void LoginLoggedInClear();
// The update server's address the server named (the update program's argument).
const std::string& LoginUpdateAddress();

// The main window's run of the update program: verified against the key of
// the network settings and run with the update server's address and the game
// version; true when it started (the game then closes).
bool LoginRunUpdateProgram(uint32_t gameVersion);
