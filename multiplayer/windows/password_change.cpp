/*
 * Decides what may be sent for a password change and what a reply means, without touching a window
 * or the connection. The check returns the first rule broken; the reader leaves the kind at
 * kIgnored for other packet types and for a result or avatar packet that is too short.
 */
#include "multiplayer/windows/password_change.h"

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/windows/login_session.h"

uint32_t PasswordChangeCheck(std::string_view id, std::string_view current, std::string_view next,
                             std::string_view confirmation) {
  if (id.empty() || current.empty() || next.empty() || confirmation.empty()) return kPasswordTextEmpty;
  if (next.size() < kPasswordMinLength || confirmation.size() < kPasswordMinLength) return kPasswordTextShort;
  if (next != confirmation) return kPasswordTextMismatch;
  return 0;
}

PasswordChangeReply PasswordChangeRead(std::span<const uint8_t> packet) {
  const LobbyPacketView v(packet);
  PasswordChangeReply r;
  switch (v.type()) {
    case kLobbyChangePasswordResult: {
      if (!v.Has(13, 4)) return r;
      const uint32_t code = v.U32(13);
      r.kind = code == 0 ? PasswordChangeReply::kDone : PasswordChangeReply::kRefused;
      // Codes 1 to 7 have consecutive texts, so code 3 gives kLoginTextRefusedFirst + 2; 8 and
      // above share one text.
      if (code != 0) r.text = code <= 7 ? kLoginTextRefusedFirst + code - 1 : kLoginTextRefusedOther;
      return r;
    }
    case kLobbyPasswordNotice:
      r.kind = PasswordChangeReply::kNotice;
      // The reply's notice and avatar own no bytes; use them before the packet's buffer changes.
      r.notice = LobbyReadText(packet, 13);
      r.notice = r.notice.substr(0, kLoginNoticeMax);
      return r;
    case kLobbyAvatarRecord:
      if (!v.Has(13, kLoginAvatarBytes)) return r;
      r.kind = PasswordChangeReply::kAvatar;
      r.avatar = v.Bytes(13, kLoginAvatarBytes);
      return r;
    default:
      return r;
  }
}
