// Untrusted bytes from the lobby server, cut into packets as the game cuts
// its stream, each whole packet handed to the lobby window or the Change
// Lobby window (by the bits of the first byte) on the window system's null
// backend with the sample content set, the chat lines they post added to
// the chat view and what they changed drawn. Boxes that a reply opens are
// ended. The two windows are made once and serve input after input, as they
// serve a session's stream (making them reads and decodes their pictures,
// some forty times the cost of an input); a window that a reply closed is
// made again for the next input.
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <span>

#include "multiplayer/net/lobby_packet.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/windows/lobby_link.h"
#include "online/lobby/change_lobby_window.h"
#include "online/lobby/lobby_calls.h"
#include "online/lobby/lobby_window.h"
#include "platform/display/display_device.h"
#include "platform/win/controls/controls.h"
#include "platform/win/desktop.h"
#include "platform/win/message_pump.h"
#include "platform/win/null_backend.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "w95_lib/app/app_context.h"
#include "w95_lib/gdi/gdi_text.h"
#include "w95_lib/members/content_members.h"
#include "w95_lib/services/game_folder.h"

using namespace plat;

namespace {

constexpr uint32_t kEndBox = WM_USER + 60;

// Ends a box that a reply opened; asks again a few times, since a posted
// box opens only after the messages before it.
LRESULT EnderProc(HWND h, uint32_t m, WPARAM w, LPARAM l) {
  if (m != kEndBox) return DefWindowProc(h, m, w, l);
  if (gSkinMessageBox.window != 0) {
    SkinMessageBoxEnd(0);
  } else if (w > 0) {
    PostMessage(h, kEndBox, w - 1, 0);
  }
  return 0;
}

struct Setup {
  NullBackend backend;
  HWND main = 0, ender = 0;
  Setup() {
    const char* dir = std::getenv("FEN_CONTENT_DIR");
    SetGameFolder(dir != nullptr ? std::filesystem::path(dir) : std::filesystem::path(FEN_FUZZ_CONTENT_DIR));
    WindowSystemInit(backend);
    RegisterStandardControls();
    GdiFontsCreate();
    MenuTextTableLoad(content::kTextArchive, content::kMenuTextMember);
    for (auto [name, proc] : {std::pair{"FuzzMain", &DefWindowProc}, std::pair{"FuzzEnder", &EnderProc}}) {
      WNDCLASS wc;
      wc.lpfnWndProc = proc;
      wc.lpszClassName = name;
      RegisterClass(wc);
    }
    main = CreateWindowEx(0, "FuzzMain", "", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, 0, 0, 0, nullptr);
    ender = CreateWindowEx(0, "FuzzEnder", "", WS_POPUP, 0, 0, 1, 1, 0, 0, 0, nullptr);
    SetPrimaryWindow(main);
    gAppContext.mainWindow = main;
    gLobbyCalls.fullScreen = [] { return true; };
    gLobbyCalls.localPlayerName = [] { return std::string("me"); };
  }
};

void Pump(HWND ender) {
  PostMessage(ender, kEndBox, 4, 0);
  PumpWaiting();
}

// Paints what the packets left to paint, in the window and its controls.
void Draw(HWND window) {
  UpdateWindow(window);
  for (HWND child = GetWindow(window, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) UpdateWindow(child);
}

// Closes the windows at the end of the run, before the window system they
// live in goes: what their lists hold is freed as they close.
void CloseWindows() {
  if (ChangeLobbyWindow() != 0) DestroyWindow(ChangeLobbyWindow());
  if (gLobbyWindow.window != 0) DestroyWindow(gLobbyWindow.window);
  PumpWaiting();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static Setup setup;
  static const bool closing = std::atexit(CloseWindows) == 0;
  (void)closing;
  if (size < 1) return 0;
  gLobbyConnection.connected = true;
  if (gLobbyWindow.window == 0 && !LobbyWindowCreate(setup.main, 0, 1)) std::abort();
  if (ChangeLobbyWindow() == 0 && !ChangeLobbyWindowCreate(setup.main, 0)) std::abort();
  uint8_t route = data[0];
  std::span<const uint8_t> stream(data + 1, size - 1);
  for (int n = 0; n < 64; ++n) {
    const LobbyCut cut = LobbyCutReceived(stream);
    if (cut.status != LobbyCut::kPacket) break;
    const std::span<const uint8_t> packet = stream.first(cut.size);
    PostMessage(setup.ender, kEndBox, 4, 0);
    if ((route & 1) && ChangeLobbyWindow() != 0) {
      ChangeLobbyOnPacket(ChangeLobbyWindow(), packet, 0, 1);
    } else if (gLobbyWindow.window != 0) {
      LobbyOnPacket(gLobbyWindow.window, packet);
    }
    route = static_cast<uint8_t>(route >> 1 | route << 7);
    Pump(setup.ender);
    stream = stream.subspan(cut.size);
  }
  if (gLobbyWindow.window != 0) Draw(gLobbyWindow.window);
  if (ChangeLobbyWindow() != 0) Draw(ChangeLobbyWindow());
  return 0;
}
