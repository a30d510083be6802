// The lobby's part of the lobby connection: chat lines to the chat view, the
// replies about the user list, friends, guild, invitations and notices, and
// the connection's loss. Every field is read within the packet's own bytes.
#include <algorithm>
#include <cctype>
#include <cstring>
#include <memory>
#include <string>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/notice_popup.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/windows/lobby_link.h"
#include "online/lobby/chat_line.h"
#include "online/lobby/lobby_calls.h"
#include "online/lobby/list_items.h"
#include "online/lobby/lobby_window.h"
#include "online/lobby/lobby_window_parts.h"
#include "platform/net/winsock.h"
#include "platform/records/packed.h"
#include "platform/win/controls/control_messages.h"
#include "platform/win/controls/controls.h"
#include "platform/win/message_pump.h"
#include "w95_lib/text/line_fill.h"

using namespace plat;

namespace {

constexpr COLORREF kLobbyRed = RGB(250, 10, 10);
constexpr COLORREF kLobbyWhite = RGB(250, 250, 250);
const std::string kDashes(45, '-');


HWND Users() { return gLobbyParts.userList; }

int32_t UserCount() { return static_cast<int32_t>(SendMessage(Users(), LB_GETCOUNT, 0, 0)); }

std::string UserName(int32_t index) { return ListItemText(Users(), index); }

// Names compare exactly, byte for byte.
bool Listed(std::string_view name) {
  const int32_t count = UserCount();
  for (int32_t i = 0; i < count; ++i) {
    if (UserName(i) == name) return true;
  }
  return false;
}

// Adds a user with its record unless the name is listed already.
void AddUser(std::string_view name, uint32_t id, uint32_t a, uint32_t b, uint32_t level, uint32_t mark) {
  // The name is the key here, not the id: a second entry with a listed name is dropped and the
  // first record stays as it was.
  if (Listed(name)) return;
  auto record = std::make_unique<LobbyUserRecord>();
  record->fill(0);
  WriteLE<uint32_t>(record->data() + 0, a);
  WriteLE<uint32_t>(record->data() + 4, b);
  WriteLE<uint32_t>(record->data() + 44, level);
  WriteLE<uint32_t>(record->data() + 92, mark);
  // The id lies at offset 394, where RemoveUser looks for it, so both places have to change
  // together. The offset is no multiple of 4, hence the byte-wise helpers instead of a pointer to
  // uint32_t.
  WriteLE<uint32_t>(record->data() + 394, id);
  const std::string text(name);
  const LRESULT at = SendMessage(Users(), LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
  // When the list refuses the row, the unique_ptr still owns the record and frees it.
  if (at < 0) return;
  // From here the row owns the record through its item data. Whoever removes the row has to free
  // the record as well.
  SendMessage(Users(), LB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(record.release()));
}

void RemoveUser(uint32_t id) {
  const int32_t count = UserCount();
  for (int32_t i = 0; i < count; ++i) {
    const LRESULT data = SendMessage(Users(), LB_GETITEMDATA, static_cast<WPARAM>(i), 0);
    // A row without a record, or one that answers with an error, has no id to compare.
    if (data == 0 || data == LB_ERR) continue;
    auto* record = reinterpret_cast<LobbyUserRecord*>(data);
    if (ReadLE<uint32_t>(record->data() + 394) != id) continue;
    // The record is freed by hand, since deleting the row does not free what its item data points
    // to. The loop ends here because the count and the indexes no longer fit the list.
    delete record;
    SendMessage(Users(), LB_DELETESTRING, static_cast<WPARAM>(i), 0);
    return;
  }
}

void Notice(uint32_t text, std::initializer_list<LineValue> values = {}) {
  LobbyNoticeLine(FillLine(MenuText(text), values));
}

// Friends (118) and guild members (126): a count and entries of 68 bytes,
// never more than the packet holds.
void People(const LobbyPacketView& p) {
  const int32_t count = p.I32(13);
  if (count < 0) {
    Notice(219);
    return;
  }
  // The count comes from the packet, so it is limited to the entries that really fit behind the 17
  // bytes before them. With a count of 5 and 160 bytes in all, (160 - 17) / 68 gives 2.
  const int32_t held = static_cast<int32_t>(std::min<uint32_t>(static_cast<uint32_t>(count),
                                                               p.total() > 17 ? (p.total() - 17) / 68 : 0));
  Notice(212, {held});
  if (held == 0) return;
  LobbyNoticeLine(kDashes);
  for (int32_t i = 0; i < held; ++i) {
    const size_t at = 17 + static_cast<size_t>(i) * 68;
    // An entry is a name of 32 bytes, a state of 4 and a place of 32. The place is used only in
    // states 1 and 2, and an unknown state prints no line.
    const std::string name(p.Field(at, 32)), place(p.Field(at + 36, 32));
    switch (p.U32(at + 32)) {
      case 0: Notice(213, {name}); break;
      case 1: Notice(214, {name, place}); break;
      case 2: Notice(215, {name, place}); break;
      default: break;
    }
  }
  LobbyNoticeLine(kDashes);
}

// Only a web address of the HTTP or HTTPS scheme, without blanks or control
// characters, goes to the browser.
bool WebAddress(std::string_view address) {
  auto starts = [&](std::string_view scheme) {
    // An address that is nothing but the scheme is refused too.
    if (address.size() <= scheme.size()) return false;
    for (size_t i = 0; i < scheme.size(); ++i) {
      if (std::tolower(static_cast<unsigned char>(address[i])) != scheme[i]) return false;
    }
    return true;
  };
  if (!starts("http://") && !starts("https://")) return false;
  // The cast matters where char is signed: bytes from 0x80 up would be negative there and be
  // refused as control characters.
  return std::none_of(address.begin(), address.end(),
                      [](char c) { return static_cast<unsigned char>(c) <= ' ' || c == 0x7F; });
}

// Acts on one packet by its type. Fields start at offset 13, behind the header, and a type not
// listed here is ignored.
void Reply(HWND hwnd, std::span<const uint8_t> packet) {
  const LobbyPacketView p(packet);
  switch (p.type()) {
    case kLobbyLoginResult: {
      const uint32_t code = p.U32(13);
      // Codes 1 to 7 pick the texts 6 to 12, so code 3 shows text 8; any other code shows text 13.
      LobbyRedBox(MenuText(code >= 1 && code <= 7 ? 5 + code : 13));
      return;
    }
    case kLobbyUserEntered:
      // The 84 bytes reach from 13 to 97, the end of the last field read below. A shorter packet
      // adds no user.
      if (!p.Has(13, 84)) return;
      AddUser(p.Field(13, 64), p.U32(77), p.U32(81), p.U32(85), p.U32(89), p.U32(93));
      LobbySetTitle();
      return;
    case kLobbyUserListInvalid:
      // The records have to be freed while the rows still hold their pointers, because
      // LB_RESETCONTENT drops the rows. Then the list is asked for again.
      UserListFreeRecords(Users());
      SendMessage(Users(), LB_RESETCONTENT, 0, 0);
      LobbyLinkSend(LobbyBuildEmpty(kLobbyUserListAgain));
      return;
    // The walk starts with a request for entry 0. Each entry that arrives asks for the next one,
    // until a negative index ends the walk.
    case kLobbyUserListWalk: LobbySendValue(kLobbyUserNext, 0); return;
    case kLobbyUserEntry: {
      if (!p.Has(13, 88)) return;
      const int32_t index = p.I32(13);
      if (index < 0) {
        // The closing entry carries the lobby's name in the field that holds a user's name in the
        // others.
        gLobbyState.lobbyName = std::string(p.Field(21, 64).substr(0, 63));
        LobbySetTitle();
        return;
      }
      AddUser(p.Field(21, 64), p.U32(17), p.U32(85), p.U32(89), p.U32(93), p.U32(97));
      // The next entry is asked for even when AddUser dropped this one as a duplicate, or the walk
      // would stop there. Entry 4 asks for 5.
      LobbySendValue(kLobbyUserNext, static_cast<uint32_t>(index) + 1);
      return;
    }
    case kLobbyUserLeft:
      if (p.Has(13, 4)) RemoveUser(p.U32(13));
      LobbySetTitle();
      return;
    // The window gets the whole packet, header included, with the name that was kept when the
    // profile was asked for.
    case kLobbyProfile: gLobbyCalls.openProfile(packet, gLobbyState.profileName); return;
    case kLobbyLobbyNotice: LobbyRedBox(MenuText(102)); return;
    case kLobbyBarterInvitation: {
      // Zeroing first means that a short packet leaves zeros behind its own bytes and nothing of
      // an earlier invitation. The partner's name is the start of the same bytes.
      gLobbyState.barterPartner.fill(0);
      const std::span<const uint8_t> info = p.Bytes(13, std::min<size_t>(64, p.total() > 13 ? p.total() - 13 : 0));
      std::copy(info.begin(), info.end(), gLobbyState.barterPartner.begin());
      const std::string name(p.Field(13, 32));
      // The 1 near the end is the kind that LobbyNoticeAnswer gets back for a barter; the
      // invitation below uses 2.
      NoticePopupShow(hwnd, gLobbyParts.instance, FillLine(MenuText(204), {name}).c_str(), kLobbyWhite, true, 1, 0);
      return;
    }
    case kLobbyFriendsReply:
    case kLobbyGuildMembersReply: People(p); return;
    case kLobbyFriendAddResult:
      // Results other than 0 and 1 print nothing.
      if (p.U32(13) == 0) Notice(216);
      if (p.U32(13) == 1) Notice(211);
      return;
    case kLobbyFriendRemoveResult:
      if (p.U32(13) == 0) Notice(217);
      if (p.U32(13) == 1) Notice(218);
      return;
    case kLobbyGuildSiteReply: {
      const std::string address(p.Field(13, p.total() > 13 ? p.total() - 13 : 0));
      if (WebAddress(address)) gLobbyCalls.openWebPage(address);
      return;
    }
    case kLobbyInvitation: {
      const std::string_view name = p.Field(13, p.total() > 13 ? p.total() - 13 : 0);
      // The popup shows the name as it came, while the stored copy is limited to 31 bytes for the
      // name field of the answer.
      gLobbyState.invitationName = std::string(name.substr(0, WholeCharPrefix(name, 31)));
      NoticePopupShow(hwnd, gLobbyParts.instance, FillLine(MenuText(264), {std::string(name)}).c_str(), kLobbyWhite,
                      true, 2, 0);
      return;
    }
    case kLobbyLobbyNotice2: Notice(266); return;
    default: return;   // not the lobby's
  }
}

}  // namespace

void LobbySendValue(uint32_t type, uint32_t value) { LobbyLinkSend(LobbyBuildValue(type, value)); }
void LobbySendName(uint32_t type, const std::string& name) { LobbyLinkSend(LobbyBuildName(type, name)); }

void LobbyRedBox(const std::string& text) { SkinMessageBoxShowOk(gLobbyWindow.window, text.c_str(), kLobbyRed); }

// Splits chat from replies: a first word of 0 is a chat line for the chat view, and other values
// go to Reply. The length is checked first, because that word is read straight from the packet's
// bytes.
void LobbyOnPacket(HWND hwnd, std::span<const uint8_t> packet) {
  if (packet.size() < kLobbyHeaderBytes) return;
  if (ReadLE<uint32_t>(packet.data()) == 0) {
    ChatLinePost(hwnd, packet);
  } else {
    Reply(hwnd, packet);
  }
}

void LobbyOnSocket(HWND hwnd, WPARAM, LPARAM lParam) {
  // The low word of lParam holds the socket event.
  switch (LOWORD(static_cast<uintptr_t>(lParam))) {
    case FD_READ: {
      const std::span<const uint8_t> waiting = LobbyLinkPeek();
      const LobbyCut cut = LobbyCutReceived(waiting);
      // Only a whole packet is handed on; with any other status this event does nothing more.
      if (cut.status == LobbyCut::kPacket) LobbyOnPacket(hwnd, waiting.first(cut.size));
      return;
    }
    case FD_WRITE:
      // Requests that waited for the socket go out now.
      LobbyLinkFlush();
      return;
    case FD_CLOSE:
      SkinMessageBoxShowOk(hwnd, MenuText(5), kLobbyRed);
      LobbyCloseToConnect(true);
      return;
    default: return;
  }
}

// Sends the user's answer to a popup. The kind tells which invitation it was, and the partner or
// name stored when the popup opened supplies the rest. Other kinds send nothing.
void LobbyNoticeAnswer(uint32_t message, WPARAM kind) {
  // Answer 0 is the accepting one: for a barter it opens the barter window before the answer goes
  // out, while 1 only sends the answer.
  const uint32_t answer = message == kLobbyNoticeFirst ? 0 : 1;
  if (kind == 1) {
    if (answer == 0) gLobbyCalls.openBarter(gLobbyCalls.localPlayerName(), gLobbyState.barterPartner);
    LobbySendValue(kLobbyBarterAnswer, answer);
  } else if (kind == 2) {
    LobbyInvitationAnswerRequest r{};
    r.answer = answer;
    SetFieldText(r.name, gLobbyState.invitationName);
    LobbyLinkSend(LobbyPacketBytes(r, kLobbyInvitationAnswer));
  }
}
