// The community windows on the null backend with the sample content set,
// over the game's lobby connection to a lobby server of our own on the
// loopback, with the rest of the game's calls logged.
#pragma once

#include <string>
#include <vector>

#include "multiplayer/net/lobby_messages.h"
#include "multiplayer/net/lobby_records.h"
#include "multiplayer/windows/tests/net_window_fixture.h"
#include "online/community/community_kit.h"
#include "online/community/tests/community_lobbyd.h"
#include "platform/win/timers.h"

namespace communitytest {

using namespace nettestwin;

class CommunityWindowTest : public NetWindowTest {
 protected:
  void SetUp() override {
    NetWindowTest::SetUp();
    std::string error;
    ASSERT_TRUE(lobbyd.Start(&error)) << error;
    CommunityCalls& c = gCommunityCalls;
    c = CommunityCalls{};
    c.setLobbyTarget = [](HWND w) {
      gLobbyTarget = w;
      gLog.push_back(w == 0 ? "no target" : w == gLobby ? "lobby target" : "target");
    };
    c.playButtonSound = [] { gLog.push_back("sound"); };
    c.clearLoggedIn = [] { gLog.push_back("logged out"); };
    c.lobbyWindow = [] { return gLobby; };
    c.lobbyTarget = [] { return gLobbyTarget; };
    c.lobbyFocus = [] { gLog.push_back("lobby focus"); };
    c.lobbyChatInput = [](const char* text) { gLog.push_back(std::string("chat input ") + text); };
    c.lobbyClose = [] { gLog.push_back("lobby closed"); };
    c.openLobby = [] { gLog.push_back("lobby"); };
    c.openLogin = [] { gLog.push_back("login"); };
    c.openConnect = [] { gLog.push_back("connect"); };
    c.lobbyId = [] { return "player"; };
    c.storeLobbyId = [](const char* id) { gLog.push_back(std::string("setup ") + id); };
    c.localPlayerName = [] { return "Player"; };
    c.keepOwnId = [](const char* id) { gLog.push_back(std::string("own ") + id); };
    c.setAvatar = [](std::span<const uint8_t> record) { gLog.push_back("avatar " + std::to_string(record.size())); };
    c.openWebAddress = [](const std::string& address) { gLog.push_back("web " + address); };
    c.portraitStrip = [] { return std::span<const uint8_t>(PortraitStrip()); };
    // A stand-in lobby window that logs what reaches it.
    ASSERT_TRUE(Register("LobbyStandIn", LobbyProc));
    gLobby = Popup("LobbyStandIn", 0, 0, 10, 10);
    gLobbyPackets.clear();
    uint8_t started = 0;
    // A scripted server stands in where a test must see every byte sent.
    const uint16_t port = scripted ? listener.port() : lobbyd.LobbyPort();
    ASSERT_TRUE(gLobbyConnection.Connect(main, kLobbySocket, "127.0.0.1", port, &started));
    if (scripted) Accept();
    ASSERT_TRUE(PumpUntilConnected()) << "the lobby connection never connected";
  }
  void TearDown() override {
    gCommunityCalls = CommunityCalls{};
    if (gLobby != 0) DestroyWindow(gLobby);
    gLobby = 0;
    NetWindowTest::TearDown();
  }

  // The connection passes the version check and makes (and logs in) an
  // account, as the login would have; its replies reach no window.
  void LogIn(const std::string& id) {
    // One packet a send: the connection stamps each send's checksum.
    ASSERT_TRUE(LobbyLinkSend(LobbyBuildValue(kLobbyVersion, 0)));
    ASSERT_TRUE(LobbyLinkSend(NewAccount(id)));
    ASSERT_TRUE(PumpUntil([] { return AnswerOf(kLobbyAccountResult); }))
        << "lobbyd never answered " << id << "'s new account";
    DrainUnheard();
  }
  static std::string NewAccount(const std::string& id) {
    LobbyCreateAccountRequest r{};
    std::memcpy(r.id, id.data(), id.size());
    std::memcpy(r.password, "pass1", 5);
    r.unitType = 3;
    r.birthYear = 1990;
    return LobbyPacketBytes(r, kLobbyCreateAccount);
  }
  // While no window hears the connection: the type of a waiting reply seen.
  static bool AnswerOf(uint32_t type) {
    LobbyLinkReceive();
    std::span<const uint8_t> waiting = LobbyLinkPeek();
    for (;;) {
      const LobbyCut cut = LobbyCutReceived(waiting);
      if (cut.status != LobbyCut::kPacket) return false;
      if (CommunityType(waiting) == type) return true;
      waiting = waiting.subspan(cut.size);
    }
  }
  static void DrainUnheard() {
    for (;;) {
      const LobbyCut cut = LobbyCutReceived(LobbyLinkPeek());
      if (cut.status != LobbyCut::kPacket) return;
      LobbyLinkConsume(cut.size);
    }
  }
  // Everything the lobby stand-in was handed, as packet types (0: chat).
  static LRESULT LobbyProc(HWND h, uint32_t m, WPARAM w, LPARAM l) {
    if (m == kCommunityLobbyMessage && LOWORD(static_cast<uintptr_t>(l)) == FD_READ) {
      const std::span<const uint8_t> p = CommunityPacket();
      gLobbyPackets.push_back(CommunityIsChat(p) ? 0 : CommunityType(p));
      return 0;
    }
    return DefWindowProc(h, m, w, l);
  }
  // Runs `act`, then waits for the skinned box that the lobby server's answer
  // opens (whenever it arrives) and reads it; `answer` ends it.
  Box AwaitBox(const std::function<void()>& act, intptr_t answer = 0) {
    gAwaited = {};
    gAwaitDone = false;
    gAwaitAnswer = answer;
    EXPECT_TRUE(Register("BoxWatch", WatchProc));
    const HWND watch = Popup("BoxWatch", 0, 0, 1, 1);
    SetTimer(watch, 1, 10, nullptr);
    act();
    EXPECT_TRUE(PumpUntil([] { return gAwaitDone; })) << "no box opened";
    KillTimer(watch, 1);
    DestroyWindow(watch);
    return gAwaited;
  }
  static LRESULT WatchProc(HWND h, uint32_t m, WPARAM w, LPARAM l) {
    if (m != WM_TIMER) return DefWindowProc(h, m, w, l);
    if (!gAwaitDone && gSkinMessageBox.window != 0) {
      gAwaited = {gSkinMessageBox.text, gSkinMessageBox.colour};
      gAwaitDone = true;
      SkinMessageBoxEnd(gAwaitAnswer);
    }
    return 0;
  }
  // A second player beside the window's: its own connection to lobbyd, an
  // account made on it, its replies read whole.
  struct OtherPlayer {
    testsupport::Socket socket;
    bool Send(const std::string& packet) { return socket.SendAll(packet); }
    // The next reply of `type`, skipping others; empty when none comes
    // within the longest wait for an answer.
    std::string Await(uint32_t type) {
      const int wait = static_cast<int>(kAnswerWait.count());
      for (int i = 0; i < 50; ++i) {
        auto head = socket.ReceiveExactly(13, wait);
        if (!head) return {};
        const uint32_t total = plat::ReadLE<uint32_t>(head->data() + 8);
        std::string packet = *head;
        if (total > 13) {
          auto rest = socket.ReceiveExactly(total - 13, wait);
          if (!rest) return {};
          packet += *rest;
        }
        if (CommunityType({reinterpret_cast<const uint8_t*>(packet.data()), packet.size()}) == type) return packet;
      }
      return {};
    }
  };
  OtherPlayer Other(const std::string& id) {
    OtherPlayer other;
    auto socket = testsupport::ConnectLoopback(lobbyd.LobbyPort());
    EXPECT_TRUE(socket);
    if (!socket) return other;
    other.socket = std::move(*socket);
    other.Send(LobbyBuildValue(kLobbyVersion, 0));
    other.Send(NewAccount(id));
    EXPECT_FALSE(other.Await(kLobbyAccountResult).empty()) << "lobbyd never answered " << id << "'s new account";
    return other;
  }

  static inline Box gAwaited;
  static inline bool gAwaitDone = false;
  static inline intptr_t gAwaitAnswer = 0;

  bool LogHas(const std::string& entry) const {
    for (const std::string& e : gLog)
      if (e == entry) return true;
    return false;
  }

  bool scripted = false;   // set before SetUp: the scripted server instead of lobbyd
  // Twenty portraits, each a frame and a square of its own palette index.
  static const std::vector<uint8_t>& PortraitStrip() {
    static const std::vector<uint8_t> strip = [] {
      constexpr size_t kStride = 38, kSide = 38;
      std::vector<uint8_t> pixels(20 * kStride * kSide, 0);
      for (size_t f = 0; f < 20; ++f)
        for (size_t y = 0; y < kSide; ++y)
          for (size_t x = 0; x < kSide; ++x) {
            const bool edge = x < 2 || y < 2 || x >= kSide - 2 || y >= kSide - 2;
            const bool inner = x >= 12 && x < 26 && y >= 12 && y < 26;
            pixels[(f * kSide + y) * kStride + x] = static_cast<uint8_t>(edge ? 15 : inner ? 40 + 9 * f : 2);
          }
      return pixels;
    }();
    return strip;
  }
  static inline HWND gLobby = 0;
  static inline std::vector<uint32_t> gLobbyPackets;
  LobbydOnLoopback lobbyd{CommunityLobbydCatalogue(), CommunityLobbydConfig()};
};

}  // namespace communitytest
