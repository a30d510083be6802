// The events lobbyd processes pass one another through notifications: every
// kind comes back as it went, and text that is cut, padded or of no known kind
// is refused rather than read.
#include "servers/lobbyd/lobby_mesh.h"

#include <gtest/gtest.h>

namespace {

TEST(LobbyMeshEvents, EveryKindRoundTripsAndDamagedTextIsRefused) {
  // The length is given because the text starts with a zero byte: built from the pointer alone,
  // the string would be empty.
  std::string packet("\x00\x01\xff\x7f", 4);
  std::vector<LobbyMeshEvent> events = {
      {LobbyMeshEvent::kEnter, 3, 1, 0x300001, 7, 2, "alpha1", ""},
      {LobbyMeshEvent::kLeave, 3, 1, 0x300001, 0, 0, "", ""},
      {LobbyMeshEvent::kLobbyLine, 4, 0x400002, 0, 0, 0, "", packet},
      {LobbyMeshEvent::kToAccount, 4, 0, 0, 0, 0, "\xb0\xa1ID", std::string(917, '\xee')},
      {LobbyMeshEvent::kGameListed, 5, 0x500001, 0, 0, 0, "", packet},
      {LobbyMeshEvent::kGameClosed, 5, 0x500001, 0, 0, 0, "", ""},
      {LobbyMeshEvent::kServerGone, 0xffffffff, 0, 0, 0, 0, "", ""},
      {LobbyMeshEvent::kGameEntered, 6, 0x600001, 0, 0, 0, "joiner", ""},
      {LobbyMeshEvent::kGameLeft, 6, 0x600001, 0, 0, 0, "joiner", ""},
      {LobbyMeshEvent::kGameResult, 6, 0x600001, 0, 1, 0, "joiner", ""},
  };
  for (const LobbyMeshEvent& e : events) {
    std::string text = LobbyMeshEncode(e);
    std::optional<LobbyMeshEvent> back = LobbyMeshDecode(text);
    // Must stop the test on failure, since the lines below dereference the result.
    ASSERT_TRUE(back) << int{e.kind};
    EXPECT_EQ(back->kind, e.kind);
    EXPECT_EQ(std::vector<uint32_t>({back->server, back->key, back->userId, back->valueA, back->valueB}),
              std::vector<uint32_t>({e.server, e.key, e.userId, e.valueA, e.valueB}));
    EXPECT_EQ(back->account, e.account);
    EXPECT_EQ(back->bytes, e.bytes);
    // Two hexadecimal digits make one byte, so this drops a whole byte and leaves an even count:
    // the missing byte itself has to be noticed.
    EXPECT_FALSE(LobbyMeshDecode(text.substr(0, text.size() - 2))) << "cut";
    // One whole zero byte too many: a decoder that ignored what follows a complete event would
    // accept it.
    EXPECT_FALSE(LobbyMeshDecode(text + "00")) << "padded";
    EXPECT_FALSE(LobbyMeshDecode(text.substr(1))) << "odd";
    // Replaces the first digit and keeps the length, so the bad character is the one thing wrong.
    EXPECT_FALSE(LobbyMeshDecode("X" + text.substr(1))) << "not hexadecimal";
  }
  LobbyMeshEvent unknown;
  for (uint8_t kind : {0, 11}) {
    unknown.kind = static_cast<LobbyMeshEvent::Kind>(kind);
    EXPECT_FALSE(LobbyMeshDecode(LobbyMeshEncode(unknown))) << int{kind};
  }
  // A length that runs past the end.
  std::string text = LobbyMeshEncode(events[0]);
  // Digits 48 to 55 are bytes 24 to 27. Eight digits replace eight, so the text keeps its size and
  // the refusal can't come from a cut or padded end.
  EXPECT_FALSE(LobbyMeshDecode(text.replace(48, 8, "ffffff7f")));
}

}  // namespace
