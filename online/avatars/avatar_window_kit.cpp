/*
 * Helpers for windows built from skinned controls: one creates a button, one writes panel text,
 * and one takes the player from a lost lobby connection to the Connect window.
 */
#include "online/avatars/avatar_window_kit.h"

#include "multiplayer/lists/list_window_kit.h"
#include "multiplayer/skin/menu_text_table.h"
#include "multiplayer/skin/skin_button.h"
#include "multiplayer/skin/skin_message_box.h"
#include "multiplayer/windows/lobby_link.h"
#include "platform/win/gdi/dc.h"
#include "platform/win/gdi/dc_draw_text.h"
#include "platform/win/window.h"

using namespace plat;

namespace {

constexpr uint32_t kLobbyLostLine = 5;
constexpr COLORREF kPanelGrey = 0xC8C8C8;

}  // namespace

bool AvatarKitButton(HWND parent, SkinButton& button, const char* caption, int id, const LayoutRect& r) {
  const HWND h = button.Create(parent, caption, id, r.x, r.y, r.width, r.height);
  if (h != 0) ListKitSubclass(h);
  return h != 0;
}

// The rectangle is a copy, so moving its top down line by line leaves the caller's unchanged.
void AvatarKitPanelText(HDC dc, Rect r, std::initializer_list<std::string> lines) {
  r.left += 2;
  r.top += 2;
  r.bottom -= 2;
  SetTextColor(dc, kPanelGrey);
  SetBkMode(dc, TRANSPARENT);
  for (const std::string& line : lines) {
    DrawTextA(dc, line.c_str(), -1, &r, DT_LEFT | DT_NOPREFIX);
    r.top += kAvatarPanelLineStep;
  }
}

// The box comes first, while its owner window still exists. The lobby target is cleared before
// DestroyWindow, so no message is directed at the dead handle.
void AvatarKitLobbyLost(HWND window) {
  SkinMessageBoxShowOk(window, MenuText(kLobbyLostLine), kListRed);
  LobbyLinkClose();
  gGameListCalls.clearLoggedIn();
  gGameListCalls.setLobbyTarget(0);
  DestroyWindow(window);
  gGameListCalls.lobbyClose();
  gGameListCalls.openConnect();
}
