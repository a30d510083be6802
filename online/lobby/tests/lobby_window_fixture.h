// The lobby windows on the null backend with the sample content set, over
// the game's lobby connection to a scripted server on the loopback, with
// the lobby's calls into the rest of the game logged.
#pragma once

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "multiplayer/net/lobby_chat.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/windows/tests/net_window_fixture.h"
#include "online/lobby/change_lobby_window.h"
#include "online/lobby/chat_flood.h"
#include "online/lobby/chat_view.h"
#include "online/lobby/list_items.h"
#include "online/lobby/lobby_calls.h"
#include "online/lobby/lobby_window.h"
#include "online/lobby/lobby_window_parts.h"
#include "w95_lib/gdi/dib_picture.h"
#include "w95_lib/gdi/gdi_text.h"
#include "w95_lib/members/content_members.h"

namespace lobbytestwin {

using namespace nettestwin;

inline uint32_t gClock = 100000;

class LobbyWindowTest : public NetWindowTest {
 protected:
  void SetUp() override {
    NetWindowTest::SetUp();
    ASSERT_TRUE(GdiFontsCreate());
    gChatFlood = ChatFloodState{};   // a block outlives the lobby window, not the test
    LobbyCalls& c = gLobbyCalls;
    c = LobbyCalls{};
    c.setSocketWindow = [](HWND w) { gLobbyTarget = w; };
    c.playButtonSound = [] {};
    c.localPlayerName = [] { return std::string("me"); };
    c.timerNow = [] { return gClock; };
    c.gameVersion = [] { return uint32_t{1234}; };
    c.fullScreen = [] { return true; };
    c.openConnect = [] { gLog.push_back("connect"); };
    c.udpShutdown = [] { gLog.push_back("udp off"); };
    c.clearLoggedIn = [] { gLog.push_back("logged out"); };
    c.openProfile = [](std::span<const uint8_t> reply, const std::string& name) {
      gLog.push_back("profile " + name + " " + std::to_string(reply.size()));
    };
    c.openWebPage = [](const std::string& address) { gLog.push_back("web " + address); };
    c.openBarter = [](const std::string& own, std::span<const uint8_t, 64> partner) {
      gLog.push_back("barter " + own + " " + reinterpret_cast<const char*>(partner.data()));
    };
    // Two icons of the sample set stand in for the icon table's pictures.
    static DibPicture icons[2];
    for (uint32_t i = 0; i < 2; ++i) {
      if (!icons[i].loaded) DibPictureLoadArchiveEntry(icons[i], content::kUiArchive, 111 + i);
    }
    c.iconGet = [](int32_t slot) -> const DibPicture* { return &icons[slot % 2]; };
    uint8_t started = 0;
    ASSERT_TRUE(gLobbyConnection.Connect(main, kLobbySocket, "127.0.0.1", listener.port(), &started));
    Accept();
    PumpFor(20);
    gLobbyConnection.connected = true;
  }
  void TearDown() override {
    if (ChangeLobbyWindow() != 0) DestroyWindow(ChangeLobbyWindow());
    if (gLobbyWindow.window != 0) DestroyWindow(gLobbyWindow.window);
    PumpFor(5);
    gLobbyCalls = LobbyCalls{};
    ChatListSettingsReset();
    NetWindowTest::TearDown();
  }

  // Opens the lobby and reads its greeting (request 14).
  void Open() {
    ASSERT_TRUE(LobbyWindowCreate(main, 0, 1));
    const std::string enter = Request(kLobbyEnter, 21);
    EXPECT_EQ(enter.substr(13, 4), "VORN");
    EXPECT_EQ(enter[17], static_cast<char>(1234 & 0xFF));
    EXPECT_EQ(gLobbyTarget, gLobbyWindow.window);
  }
  void Serve(const std::string& packet) { ASSERT_TRUE(server.SendAll(packet)); }
  // The server's packet, and the pump until the lobby has read it.
  void ServeAndPump(const std::string& packet) {
    Serve(packet);
    PumpFor(15);
  }

  // Runs `act`, then reads the box that opens once the window has had the
  // server's answer (a box that is posted opens only later), and ends it.
  Box AwaitBox(const std::function<void()>& act) {
    Box seen;
    bool done = false;
    std::function<void()> poll = [&] {
      if (gSkinMessageBox.window == 0) {
        scripted::Later(poll);
        return;
      }
      seen = {gSkinMessageBox.text, gSkinMessageBox.colour};
      SkinMessageBoxEnd(0);
      done = true;
    };
    act();
    scripted::Later(poll);
    EXPECT_TRUE(PumpUntil([&] { return done; }));
    scripted::Reset();
    return seen;
  }

  int32_t Users() { return static_cast<int32_t>(SendMessage(gLobbyParts.userList, LB_GETCOUNT, 0, 0)); }
  std::string UserAt(int32_t i) {
    return ListItemText(gLobbyParts.userList, i);
  }
  std::string Title() { return GetWindowText(GetDlgItem(gLobbyWindow.window, kLobbyTitle)); }
  int32_t Lines() { return static_cast<int32_t>(SendMessage(gLobbyParts.chatView, LB_GETCOUNT, 0, 0)); }
  // A chat view entry as "name|text".
  std::string LineAt(int32_t i) {
    const auto parts = ChatListLineRead(ChatListEntry(gLobbyParts.chatView, i));
    return parts ? parts->name + "|" + parts->text : "?";
  }
  std::vector<std::string> LinesFrom(int32_t first) {
    std::vector<std::string> out;
    for (int32_t i = first; i < Lines(); ++i) out.push_back(LineAt(i));
    return out;
  }
};

inline std::string UserEntry(int32_t index, uint32_t id, const char* name, uint32_t level, uint32_t mark) {
  LobbyUserEntryReply r{};
  r.index = index;
  r.userId = id;
  std::snprintf(r.name, sizeof r.name, "%s", name);
  r.levelMark = level;
  r.markSlot = mark;
  return LobbyPacketBytes(r, kLobbyUserEntry);
}

inline std::span<const uint8_t> AsBytes(const std::string& bytes) {
  return {reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size()};
}

inline std::string Relayed(const char* name, const char* text) {
  return LobbyBuildChatLine({{0, 200, 200}, name, {200, 200, 200}, text});
}

}  // namespace lobbytestwin
