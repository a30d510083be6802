// The lobby's commands: its buttons, the keys of its accelerator table and
// the notifications of its lists.
#include <string>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/windows/lobby_link.h"
#include "online/lobby/change_lobby_window.h"
#include "online/lobby/chat_edit_emoticons.h"
#include "online/lobby/chat_flood.h"
#include "online/lobby/chat_send.h"
#include "online/lobby/emoticon_sheet.h"
#include "online/lobby/lobby_calls.h"
#include "online/lobby/lobby_window.h"
#include "online/lobby/lobby_window_parts.h"
#include "platform/records/packed.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/message_pump.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"

using namespace plat;

namespace {

void Sound() { gLobbyCalls.playButtonSound(); }
HWND Chat() { return gLobbyWindow.chatInput; }

// A group message (request 123 or 129) from the chat input.
void GroupMessage(uint32_t type) {
  const std::string text = ChatEditGetText(Chat());
  // The flood check comes last, so a text that is empty or too long never reaches it. A refused
  // text stays in the input, because the input is cleared only after this line.
  if (text.empty() || text.size() > kChatTextMax || !chat_flood_check(text, gLobbyWindow.window)) return;
  SetWindowText(Chat(), "");
  LobbyGroupTextPacket p{};
  SetFieldText(p.text, text);
  LobbyLinkSend(LobbyPacketBytes(p, type));
}

void AskProfile(const std::string& name) {
  // The profile reply is opened with this stored name, so it has to be set before the request goes
  // out.
  gLobbyState.profileName = name;
  LobbySendName(kLobbyProfileAsk, name);
}

void Memo(uint32_t mode) {
  gLobbyState.memoListMode = mode;
  gLobbyCalls.openMemo(mode);
}

// Handles what the user list reports in the high word of wParam. A change of selection only hands
// the focus back to the chat input, so that typing goes on there; a double click asks for the
// user's profile.
void UserListNotice(WPARAM wParam) {
  const uint32_t code = HIWORD(static_cast<uint32_t>(wParam));
  if (code == LBN_SELCHANGE || code == LBN_SELCANCEL) {
    SetFocus(Chat());
    return;
  }
  if (code != LBN_DBLCLK) return;
  const auto selected = static_cast<int32_t>(SendMessage(gLobbyParts.userList, LB_GETCURSEL, 0, 0));
  // LB_GETCURSEL answers -1 when no row is selected. A row whose record is empty asks for nothing
  // either.
  if (selected < 0 || UserListRecord(selected).empty()) return;
  std::string name;
  if (LobbyGetSelectedUser(&name)) AskProfile(name);
}

}  // namespace

// Carries out one WM_COMMAND by the id in the low word of wParam. Some buttons change their
// meaning with the tab: they post the id of the other command to the same window, and it comes
// back here as a message of its own.
void LobbyCommand(HWND hwnd, WPARAM wParam) {
  const int id = LOWORD(static_cast<uint32_t>(wParam));
  const int32_t tab = gLobbyState.tab;
  switch (id) {
    case kLobbyQuit:
      Sound();
      LobbyCloseToConnect(true);
      return;
    case kLobbyUserList: UserListNotice(wParam); return;
    case kLobbyChatView:
      if (HIWORD(static_cast<uint32_t>(wParam)) == 256) SetFocus(Chat());
      return;
    case kLobbySend: send_chat_line(hwnd, Chat(), nullptr, {0, 200, 200}, {200, 200, 200}); return;
    case kLobbyWhisper: {
      Sound();
      std::string name;
      // A name as the third argument makes the line a whisper; the plain send passes nullptr. The
      // focus goes back to the input even when no user is selected.
      if (LobbyGetSelectedUser(&name)) send_chat_line(hwnd, Chat(), name.c_str(), {80, 80, 200}, {120, 120, 120});
      SetFocus(Chat());
      return;
    }
    case kLobbyEmoticons: {
      Sound();
      Point cursor{};
      // The picker is placed by a screen point, and GetCursorPos answers in screen coordinates.
      GetCursorPos(&cursor);
      EmoticonPickerCreate(hwnd, gLobbyParts.instance, cursor.x, cursor.y);
      return;
    }
    case kLobbyAddName: {
      std::string name;
      if (LobbyGetSelectedUser(&name)) {
        const auto end = static_cast<WPARAM>(GetWindowText(Chat()).size());
        // Equal start and end put the caret behind the text with nothing selected, so
        // EM_REPLACESEL inserts instead of overwriting: "hi " with bravo selected becomes "hi
        // bravo ".
        SendMessage(Chat(), EM_SETSEL, end, static_cast<LPARAM>(end));
        const std::string added = name + " ";
        SendMessage(Chat(), EM_REPLACESEL, 0, reinterpret_cast<LPARAM>(added.c_str()));
      }
      SetFocus(Chat());
      return;
    }
    case kLobbyTabMain: case kLobbyTabFriends: case kLobbyTabGuild: case kLobbyTabPersonal:
      Sound();
      // The four tab ids have to be consecutive, since their distance from kLobbyTabMain is the
      // tab number. The cases below rely on 1 for the tab with friend commands and 2 for the one
      // with guild commands.
      LobbySelectTab(id - kLobbyTabMain);
      return;
    case kLobbyChangeLobby:
      Sound();
      ChangeLobbyWindowCreate(gAppContext.mainWindow, gLobbyParts.instance);
      return;
    case kLobbyCreateGameButton: Sound(); gLobbyCalls.openCreateGame(); return;
    case kLobbyJoinGame: Sound(); gLobbyCalls.openJoinGame(); return;
    case kLobbyAvatar:
      Sound();
      // On tab 1 this button adds a friend and the next one removes a friend; on other tabs they
      // open the avatar and rank windows.
      if (tab == 1) {
        PostMessage(hwnd, WM_COMMAND, kLobbyFriendAddButton, 0);
      } else {
        gLobbyCalls.openAvatar();
      }
      return;
    case kLobbyRankView:
      Sound();
      if (tab == 1) {
        PostMessage(hwnd, WM_COMMAND, kLobbyFriendRemoveButton, 0);
      } else {
        gLobbyCalls.openRankView();
      }
      return;
    case kLobbyFriendsShow:
      Sound();
      if (tab == 2) {
        PostMessage(hwnd, WM_COMMAND, kLobbyGuildShow, 0);
      } else {
        LobbyLinkSend(LobbyBuildEmpty(kLobbyFriends));
      }
      return;
    case kLobbyFriendAddButton:
    case kLobbyFriendRemoveButton: {
      Sound();
      std::string name;
      // Both commands need a selected user. Without one a red box shows text 209 for adding or 210
      // for removing, and nothing is sent.
      if (!LobbyGetSelectedUser(&name)) {
        LobbyRedBox(MenuText(id == kLobbyFriendAddButton ? 209 : 210));
        return;
      }
      LobbySendName(id == kLobbyFriendAddButton ? kLobbyFriendAdd : kLobbyFriendRemove, name);
      return;
    }
    case kLobbyFriendsMessageButton:
      Sound();
      // Tab 2 turns the button into the guild message and tab 3 into the user search; other tabs
      // send the input's text to the friends.
      if (tab == 2) {
        PostMessage(hwnd, WM_COMMAND, kLobbyGuildMessageButton, 0);
      } else if (tab == 3) {
        PostMessage(hwnd, WM_COMMAND, kLobbyUserSearchButton, 0);
      } else {
        GroupMessage(kLobbyFriendsMessage);
      }
      return;
    case kLobbyFriendsMemo: Memo(0); Sound(); return;
    case kLobbyGuildShow: Sound(); LobbyLinkSend(LobbyBuildEmpty(kLobbyGuildMembers)); return;
    case kLobbyGuildSiteButton: Sound(); LobbyLinkSend(LobbyBuildEmpty(kLobbyGuildSite)); return;
    case kLobbyGuildMessageButton: Sound(); GroupMessage(kLobbyGuildMessage); return;
    case kLobbyGuildMemo: Sound(); Memo(1); return;
    // The own profile takes the same way as another user's, so profileName holds the own name when
    // the reply comes.
    case kLobbyOwnProfile: Sound(); AskProfile(gLobbyCalls.localPlayerName()); return;
    case kLobbyUserSearchButton: Sound(); gLobbyCalls.openSearch(); return;
    case kLobbyMemo: Sound(); Memo(0); return;
    case kLobbyHelp:
      Sound();
      // send_chat_line is given the input window and no text, so the command has to stand in the
      // input first. It replaces whatever was typed there.
      SetWindowText(Chat(), "/help");
      send_chat_line(hwnd, Chat(), nullptr, {0, 200, 200}, {200, 200, 200});
      return;
    case kLobbyCopy:
      SendMessage(Chat(), WM_COPY, 0, 0);
      ChatEditCopyEmoticons(Chat());
      return;
    case kLobbyPaste: {
      uint32_t start = 0;
      // The start of the selection is where the pasted text will begin. It has to be read before
      // WM_PASTE, which moves the caret.
      SendMessage(Chat(), EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
      SendMessage(Chat(), WM_PASTE, 0, 0);
      ChatEditPasteEmoticons(Chat(), start);
      return;
    }
    case kLobbyCut:
      // The emoticons are copied first, because WM_CUT removes the selected text. The copy command
      // can do it afterwards, since WM_COPY leaves the selection alone.
      ChatEditCopyEmoticons(Chat());
      SendMessage(Chat(), WM_CUT, 0, 0);
      return;
    default: return;
  }
}
