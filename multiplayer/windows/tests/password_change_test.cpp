// The password change's checks, its request and the replies it reads.
#include "multiplayer/windows/password_change.h"

#include <gtest/gtest.h>

#include "multiplayer/net/lobby_messages.h"

namespace {

// The span points into s, so the string has to outlive the reading; a temporary does so within one
// expression.
std::span<const uint8_t> ReplyBytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

// A row fails at the first check that applies: empty fields come before length, and length before
// comparison. So "abcd" with "abc" is too short and not a mismatch, while "ABCD" is a mismatch
// because letter case counts. A result of 0 means no check failed.
TEST(PasswordChange, ChecksInOrder) {
  struct Case {
    const char *id, *current, *next, *confirmation;
    uint32_t text;
  } cases[] = {
      {"", "old", "abcd", "abcd", kPasswordTextEmpty},
      {"me", "old", "", "", kPasswordTextEmpty},
      {"me", "old", "abc", "abc", kPasswordTextShort},
      {"me", "old", "abcd", "abc", kPasswordTextShort},
      {"me", "old", "abcd", "ABCD", kPasswordTextMismatch},
      {"me", "old", "abcd", "abce", kPasswordTextMismatch},
      {"me", "old", "abcd", "abcd", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.next) + "/" + c.confirmation);
    EXPECT_EQ(PasswordChangeCheck(c.id, c.current, c.next, c.confirmation), c.text);
  }
}

TEST(PasswordChange, Replies) {
  const auto done = PasswordChangeRead(ReplyBytes(LobbyPacketBytes(LobbyValuePacket{{}, 0}, kLobbyChangePasswordResult)));
  EXPECT_EQ(done.kind, PasswordChangeReply::kDone);
  for (uint32_t code : {1u, 7u, 8u, 9u}) {
    const auto r = PasswordChangeRead(ReplyBytes(LobbyPacketBytes(LobbyValuePacket{{}, code}, kLobbyChangePasswordResult)));
    EXPECT_EQ(r.kind, PasswordChangeReply::kRefused);
    // The same texts as for a refused login: code 1 gives 6, 7 gives 12, and 8 and 9 both give 13.
    EXPECT_EQ(r.text, code <= 7 ? 5 + code : 13u) << code;
  }
  const std::string notice = LobbyBuildTextReply(kLobbyPasswordNotice, "Four to nine letters");
  EXPECT_EQ(PasswordChangeRead(ReplyBytes(notice)).notice, "Four to nine letters");
  const std::string shortAvatar = LobbyPacketWriter(kLobbyAvatarRecord).Bytes("x").Finish();
  EXPECT_EQ(PasswordChangeRead(ReplyBytes(shortAvatar)).kind, PasswordChangeReply::kIgnored);
  // A well-formed packet of another type is ignored too: the login's notice is not the password
  // notice.
  EXPECT_EQ(PasswordChangeRead(ReplyBytes(LobbyBuildTextReply(kLobbyNotice, "x"))).kind, PasswordChangeReply::kIgnored);
}

}  // namespace
