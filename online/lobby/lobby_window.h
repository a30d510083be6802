// The lobby window: the chat view with its one-line chat input, the users of
// the current lobby, four tabs of command buttons and the server's replies
// about the lobby itself. The other online windows open over it, hand it the
// packets they do not read, and give it back the lobby connection's packets
// when they close.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "platform/win/win_types.h"

// Control ids of the lobby window.
enum LobbyControl : int {
  kLobbyQuit = 2,
  kLobbyTitle = 3000, kLobbyUserList = 3001, kLobbyUserBar = 3002, kLobbyChatView = 3003, kLobbyChatBar = 3004,
  kLobbyChatInput = 3005, kLobbySend = 3006, kLobbyWhisper = 3007, kLobbyEmoticons = 3008, kLobbyAddName = 3009,
  kLobbyTabMain = 3010, kLobbyTabFriends = 3011, kLobbyTabGuild = 3012, kLobbyTabPersonal = 3013,
  kLobbyChangeLobby = 3014, kLobbyCreateGameButton = 3015, kLobbyAvatar = 3016, kLobbyJoinGame = 3017,
  kLobbyRankView = 3018, kLobbyFriendsShow = 3019, kLobbyFriendAddButton = 3020, kLobbyFriendRemoveButton = 3021,
  kLobbyFriendsMessageButton = 3022, kLobbyFriendsMemo = 3023, kLobbyGuildShow = 3024, kLobbyGuildSiteButton = 3025,
  kLobbyGuildMessageButton = 3026, kLobbyGuildMemo = 3027, kLobbyOwnProfile = 3028, kLobbyUserSearchButton = 3029,
  kLobbyMemo = 3030, kLobbyHelp = 3031, kLobbyTabBackground = 3032,
  kLobbyCopy = 40004, kLobbyPaste = 40005, kLobbyCut = 40006,
};

inline constexpr uint32_t kLobbyLayout = 366;
inline constexpr uint32_t kLobbySocketMessage = plat::WM_USER + 101;   // 1125
inline constexpr uint32_t kLobbyNoticeFirst = plat::WM_USER + 258;     // 1282
inline constexpr uint32_t kLobbyNoticeSecond = plat::WM_USER + 259;    // 1283
inline constexpr uint32_t kLobbyUserRecordBytes = 414;

// The lobby window and its chat input, for the windows that open over it.
struct LobbyWindowHandles {
  plat::HWND window = 0;
  plat::HWND chatInput = 0;
};
extern LobbyWindowHandles gLobbyWindow;

// What the lobby keeps of the server's words while it is open.
struct LobbyState {
  int32_t tab = -1;
  std::string lobbyName;
  std::string profileName;      // the name request 55 was last sent for
  std::string invitationName;   // of the last invitation (at most 31 bytes)
  std::array<uint8_t, 64> barterPartner{};
  uint32_t memoListMode = 0;    // read by the memo window: 0 friends, 1 guild
};
extern LobbyState gLobbyState;

// Opens the lobby (every caller passes the main window and 1 as `enter`).
// False when the layout cannot be read or a window cannot be made (nothing
// is left open then); true also when it closed at once because the
// connection is down.
bool LobbyWindowCreate(plat::HWND parent, uintptr_t instance, uint32_t enter);
plat::LRESULT lobby_window_proc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
plat::LRESULT LobbyControlProc(plat::HWND hwnd, uint32_t message, plat::WPARAM wParam, plat::LPARAM lParam);
void LobbySelectTab(int32_t tab);
void LobbyAccelInstall();
void LobbyAccelRemove();
// The selected user's name; false when none is selected or it cannot be read.
bool LobbyGetSelectedUser(std::string* name);
// A green local line in the chat view; false for an empty text.
bool LobbyNoticeLine(const std::string& text);
void UserListFreeRecords(plat::HWND list);
// The record of a user list entry (for drawing and tests), or none.
std::span<const uint8_t> UserListRecord(int32_t index);
// The lobby's procedure for one packet at the head of the lobby connection's
// receive buffer (lParam low word 1), or the connection's loss (32).
void LobbyOnSocket(plat::HWND hwnd, plat::WPARAM wParam, plat::LPARAM lParam);
// One whole packet (a chat line or a reply) as the lobby reads it.
void LobbyOnPacket(plat::HWND hwnd, std::span<const uint8_t> packet);
// The lobby title: "%s (%d)" with the lobby name and the number of users.
void LobbySetTitle();
// The quick way back to the network mode chooser after the connection is
// lost or the user quits: the lobby window (when open) goes.
void LobbyCloseToConnect(bool closeConnection);
