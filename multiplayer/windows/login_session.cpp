/*
 * Turns lobby events and packets into calls on the LoginView. Connected sends the country, the
 * server's notice marks the session as greeted and is answered with the version, Ok sends the ID
 * and password, and a login result of 0 opens the lobby. Guild marks run beside this: a list
 * starts a chain of one request and one mark at a time, and markDownloading holds OK back until
 * the chain ends.
 */
#include "multiplayer/windows/login_session.h"

#include <cstring>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/windows/connect_choice.h"
#include "platform/records/packed.h"

namespace {

constexpr uint32_t kRefusedCodes = 7;

}  // namespace

void LoginSession::Connected(std::string_view country, bool udpPortFree, uint16_t udpPort) {
  view_.Send(LobbyBuildCountry(country));
  gPortUnavailable = !udpPortFree;
  if (!udpPortFree) view_.ShowBox(kLoginTextPortTaken, kLoginWhite, kLoginBoxOk, std::to_string(udpPort));
}

void LoginSession::Closed() {
  // The server's message has already been shown and the login left, so the close that follows it
  // must not open a second box.
  if (serverClosing) return;
  view_.ShowBox(kLoginTextLost, kLoginRed, kLoginBoxOk, {});
  view_.CloseConnection();
  loggedIn = false;
  view_.Back();
}

bool LoginSession::Ok(std::string_view id, std::string_view password) {
  if (markDownloading) return false;
  id = id.substr(0, kLoginIdMax);
  password = password.substr(0, kLoginPasswordMax);
  // Kept before the check for empty fields; LoggedIn gets it once the server accepts.
  id_ = std::string(id);
  if (id.empty() || password.empty()) {
    view_.ShowBox(kLoginTextEmpty, kLoginWhite, kLoginBoxOk, {});
    return true;
  }
  view_.Send(LobbyBuildLogin(id, password));
  return true;
}

void LoginSession::Packet(std::span<const uint8_t> packet) {
  const LobbyPacketView v(packet);
  switch (v.type()) {
    case kLobbyLoginResult: {
      if (!v.Has(13, 4)) return;
      const uint32_t code = v.U32(13);
      if (code == 0) {
        view_.LoggedIn(id_);
      } else {
        // Codes 1 to 7 have texts of their own, 6 to 12 (code 3 gives 6 + 3 - 1 = 8); a higher
        // code gives the general text 13.
        view_.ShowBox(code <= kRefusedCodes ? kLoginTextRefusedFirst + code - 1 : kLoginTextRefusedOther, kLoginRed,
                      kLoginBoxOk, {});
      }
      return;
    }
    case kLobbyNotice: {
      const std::string_view text = LobbyReadText(packet, 13);
      notice.assign(text.substr(0, kLoginNoticeMax));
      view_.SetNotice(notice);
      view_.EndBox(0);
      loggedIn = true;
      view_.Send(LobbyBuildAfterNotice());
      view_.Send(LobbyBuildValue(kLobbyVersion, version_));
      return;
    }
    case kLobbyUpdateCheck:
      if (!v.Has(13, 1)) return;
      if (v.U8(13) == 1) {
        updateAddress.assign(LobbyReadText(packet, 14));
        if (view_.StartUpdate(updateAddress))
          view_.ShowBox(kLoginTextDownloading, kLoginWhite, kLoginBoxCancel, {});
        else
          view_.ShowBox(kLoginTextCannotConnect, kLoginRed, kLoginBoxOk, {});
      } else {
        view_.Send(LobbyBuildValue(kLobbyVersionAgain, version_));
      }
      return;
    case kLobbyUpdateOrder:
      if (!v.Has(13, 1) || v.U8(13) == 0) return;
      view_.EndBox(0);
      if (view_.ShowBox(kLoginTextRunUpdate, kLoginWhite, kLoginBoxOkCancel, {}) == kLoginBoxCancelled)
        view_.Back();
      else
        view_.RunUpdate(LobbyReadText(packet, 14));
      return;
    case kLobbyGuildMarkList:
      MarkList(packet);
      return;
    case kLobbyGuildMark:
      Mark(packet);
      return;
    case kLobbyServerMessage:
      serverClosing = true;
      view_.ShowServerText(LobbyReadText(packet, 13));
      view_.Back();
      return;
    case kLobbyAvatarRecord:
      // The avatar data's reader keeps the record and tidies its items.
      if (v.Has(13, kLoginAvatarBytes)) view_.SetAvatar(v.Bytes(13, kLoginAvatarBytes));
      return;
    default:
      return;
  }
}

void LoginSession::RequestMark(int32_t guild) {
  view_.Send(LobbyBuildValue(kLobbyGuildMarkAsk, static_cast<uint32_t>(guild)));
  // Asking for -1 ends the chain and lets OK through again.
  markDownloading = guild >= 0;
}

void LoginSession::MarkList(std::span<const uint8_t> packet) {
  markDownloading = false;
  auto values = LobbyReadGuildMarkList(packet);
  // An unreadable list leaves no values: the loop below finds nothing, -1 goes out, and Mark
  // refuses pictures until a readable list comes.
  markValues_ = values ? std::move(*values) : std::vector<uint32_t>{};
  int32_t first = -1;
  for (uint32_t g = 0; g < markValues_.size(); ++g) {
    // With values {4, 5, 6}, guild 0 loaded at 4 and guild 1 loaded at 9, guild 0 stays, guild 1
    // is freed and asked for first, and Mark comes to guild 2 later.
    if (view_.GuildMarkLoaded(g) && view_.GuildMarkValue(g) == markValues_[g]) continue;
    if (view_.GuildMarkLoaded(g)) view_.GuildMarkFree(g);
    if (first < 0) first = static_cast<int32_t>(g);
  }
  RequestMark(first);
}

void LoginSession::Mark(std::span<const uint8_t> packet) {
  const auto mark = LobbyReadGuildMark(packet);
  // A negative guild becomes a huge unsigned number, so one comparison refuses both ends of the
  // range.
  if (!mark || static_cast<uint32_t>(mark->guild) >= markValues_.size()) return;
  const uint32_t guild = static_cast<uint32_t>(mark->guild);
  view_.GuildMarkStore(guild, markValues_[guild], mark->bmp);
  // From the next guild on: a picture that would not load is not asked for again.
  for (uint32_t g = guild + 1; g < markValues_.size(); ++g) {
    if (!view_.GuildMarkLoaded(g)) {
      RequestMark(static_cast<int32_t>(g));
      return;
    }
  }
  RequestMark(-1);
}
