// The lobby login's exchange, driven by the replies a server sends.
#include "multiplayer/windows/login_session.h"

#include <gtest/gtest.h>

#include <map>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/windows/connect_choice.h"
#include "platform/records/packed.h"

namespace {

// Records what the session asks for, as one line each.
struct RecordingView : LoginView {
  void Send(std::string packet) override {
    // The type is read back from the packet's own bytes, so the tests compare what a server would
    // receive and not an argument the session passed.
    const LobbyPacketView v({reinterpret_cast<const uint8_t*>(packet.data()), packet.size()});
    sent.push_back(v.type());
    packets.push_back(packet);
  }
  int ShowBox(uint32_t text, const uint8_t colour[3], LoginBoxButtons buttons, std::string_view arg) override {
    // The colour is compared by address: a box logs as red when the session passes kLoginRed
    // itself, and any other pointer logs as white. The button set is logged as its number, so a
    // red box of text 6 with set 1 gives "box 6 red 1".
    log.push_back("box " + std::to_string(text) + (colour == kLoginRed ? " red" : " white") + " " +
                  std::to_string(buttons) + (arg.empty() ? "" : " " + std::string(arg)));
    return boxResult;
  }
  void ShowServerText(std::string_view text) override { log.push_back("server " + std::string(text)); }
  void EndBox(int result) override { log.push_back("end " + std::to_string(result)); }
  void SetNotice(std::string_view n) override { log.push_back("notice " + std::to_string(n.size())); }
  void LoggedIn(std::string_view id) override { log.push_back("lobby " + std::string(id)); }
  void Back() override { log.push_back("back"); }
  void CloseConnection() override { log.push_back("close"); }
  bool StartUpdate(std::string_view address) override {
    log.push_back("update " + std::string(address));
    return updateStarts;
  }
  void RunUpdate(std::string_view address) override { log.push_back("run " + std::string(address)); }
  void SetAvatar(std::span<const uint8_t> record) override { avatar.assign(record.begin(), record.end()); }
  bool GuildMarkLoaded(uint32_t g) override { return marks.count(g) != 0; }
  // operator[] adds a zero entry for a guild that is not in the map, and GuildMarkLoaded would
  // then answer true for it, so the value is to be asked for only after GuildMarkLoaded says yes.
  uint32_t GuildMarkValue(uint32_t g) override { return marks[g]; }
  void GuildMarkFree(uint32_t g) override { marks.erase(g); }
  void GuildMarkStore(uint32_t g, uint32_t value, std::span<const uint8_t> bmp) override {
    if (!bmp.empty()) marks[g] = value;   // an empty picture does not load
  }

  std::vector<uint32_t> sent;
  // packets grows in step with sent, so packets[2] is the packet of type sent[2] until a test
  // clears one of the two.
  std::vector<std::string> packets, log;
  std::vector<uint8_t> avatar;
  std::map<uint32_t, uint32_t> marks;
  int boxResult = 1;
  bool updateStarts = true;
};

// Views the string without copying it. A temporary string lives to the end of the full expression,
// which is long enough for session.Packet(Bytes(...)), but the span must not be kept longer.
std::span<const uint8_t> Bytes(const std::string& s) { return {reinterpret_cast<const uint8_t*>(s.data()), s.size()}; }

std::string Value(uint32_t type, uint32_t value) { return LobbyPacketBytes(LobbyValuePacket{{}, value}, type); }

class LoginSessionTest : public ::testing::Test {
 protected:
  RecordingView view;
  // Built on view, so view has to be declared first; 1203 is the version number the session later
  // sends.
  LoginSession session{view, 1203};
};

TEST_F(LoginSessionTest, ConnectNoticeVersionAndLogin) {
  session.Connected("Korea", true, 7003);
  session.Packet(Bytes(LobbyBuildTextReply(kLobbyNotice, "Welcome")));
  EXPECT_TRUE(session.loggedIn);
  EXPECT_EQ(view.sent, (std::vector<uint32_t>{kLobbyCountry, kLobbyAfterNotice, kLobbyVersion}));
  EXPECT_EQ(view.log, (std::vector<std::string>{"notice 7", "end 0"}));
  // The body begins at byte 13, after the packet's header, and its first field is the version
  // given to the constructor.
  EXPECT_EQ(LobbyPacketView(Bytes(view.packets[2])).U32(13), 1203u);

  view.log.clear();
  ASSERT_TRUE(session.Ok("player", "pass"));
  EXPECT_EQ(view.sent.back(), kLobbyLogin);
  session.Packet(Bytes(Value(kLobbyLoginResult, 0)));
  EXPECT_EQ(view.log, (std::vector<std::string>{"lobby player"}));
}

TEST_F(LoginSessionTest, RefusalCodesAndEmptyFields) {
  for (uint32_t code = 1; code <= 9; ++code) {
    view.log.clear();
    session.Packet(Bytes(Value(kLobbyLoginResult, code)));
    // Codes 1 to 7 have texts of their own, 6 to 12; 8 and 9 share text 13.
    const uint32_t text = code <= 7 ? 5 + code : 13;
    EXPECT_EQ(view.log, (std::vector<std::string>{"box " + std::to_string(text) + " red 1"})) << code;
  }
  for (auto [id, password] : {std::pair{"", "pass"}, std::pair{"player", ""}}) {
    view.log.clear();
    view.sent.clear();
    // Ok returns true here although no login goes out, so true does not mean that a request was
    // sent; the guild mark test shows the false case.
    EXPECT_TRUE(session.Ok(id, password));
    EXPECT_TRUE(view.sent.empty());
    EXPECT_EQ(view.log, (std::vector<std::string>{"box 20 white 1"}));
  }
}

TEST_F(LoginSessionTest, UpdateCheckAndOrder) {
  session.Packet(Bytes(LobbyBuildFlagTextReply(kLobbyUpdateCheck, 0, "")));
  EXPECT_EQ(view.sent, (std::vector<uint32_t>{kLobbyVersionAgain}));
  EXPECT_TRUE(view.log.empty()) << "flag 0 starts no download";

  session.Packet(Bytes(LobbyBuildFlagTextReply(kLobbyUpdateCheck, 1, "10.0.0.9")));
  view.updateStarts = false;
  session.Packet(Bytes(LobbyBuildFlagTextReply(kLobbyUpdateCheck, 1, "10.0.0.9")));
  EXPECT_EQ(view.log, (std::vector<std::string>{"update 10.0.0.9", "box 14 white 2", "update 10.0.0.9",
                                                "box 3 red 1"}));

  view.log.clear();
  session.Packet(Bytes(LobbyBuildFlagTextReply(kLobbyUpdateOrder, 0, "x")));
  EXPECT_TRUE(view.log.empty());
  session.Packet(Bytes(LobbyBuildFlagTextReply(kLobbyUpdateOrder, 1, "10.0.0.9")));
  // The same order is answered differently: result 1 runs the update, a cancelled box goes back.
  // Both times "end 0" comes first, so a box still open is ended before the question is shown.
  view.boxResult = kLoginBoxCancelled;
  session.Packet(Bytes(LobbyBuildFlagTextReply(kLobbyUpdateOrder, 1, "10.0.0.9")));
  EXPECT_EQ(view.log, (std::vector<std::string>{"end 0", "box 15 white 3", "run 10.0.0.9", "end 0",
                                                "box 15 white 3", "back"}));
}

TEST_F(LoginSessionTest, ServerMessageThenCloseShowsOneBox) {
  session.Packet(Bytes(LobbyBuildTextReply(kLobbyServerMessage, "Closing for the night")));
  session.Closed();
  EXPECT_EQ(view.log, (std::vector<std::string>{"server Closing for the night", "back"}));

  // A second session that has had no server message; loggedIn is set by hand so that its clearing
  // in Closed can be seen.
  LoginSession plain(view, 1);
  plain.loggedIn = true;
  view.log.clear();
  plain.Closed();
  EXPECT_FALSE(plain.loggedIn);
  EXPECT_EQ(view.log, (std::vector<std::string>{"box 5 red 1", "close", "back"}));
}

TEST_F(LoginSessionTest, LongNoticeIsCutToTheBuffer) {
  session.Packet(Bytes(LobbyBuildTextReply(kLobbyNotice, std::string(5000, 'n'))));
  EXPECT_EQ(session.notice.size(), kLoginNoticeMax);
}

TEST_F(LoginSessionTest, GuildMarksAreFetchedInTurnAndOkWaitsForThem) {
  view.marks = {{0, 5}, {1, 6}, {3, 8}};
  const std::vector<uint32_t> values = {5, 7, 9, 8};   // 1 changed, 2 missing
  session.Packet(Bytes(LobbyBuildGuildMarkList(values)));
  EXPECT_FALSE(view.marks.count(1)) << "a changed mark is freed";
  EXPECT_EQ(view.sent.back(), kLobbyGuildMarkAsk);
  EXPECT_EQ(LobbyPacketView(Bytes(view.packets.back())).I32(13), 1);
  EXPECT_TRUE(session.markDownloading);
  EXPECT_FALSE(session.Ok("player", "pass")) << "OK waits for the marks";

  session.Packet(Bytes(*LobbyBuildGuildMark(1, "BM1")));
  EXPECT_EQ(LobbyPacketView(Bytes(view.packets.back())).I32(13), 2);
  // A picture that does not load is not asked for again.
  session.Packet(Bytes(*LobbyBuildGuildMark(2, "")));
  EXPECT_EQ(LobbyPacketView(Bytes(view.packets.back())).I32(13), -1);
  EXPECT_FALSE(session.markDownloading);
  // The mark packet brings the guild and the picture; the 7 stored with it comes from the list
  // received earlier.
  EXPECT_EQ(view.marks[1], 7u);
  view.sent.clear();
  EXPECT_TRUE(session.Ok("player", "pass"));
  EXPECT_EQ(view.sent, (std::vector<uint32_t>{kLobbyLogin}));

  // Guilds outside the list, or lists longer than 150, are refused.
  view.sent.clear();
  session.Packet(Bytes(*LobbyBuildGuildMark(149, "BM")));
  EXPECT_TRUE(view.sent.empty());
  // 604 bytes are 151 values of four bytes, so the packet's length agrees with its count and the
  // count alone gets it refused.
  std::string tooMany = LobbyPacketWriter(kLobbyGuildMarkList).U32(151).Bytes(std::string(604, '\0')).Finish();
  session.Packet(Bytes(tooMany));
  // packets was not cleared: its last entry was the login, so this -1 can only be the answer to
  // the long list.
  EXPECT_EQ(LobbyPacketView(Bytes(view.packets.back())).I32(13), -1);
}

TEST_F(LoginSessionTest, TheAvatarRecordGoesWholeToTheAvatarDataAndAShortOneIsDropped) {
  LobbyPacketWriter w(kLobbyAvatarRecord);
  std::string record(kLoginAvatarBytes, '\0');
  plat::WriteLE<int32_t>(record.data() + 20, 3);    // entry 0 in use, with an item below 1
  plat::WriteLE<int32_t>(record.data() + 52, -5);
  session.Packet(Bytes(w.Bytes(record).Finish()));
  ASSERT_EQ(view.avatar.size(), kLoginAvatarBytes);
  // The record arrives unchanged, the -5 included: the session checks the size and leaves the
  // contents to the receiver.
  EXPECT_EQ(std::string(view.avatar.begin(), view.avatar.end()), record);
  view.avatar.clear();
  session.Packet(Bytes(LobbyPacketWriter(kLobbyAvatarRecord).Bytes("short").Finish()));
  EXPECT_TRUE(view.avatar.empty());
}

TEST_F(LoginSessionTest, ATakenPortIsReportedWithItsNumber) {
  // With false as the second argument the box names the port from the third, and gPortUnavailable
  // is set alongside it.
  session.Connected("Korea", false, 7003);
  EXPECT_TRUE(gPortUnavailable);
  EXPECT_EQ(view.log, (std::vector<std::string>{"box 93 white 1 7003"}));
}

}  // namespace
