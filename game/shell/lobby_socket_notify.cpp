#include "game/shell/lobby_socket_notify.h"

#include <algorithm>
#include <cstring>
#include <string_view>
#include <vector>

#include "game/session/game_state_flags.h"
#include "game/shell/main_window.h"
#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_message_box.h"
#include "platform/net/winsock.h"
#include "platform/records/packed.h"
#include "platform/win/controls/controls.h"
#include "platform/win/message_pump.h"
#include "platform/win/window.h"

using namespace plat;

namespace {

constexpr LobbySocketHooks kDefaults{
    .Receive = [] { return true; },
    .Peek = [] { return std::span<const uint8_t>(); },
    .Consume = [](uint32_t) {},
    .Flush = [] {},
    .IsOpen = [] { return false; },
    .Close = [] {},
    .MarkDisconnected = [] {},
    .NetMode = [] { return uint32_t{0}; },
    .MessageLineAdd = [](const uint8_t*, uint32_t) {},
};

// Network modes whose games keep the lobby connection: the company lobby and
// the free internet game server.
constexpr uint32_t kNetModeCompanyLobby = 0;
constexpr uint32_t kNetModeFreeServer = 2;
// The menu text of a lost lobby connection, in red.
constexpr uint32_t kMenuTextLobbyLost = 5;
constexpr uint8_t kLobbyLostColour[3] = {250, 10, 10};

HWND Target() { return gLobbyTargetWindow.load(std::memory_order_acquire); }

// One run of a message line: three colour bytes, a length byte, the text.
void AppendRun(std::vector<uint8_t>& line, const uint8_t colour[3], std::string_view text) {
  line.insert(line.end(), colour, colour + 3);
  line.push_back(static_cast<uint8_t>(text.size()));
  line.insert(line.end(), text.begin(), text.end());
}

// A message line of two runs that fits a line's bytes: the second text is cut
// first, then the first, each at a whole character.
void AddMessageLine(const uint8_t firstColour[3], std::string_view first, const uint8_t secondColour[3],
                    std::string_view second) {
  constexpr size_t kTextRoom = kMessageLineDataMax - 8;
  first = first.substr(0, WholeCharPrefix(first, std::min<size_t>(kTextRoom, 255)));
  second = second.substr(0, WholeCharPrefix(second, std::min<size_t>(kTextRoom - first.size(), 255)));
  std::vector<uint8_t> line;
  AppendRun(line, firstColour, first);
  AppendRun(line, secondColour, second);
  gLobbySocketHooks.MessageLineAdd(line.data(), static_cast<uint32_t>(line.size()));
}

std::string_view TextAt(std::span<const uint8_t> bytes, size_t at, size_t n) {
  return {reinterpret_cast<const char*>(bytes.data()) + at, n};
}

// The connection is gone: the window that waits for lobby traffic hears of it;
// during a network game of the modes that keep the lobby, the player reads a
// red line.
void ConnectionLost(HWND window, WPARAM wParam, LPARAM lParam) {
  const HWND target = Target();
  if (!target) return;
  if (target != window) {
    PostMessage(target, WM_USER_LOBBY_SOCKET, wParam, lParam);
    return;
  }
  const uint32_t mode = gLobbySocketHooks.NetMode();
  if (MultiplayerGameRunning() && (mode == kNetModeCompanyLobby || mode == kNetModeFreeServer)) {
    constexpr uint8_t kNoColour[3] = {0, 0, 0};
    AddMessageLine(kNoColour, {}, kLobbyLostColour, MenuText(kMenuTextLobbyLost));
  }
  gLobbySocketHooks.MarkDisconnected();
}

// A stream that can no longer be framed (a length below its header or beyond
// the buffer) would stall every later packet: the connection is closed and
// counts as lost.
void CloseUnframable(HWND window, WPARAM wParam) {
  gLobbySocketHooks.Close();
  ConnectionLost(window, wParam, MAKELPARAM(FD_CLOSE, 0));
}

// Hands the packets waiting whole at the head of the buffer on, one by one,
// while a window waits for them.
void TakePackets(HWND window, WPARAM wParam) {
  const LobbySocketHooks& hooks = gLobbySocketHooks;
  for (HWND target; (target = Target()) != 0;) {
    const std::span<const uint8_t> waiting = hooks.Peek();
    const bool inGame = target == window;
    const LobbyCut cut = LobbyCutReceived(waiting);
    if (cut.status == LobbyCut::kBad) {
      CloseUnframable(window, wParam);
      return;
    }
    if (cut.status == LobbyCut::kWait) return;
    const uint32_t length = cut.size;
    if (ReadLE<uint32_t>(waiting.data()) != 0) {
      // During a game the lobby's replies have no reader: they are dropped.
      if (!inGame) SendMessage(target, WM_USER_LOBBY_SOCKET, wParam, MAKELPARAM(FD_READ, 0));
    } else if (inGame) {
      // A chat line: u32 0, {three colour bytes, length n, n bytes} twice.
      const uint32_t n = waiting[7], m = waiting[11 + n];
      AddMessageLine(&waiting[4], TextAt(waiting, 8, n), &waiting[8 + n], TextAt(waiting, 12 + n, m));
    } else {
      SendMessage(target, WM_USER_LOBBY_SOCKET, wParam, MAKELPARAM(FD_READ, 0));
    }
    // The window that read the packet may have closed the connection.
    if (!hooks.IsOpen()) return;
    hooks.Consume(length);
  }
}

}  // namespace

LobbySocketHooks gLobbySocketHooks = kDefaults;

void LobbySocketHooksReset() { gLobbySocketHooks = kDefaults; }

const LobbySocketHooks& LobbySocketHooksDefaults() { return kDefaults; }

void LobbySocketNotify(HWND window, WPARAM wParam, LPARAM lParam) {
  const HWND target = Target();
  switch (LOWORD(static_cast<uintptr_t>(lParam))) {
    case FD_READ:
      if (!gLobbySocketHooks.Receive() && target != window) {
        SkinMessageBoxShowOk(target ? target : window, "Receive error.", kSkinInfoColour);
        return;
      }
      TakePackets(window, wParam);
      return;
    case FD_CLOSE:
      ConnectionLost(window, wParam, lParam);
      return;
    default:
      if (target == window) {
        // During a game the main window is the target itself: passing the
        // event on would only bring it back here. Sends that had to wait go
        // out once the socket takes them again; anything else has no use.
        if (LOWORD(static_cast<uintptr_t>(lParam)) == FD_WRITE) gLobbySocketHooks.Flush();
      } else if (target) {
        PostMessage(target, WM_USER_LOBBY_SOCKET, wParam, lParam);
      }
      return;
  }
}
